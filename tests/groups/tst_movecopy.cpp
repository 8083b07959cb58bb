// The people mover end to end: moving a person, copying people through the group chooser and the
// record window, and where copy mode ends.

#include "app/navigation/Navigation.h"
#include "session/PersonHandover.h"
#include "entry/frmDataEntry.h"
#include "session/CurrentGroup.h"
#include "groups/MoveCopyWindows.h"
#include "platform/widgets/NameFinder.h"
#include "groups/frmGroupChange.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/RecordSet.h"
#include "platform/widgets/ImageButton.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/groups/GroupsFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "tests/support/WindowParts.h"

namespace {

using testsupport::button;
using testsupport::grid;

// Reads what the grid displays, through the model's default display role, so the tests compare the
// text a user sees and not the stored value. The column is looked up by field name, which keeps
// the tests independent of the order of the columns.
QString cellText(widgets::DataGrid* g, int row, const QString& field)
{
    return g->model()->index(row, g->columnOf(field)).data().toString();
}

// The row of the grid whose `field` shows `text`; -1 when none does.
int rowOf(widgets::DataGrid* g, const QString& field, const QString& text)
{
    // The first match wins, so a text that occurs twice finds the upper row. Callers therefore
    // search for names that stand for one person in the list, or can live with the first of them.
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (cellText(g, r, field) == text)
            return r;
    return -1;
}

// Index 0 is the Move tab and index 1 the Copy tab; the tests use it to see on which of the two
// the people mover opened.
int tabOf(QWidget* w) { return w->findChild<QTabWidget*>("SSTab1")->currentIndex(); }

using testsupport::MainStandIn;

// The current group and the handover outlive a single window and a single test. A test that ends
// with gCopyPerson at -1, as several here do on purpose, would otherwise make the check for 0 at
// the start of pressCopy fail in the next one.
void resetAll()
{
    session::resetCurrentGroup();
    session::handover().reset();
}

// Gus Hill (group 3, Form G) fits the bounds of Form G and Form M alike; group 4 has nobody.
const QStringList kMore = {
    "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, BIRTH_DATE, TAKE_DATE, RACE, POSITION, EDUCATION, NOTES, "
    "EI, EISCORE, SN, SNSCORE, TF, TFSCORE, TFDISCREP, JP, JPSCORE, Form, Field6, Field7, ERaw, Q01, PrintIndividual) "
    "VALUES (3, 'Gus', 'Hill', 'M', '1961-07-08', '2020-01-02', 'r', 'Boss', 'edu', 'note', 'I', 15, 'S', 21, 'T', 17, "
    "'4.6', 'J', 19, 'G', 'Dr', 'Jr', 9, 'a', 1)",
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (4, 'Zeta', 'Empty', 'G', 0)",
};

// A second Form G group, and groups of the other kinds: any Form letter but G and M is PCI.
const QString kCrew = "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (6, 'Acme', 'Crew', 'G', 0)";
// Together with the fixture's groups 2 (Form M) and 3 (Form G) these give two groups of each kind:
// 3 and 6, 2 and 7, 5 and 8. That allows a move within a kind as well as between kinds. Groups 5
// and 8 differ in the case of their letter, so both spellings have to count as PCI.
const QStringList kEveryKind = {
    kCrew,
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (5, 'Walkabout Training', 'PCI Circle', "
    "'C', 0)",
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (7, 'Acme', 'Desk', 'M', 0)",
    "INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (8, 'Walkabout Training', 'Lounge', "
    "'c', 0)",
};
// The names as the CompanyGroup column shows them, company and group joined by a dash. They serve
// both to find the target row and to build the expected message, so they must agree with the
// inserted rows. Looking up an id that is not listed gives an empty name, and the row search then
// fails.
const QMap<int, QString> kGroupNames = {{2, "Acme - Sales"}, {3, "Acme - Board"}, {5, "Walkabout Training - PCI Circle"},
                                        {6, "Acme - Crew"}, {7, "Acme - Desk"}, {8, "Walkabout Training - Lounge"}};

// Wilma Aldermoor's Form G scores.
const QString kWilma = "GENDER=F;EI=E;EISCORE=49;SN=S;SNSCORE=1;TF=F;TFSCORE=41;JP=P;JPSCORE=43";

// Adds Test Mover to group `group` with `values` ("EI=E;EISCORE=49": column=value, a number where
// it reads as one).
bool addMover(const QString& file, int group, const QString& values)
{
    // Columns and parameters grow in step, because the placeholders are matched by position. With
    // "EI=E;EISCORE=49" there are five columns, GroupID, FIRST_NAME, LAST_NAME, EI and EISCORE,
    // and five values in the same order.
    QStringList columns{"GroupID", "FIRST_NAME", "LAST_NAME"};
    QVariantList params{group, "Test", "Mover"};
    for (const QString& pair : values.split(';', Qt::SkipEmptyParts)) {
        columns << pair.section('=', 0, 0);
        // A value is bound as an integer when all of it parses as one: "49" becomes the number 49,
        // while "E" fails to parse and stays text.
        bool number = false;
        const int n = pair.section('=', 1).toInt(&number);
        params << (number ? QVariant(n) : QVariant(pair.section('=', 1)));
    }
    bool ok = false;
    // One placeholder per column: the repeated part supplies all but the last, which is added
    // without a comma. Five columns give "?, ?, ?, ?, ?".
    testsupport::runPlain(file,
                          QString("INSERT INTO MBTI (%1) VALUES (%2)").arg(columns.join(", "), QString("?, ").repeated(
                                                                                                 columns.size() - 1) + "?"),
                          params, &ok);
    return ok;
}

// Picks the person and the group in the Move tab and presses Change Group.
void pressChangeGroup(QWidget* w, const QString& last, const QString& group)
{
    // A QVERIFY that fails in here returns from this helper and not from the calling handler. Both
    // rows are therefore looked up before anything is selected, so that a missing person or group
    // leaves the button unpressed.
    widgets::DataGrid* people = grid(w, "TDBGridMBTI");
    widgets::DataGrid* groups = grid(w, "TDBGridGroups");
    const int person = rowOf(people, "LAST_NAME", last);
    const int target = rowOf(groups, "CompanyGroup", group);
    QVERIFY(person >= 0 && target >= 0);
    people->setCurrentRow(person);
    // The group's row has to be current before the button is pressed, since the new group's number
    // follows the selection in this grid.
    groups->setCurrentRow(target);
    button(w, "SSCommand3")->click();
}

// Picks `last` in the people mover's copy list and presses Copy.
void pressCopy(QWidget* w, const QString& last)
{
    // The people mover must be out of copy mode before Copy is pressed. In a second cycle this
    // also proves that the mover opened by the record window's Exit ended the cycle before it.
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
    widgets::DataGrid* g = grid(w, "TDBGridAllData");
    const int row = rowOf(g, "LAST_NAME", last);
    QVERIFY(row >= 0);
    g->setCurrentRow(row);
    button(w, "Command1")->click();
}

// The rest of a cycle of copying: pick `group` in the chooser, and let `inRecordWindow` check and
// leave the record window.
void queueCopyTarget(testsupport::TestEnvironment& env, const QString& group,
                     std::function<void(entry::frmDataEntry*)> inRecordWindow)
{
    // The handlers run later, while showModal is going through the windows, when this function has
    // long returned. They capture by value for that reason; a reference to `group` or
    // `inRecordWindow` would dangle. Whatever the caller's own function captures by reference must
    // live until showModal is done.
    env.ui().onWindow("frmChooseGroup", [=](QWidget* w) {
        // Copy sets the mode to -1 before the chooser opens, and the record window later relies on
        // it to know that it has someone to copy.
        QCOMPARE(session::handover().gCopyPerson, qint16(-1));
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        const int row = rowOf(g, "CompanyGroup", group);
        QVERIFY(row >= 0);
        g->setCurrentRow(row);
        button(w, "SSCommand2")->click();
    });
    // The cast is unchecked: it holds as long as the window registered under this name is an
    // entry::frmDataEntry.
    env.ui().onWindow("frmDataEntry", [=](QWidget* w) { inRecordWindow(static_cast<entry::frmDataEntry*>(w)); });
}

// One cycle of copying: pick `last` in the people mover's copy list, pick `group` in the chooser,
// and let `inRecordWindow` check and leave the record window.
void queueCopy(testsupport::TestEnvironment& env, const QString& last, const QString& group,
               std::function<void(entry::frmDataEntry*)> inRecordWindow)
{
    // Handlers for the same window name are used up in the order they were queued, one per
    // showing. Several cycles can be queued in a row, then, but a closing handler for the people
    // mover has to be queued after them.
    env.ui().onWindow("frmGroupChange", [=](QWidget* w) { pressCopy(w, last); });
    queueCopyTarget(env, group, std::move(inRecordWindow));
}

}  // namespace

// The tests that walk through windows share one plan: build the environment and the fixture file,
// queue a handler for each window that will be shown, then start the chain with showModal. Checks
// on an open window belong in its handler; checks on the file, the message boxes and the list of
// shown windows follow once the chain has ended.
class TestMoveCopy : public QObject {
    Q_OBJECT
private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Qt Test calls init and cleanup around every data row too, so the rows of one test cannot
    // pass copy mode on to each other.
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void columnsShowTheirCaptionsAndFillTheLists();
    void leadingNumberOfText_data();
    void leadingNumberOfText();
    void moveAPersonAndSeeTheNewGroup();
    void moveIntoAnotherFormKindIsRefused();
    void moveAcrossFormKinds_data();
    void moveAcrossFormKinds();
    void moveOfScoresThatFitAnotherKindAsksFirst_data();
    void moveOfScoresThatFitAnotherKindAsksFirst();
    void changeGroupWithNothingToMoveWritesNothing();
    void moveOfAPersonChangedOrDeletedElsewhere_data();
    void moveOfAPersonChangedOrDeletedElsewhere();
    void copyWithNothingSelectedDoesNothing();
    void copyIntoGroupsOneAfterAnother();
    void copyOfAPersonWithoutDateNotesOrInconsistencies();
    void refusedCopyStaysOnScreen();
    void copyModeOutlivesTheRecordWindow_data();
    void copyModeOutlivesTheRecordWindow();
    void dataEntryCommandsEndCopyMode_data();
    void dataEntryCommandsEndCopyMode();
    void nextDataEntryCopiesNobody_data();
    void nextDataEntryCopiesNobody();
};

// The rows pin down how free text becomes a number: blanks in front are skipped, reading stops at
// the first character that does not belong, fractions are rounded, and text without a leading
// number counts as 0.
void TestMoveCopy::leadingNumberOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("whole") << "7" << 7;
    QTest::newRow("fraction rounds") << "3.6" << 4;
    QTest::newRow("leading blanks and tail") << "  5 pairs" << 5;
    QTest::newRow("negative") << "-2" << -2;
    QTest::newRow("no number") << "x5" << 0;
    // The result stops at the largest 16-bit value. Cutting 99999 down to 16 bits would give
    // -31073 instead, a plausible looking but wrong negative number.
    QTest::newRow("too large") << "99999" << 32767;
}

