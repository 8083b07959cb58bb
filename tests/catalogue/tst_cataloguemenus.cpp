/*
 * Checks the catalogue menus from two sides: the entry table on its own, and the actions of a live
 * frmReports window. The tests that trigger an entry first register a callback for the window it
 * should open, because the handed request is read, or the dialog's button pressed, while that
 * window is up. What the callbacks note down is compared after the trigger returns. The print
 * request and the overhead table are session-wide state, so they are reset before each test.
 */
#include "app/navigation/Navigation.h"
#include "catalogue/CatalogueMenus.h"
#include "session/OverheadTable.h"
#include "printing/NumberedReports.h"
#include "printing/PrintProcedures.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/support/printing/HandedRequests.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QtTest>
#include <QCheckBox>

using catalogue::EntryKind;
using catalogue::Opens;
using testsupport::button;

namespace {

// The search goes through all descendants of the window, so entries deep in submenus are found by
// name alone. A missing name ends the whole test program instead of failing one test, so callers
// use the result without a null check.
QAction* action(QWidget& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no menu entry %s", name);
    return a;
}

// Every entry under a menu, depth first, as "name=caption" ("-" for separators).
void collect(QMenu* menu, QStringList* out)
{
    // A heading is appended before the entries of its own submenu, so headings count as entries
    // too. The name in front of "=" keeps separators apart when the list is later turned into a
    // set.
    for (QAction* a : menu->actions()) {
        *out << a->objectName() + "=" + (a->isSeparator() ? QString("-") : a->text());
        if (a->menu())
            collect(a->menu(), out);
    }
}

}  // namespace

namespace {

// What the OK of the printing options dialog did with its request.
printing::RequestOutcome dialogOutcome;

}  // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot ending in _data is
// not a test itself; it supplies the rows for the slot of the same name without that ending.
class TestCatalogueMenus : public QObject {
    Q_OBJECT
private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Runs before each test function and again before each data row, so a request left by one row
    // cannot reach the next.
    void init()
    {
        session::resetPrintRequest();
        session::resetOverheadTable();
    }

    void theTable();
    void menusShowEveryEntry();
    void captions_data();
    void captions();
    void reportEntriesOpenTheirDialog_data();
    void reportEntriesOpenTheirDialog();
    void designEntries();
    void overheadEntriesOpenTheChooser_data();
    void overheadEntriesOpenTheChooser();
    void menuReportAfterACancelledChooserRequest();
    void sameEntryTwice();
};

void TestCatalogueMenus::theTable()
{
    const QList<catalogue::MenuEntry>& entries = catalogue::catalogueEntries();
    // numbers gathers all report numbers met in the table, whoPrint just those that open the
    // WhoPrint dialog.
    QSet<int> numbers, whoPrint;
    QSet<QString> names;
    QList<int> overheadRows;
    for (const catalogue::MenuEntry& e : entries) {
        // The menus and their callers find an entry by its name.
        QVERIFY2(!names.contains(QString::fromLatin1(e.name)), e.name);
        names.insert(QString::fromLatin1(e.name));
        // The meaning of value depends on the kind, so only reports are checked for duplicates
        // here. The number 6, for example, is both a report (mnuParticipantsMemo) and an overhead
        // row.
        if (e.kind == EntryKind::Report) {
            QVERIFY2(!numbers.contains(e.value), qPrintable(QString::number(e.value)));
            numbers.insert(e.value);
            if (e.opens == Opens::WhoPrint)
                whoPrint.insert(e.value);
            const QString parent = QString::fromLatin1(e.parent);
            // Only the direct parent decides: a report under one of these four menus must open
            // WhoPrint, a report under any other parent HowManyPrint.
            const bool peopleMenu = QStringList{"mnuReports", "mnuProfiles", "mnuTeamwork", "mnuListing"}.contains(parent);
            QCOMPARE(e.opens, peopleMenu ? Opens::WhoPrint : Opens::HowManyPrint);
        }
    }

    // Every numbered report but the group list's has exactly one entry.
    QSet<int> table;
    for (const printing::NumberedReport& r : printing::numberedReports())
        table.insert(r.number);
    table.remove(107);
    // Comparing sets checks both directions: a numbered report without an entry fails, and so does
    // an entry whose number is not a known report.
    QCOMPARE(numbers, table);

    // The expected numbers are written out apart from the parent rule above, so moving an entry to
    // another menu together with its dialog still shows up. The set ends with 32 numbers: 14 here,
    // 12 from 49 to 60 and 6 from 181 to 186. 48 is not among them.
    QSet<int> people{45, 46, 47, 109, 113, 119, 120, 153, 176, 178, 213, 214, 215, 216};
    for (int n = 49; n <= 60; ++n)
        people.insert(n);
    for (int n = 181; n <= 186; ++n)
        people.insert(n);
    QCOMPARE(whoPrint, people);

    // In menu order: a submenu's entries where its heading stands.
    std::function<void(const QString&)> walk = [&](const QString& parent) {
        // The table is flat, so each call scans all of it for entries naming this parent and
        // descends at once on meeting a submenu. This relies on no submenu being its own ancestor,
        // or the recursion would not end.
        for (const catalogue::MenuEntry& e : entries) {
            if (QString::fromLatin1(e.parent) != parent)
                continue;
            if (e.kind == EntryKind::Overhead)
                overheadRows << e.value;
            if (e.kind == EntryKind::Submenu)
                walk(QString::fromLatin1(e.name));
        }
    };
    walk("mnuHandouts");
    // The order is the position in the menu, not the number: row 15 stands between 6 and 7. Each
    // row from 1 to 19 must appear exactly once.
    QCOMPARE(overheadRows, (QList<int>{1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19}));
}

