// The field lists of the import and the conversion of old values.

#include "import/ImportFields.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>
#include <algorithm>
#include <limits>

using importer::FieldKind;
// Lets a FieldKind be stored in a QVariant, which is how addColumn() and QFETCH pass the kind from
// a data row to the test.
Q_DECLARE_METATYPE(FieldKind)

class TestImportFields : public QObject {
    Q_OBJECT
private slots:
    // The tests call the functions of importer directly, without a database or a user interface,
    // and share no state. Each slot ending in _data supplies the rows for the test of the same
    // name.
    void copyLists();
    void conversions_data();
    void conversions();
    void valuesNoProgramWrote_data();
    void valuesNoProgramWrote();
};

void TestImportFields::copyLists()
{
    QStringList groups;
    for (const auto& f : importer::groupFields())
        groups << f.name;
    // Compared as a whole list, so a field that is added, dropped or moved shows up here.
    QCOMPARE(groups, (QStringList{"GroupID", "Company", "Group", "PrintGroup", "Form"}));

    const auto& people = importer::personFields();
    // The number is made up of 46 fields at the indexes 0 to 45 and the 96 answers Q01 to Q96 at
    // 46 to 141. The names checked below are fixed points: a field inserted or lost before one of
    // them shifts it and fails the test.
    QCOMPARE(int(people.size()), 142);
    QCOMPARE(people[0].name, QString("GroupID"));
    QCOMPARE(people[10].name, QString("NOTES"));
    QCOMPARE(people[22].name, QString("JPDISCREP"));
    QCOMPARE(people[23].name, QString("ERaw"));
    QCOMPARE(people[38].name, QString("PRawDiscrep"));
    QCOMPARE(people[45].name, QString("PrintIndividual"));
    QCOMPARE(people[46].name, QString("Q01"));
    QCOMPARE(people[141].name, QString("Q96"));
    QSet<QString> names;
    for (const auto& f : people)
        names.insert(f.name.toLower());
    // The names were put into the set in lower case, so the full count also shows that no two
    // differ in case alone. SQLite would treat such a pair as the same column.
    QCOMPARE(names.size(), 142);
    // Written in lower case to match the set. With capitals these names would never be found and
    // the check would pass for nothing.
    for (const char* notCopied : {"field1", "field5", "q17b", "q97", "q126", "counter"})
        QVERIFY(!names.contains(notCopied));
}