void TestMoveCopy::leadingNumberOfText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(int(groups::leadingNumber(text)), value);
}

// Every column header can be read whole, and the lists of the Move tab leave no blank strip at
// their right.
void TestMoveCopy::columnsShowTheirCaptionsAndFillTheLists()
{
    // The window is built and shown directly, without the navigation, because the test measures
    // real widths and needs no chain of windows.
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    groups::frmGroupChange w(db::Connection::open(db::kFrontEndSource));
    w.show();
    for (int tab : {0, 1}) {
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(tab);
        // Switching the tab and showing the window leave layout and resize events pending. Without
        // handling them first, the loop below would measure the widths from before the grids were
        // laid out.
        QApplication::processEvents();
        for (const char* name : tab == 0 ? std::vector<const char*>{"TDBGridMBTI", "TDBGridGroups"}
                                         : std::vector<const char*>{"TDBGridAllData"}) {
            widgets::DataGrid* g = grid(&w, name);
            QTableView* view = g->view();
            QHeaderView* header = view->horizontalHeader();
            // Collects the right edge of the rightmost visible column. Taking the maximum makes
            // the result independent of the order in which the columns are displayed.
            int right = 0;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                // A hidden section reports a size of 0 and would fail the comparison with its
                // caption's width.
                if (view->isColumnHidden(c))
                    continue;
                const QString caption = g->model()->headerData(c, Qt::Horizontal).toString();
                // The header's own font is measured, not the window's, since the two may differ.
                // The grid and the caption go into the failure message, because this one check
                // runs for many columns.
                QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(caption),
                         qPrintable(QString("%1: %2").arg(name, caption)));
                right = std::max(right, header->sectionViewportPosition(c) + header->sectionSize(c));
            }
            // One pixel of slack is allowed: with a viewport 421 wide, columns that end at 420
            // pass, and with one of 422 they fail. The list on the Copy tab is held to the caption
            // rule alone.
            if (tab == 0)
                QVERIFY2(right >= view->viewport()->width() - 1, name);
        }
    }
}