void TestCatalogueMenus::menusShowEveryEntry()
{
    testsupport::TestEnvironment env;
    shell::frmReports w;
    QStringList shown;
    for (const char* menu : {"mnuReports", "mnuWorkshop", "mnuAplications", "mnuHandouts", "mnuTrainerTips"})
        collect(w.findChild<QMenu*>(QLatin1String(menu)), &shown);
    QStringList help;
    collect(w.findChild<QMenu*>("mnuHelp"), &help);
    // Takes the four entries at positions 3 to 6 of the depth-first list. An entry added to Help
    // ahead of them shifts this window, and the offset has to move with it.
    shown << help.mid(3, 4);  // the catalogue's Help entries, after the import command
    // The size is checked on the list because the set comparison below would hide an entry shown
    // twice. Headings and separators are part of the 220.
    QCOMPARE(shown.size(), 220);
    QStringList expected;
    // The table lists menus one after another; the menus nest them: compare as sets, order per menu.
    for (const catalogue::MenuEntry& e : catalogue::catalogueEntries())
        expected << QString::fromLatin1(e.name) + "="
                        + (e.kind == EntryKind::Separator ? QString("-") : QString::fromUtf8(e.caption));
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(expected.begin(), expected.end()));

    QStringList reports;
    for (QAction* a : w.findChild<QMenu*>("mnuReports")->actions())
        reports << a->text();
    // Only the direct children of the menu are listed, so a submenu appears as its heading and its
    // entries do not. Order and access keys both count here.
    QCOMPARE(reports, (QStringList{"Type Table with &Numbers", "Type Table with &Percents",
                                   "Type Table with &Gender (Numbers)", "&Profiles", "Teamwor&k Profiles",
                                   "Report &Form", "Report Form Side &2", "&Rosters", "&Es and Is Opposites",
                                   "&Ss and Ns Opposites", "&Ts and Fs Opposites", "&Js and Ps Opposites",
                                   "&High Scores Report", "Answer Sheet &Labels", "Score En&velope Labels",
                                   "Course Certi&ficates", "Name Ta&gs", "Name tags &w/Type"}));
    QStringList designs;
    for (QAction* a : w.findChild<QMenu*>("mnuDesigns")->actions())
        designs << a->text();
    QCOMPARE(designs, (QStringList{"&Half-Day Introduction", "&One-Day Introduction",
                                   "Pelk's &Famous Never Let You Down Eight Group Series",
                                   "&Designs Ideas When There Is Not Adequate Time"}));
    // Separators are listed by object name, since it is the place of one of them that is checked.
    QStringList eiExercises;
    for (QAction* a : w.findChild<QMenu*>("mnuEIExercises")->actions())
        eiExercises << (a->isSeparator() ? a->objectName() : a->text());
    // Index 3 means that exactly three entries stand before this separator.
    QCOMPARE(eiExercises.indexOf("mnuSep8"), 3);
    // Going by the table instead of the menus, this also proves that each table name has an action
    // in the window; action() aborts on the first one without.
    for (const catalogue::MenuEntry& e : catalogue::catalogueEntries()) {
        QAction* a = action(w, e.name);
        QVERIFY(a->isVisible() && a->isEnabled() && !a->isChecked());
    }
}

