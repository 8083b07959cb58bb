/*
 * Checks when a record of ticked items counts as empty, and how its number and enum sets take,
 * refuse and drop members. The first test is driven by a table whose rows hold a small function:
 * the body applies it to a fresh record and compares isEmpty() with the row's flag. The remaining
 * tests work on one set directly, without a record around it.
 */
#include "session/TickedItems.h"

#include <QtTest>
#include <functional>

// What a chooser's OK ticked: which parts of it count as a choice, and numbers outside a
// catalogue's range.

using Tick = std::function<void(session::TickedItems&)>;
// QTest keeps table cells by meta-type; this declaration lets a std::function be a column that
// QFETCH can read back.
Q_DECLARE_METATYPE(Tick)

class TestTickedItems : public QObject {
    Q_OBJECT
private slots:
    void whatCountsAsAChoice_data();
    void whatCountsAsAChoice();
    void numbersOutsideTheRangeAreNeverTicked_data();
    void numbersOutsideTheRangeAreNeverTicked();
    void untickingTakesTheItemOut();
};

void TestTickedItems::whatCountsAsAChoice_data()
{
    QTest::addColumn<Tick>("tick");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << Tick([](session::TickedItems&) {}) << true;
    QTest::newRow("a report")
        << Tick([](session::TickedItems& t) { t.reports.insert(session::ReportItem::Dominant); }) << false;
    QTest::newRow("a study report")
        << Tick([](session::TickedItems& t) { t.study.insert(session::StudyItem::Themes); }) << false;
    QTest::newRow("a handout") << Tick([](session::TickedItems& t) { t.handouts.insert(36); }) << false;
    QTest::newRow("a tip") << Tick([](session::TickedItems& t) { t.tips.insert(21); }) << false;
    QTest::newRow("a workshop item") << Tick([](session::TickedItems& t) { t.workshopItems.insert(78); }) << false;
    QTest::newRow("a couples item") << Tick([](session::TickedItems& t) { t.couplesItems.insert(1); }) << false;
    QTest::newRow("a workplace item") << Tick([](session::TickedItems& t) { t.workRelItems.insert(11); }) << false;
    // These only qualify what is ticked: on their own they ask for nothing.
    QTest::newRow("types picked, copies typed") << Tick([](session::TickedItems& t) {
        t.typePicks.insert(0);
        t.typeCopies.fill(3);
    }) << true;
    QTest::newRow("cut-offs typed") << Tick([](session::TickedItems& t) {
        t.highScoreCutOff = QStringLiteral("20");
        t.rosterCutOff = QStringLiteral("15");
    }) << true;
    QTest::newRow("both partners") << Tick([](session::TickedItems& t) { t.bothPartners = true; }) << true;
}

void TestTickedItems::whatCountsAsAChoice()
{
    QFETCH(Tick, tick);
    QFETCH(bool, empty);
    // A new record for each row, so the row's function is the only thing that can make it
    // non-empty.
    session::TickedItems ticked;
    tick(ticked);
    QCOMPARE(ticked.isEmpty(), empty);
}

void TestTickedItems::numbersOutsideTheRangeAreNeverTicked_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("below") << -1;
    // The tests take 21 as the last valid tip, so 22 is the nearest number above that has to be
    // refused.
    QTest::newRow("one past the last") << 22;
    QTest::newRow("far past") << 70000;
}

void TestTickedItems::numbersOutsideTheRangeAreNeverTicked()
{
    QFETCH(int, number);
    session::TipNumbers tips;
    tips.insert(number);
    QVERIFY(tips.isEmpty());
    QVERIFY(!tips.contains(number));
    // A valid number after the refused one shows that the set still works. A count of 1, not 2,
    // shows that the refused insert left nothing behind.
    tips.insert(21);
    QCOMPARE(tips.count(), 1);
    QVERIFY(!tips.contains(number));
}

void TestTickedItems::untickingTakesTheItemOut()
{
    session::ReportItems reports{session::ReportItem::TypeTable, session::ReportItem::Dominant};
    reports.set(session::ReportItem::TypeTable, false);
    QVERIFY(!reports.contains(session::ReportItem::TypeTable));
    QVERIFY(reports.contains(session::ReportItem::Dominant));
    // Equality with a set that never held TypeTable shows that unticking leaves no trace which a
    // comparison could see.
    QCOMPARE(reports, (session::ReportItems{session::ReportItem::Dominant}));
}

QTEST_MAIN(TestTickedItems)
#include "tst_tickeditems.moc"