// Eve Falk moves from one Form G group to another.
void TestMoveCopy::moveAPersonAndSeeTheNewGroup()
{
    // Two handlers wait for the same window name because a successful move opens the people mover
    // a second time. The first handler makes the move and the second looks at the list that was
    // read afterwards.
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), {kCrew});
    QVERIFY(fixture.ok());
    int depth = 0;
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        QCOMPARE(tabOf(w), 0);
        widgets::DataGrid* people = grid(w, "TDBGridMBTI");
        widgets::DataGrid* groups = grid(w, "TDBGridGroups");
        // Group 3 comes first although group 2 exists, so the list does not run by GroupID.
        QCOMPARE(cellText(groups, 0, "CompanyGroup"), QString("Acme - Board"));
        const int row = rowOf(people, "LAST_NAME", "Falk");
        QCOMPARE(cellText(people, row, "CompanyGroup"), QString("Acme - Board"));
        people->setCurrentRow(row);
        groups->setCurrentRow(rowOf(groups, "CompanyGroup", "Acme - Crew"));
        // The text box follows the selected row and holds the id that goes with the name, here 6.
        QCOMPARE(w->findChild<QLineEdit*>("txtNewGroupID")->text(), QString("6"));
        // Noted before the click, because the click itself brings up the next window. Equal depth
        // there shows that the new window took the old one's place instead of being stacked on top
        // of it.
        depth = int(env.ui().windowStack().size());
        button(w, "SSCommand3")->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // Read anew, on the Move tab, in the same place of the window stack.
        QCOMPARE(int(env.ui().windowStack().size()), depth);
        QCOMPARE(tabOf(w), 0);
        widgets::DataGrid* people = grid(w, "TDBGridMBTI");
        QCOMPARE(cellText(people, rowOf(people, "LAST_NAME", "Falk"), "CompanyGroup"), QString("Acme - Crew"));
        button(w, "Command3")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    // The second showing of the people mover is the proof that the move went through; a refused
    // move leaves this name in the list once.
    QCOMPARE(env.ui().windowsShown(), QStringList({"frmReports", "frmGroupChange", "frmGroupChange"}));
    QCOMPARE(fixture.peek("SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Falk'").toInt(), 6);
    QVERIFY(env.ui().boxes().isEmpty());
}

// Form G scores moved into a PCI group would print as clarity indexes: the move is refused, in the
// rules' own words, and Copy gets the person there with scores typed again for PCI.
void TestMoveCopy::moveIntoAnotherFormKindIsRefused()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kEveryKind);
    QVERIFY(fixture.ok());
    // Three of the four scores, 49, 41 and 43, lie above PCI's limit of 30, while the S/N score of
    // 1 is within it. The refusal must therefore name three scales and leave S/N out.
    QVERIFY(testsupport::alterFile(
        fixture.file(), {"INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, "
                         "JP, JPSCORE, Form, NOTES) VALUES (3, 'Wilma', 'Aldermoor', 'F', 'E', 49, 'S', 1, 'F', 41, 'P', "
                         "43, 'G', 'n')"}));
    // Puts all the values that matter into one string, so that a single comparison shows whether
    // anything changed. The copy made later has the same last name; sorting by PartID keeps the
    // older row, the source, in front, and the same query can be used again at the end.
    const QString row = "SELECT GroupID || Form || EISCORE || SNSCORE || TFSCORE || JPSCORE || NOTES FROM MBTI "
                        "WHERE LAST_NAME = 'Aldermoor' ORDER BY PartID";
    const QString before = fixture.peek(row).toString();
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        pressChangeGroup(w, "Aldermoor", "Walkabout Training - PCI Circle");
        // Nothing moved: the window stays as it was.
        QVERIFY(w->isVisible());
        QCOMPARE(cellText(grid(w, "TDBGridMBTI"), rowOf(grid(w, "TDBGridMBTI"), "LAST_NAME", "Aldermoor"),
                          "CompanyGroup"),
                 QString("Acme - Board"));
        // Exactly one box: the broken rules are gathered into a single message and not shown one
        // after another.
        QCOMPARE(env.ui().boxes().size(), 1);
        const ui::ShownBox& box = env.ui().lastBox();
        QCOMPARE(box.text,
                 QString("Aldermoor, Wilma was not moved: Walkabout Training - PCI Circle is a PCI group, and it would "
                         "read these Form G scores wrongly:\n\n"
                         "E/I preference clarity out of bounds! (Must be 1-30)!\n"
                         "T/F preference clarity out of bounds! (Must be 1-30)!\n"
                         "J/P preference clarity out of bounds! (Must be 1-30)!\n\n"
                         "Copy (on the Copy tab) adds Aldermoor, Wilma to that group as a new record, in which the "
                         "scores can be typed again for PCI."));
        QCOMPARE(box.title, QString("Move/Copy People to Different Groups"));
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(fixture.peek(row).toString(), before);
        // Emptied so that the record window's handler, which compares the whole list of messages,
        // sees just what the copy itself brings up.
        env.ui().clearBoxes();
        // As the message says: Copy, the PCI group, and the record window asks for PCI scores.
        w->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        // Copy is pressed in the very window that refused the move, which also shows that the
        // refusal left it usable.
        pressCopy(w, "Aldermoor");
    });
    queueCopyTarget(env, "Walkabout Training - PCI Circle", [&](entry::frmDataEntry* w) {
        // Saving the copy stops at the first broken rule, so E/I alone is reported, although T/F
        // and J/P are out of bounds as well. The refused move listed all three.
        QCOMPARE(env.ui().messageTexts(), QStringList({"E/I preference clarity out of bounds! (Must be 1-30)!"}));
        QCOMPARE(w->formCaption(), QString("PCI"));
        // All three scores are replaced before saving, as any one left above 30 would be refused
        // in turn. S/N stays at 1, which PCI accepts.
        w->setText("txtEIScore", "25");
        w->setText("txtTFScore", "21");
        w->setText("txtJPScore", "22");
        // Saves the record with its new scores; leaving the adding state is the sign that the
        // rules let it through.
        button(w, "cmdEdit")->click();
        QVERIFY(!w->isAdding());
        button(w, "SSCommand2")->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) { button(w, "Command2")->click(); });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().messageTexts(), QStringList({"E/I preference clarity out of bounds! (Must be 1-30)!"}));
    QCOMPARE(fixture.peek(row).toString(), before);
    // Read piece by piece: group 5, Form M, then the scores 25, 1, 21 and 22, and the notes with
    // "Copied" in front. The stored Form is M although the group's own letter is C.
    QCOMPARE(fixture.peek("SELECT GroupID || Form || EISCORE || SNSCORE || TFSCORE || JPSCORE || NOTES FROM MBTI "
                          "WHERE LAST_NAME = 'Aldermoor' AND GroupID = 5")
                 .toString(),
             QString("5M25" "1" "21" "22" "Copied n"));
}