// Captions exactly as they stand, with their access keys; the same caption asks for different
// reports in different submenus.
void TestCatalogueMenus::captions_data()
{
    // The rows hold only reports that open the HowManyPrint dialog, as captions() listens for no
    // other window. A number from the people set in theTable() would not fit here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("number");
    QTest::newRow("inner quotes") << "mnuDefineAnything" << "&Define \"A Concept\" - Basics" << 78;
    QTest::newRow("registered sign") << "mnuAdministering" << QString::fromUtf8("&Administering the MBTI\u00ae") << 30;
    QTest::newRow("quoted title") << "mnuAllQK" << "All Profiles from \"Q&uorra\"" << 110;
    // In this row and the next, entry names and captions run crosswise: mnuDescribeAnything
    // carries the Picture caption and report 70, mnuDescribePicture the Anything caption and
    // report 69.
    QTest::newRow("picture") << "mnuDescribeAnything" << "Describe a &Picture - Basics (Whole Group)" << 70;
    QTest::newRow("anything") << "mnuDescribePicture" << "Describe (&Anything) - Basics" << 69;
    QTest::newRow("stick figures") << "mnuTemperamentCharacteristics" << "&Stick Figures" << 18;
    QTest::newRow("E/I continuum") << "mnuEILineUp" << "The &Continuum - Basics" << 66;
    QTest::newRow("S/N continuum") << "mnuSNLineUp" << "The &Continuum - Basics" << 73;
    QTest::newRow("T/F continuum") << "mnuTFLineUp" << "The &Continuum - Basics" << 77;
    QTest::newRow("J/P continuum") << "mnuJPLineUp" << "The &Continuum - Basics" << 86;
    QTest::newRow("T/F moving") << "mnuTFMovingLineUp" << "The &Moving Continuum - Beyond Basics" << 80;
    QTest::newRow("S/N getting to know") << "mnuSNGettingtoKnowYou" << "&Getting to Know You - Beyond Basics" << 177;
    QTest::newRow("T/F getting to know") << "mnuTFGettingtoKnowYou" << "Getting to &Know You - Beyond Basics" << 169;
    QTest::newRow("temperament problem solving") << "mnuTemperamentCreativeProblemSolving"
                                                 << "&Creative Problem Solving - Beyond Basics" << 194;
    QTest::newRow("team problem solving") << "mnuQKCreativeProblemSolving" << "&Creative Problem Solving - Beyond Basics"
                                          << 195;
    QTest::newRow("change, temperament") << "mnuTemperamentChangeAint"
                                         << "&Change Ain't What It Used To Be - Beyond Basics" << 201;
    QTest::newRow("change, organizational") << "mnuQKChangeAint" << "&Change Ain't What It Used To Be - Beyond Basics"
                                            << 202;
    QTest::newRow("two trainers") << "mnuTwoTrainers" << "Working with &Two Trainers" << 37;
    QTest::newRow("private preferences") << "mnuKillTrainer" << "&Putting Private Preferences Public - Beyond Basics"
                                         << 88;
    QTest::newRow("feedback form") << "mnuFeedbackForm" << "&RaduRer Feedback Form" << 116;
    QTest::newRow("readings") << "mnuReadings" << "&Suggested Readings" << 151;
    QTest::newRow("no access key") << "mnuTeamBuildingActionPlan" << "Team Building Action Plan" << 209;
    QTest::newRow("what's new") << "mnuWhatsNewWithFormM" << "What's New With Form &M?" << 172;
}

void TestCatalogueMenus::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, number);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    shell::frmReports w;
    QAction* a = action(w, qPrintable(name));
    QCOMPARE(a->text(), caption);
    testsupport::HandedRequests requests;
    // Stays -1 if the dialog never opens, so the comparison at the end fails in that case as well.
    int requested = -1;
    env.ui().onWindow("frmHowManyPrint",
                      [&](QWidget*) { requested = requests.to(session::Window::HowManyPrint)->reportNumber; });
    a->trigger();
    QCOMPARE(requested, number);
}

void TestCatalogueMenus::reportEntriesOpenTheirDialog_data()
{
    // The window column follows the rule tested in theTable(): 50, 45, 186 and 120 belong to the
    // people set, while 94, 6 and 150 do not.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("window");
    QTest::newRow("type table") << "mnuTypeChart" << 50 << "frmWhoPrint";
    QTest::newRow("profile") << "mnuQuorra" << 45 << "frmWhoPrint";
    QTest::newRow("team problem solving") << "mnuTeamProblemSolving" << 186 << "frmWhoPrint";
    QTest::newRow("cut-off roster") << "mnuCutOff" << 120 << "frmWhoPrint";
    QTest::newRow("lecture notes") << "mnuEINotes" << 94 << "frmHowManyPrint";
    QTest::newRow("memo") << "mnuParticipantsMemo" << 6 << "frmHowManyPrint";
    QTest::newRow("glossary") << "mnuGlossary" << 150 << "frmHowManyPrint";
}