void TestImportFields::conversions_data()
{
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QVariant>("old");
    // False means that the value is refused; converted is then not looked at. A true with a null
    // result is different: the value is accepted as empty.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("converted");

    const QVariant null;
    QTest::newRow("text stays as it is") << FieldKind::Text << QVariant(" Ann ") << true << QVariant(" Ann ");
    QTest::newRow("whole number as text") << FieldKind::Text << QVariant(qlonglong(42)) << true << QVariant("42");
    QTest::newRow("fraction as text") << FieldKind::Text << QVariant(2.5) << true << QVariant("2.5");
    QTest::newRow("empty text field") << FieldKind::Text << null << true << null;
    QTest::newRow("score from a number") << FieldKind::WholeNumber << QVariant(qlonglong(-3)) << true
                                         << QVariant(qlonglong(-3));
    // Blanks around a number are dropped, whereas a text field keeps them, as in the first row.
    QTest::newRow("score from text") << FieldKind::WholeNumber << QVariant(" 17 ") << true << QVariant(qlonglong(17));
    QTest::newRow("score from empty text") << FieldKind::WholeNumber << QVariant("") << true << null;
    QTest::newRow("score from a whole double") << FieldKind::WholeNumber << QVariant(21.0) << true
                                               << QVariant(qlonglong(21));
    // A fraction is refused and not rounded, while 21.0 above is taken as 21.
    QTest::newRow("score with a fraction") << FieldKind::WholeNumber << QVariant(21.5) << false << null;
    QTest::newRow("score from words") << FieldKind::WholeNumber << QVariant("many") << false << null;
    QTest::newRow("score from a date") << FieldKind::WholeNumber << QVariant(QDate(2000, 1, 1)) << false << null;
    QTest::newRow("yes from the old engine's -1") << FieldKind::YesNo << QVariant(qlonglong(-1)) << true << QVariant(1);
    QTest::newRow("yes from true") << FieldKind::YesNo << QVariant(true) << true << QVariant(1);
    QTest::newRow("no from 0") << FieldKind::YesNo << QVariant(qlonglong(0)) << true << QVariant(0);
    // An empty yes/no field becomes 0. For the other kinds an empty value stays null.
    QTest::newRow("no from empty") << FieldKind::YesNo << null << true << QVariant(0);
    QTest::newRow("yes from text") << FieldKind::YesNo << QVariant("Yes") << true << QVariant(1);
    QTest::newRow("yes/no from other text") << FieldKind::YesNo << QVariant("perhaps") << false << null;
    // Dates come out as ISO text, whether the old value was a date, a date with a time or text.
    QTest::newRow("date from a date") << FieldKind::Date << QVariant(QDate(1965, 3, 4)) << true
                                      << QVariant("1965-03-04");
    QTest::newRow("date from date and time")
        << FieldKind::Date << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59))) << true << QVariant("1999-12-31");
    QTest::newRow("date from ISO text") << FieldKind::Date << QVariant("2001-02-03") << true << QVariant("2001-02-03");
    QTest::newRow("date from month/day/year") << FieldKind::Date << QVariant("2/3/2001") << true
                                              << QVariant("2001-02-03");
    // Two-digit years as the answer-file import reads them: the latest such date not after today.
    QTest::newRow("date with a two-digit year of the last century")
        << FieldKind::Date << QVariant("03/04/65") << true << QVariant("1965-03-04");
    QTest::newRow("date with a two-digit year of this century")
        << FieldKind::Date << QVariant("3/4/05") << true << QVariant("2005-03-04");
    // Uses tomorrow's date so that the row holds on whatever day it runs. If tomorrow is 2 January
    // 2030, the text is "01/02/30"; 2030 is still to come, so the result is 1930-01-02.
    QTest::newRow("date with a two-digit year still to come this century")
        << FieldKind::Date << QVariant(QDate::currentDate().addDays(1).toString("MM/dd/yy")) << true
        << QVariant(QDate::currentDate().addDays(1).addYears(-100).toString(Qt::ISODate));
    // The time of a date is not kept, as for the old engine's own dates.
    QTest::newRow("month/day/year with a time") << FieldKind::Date << QVariant("3/4/1965 10:30:00 AM") << true
                                                << QVariant("1965-03-04");
    QTest::newRow("two-digit year with a time") << FieldKind::Date << QVariant("12/31/99 23:59") << true
                                                << QVariant("1999-12-31");
    QTest::newRow("ISO with a time") << FieldKind::Date << QVariant("1965-03-04T10:30:00") << true
                                     << QVariant("1965-03-04");
    QTest::newRow("ISO with a time after a blank") << FieldKind::Date << QVariant("1965-03-04 10:30:00.000") << true
                                                   << QVariant("1965-03-04");
    // What follows the date has to be a time, as in the rows above. Any other text makes the whole
    // value fail instead of being cut off.
    QTest::newRow("date followed by other text") << FieldKind::Date << QVariant("3/4/1965 soon") << false << null;
    QTest::newRow("no such day") << FieldKind::Date << QVariant("2/30/65") << false << null;
    QTest::newRow("date from other text") << FieldKind::Date << QVariant("soon") << false << null;
    // A plain number is refused and not read as a count of days.
    QTest::newRow("date from a number") << FieldKind::Date << QVariant(qlonglong(36000)) << false << null;
    QTest::newRow("empty date") << FieldKind::Date << null << true << null;
    // No field of ours holds bytes, whatever they would read as.
    QTest::newRow("bytes in a text field") << FieldKind::Text << QVariant(QByteArray("Acme\0\xff", 6)) << false << null;
    // The same characters as text would be accepted as the score 12, so it is the type of the
    // value that is refused here and not its content. The two rows below do the same for "1" and a
    // valid ISO date.
    QTest::newRow("bytes in a score") << FieldKind::WholeNumber << QVariant(QByteArray("12")) << false << null;
    QTest::newRow("bytes in a yes/no field") << FieldKind::YesNo << QVariant(QByteArray("1")) << false << null;
    QTest::newRow("bytes in a date") << FieldKind::Date << QVariant(QByteArray("2001-02-03")) << false << null;
}