void TestMoveCopy::moveAcrossFormKinds_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("reasons");  // the rules' messages; none: the person is moved
    QTest::addColumn<bool>("asked");           // moved only after a question (answered Yes here)

    // Chosen to pass under all three kinds: 15, 21, 17 and 19 are odd, as Form G demands, lie
    // within 1-30 for PCI, and stay inside Form M's bounds. Rows that need a single fault start
    // from this and change one value.
    const QString gFits = "GENDER=M;EI=I;EISCORE=15;SN=S;SNSCORE=21;TF=T;TFSCORE=17;JP=J;JPSCORE=19";
    // E/I is odd and the other three are even. Moved to Form G this must give three complaints and
    // none about E/I; for PCI all four are in range.
    const QString mScores = "GENDER=F;EI=E;EISCORE=15;SN=N;SNSCORE=20;TF=F;TFSCORE=14;JP=P;JPSCORE=12";
    // Here T/F is the odd one, so a move to Form G is refused for the other three scales.
    const QString pciScores = "GENDER=F;EI=E;EISCORE=10;SN=N;SNSCORE=20;TF=F;TFSCORE=5;JP=P;JPSCORE=30";
    const QString pciRange = "(Must be 1-30)!";
    // 3 and 6 are Form G, 2 and 7 Form M, 5 ("C") and 8 ("c") PCI.
    QTest::newRow("G to PCI: Form G strengths past 30") << 3 << 5 << kWilma
        << QStringList{"E/I preference clarity out of bounds! " + pciRange,
                       "T/F preference clarity out of bounds! " + pciRange,
                       "J/P preference clarity out of bounds! " + pciRange} << false;
    QTest::newRow("G to PCI by a lower-case letter") << 3 << 8 << kWilma
        << QStringList{"E/I preference clarity out of bounds! " + pciRange,
                       "T/F preference clarity out of bounds! " + pciRange,
                       "J/P preference clarity out of bounds! " + pciRange} << false;
    QTest::newRow("G to PCI: strengths that fit both") << 3 << 5 << gFits << QStringList() << true;
    // With letters but no numbers there is nothing the target's reports could misread, so the
    // person is moved without even a question.
    QTest::newRow("G to PCI: no scores to misread") << 3 << 5 << "GENDER=F;EI=E;SN=S;TF=F;JP=P" << QStringList() << false;
    // The four scores would pass, and the inconsistency of 9 alone causes the refusal. Fitting
    // scores are not enough when another checked value breaks a rule.
    QTest::newRow("G to PCI: a word-pair inconsistency past Form M's") << 3 << 5 << gFits + ";EIDISCREP=9"
        << QStringList{"E/I word pair inconsistency out of bounds!"} << false;
    // S/N 35 is above 26, T/F 9 is below 12 and J/P 27 is above 22, while E/I 21 passes. The
    // expected reasons therefore start with S/N.
    QTest::newRow("G to M: strengths past the clarity bounds") << 3 << 2
        << "GENDER=F;EI=I;EISCORE=21;SN=N;SNSCORE=35;TF=T;TFSCORE=9;JP=J;JPSCORE=27"
        << QStringList{"S/N preference clarity out of bounds! (Highest=26)!",
                       "T/F preference clarity out of bounds! (Lowest=12)",
                       "J/P preference clarity out of bounds! (Highest=22)"} << false;
    // 25 is odd and so fine for Form G, but one above the highest T/F clarity for a man, 24. The
    // explicit QString makes a copy, because replace changes the string it is called on.
    QTest::newRow("G to M: a man's T/F strength") << 3 << 2 << QString(gFits).replace("TFSCORE=17", "TFSCORE=25")
        << QStringList{"T/F preference clarity out of bounds! (Lowest=12; Highest=24)"} << false;
    QTest::newRow("G to M: strengths that fit both") << 3 << 2 << gFits + ";TFDISCREP=5" << QStringList() << true;
    QTest::newRow("M to G: even clarities") << 2 << 3 << mScores
        << QStringList{"S/N preference strength must be odd!", "T/F preference strength must be odd!",
                       "J/P preference strength must be odd!"} << false;
    // 14 is even and Form G wants an odd number. The messages for women and men differ by a
    // closing exclamation mark, and since the texts are compared exactly, each gender has its own
    // row.
    QTest::newRow("M to G: a woman's even T/F inconsistency") << 2 << 3
        << QString(gFits).replace("GENDER=M", "GENDER=F") + ";TFDISCREP=14"
        << QStringList{"T/F word pair inconsistency must be odd"} << false;
    QTest::newRow("M to G: a man's even T/F inconsistency") << 2 << 3 << gFits + ";TFDISCREP=14"
        << QStringList{"T/F word pair inconsistency must be odd!"} << false;
    QTest::newRow("M to G: clarities that fit both") << 2 << 3 << gFits << QStringList() << true;
    QTest::newRow("M to PCI: clarities that fit both") << 2 << 5 << mScores << QStringList() << true;
    // Lies just below PCI's lowest value of 1, which shows that the lower bound is checked too and
    // that a 0 does not pass for a missing score.
    QTest::newRow("M to PCI: a clarity of 0 let through on Form M") << 2 << 5
        << QString(mScores).replace("EISCORE=15", "EISCORE=0")
        << QStringList{"E/I preference clarity out of bounds! " + pciRange} << false;
    // Both kinds bound the word-pair inconsistency alike: the move changes nothing about it.
    QTest::newRow("M to PCI: an inconsistency both kinds bound alike") << 2 << 5 << mScores + ";SNDISCREP=20"
        << QStringList() << true;
    QTest::newRow("PCI to G: even indexes") << 5 << 3 << pciScores
        << QStringList{"E/I preference strength must be odd!", "S/N preference strength must be odd!",
                       "J/P preference strength must be odd!"} << false;
    // E/I 25 is above 21 and S/N 5 is below 13; T/F 16 and J/P 15 pass and must not be mentioned.
    QTest::newRow("PCI to M: indexes past the clarity bounds") << 5 << 2
        << "GENDER=F;EI=E;EISCORE=25;SN=N;SNSCORE=5;TF=F;TFSCORE=16;JP=P;JPSCORE=15"
        << QStringList{"E/I preference clarity out of bounds! (Highest=21)!",
                       "S/N preference clarity out of bounds! (Lowest=13)!"} << false;
    QTest::newRow("PCI to M: indexes that fit both") << 5 << 2 << mScores << QStringList() << true;
    // Within one form kind nothing is checked, as before.
    QTest::newRow("G to G") << 3 << 6 << QString(kWilma).replace("EISCORE=49", "EISCORE=50") << QStringList() << false;
    // An E/I clarity of 25 is over Form M's limit of 21, yet the person is moved: a move that
    // keeps the meaning of the scores is not the place where old values are judged.
    QTest::newRow("M to M") << 2 << 7 << QString(mScores).replace("EISCORE=15", "EISCORE=25") << QStringList() << false;
    // Groups C and c count as the same kind here as well. Otherwise the scores of 49, 41 and 43
    // would stop the move.
    QTest::newRow("PCI to PCI") << 5 << 8 << kWilma << QStringList() << false;
}

