/*
 * Checks the rules for adding and editing a group by calling the functions in the groups namespace
 * directly, with no window or database set up here. Qt Test runs each slot ending in _data first,
 * then calls the slot of the matching name once per row of that table. The two halves meet only
 * through column names and types, so a renamed or retyped column must change in both. No state
 * passes from one test to another.
 */
#include "groups/GroupEditing.h"

#include <QtTest>

class TestGroupEditing : public QObject {
    Q_OBJECT
private slots:
    void newKey_data();
    void newKey();
    void storedFormLetter_data();
    void storedFormLetter();
    void missingName_data();
    void missingName();
    void formChangeThatRereadsScores_data();
    void formChangeThatRereadsScores();
    void refusalNamesTheFirstFew_data();
    void refusalNamesTheFirstFew();
};

void TestGroupEditing::newKey_data()
{
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<int>("next");  // 0: none
    QTest::newRow("no groups") << QList<qint64>{} << 2;
    // The new key is the highest plus one, so the gap from 3 to 6 stays unused.
    QTest::newRow("1, 2, 7") << QList<qint64>{1, 2, 7} << 8;
    QTest::newRow("3, 4") << QList<qint64>{3, 4} << 5;
    QTest::newRow("out of order") << QList<qint64>{9, 3} << 10;
    QTest::newRow("last key that fits") << QList<qint64>{32766} << 32767;
    // 32767 is the largest qint16, so no key can follow it. The free lower numbers are not handed
    // out instead.
    QTest::newRow("highest in use") << QList<qint64>{5, 32767} << 0;
}

void TestGroupEditing::newKey()
{
    QFETCH(QList<qint64>, keys);
    QFETCH(int, next);
    const std::optional<qint16> key = groups::nextGroupKey(keys);
    QCOMPARE(key.has_value(), next != 0);
    // An empty optional must not be dereferenced; for rows that expect no key, the check above is
    // the whole test.
    if (key)
        QCOMPARE(int(*key), next);
}

void TestGroupEditing::storedFormLetter_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::addColumn<QString>("defaultForm");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower case") << QVariant("g") << "M" << "G";
    QTest::newRow("upper case kept") << QVariant("C") << "M" << "C";
    // The default is lower case here, to show that it is upper-cased just as a typed letter is.
    QTest::newRow("empty takes the default") << QVariant("") << "g" << "G";
    QTest::newRow("no value takes the default") << QVariant() << "m" << "M";
}

void TestGroupEditing::storedFormLetter()
{
    QFETCH(QVariant, form);
    QFETCH(QString, defaultForm);
    QFETCH(QString, stored);
    QCOMPARE(groups::formLetterToStore(form, defaultForm), stored);
}

void TestGroupEditing::missingName_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QVariant>("group");
    QTest::addColumn<QString>("field");  // empty: may be stored
    QTest::newRow("both names") << QVariant("Half Typed Co") << QVariant("G1") << "";
    QTest::newRow("no group name") << QVariant("Half Typed Co") << QVariant("") << "Group";
    QTest::newRow("group name of blanks") << QVariant("Half Typed Co") << QVariant("   ") << "Group";
    // With both names blank the answer is Company, which pins the order of the checks.
    QTest::newRow("no company, the first to type") << QVariant("") << QVariant("") << "Company";
    QTest::newRow("company of no value") << QVariant() << QVariant("G1") << "Company";
}

void TestGroupEditing::missingName()
{
    QFETCH(QVariant, company);
    QFETCH(QVariant, group);
    QFETCH(QString, field);
    const std::optional<groups::MissingName> missing = groups::missingNameOfNewGroup(company, group);
    // A null QString equals an empty one, so a complete pair of names matches the "" in its row.
    QCOMPARE(missing ? missing->field : QString(), field);
    if (missing)
        QVERIFY(missing->message.contains(QStringLiteral("the %1 column").arg(field)));
}