void TestCatalogueMenus::reportEntriesOpenTheirDialog()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, window);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    shell::frmReports w;
    testsupport::HandedRequests requests;
    int seen = -1;
    // The window differs from row to row, so the callback reads the latest request whatever window
    // it was addressed to.
    env.ui().onWindow(window, [&](QWidget*) { seen = requests.last()->reportNumber; });
    action(w, qPrintable(name))->trigger();
    // Only the last window shown is compared, since frmReports can stand ahead of it in the list.
    QCOMPARE(env.ui().windowsShown().last(), window);
    QCOMPARE(seen, number);
    QCOMPARE(env.ui().beeps(), 0);
}

void TestCatalogueMenus::designEntries()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    shell::frmReports w;
    testsupport::HandedRequests requests;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        // Attached before the button is pressed, because the click is what produces the outcome.
        testsupport::keepOutcome(d, dialogOutcome);
        const std::optional<session::PrintRequest> r = requests.to(session::Window::HowManyPrint);
        // The request is tested for presence before its flags are read. A failing check leaves
        // only this callback, so the button stays unpressed and the comparison of the printed
        // names then fails too.
        QVERIFY(r && r->halfDayIntro && !r->oneDayIntro);
        // A design is chosen by its flag and not by a report number, which therefore stays 0. The
        // cast is there because QCOMPARE wants both sides of the same type.
        QCOMPARE(r->reportNumber, qint16(0));
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuHalfDay")->trigger();
    // One design entry prints two documents from a single request, in this order.
    QCOMPARE(runs.names(), (QStringList{"Half Day Design.RSW", "Running the Half Day Design.RSW"}));

    // A submenu heading requests nothing.
    action(w, "mnuTemperamentHandouts")->trigger();
    // The list is the one the first trigger left behind, so triggering the heading opened no
    // window.
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHowManyPrint"}));
}

void TestCatalogueMenus::overheadEntriesOpenTheChooser_data()
{
    // Box numbers do not follow overhead rows: row 15 ticks chk_7 and row 7 ticks chk_13. The box
    // names therefore have to be given row by row.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("box");
    QTest::newRow("overhead row 15") << "mnuFourPreferenceScales" << "chk_7";
    QTest::newRow("overhead row 7") << "mnuEIWords" << "chk_13";
}

// An overhead entry opens the overheads chooser with the overhead it names ticked.
void TestCatalogueMenus::overheadEntriesOpenTheChooser()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    shell::frmReports w;
    QStringList ticked;
    QString title;
    // The title and the ticks are copied out while the chooser is up; the assertions work on the
    // copies.
    env.ui().onWindow("frmPowerPoint", [&](QWidget* chooser) {
        title = chooser->windowTitle();
        for (QCheckBox* c : chooser->findChildren<QCheckBox*>())
            if (c->isChecked())
                ticked << c->objectName();
    });
    action(w, qPrintable(name))->trigger();
    QCOMPARE(title, QString("Introductory Overheads/Handouts"));
    // Comparing with a one-element list also fails when a further box is ticked.
    QCOMPARE(ticked, QStringList{box});
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// A chooser's request that ended in Cancel leaves nothing for the next menu report.
void TestCatalogueMenus::menuReportAfterACancelledChooserRequest()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    shell::frmReports w;
    // Puts the session in the state of someone who has worked with a chooser: it is remembered as
    // used last, a group is selected and Close Print is 0. The menu entry is triggered on top of
    // that.
    session::setChooserUsedLast(session::Window::MultipleChooser);
    session::gGroupID = 2;
    session::gClosePrint = 0;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        button(d, "SSCommand1")->click();
    });
    action(w, "mnuBlankTypeChart")->trigger();
    // A failed comparison returns from the test, so the first run is read below only when exactly
    // one run exists.
    QCOMPARE(runs.names(), QStringList{"Blank Type Table.RSW"});
    // Nothing of the chooser's selection may reach this run, which shows as an include of 0.
    QCOMPARE(runs.runs().first().include, 0);
    QCOMPARE(dialogOutcome.dispatch, printing::Dispatch::Printed);
    // With Close Print 0 the chooser used last opens again, also after a single report.
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHowManyPrint", "frmMultipleChooser"}));
    // Printing a single report does not clear or replace the remembered chooser.
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::MultipleChooser));
}

void TestCatalogueMenus::sameEntryTwice()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    shell::frmReports w;
    // The dialog opens once for each trigger, and its button has to be pressed both times.
    env.ui().onEveryWindow("frmHowManyPrint", [&](QWidget* d) { button(d, "SSCommand1")->click(); });
    action(w, "mnuTwoTrainers")->trigger();
    action(w, "mnuTwoTrainers")->trigger();
    // The same document must appear twice: the first request neither blocks nor changes the
    // second.
    QCOMPARE(runs.names(), (QStringList{"Working With Two Trainers.RSW", "Working With Two Trainers.RSW"}));
}

// Supplies main() with an application object that can show widgets. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCatalogueMenus)
#include "tst_cataloguemenus.moc"