void TestMoveCopy::moveAcrossFormKinds()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, values);
    QFETCH(QStringList, reasons);
    QFETCH(bool, asked);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kEveryKind);
    QVERIFY(fixture.ok());
    // The person has to be in the file before the people mover opens, since its lists are read at
    // that point.
    QVERIFY(addMover(fixture.file(), from, values));
    // An answer is queued just for the rows that expect the question; the count of boxes below
    // then tells whether it was really asked.
    if (asked)
        env.ui().answer(ui::Answer::Yes);
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // After a refusal or a No the window is still there and has to be closed for the chain to
        // end. After a move it is gone, and the next handler closes its successor.
        pressChangeGroup(w, "Mover", kGroupNames[to]);
        if (w->isVisible())
            button(w, "Command3")->click();
    });
    // Queued for every row but used just by those in which the person is moved. A handler left
    // over at the end does no harm.
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) { button(w, "Command3")->click(); });
    env.ui().showModal(groups::makeGroupChangeWindow());

    const int now = fixture.peek("SELECT GroupID FROM MBTI WHERE LAST_NAME = 'Mover'").toInt();
    if (reasons.isEmpty()) {
        // A move without doubt brings up no box at all, and a doubtful one brings up the question
        // and nothing more.
        QCOMPARE(env.ui().boxes().size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(env.ui().lastBox().text.startsWith("Mover, Test has ")
                         && env.ui().lastBox().buttons == ui::Buttons::YesNo,
                     qPrintable(env.ui().lastBox().text));
        QCOMPARE(now, to);
        QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), 2);
        return;
    }
    QCOMPARE(now, from);
    QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), 1);
    QCOMPARE(env.ui().boxes().size(), 1);
    // Who and where, the rules broken (between the blank lines), and the way through Copy.
    const QStringList parts = env.ui().lastBox().text.split("\n\n");
    // The count comes first because the checks below index the parts; a message built differently
    // then fails here instead of reading past the end of the list.
    QCOMPARE(parts.size(), 3);
    QVERIFY2(parts[0].startsWith("Mover, Test was not moved: " + kGroupNames[to] + " is a "), qPrintable(parts[0]));
    // The whole list is compared, so a missing, extra or reordered reason fails.
    QCOMPARE(parts[1].split('\n'), reasons);
    QVERIFY2(parts[2].startsWith("Copy (on the Copy tab) adds Mover, Test to that group"), qPrintable(parts[2]));
}

// Another copy of the program deleted or renamed the person after this list was read: the move
// says so once, moves no one and adds no one, and the list shows what is stored.
void TestMoveCopy::moveOfAPersonChangedOrDeletedElsewhere_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("falks");  // people named Falk in the file afterwards
    QTest::newRow("deleted") << "DELETE FROM MBTI WHERE LAST_NAME = 'Falk'"
                             << "The record of Eve Falk was deleted elsewhere since this list was read, perhaps in "
                                "another copy of the program, so nothing was moved. The person is taken off the list."
                             << 0;
    // Changing the first name leaves the last name alone, by which the handler and the queries
    // below still find the person.
    QTest::newRow("renamed") << "UPDATE MBTI SET FIRST_NAME = 'Evelyn' WHERE LAST_NAME = 'Falk'"
                             << "The record of Eve Falk was changed elsewhere since this list was read, perhaps in "
                                "another copy of the program, so nothing was moved. What is stored now:\n\nFirst Name: "
                                "stored now \"Evelyn\", when opened \"Eve\"\n\nThe list shows it now: move the person "
                                "again if that is still right."
                             << 1;
}