void TestImportFields::conversions()
{
    QFETCH(FieldKind, kind);
    QFETCH(QVariant, old);
    QFETCH(bool, taken);
    QFETCH(QVariant, converted);
    // A marker that no conversion yields, so the test can see that a refused value leaves the
    // output untouched.
    QVariant out = QStringLiteral("unchanged");
    QCOMPARE(importer::convertValue(kind, old, &out), taken);
    if (!taken) {
        QCOMPARE(out, QVariant("unchanged"));
        return;
    }
    // Compared apart from the value, because two null variants of different types need not be
    // equal.
    QCOMPARE(out.isNull(), converted.isNull());
    if (!converted.isNull())
        QCOMPARE(out, converted);
}

void TestImportFields::valuesNoProgramWrote_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    // These values have already passed convertValue(), so numbers are given as qlonglong here.
    // unwrittenReason() then judges whether the content is possible for the field.
    QTest::addColumn<QVariant>("value");  // as converted
    QTest::addColumn<QString>("reason");  // "" when the value is copied

    const QString noLetter = "a form kind that is not a single letter";
    QTest::newRow("E") << "MBTI" << "EI" << QVariant("E") << "";
    QTest::newRow("lower-case n") << "MBTI" << "SN" << QVariant("n") << "";
    // More than one letter is accepted as long as all of them belong to the scale, in either case.
    QTest::newRow("letters of the scale typed twice") << "MBTI" << "TF" << QVariant("Tt") << "";
    QTest::newRow("blank letter") << "MBTI" << "JP" << QVariant(" ") << "";
    QTest::newRow("empty letter") << "MBTI" << "EI" << QVariant("") << "";
    QTest::newRow("no letter") << "MBTI" << "EI" << QVariant() << "";
    // The reason names the letters of the field's own scale, so the text differs between EI, JP
    // and SN.
    QTest::newRow("digits for a letter") << "MBTI" << "EI" << QVariant("12") << "a letter other than E or I for E/I";
    QTest::newRow("ZZ") << "MBTI" << "JP" << QVariant("ZZ") << "a letter other than J or P for J/P";
    QTest::newRow("a letter of another scale") << "MBTI" << "SN" << QVariant("E") << "a letter other than S or N for S/N";
    // The Form M reading below the lowest bound can be kept after the entry rules' question.
    QTest::newRow("score below a bound") << "MBTI" << "JPSCORE" << QVariant(qlonglong(-5)) << "";
    QTest::newRow("largest Long Integer") << "MBTI" << "ERaw" << QVariant(qlonglong(2147483647)) << "";
    QTest::newRow("smallest Long Integer") << "MBTI" << "EIDISCREP" << QVariant(qlonglong(-2147483648LL)) << "";
    // The positive counterpart of this number does not fit into 64 bits, so a range test that
    // first took the absolute value would overflow here.
    QTest::newRow("smallest 64-bit number")
        << "MBTI" << "JPSCORE" << QVariant(std::numeric_limits<qlonglong>::min())
        << "a number outside -2147483648 to 2147483647 in JPSCORE";
    // One more than the largest accepted value, 2147483647, so this row and the one for that value
    // fix the upper bound from both sides.
    QTest::newRow("past the Long Integer") << "MBTI" << "PRawDiscrep" << QVariant(qlonglong(2147483648LL))
                                           << "a number outside -2147483648 to 2147483647 in PRawDiscrep";
    QTest::newRow("group of form M") << "Groups" << "Form" << QVariant("M") << "";
    QTest::newRow("lower-case form letter") << "Groups" << "Form" << QVariant("g") << "";
    QTest::newRow("another letter reads as PCI") << "Groups" << "Form" << QVariant("P") << "";
    QTest::newRow("no form") << "Groups" << "Form" << QVariant("") << "";
    QTest::newRow("form 99") << "Groups" << "Form" << QVariant("99") << noLetter;
    // One character is not enough: it has to be a letter.
    QTest::newRow("form 9") << "Groups" << "Form" << QVariant("9") << noLetter;
    QTest::newRow("person's form of two letters") << "MBTI" << "Form" << QVariant("GM") << noLetter;
    QTest::newRow("any notes") << "MBTI" << "NOTES" << QVariant("12 ZZ") << "";
}

void TestImportFields::valuesNoProgramWrote()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, reason);
    // Form exists in both tables, so the list has to be chosen by table before the name is looked
    // up.
    const auto& fields = table == "Groups" ? importer::groupFields() : importer::personFields();
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == field; });
    // Has to come before the iterator is used: with a misspelt field name in a row it would point
    // past the end of the list.
    QVERIFY(it != fields.end());
    QCOMPARE(importer::unwrittenReason(*it, value), reason);
}

// The .moc include below is needed because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestImportFields)
#include "tst_importfields.moc"