void TestGroupEditing::formChangeThatRereadsScores_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rereads");
    QTest::newRow("G to C") << "G" << "C" << true;
    QTest::newRow("G to M") << "G" << "M" << true;
    QTest::newRow("M to G") << "M" << "G" << true;
    // Case counts: only a capital G means Form G, so this edit moves the group to PCI.
    QTest::newRow("G to lower-case g, a PCI letter") << "G" << "g" << true;
    // The exception to the row above: raising g to G is taken as correcting the letter, not as
    // changing the form.
    QTest::newRow("g up to G: the letter meant") << "g" << "G" << false;
    QTest::newRow("m up to M") << "m" << "M" << false;
    QTest::newRow("PCI to PCI by another letter") << "C" << "X" << false;
    QTest::newRow("PCI emptied") << "C" << "" << false;
    // An emptied letter reads as PCI, so clearing G changes the kind while clearing C does not.
    QTest::newRow("Form G emptied, PCI") << "G" << "" << true;
    QTest::newRow("same letter") << "M" << "M" << false;
}

void TestGroupEditing::formChangeThatRereadsScores()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, rereads);
    QCOMPARE(groups::formChangeRereadsScores(stored, typed), rereads);
}

void TestGroupEditing::refusalNamesTheFirstFew_data()
{
    QTest::addColumn<int>("misfits");
    QTest::addColumn<QString>("count");   // the sentence that counts them
    QTest::addColumn<QString>("listed");  // the lines between the blank lines
    const QString rule = ": E/I preference clarity out of bounds! (Must be 1-30)!";
    QTest::newRow("one of one") << 1 << "Of the 1 person with scores in it, 1 breaks the record window's rules for PCI:"
                                << "P1" + rule;
    QTest::newRow("three, all named") << 3
        << "Of the 3 people with scores in it, 3 break the record window's rules for PCI:"
        << "P1" + rule + "\nP2" + rule + "\nP3" + rule;
    // Past three names the rest become a number, here 5 - 3 = 2, and the count sentence gains
    // "among them".
    QTest::newRow("five, three named") << 5
        << "Of the 5 people with scores in it, 5 break the record window's rules for PCI, among them:"
        << "P1" + rule + "\nP2" + rule + "\nP3" + rule + "\nand 2 more";
}

void TestGroupEditing::refusalNamesTheFirstFew()
{
    QFETCH(int, misfits);
    QFETCH(QString, count);
    QFETCH(QString, listed);
    std::vector<groups::Member> members;
    // Counting from 1 makes the names P1, P2 and so on, as the expected lines have them.
    for (int i = 1; i <= misfits; ++i) {
        groups::Member m;
        m.name = QStringLiteral("P%1").arg(i);
        m.record[session::Field::EI] = "E";
        m.record[session::Field::EIScore] = "49";  // a Form G strength past any clarity index
        members.push_back(m);
    }
    // Every member has the score 49, above the PCI limit of 30, so all must come back, in the
    // order they were added.
    const std::vector<groups::Misfit> found =
        groups::misfitsInOtherKind(members, session::FormKind::G, session::FormKind::PCI);
    QCOMPARE(int(found.size()), misfits);
    // The number of misfits also serves as the number of people with scores, hence "Of the 5
    // people", "5 break". Splitting at blank lines keeps the list whole, since its lines are
    // parted by single breaks.
    const QStringList parts =
        groups::formChangeRefusal("Quillfeather Press - New Hires", "G", "C", misfits, found).split("\n\n");
    // QCOMPARE leaves the function on failure, so the indexing below cannot run past the end of
    // the list.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], "The Form letter of Quillfeather Press - New Hires stays \"G\": as a PCI group it would read "
                       "Form G scores wrongly. " + count);
    QCOMPARE(parts[1], listed);
    QCOMPARE(parts[2], QString("To take people to PCI, add a new group with the Form letter C and copy each of them "
                               "into it with Move/Copy People (on its Copy tab), typing the scores again for PCI."));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in a
// source file rather than a header.
QTEST_MAIN(TestGroupEditing)
#include "tst_groupediting.moc"