void TestMoveCopy::moveOfAPersonChangedOrDeletedElsewhere()
{
    QFETCH(QString, other);
    QFETCH(QString, told);
    QFETCH(int, falks);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), {kCrew});
    QVERIFY(fixture.ok());
    const int people = fixture.peek("SELECT COUNT(*) FROM MBTI").toInt();
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // The file is changed from inside the handler, when the window already holds its list.
        // Done any earlier, the window would read the changed data and there would be no conflict
        // to notice.
        QVERIFY(groupstest::exec(fixture.file(), {other}));
        pressChangeGroup(w, "Falk", "Acme - Crew");
        QVERIFY(w->isVisible());
        button(w, "Command3")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown(), QStringList({"frmReports", "frmGroupChange"}));
    QCOMPARE(env.ui().messageTexts(), QStringList{told});
    // Covers both rows: the deletion leaves one person fewer (falks is 0), the renaming leaves the
    // number as it was (falks is 1). A move that wrote the old record back would make it one too
    // many.
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM MBTI").toInt(), people - 1 + falks);
    // The renamed person must still be in group 3, so not even the group number was written.
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Falk' AND GroupID = 3").toInt(), falks);
}

void TestMoveCopy::moveOfScoresThatFitAnotherKindAsksFirst_data()
{
    // The enum travels through the data table as an int and is turned back into ui::Answer when it
    // is queued.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("group");  // the person's group afterwards
    QTest::newRow("No keeps the person where they are") << int(ui::Answer::No) << 2;
    QTest::newRow("Yes moves them") << int(ui::Answer::Yes) << 3;
}

// Form M clarities that Form G's rules let through would print as preference strengths there: the
// move is asked about, No the default, and No writes nothing.
void TestMoveCopy::moveOfScoresThatFitAnotherKindAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, group);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // All four clarities are odd and within Form G's rules, so the move is not refused outright
    // and gets as far as the question.
    QVERIFY(addMover(fixture.file(), 2, "GENDER=M;EI=I;EISCORE=13;SN=S;SNSCORE=21;TF=T;TFSCORE=17;JP=J;JPSCORE=19"));
    // The slashes keep the numbers apart, so that for instance 1 and 321 cannot be taken for 13
    // and 21. After a No the result is 2/13/21/17/19.
    const QString row = "SELECT GroupID || '/' || EISCORE || '/' || SNSCORE || '/' || TFSCORE || '/' || JPSCORE "
                        "FROM MBTI WHERE LAST_NAME = 'Mover'";
    // The question comes up while the button's click is still being handled, so the answer has to
    // be waiting before the chain starts.
    env.ui().answer(ui::Answer(answer));
    bool stayed = false;
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        pressChangeGroup(w, "Mover", "Acme - Board");
        // Kept in a variable because the window no longer exists when the checks after showModal
        // run.
        stayed = w->isVisible();
        if (stayed)
            button(w, "Command3")->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) { button(w, "Command3")->click(); });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().boxes().size(), 1);
    const ui::ShownBox box = env.ui().lastBox();
    QCOMPARE(box.text, QString("Mover, Test has Form M scores. Acme - Board is a Form G group, whose reports would "
                               "read each of those scores as a Form G preference strength, not as the Form M "
                               "preference clarity it is.\n\nMove Mover, Test to Acme - Board all the same?"));
    QCOMPARE(box.title, QString("Move/Copy People to Different Groups"));
    QCOMPARE(box.icon, ui::Icon::Question);
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    // The second button of the Yes/No pair is No, so pressing Enter without reading leaves the
    // person in place.
    QCOMPARE(box.defaultButton, 2);
    QCOMPARE(stayed, group == 2);
    QCOMPARE(fixture.peek(row).toString(), QString("%1/13/21/17/19").arg(group));
}

void TestMoveCopy::changeGroupWithNothingToMoveWritesNothing()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    // No people at all: nothing to move, and the window stays.
    groupstest::Fixture fixture(env.dataFolder(), {"DELETE FROM MBTI"});
    QVERIFY(fixture.ok());
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // With an empty list there is no current person, and the button has to cope with that by
        // itself: no window is opened, no box is shown and the people mover stays.
        button(w, "SSCommand3")->click();
        QVERIFY(w->isVisible());
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), 1);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestMoveCopy::copyWithNothingSelectedDoesNothing()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        // The copy list opens without a selected row, and that is the state under test. If a row
        // were selected from the start, the click would begin a real copy.
        QVERIFY(grid(w, "TDBGridAllData")->view()->selectionModel()->selectedRows().isEmpty());
        button(w, "Command1")->click();
        QVERIFY(w->isVisible());
        // A press that copies nobody must not switch copy mode on either, or a later record window
        // would take it for a copy under way.
        QCOMPARE(session::handover().gCopyPerson, qint16(0));
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown(), QStringList({"frmReports", "frmGroupChange"}));
}

