/*
 * Checks how record lines and scanned sheet lines are cut into names, gender, date and answers,
 * and how item 17's scan code is unpacked. The helpers at the top place text at fixed character
 * positions, so an expected value can be checked by counting columns. Record tests go from
 * recordLine into parseAnswerFile; scan tests go through parseScanLine, or through
 * scanAnswerColumn and decodeItem17. Where a test has a twin ending in _data, Qt Test runs the
 * body once for each row of that table. The tests share no state.
 */
#include "scoring/AnswerImports.h"

#include <QtTest>

using namespace scoring;

namespace {

// A record line: field 4 and field 5 as given, answers in fields 8 and 9, 30 fields in all.
QString recordLine(const QString& field4, const QString& field5, const QString& answers8 = QStringLiteral("12"),
                   const QString& answers9 = QString())
{
    QStringList f;
    for (int i = 1; i <= 30; ++i)
        f << QStringLiteral("f%1").arg(i);
    // The list counts from 0, so f[3] is field 4 and f[7] is field 8.
    f[3] = field4;
    f[4] = field5;
    f[7] = answers8;
    f[8] = answers9;
    // Nothing is quoted here. A field 4 that holds a comma must bring its own quotes, or every
    // later field moves along by one.
    return f.join(QLatin1Char(','));
}

// Field 4 with the gender letter at character 26.
QString nameField(const QString& names, QChar gender)
{
    // The last argument cuts longer names to 25 characters, so the gender lands on character 26
    // whatever the length of the names.
    return names.leftJustified(25, QLatin1Char(' '), true) + gender;
}

}  // namespace