void TestMoveCopy::copyIntoGroupsOneAfterAnother()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    session::gUseWP = 1;
    QList<int> depths;
    // Makes a handler for the record window with its own expected count. `count` is captured by
    // value since it is gone when the handler runs; `depths` and `env` are locals of the test,
    // which are still alive then.
    auto saved = [&](const QString& count) {
        return [&, count](entry::frmDataEntry* w) {
            depths << int(env.ui().windowStack().size());
            QPushButton* exit = button(w, "SSCommand2");
            // In copy mode the exit button reads OK; a record window opened by an ordinary Data
            // Entry shows "E&xit" on the same button.
            QCOMPARE(exit->text(), QString("&OK"));
            QVERIFY(exit->isEnabled());
            // The copy is already stored when the window comes up, without a press on its save
            // button. That is also why the exit is enabled and the count includes the new person.
            QVERIFY(!w->isAdding());
            QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), count);
            QCOMPARE(w->text("txtLastName"), QString("Hill"));
            QCOMPARE(w->navigator()->caption(), QString("Hill"));
            exit->click();
        };
    };
    // Into a group that has people, then into an empty group: one frame of the stack throughout.
    queueCopy(env, "Hill", "Acme - Sales", saved("Count = 3"));
    // By the second cycle the list holds two people with this name, the source and the first copy.
    // The notes checked below read "Copied note" for both targets, so both copies carry the
    // source's text.
    queueCopy(env, "Hill", "Zeta - Empty", saved("Count = 1"));
    // The third people mover comes from the last record window's Exit: it opens on the Copy tab,
    // ready for another copy, with the mode already ended.
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        depths << int(env.ui().windowStack().size());
        QCOMPARE(tabOf(w), 1);
        QCOMPARE(session::handover().gCopyPerson, qint16(0));
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    // Depth 2 is the main window and the current one. If each window were opened on top of the one
    // before, the numbers would grow with every cycle.
    QCOMPARE(depths, QList<int>({2, 2, 2}));
    QCOMPARE(env.ui().windowsShown(),
             QStringList({"frmReports", "frmGroupChange", "frmChooseGroup", "frmDataEntry", "frmGroupChange",
                          "frmChooseGroup", "frmDataEntry", "frmGroupChange"}));
    QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(session::handover().gCopyPerson, qint16(0));

    // Both copies are new rows, with the picked group's Form; the source is untouched.
    for (const auto& [group, form] : {std::pair{2, "M"}, std::pair{4, "G"}}) {
        // Shared by the queries below; it tells the copy from the source by its group, as the last
        // name is the same.
        const QString where = QString(" FROM MBTI WHERE LAST_NAME = 'Hill' AND GroupID = %1").arg(group);
        QCOMPARE(fixture.peek("SELECT count(*)" + where).toInt(), 1);
        // In SQL, joining text with NULL gives NULL, so a single column that was not copied would
        // blank the whole result. The "50" is the T/F inconsistency, 4.6 rounded to 5, followed by
        // the E/I one, which the source lacks and the copy stores as 0.
        QCOMPARE(fixture.peek("SELECT FIRST_NAME || '|' || GENDER || '|' || NOTES || '|' || Form || '|' || EI || EISCORE "
                              "|| SN || SNSCORE || TF || TFSCORE || JP || JPSCORE || '|' || TFDISCREP || EIDISCREP || '|' "
                              "|| TAKE_DATE || '|' || BIRTH_DATE || '|' || POSITION || RACE || EDUCATION" + where)
                     .toString(),
                 QString("Gus|M|Copied note|%1|I15S21T17J19|50|2020-01-02|1961-07-08|Bossredu").arg(form));
        // Title and suffix stay empty; raw points, answers and the print tick are not carried.
        QCOMPARE(fixture.peek("SELECT COALESCE(Field6, '') || COALESCE(Field7, '') || COALESCE(ERaw, '') || "
                              "COALESCE(Q01, '') || PrintIndividual" + where).toString(),
                 QString("0"));
    }
    // The source and two copies; a copy stored twice, once on opening and once on leaving the
    // record window, would show up here.
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt(), 3);
    QCOMPARE(fixture.peek("SELECT NOTES || Field6 FROM MBTI WHERE LAST_NAME = 'Hill' AND GroupID = 3").toString(),
             QString("noteDr"));
}

void TestMoveCopy::copyOfAPersonWithoutDateNotesOrInconsistencies()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    queueCopy(env, "Dahl", "Acme - Sales", [&](entry::frmDataEntry* w) {
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 3"));
        // Closing is enough, because the copy was stored before this handler ran. It also ends the
        // chain at this window, so no further people mover has to be handled.
        w->close();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    // No take date of today, notes of the word alone with its blank, 0 for each inconsistency.
    QCOMPARE(fixture.peek("SELECT COALESCE(TAKE_DATE, '-') || '|' || NOTES || '|' || EIDISCREP || SNDISCREP || "
                          "TFDISCREP || JPDISCREP FROM MBTI WHERE LAST_NAME = 'Dahl' AND NOTES IS NOT NULL")
                 .toString(),
             QString("-|Copied |0000"));
}

void TestMoveCopy::refusedCopyStaysOnScreen()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // Ann Berg's S/N score 20 is even: Form G refuses it.
    queueCopy(env, "Berg", "Acme - Board", [&](entry::frmDataEntry* w) {
        // The copy is tried as soon as the record window opens, so the rule's message is already
        // there before the handler touches anything.
        QCOMPARE(env.ui().messageTexts(), QStringList({"S/N preference strength must be odd!"}));
        // The refused copy stays as an unsaved new record, with its fields filled in for
        // correction.
        QVERIFY(w->isAdding());
        QCOMPARE(w->text("txtFirstName"), QString("Ann"));
        QCOMPARE(w->text("txtNotes"), QString("Copied "));
        QCOMPARE(w->text("txtSNScore"), QString());  // emptied by the rule
        // The count covers stored people, so the refused copy is not in it.
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 1"));
        QPushButton* exit = button(w, "SSCommand2");
        QCOMPARE(exit->text(), QString("&OK"));
        // While a record is being added the exit is locked; the copy must be saved or dropped
        // first.
        QVERIFY(!exit->isEnabled());
        button(w, "SSCommand3")->click();  // Restore drops the copy
        QVERIFY(exit->isEnabled());
        // Dropping the copy does not end copy mode. The exit below depends on that: it leads back
        // to the people mover and from there to the next copy.
        QCOMPARE(session::handover().gCopyPerson, qint16(-1));
        exit->click();
    });
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        QCOMPARE(tabOf(w), 1);
        button(w, "Command2")->click();
    });
    env.ui().showModal(groups::makeGroupChangeWindow());
    QCOMPARE(env.ui().windowsShown().last(), QString("frmGroupChange"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 3").toInt(), 1);
    // Neither the target group nor the file as a whole gained a row, so the refused copy was not
    // stored in some other group either.
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI").toInt(), 3);
}

void TestMoveCopy::copyModeOutlivesTheRecordWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("escape") << "reject";
    QTest::newRow("delete, then no to the empty-group question") << "delete";
    QTest::newRow("copy-mode exit") << "exit";
}

void TestMoveCopy::copyModeOutlivesTheRecordWindow()
{
    QFETCH(QString, how);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    // The target group has nobody in it, so the copy is its sole member. Deleting it empties the
    // group again, and that brings up the second question the delete row needs.
    queueCopy(env, "Hill", "Zeta - Empty", [&](entry::frmDataEntry* w) {
        QCOMPARE(w->findChild<QLabel*>("lblCount")->text(), QString("Count = 1"));
        if (how == "close") {
            w->close();
        } else if (how == "reject") {
            // Escape ends a QDialog through reject(), so this call stands in for the key press.
            static_cast<QDialog*>(w)->reject();
        } else if (how == "delete") {
            // Answers are used in the order they are queued: Yes to deleting the person, then No
            // to the question about the group that is now empty.
            env.ui().answer(ui::Answer::Yes);
            env.ui().answer(ui::Answer::No);
            button(w, "SSCommand4")->click();
        } else {
            button(w, "SSCommand2")->click();
        }
    });
    // Used just by the "exit" row; the three other ways leave no people mover to close.
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) { button(w, "Command2")->click(); });
    env.ui().showModal(groups::makeGroupChangeWindow());
    // The record window never changes copy mode: only the people mover that its Exit opens ends it.
    QCOMPARE(session::handover().gCopyPerson, qint16(how == "exit" ? 0 : -1));
    QCOMPARE(env.ui().windowsShown().count("frmGroupChange"), how == "exit" ? 2 : 1);
}

void TestMoveCopy::dataEntryCommandsEndCopyMode_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("button") << false;
    QTest::newRow("menu item") << true;
}

void TestMoveCopy::dataEntryCommandsEndCopyMode()
{
    QFETCH(bool, menu);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    shell::frmReports w;
    env.ui().showMain(&w);
    // Sets by hand the state that an abandoned copy leaves behind, so the test does not have to
    // walk through the windows first.
    session::handover().gCopyPerson = -1;
    session::handover().gLastName = "Berg";
    QString title;
    // The title is copied inside the handler, while the chooser exists; the checks follow later.
    env.ui().onWindow("frmChooseGroup", [&](QWidget* chooser) { title = chooser->windowTitle(); });
    if (menu)
        w.findChild<QAction*>("mnuDataEntry")->trigger();
    else
        QTest::mouseClick(w.findChild<widgets::ImageButton*>("btnDataEntry"), Qt::LeftButton);
    QCOMPARE(title, QString("Pick a Group"));
    // Both ways into Data Entry must clear the mode, so neither the button nor the menu item may
    // skip that step.
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
}

void TestMoveCopy::nextDataEntryCopiesNobody_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("delete, then no to the empty-group question") << "delete";
    QTest::newRow("record window's close box") << "close";
    QTest::newRow("group chooser's close box") << "chooser";
}

// A copy road left without the record window's Exit ends at the main window with copy mode still
// set. Its next Data Entry is an ordinary one all the same: the chooser asks for a group, and the
// record window copies nobody into it.
void TestMoveCopy::nextDataEntryCopiesNobody()
{
    QFETCH(QString, how);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(), kMore);
    QVERIFY(fixture.ok());
    shell::frmReports main;
    env.ui().showMain(&main);
    // This road stops at the chooser and never reaches a record window, so it queues its own two
    // handlers; queueCopy would add one for a window that is not shown.
    if (how == "chooser") {
        env.ui().onWindow("frmGroupChange", [](QWidget* w) {
            widgets::DataGrid* g = grid(w, "TDBGridAllData");
            g->setCurrentRow(rowOf(g, "LAST_NAME", "Hill"));
            button(w, "Command1")->click();
        });
        env.ui().onWindow("frmChooseGroup", [](QWidget* w) { w->close(); });
    } else {
        queueCopy(env, "Hill", "Zeta - Empty", [&](entry::frmDataEntry* w) {
            if (how == "delete") {
                env.ui().answer(ui::Answer::Yes);
                env.ui().answer(ui::Answer::No);
                button(w, "SSCommand4")->click();
            } else {
                w->close();
            }
        });
    }
    env.ui().showModal(groups::makeGroupChangeWindow());
    // The first chain must really end where the road was left. A second people mover would have
    // cleared copy mode, and the rest of the test would prove nothing.
    QCOMPARE(env.ui().windowsShown().last(), QString(how == "chooser" ? "frmChooseGroup" : "frmDataEntry"));
    // The precondition for the second half: copy mode is still on when Data Entry is chosen.
    QCOMPARE(session::handover().gCopyPerson, qint16(-1));
    // The number differs by road, so it is measured and not written down: 1 after leaving the
    // chooser, 1 after the copy was made and deleted, 2 after the copy was saved and the window
    // closed.
    const int hills = fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt();

    QString chooserTitle;
    QString exitCaption;
    // Queued after the first chain has finished, so that its chooser cannot use up this handler.
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        chooserTitle = w->windowTitle();
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        g->setCurrentRow(rowOf(g, "CompanyGroup", "Acme - Board"));
        button(w, "SSCommand2")->click();
    });
    // The caption is read before closing, because it tells in which mode the record window was
    // opened.
    env.ui().onWindow("frmDataEntry", [&](QWidget* w) {
        exitCaption = button(w, "SSCommand2")->text();
        w->close();
    });
    main.findChild<QAction*>("mnuDataEntry")->trigger();
    QCOMPARE(env.ui().windowsShown().last(), QString("frmDataEntry"));
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE LAST_NAME = 'Hill'").toInt(), hills);
    // Group 3 keeps the two people it had, so opening it through Data Entry added nobody, whatever
    // their name.
    QCOMPARE(fixture.peek("SELECT count(*) FROM MBTI WHERE GroupID = 3").toInt(), 2);
    // An exit reading "&OK" here would mean that the record window still believed in the abandoned
    // copy.
    QCOMPARE(exitCaption, QString("E&xit"));
    QCOMPARE(chooserTitle, QString("Pick a Group"));
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it has to be included after the class, as the last line does.
QTEST_MAIN(TestMoveCopy)
#include "tst_movecopy.moc"