// QFETCH finds a column by name and type, so a column renamed in a _data slot must be renamed in
// its test as well.
class TestAnswerImports : public QObject {
    Q_OBJECT
private slots:
    void fields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("leading blanks passed over") << "  a,   b" << QStringList{"a", "b"};
        QTest::newRow("quoted with commas") << "x,\"Lee, Ann\",y" << QStringList{"x", "Lee, Ann", "y"};
        QTest::newRow("quoted keeps its leading blank") << "\" Ann\",z" << QStringList{" Ann", "z"};
        // A comma at the end opens one more field: "a,,b," has three commas and gives four fields,
        // the second and the last of them empty.
        QTest::newRow("empty fields") << "a,,b," << QStringList{"a", "", "b", ""};
    }
    void fields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(readAnswerFileFields(line), fields);
    }

    void records_data()
    {
        QTest::addColumn<QString>("field4");
        QTest::addColumn<QString>("field5");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("date");
        // The date is read from characters 7 to 12 of field 5, two for each part: 031599 becomes
        // 03/15/99. A shorter field leaves parts empty but keeps both slashes, as in 01/02/ and //
        // below.
        QTest::newRow("apostrophe and hyphen") << nameField("O'Neil-Ray Ann", 'F') << "xxxxxx031599" << "O'Neil-Ray" << "Ann" << "F" << "03/15/99";
        QTest::newRow("comma in a quoted field") << "\"" + nameField("Lee,Ann", 'M') + "\"" << "xxxxxx0102" << "Lee" << "Ann" << "M" << "01/02/";
        // The quotes keep the blank in front, which ends the last name before it has a letter. The
        // last name is empty and Ann is still found as the first name.
        QTest::newRow("quoted, leading blank") << "\"" + nameField(" Ann", 'F') + "\"" << "xxxxxx" << "" << "Ann" << "F" << "//";
        QTest::newRow("run stops at a digit") << nameField("Lee Ann2x", 'F') << "" << "Lee" << "Ann" << "F" << "//";
        QTest::newRow("run stops at an accented letter") << nameField(QStringLiteral("Lee Zo\u00EB"), 'F') << "" << "Lee" << "Zo" << "F" << "//";
        QTest::newRow("lower-case m") << nameField("Lee Bo", 'm') << "" << "Lee" << "Bo" << "M" << "//";
        QTest::newRow("blank gender") << nameField("Lee Bo", ' ') << "" << "Lee" << "Bo" << " " << "//";
        // "Lee " and 21 letters fill characters 1 to 25, so the M at 26 is read twice: as part of
        // the first name and as the gender.
        QTest::newRow("first name runs on through character 26")
            << QStringLiteral("Lee Abcdefghijklmnopqrstu") + QStringLiteral("Mx") << "" << "Lee" << "AbcdefghijklmnopqrstuMx"
            << "M" << "//";
        // Five characters never reach position 26, so the gender is an empty string here, not the
        // single blank of a padded field.
        QTest::newRow("last name fills the field") << QStringLiteral("Smith") << "" << "Smith" << "" << "" << "//";
        // Only field 4's positions bound the names: none is cut to a length of its own.
        QTest::newRow("first name of 27 characters")
            << QStringLiteral("O Abcdefghijklmnopqrstuvw") + QStringLiteral("mxyz") << "" << "O" << "Abcdefghijklmnopqrstuvwmxyz"
            << "M" << "//";
        // Character 26 is the z of the last name. It comes back as Z, which shows that the gender
        // is upper-cased but not limited to M and F.
        QTest::newRow("last name of 30 characters")
            << QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcd Ann") << "" << "Abcdefghijklmnopqrstuvwxyzabcd" << "Ann" << "Z"
            << "//";
    }
    void records()
    {
        QFETCH(QString, field4);
        QFETCH(QString, field5);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, gender);
        QFETCH(QString, date);
        const ParsedAnswerFile parsed = parseAnswerFile(recordLine(field4, field5));
        // The count is checked first because first() must not be called on an empty list; a failed
        // QCOMPARE leaves the test.
        QCOMPARE(parsed.records.size(), 1);
        const AnswerFileRecord& r = parsed.records.first();
        QCOMPARE(r.lastName, last);
        QCOMPARE(r.firstName, first);
        QCOMPARE(r.gender, gender);
        QCOMPARE(r.takeDate, date);
    }

    void answersTurnDigitsIntoLetters()
    {
        const QString part1 = QString(50, QLatin1Char('1'));
        // Field 8 gives items 1 to 50 and field 9 items 51 to 93. The 2 is item 51, the 41 ones
        // are items 52 to 92 and the 0 is item 93; the blank and the four twos lie past the end
        // and must be dropped.
        const QString part2 = QStringLiteral("2") + QString(41, QLatin1Char('1')) + QStringLiteral("0 2222");
        // The record is copied, because the parsed file is a temporary that is gone after this
        // statement and a reference into its list would dangle.
        const AnswerFileRecord r = parseAnswerFile(recordLine(nameField("A B", 'F'), "", part1, part2)).records.first();
        QCOMPARE(r.answers.size(), 93);
        QCOMPARE(r.answers.at(0), QLatin1Char('a'));
        QCOMPARE(r.answers.at(50), QLatin1Char('b'));
        QCOMPARE(r.answers.at(92), QLatin1Char('0'));  // item 93: no answer
        const AnswerColumn column = answerColumnOf(r.answers);
        QCOMPARE(column[1], QStringLiteral("a"));
        QCOMPARE(column[51], QStringLiteral("b"));
        QCOMPARE(column[94], QString());
    }

    void theWholeFileWithShortAndEmptyRecords()
    {
        const QString text = recordLine(nameField("One A", 'F'), "") + QStringLiteral("\r\n\r\n")
                             + QStringLiteral("1,2,3\n") + recordLine(nameField("Two B", 'M'), "") + QStringLiteral("\n");
        const ParsedAnswerFile parsed = parseAnswerFile(text);
        QCOMPARE(parsed.records.size(), 2);
        QCOMPARE(parsed.records[1].lastName, QStringLiteral("Two"));
        QCOMPARE(parsed.records[1].line, 4);
        QCOMPARE(parsed.refused.size(), 1);
        QCOMPARE(parsed.refused[0].line, 3);
        QVERIFY(parsed.refused[0].why.contains(QStringLiteral("3 fields")));
    }

    void scanLines_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("gender");
        const QString answers(126, QLatin1Char('A'));
        // GP has answers in columns 1 to 126, the name in 127 to 150 and the gender in 151. SMITH,
        // a blank and 18 letters fill the 24 name columns exactly, so the blank between the names
        // is the rightmost one.
        QTest::newRow("GP last, blank, first to column 150")
            << int(ScanLayout::GP) << answers + QStringLiteral("SMITH JOHNATHANBARTHOLOM") + "m" << "Smith" << "Johnathanbartholom" << "M";
        // Padding puts the rightmost blank at the end of the name field, so all before it becomes
        // the last name and nothing is left for the first.
        QTest::newRow("GP padded: rightmost blank at column 150")
            << int(ScanLayout::GP) << answers + QStringLiteral("LEE ANN").leftJustified(24) + "F" << "Lee ann" << "" << "F";
        QTest::newRow("GP no blank: the name field as both names")
            << int(ScanLayout::GP) << answers + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX") + "F" << "Abcdefghijklmnopqrstuvwx"
            << "Abcdefghijklmnopqrstuvwx" << "F";
        QTest::newRow("GP lower-case m is a man") << int(ScanLayout::GP) << answers + QStringLiteral("LEE BO").leftJustified(24) + "m"
                                                  << "Lee bo" << "" << "M";
        // GR puts the name first, in 18 columns, then the gender in column 19 and the answers
        // after it. It splits at the first blank, so padding does no harm to the names.
        QTest::newRow("GR last, blank, first") << int(ScanLayout::GR) << QStringLiteral("LEE ANN").leftJustified(18) + "f" + answers
                                               << "Lee" << "Ann" << "F";
        QTest::newRow("GR first blank at column 18")
            << int(ScanLayout::GR) << QStringLiteral("ABCDEFGHIJKLMNOPQ ") + "M" + answers << "Abcdefghijklmnopq" << "" << "M";
        // Only the letters after the first are lower-cased; the first stays as scanned, so mcKAY
        // gives mckay and not Mckay.
        QTest::newRow("GR lower-case first letter kept") << int(ScanLayout::GR) << QStringLiteral("mcKAY BO").leftJustified(18) + "M" + answers
                                                         << "mckay" << "Bo" << "M";
        // M has 93 answers, then the first name in 8 columns, the last name in 15 and the gender
        // in column 117.
        QTest::newRow("M columns") << int(ScanLayout::M) << QString(93, QLatin1Char('b')) + QStringLiteral("ANN     ") + QStringLiteral("LEE-SMITH      ") + "F"
                                   << "Lee-smith" << "Ann" << "F";
    }
    void scanLines()
    {
        QFETCH(int, layout);
        QFETCH(QString, line);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, gender);
        const ScanSheet sheet = parseScanLine(ScanLayout(layout), line);
        QCOMPARE(sheet.lastName, last);
        QCOMPARE(sheet.firstName, first);
        QCOMPARE(sheet.gender, gender);
        QCOMPARE(sheet.answers.size(), layout == int(ScanLayout::M) ? 93 : 126);
        QVERIFY(!sheet.answers.contains(QLatin1Char('A')));
    }

    void keptAnswersAreUpperCased()
    {
        QString answers(126, QLatin1Char('a'));
        answers[99] = QLatin1Char('b');
        // The kept answers are Q97 to Q126, 30 in all, so Q100 is at index 3. A sheet of 93
        // answers still gives 30 entries, all empty.
        const QStringList kept = keptAnswers(answers);
        QCOMPARE(kept.size(), 30);
        QCOMPARE(kept[3], QStringLiteral("B"));  // Q100
        QCOMPARE(keptAnswers(QString(93, QLatin1Char('a'))), QStringList(30, QString()));
    }

    void item17Codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item17");
        QTest::addColumn<QString>("box97");
        // Codes 1 to 7 act as sums: 1 stands for a in item 17, 4 for c in box 97, and 2 adds no
        // answer. So 5 is 4 + 1 and fills both, while 6 is 4 + 2 and fills only box 97.
        for (const char* c : {"1", "3"})
            QTest::newRow(c) << c << "a" << "";
        QTest::newRow("2") << "2" << "" << "";
        for (const char* c : {"4", "6"})
            QTest::newRow(c) << c << "" << "c";
        for (const char* c : {"5", "7"})
            QTest::newRow(c) << c << "a" << "c";
        // The q shows whether box 97 was written. A letter or an 8 leaves it alone, while codes 1
        // to 7 replace it, with an empty string if need be.
        QTest::newRow("a letter is item 17's answer") << "b" << "b" << "q";
        QTest::newRow("8") << "8" << "8" << "q";
    }
    void item17Codes()
    {
        QFETCH(QString, code);
        QFETCH(QString, item17);
        QFETCH(QString, box97);
        QString answers(126, QLatin1Char('a'));
        answers[16] = code.at(0);
        answers[96] = QLatin1Char('q');  // the sheet's own answer 97
        AnswerColumn column = scanAnswerColumn(answers);
        decodeItem17(column);
        QCOMPARE(column[17], item17);
        QCOMPARE(column[97], box97);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(TestAnswerImports)
#include "tst_answerimports.moc"
