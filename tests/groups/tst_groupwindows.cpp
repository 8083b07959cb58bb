/*
 * Drives the group chooser, the groups editor and the raw data grid as a person would, against a
 * SQLite data file, and checks what the windows show, what they tell and what ends up stored. A
 * modal test sets up the environment and the data, registers handlers by window name with
 * onWindow, then calls showModal, during which the handlers run. Handlers click, type and copy
 * what they see into locals of the test, because the window is gone once showModal returns; boxes,
 * beeps and opened windows are recorded by the environment and compared afterwards. Session
 * globals and the window registry outlive a test, so init and cleanup put them back.
 */
#include "app/navigation/Navigation.h"
#include "session/PersonHandover.h"
#include "session/CurrentGroup.h"
#include "session/Navigator.h"
#include "groups/GroupWindows.h"
#include "platform/widgets/NameFinder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/groups/GroupsFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QHeaderView>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QSqlDatabase>
#include <QtTest>

#include "tests/support/WindowParts.h"

namespace {

using testsupport::button;
using testsupport::grid;

// Types into a cell as the person does: opens the cell's editor, puts the text in it, and leaves
// the editor open for the window's command to take.
void typeInto(widgets::DataGrid* g, int row, const QString& field, const QString& text)
{
    // The column is looked up by field name, so the tests do not depend on the order of the grid's
    // columns.
    const QModelIndex index = g->model()->index(row, g->columnOf(field));
    // Moving the current cell also takes the text of an editor left open by an earlier call. After
    // typing Company and then Group, Company is already in the model and just the Group editor is
    // still open. Tests that fill two cells in a row count on this.
    g->view()->setCurrentIndex(index);
    // A cell that cannot be edited opens no editor; the search below then finds nothing and the
    // check fails.
    g->view()->edit(index);
    // Closed editors linger until deleted later: the open one is the visible one.
    QLineEdit* editor = nullptr;
    // Item views parent their cell editors to the viewport, so that is where to look, not among
    // the view's direct children.
    for (QLineEdit* e : g->view()->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    // A failed check returns from this helper, not from the calling test: the test is marked
    // failed but its remaining lines still run.
    QVERIFY(editor);
    // Replaces the whole content rather than adding to it: "3" typed over "2" gives "3", not "23",
    // and an empty text empties the cell. No Enter follows, so the text is not yet in the model.
    editor->setText(text);
}

// Reads the model, not the widgets: text still sitting in an open editor is not seen until it has
// been committed. A field without a value reads as an empty string, which the expected texts such
// as "/College" rely on.
QString cellText(widgets::DataGrid* g, int row, const QString& field)
{
    return g->model()->index(row, g->columnOf(field)).data().toString();
}

using testsupport::MainStandIn;

// Clears the session state that the windows read and write outside themselves. A copy mode left
// on, for instance, would change the chooser's captions and disable its buttons in the next test.
// Sound is not to be counted on after this: tests that count beeps set gSoundOn themselves.
void resetAll()
{
    session::resetCurrentGroup();
    session::handover().reset();
    session::resetPrintRequest();
}

}  // namespace

// QtTest runs the private slots in the order they are declared here, calling init before and
// cleanup after each one, and for each data row separately. A slot ending in _data is not a test
// but fills the table for the slot of the same name without the ending. A new test has to be
// declared here to run at all.
class TestGroupWindows : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    // Every test starts from the real windows: a test may put a stand-in in their place.
    void init()
    {
        // Registering again also drops the printing dialog that
        // editorPrintThisListStaysOpenBeneath puts in the registry, whose lambda refers to locals
        // of that test.
        app::registerWindows();
        resetAll();
    }
    // QtTest calls this after a failed test too, so a check that returns early leaves no session
    // state behind.
    void cleanup() { resetAll(); }

    void chooserOkSetsTheCurrentGroup_data();
    void chooserOkSetsTheCurrentGroup();
    void chooserCaptions();
    void copyModeCaptionsAndButtons();
    void chooserOkWithNoGroupOpensNothing();
    void chooserThatCannotReadClosesSayingWhy_data();
    void chooserThatCannotReadClosesSayingWhy();
    void chooserFindGroup();
    void chooserLeadsOn_data();
    void chooserLeadsOn();

    void editorDeleteRefusedWhileTheGroupHasPeople();
    void editorDeleteOfAnEmptyGroup_data();
    void editorDeleteOfAnEmptyGroup();
    void editorSelectorPicksTheGroupToDelete();
    void editorDeleteOnABusyFile();
    void editorFormLetterOverPeoplesScores_data();
    void editorFormLetterOverPeoplesScores();
    void editorDeleteShowsTheFileAsItIs();
    void editorPrintThisListStaysOpenBeneath();
    void editorAddThenSave_data();
    void editorAddThenSave();
    void editorRestoreDropsTheNewRow();
    void editorOkUpperCasesOnlyTheLastRow();
    void editorReReadsTheListAfterAWrite();
    void editorSaveFinishesTheNewGroupWhereverItStands();
    void editorAddWithNoFreeKey();
    void editorNewGroupNeedsBothNames();
    void editorCloseBoxWhileAdding_data();
    void editorCloseBoxWhileAdding();
    void editorThatCannotReadClosesSayingWhy_data();
    void editorThatCannotReadClosesSayingWhy();
    void editorMoveCopyPeopleClosesIt();

    void rawGridColumns();
    void rawGridEditThenOkIsInTheFile();
    void rawGridRefusedEditIsReported();
    void rawGridEditOverAnotherCopysChange_data();
    void rawGridEditOverAnotherCopysChange();
    void rawGridKeepsTypingOnABusyFile_data();
    void rawGridKeepsTypingOnABusyFile();
    void editorDeleteOfAGroupChangedElsewhere_data();
    void editorDeleteOfAGroupChangedElsewhere();
    void rawGridWithoutDataFileTellsAndOpensNothing();
};

void TestGroupWindows::chooserOkSetsTheCurrentGroup_data()
{
    // Holds an SQL literal with its own quotes, so that NULL and the empty string can share one
    // column with the letters.
    QTest::addColumn<QString>("formSql");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<bool>("formPCI");
    // The rows pin down the whole mapping: "M" gives gFormM alone, "G" gives neither flag, and
    // everything else gives both, including "C", an empty letter and no value.
    QTest::newRow("M") << "'M'" << true << false;
    QTest::newRow("G") << "'G'" << false << false;
    QTest::newRow("C") << "'C'" << true << true;
    // The letter is compared with its case: a lower-case "m" is not Form M but falls in with the
    // remaining letters, so both flags are set.
    QTest::newRow("m is PCI") << "'m'" << true << true;
    QTest::newRow("empty") << "''" << true << true;
    QTest::newRow("no value") << "NULL" << true << true;
}

// OK in the chooser has to copy the chosen row into the session, clear the batch counters, close
// and only then open the record window. The session is filled with wrong values first, so a value
// OK forgets to set shows up as a mismatch.
void TestGroupWindows::chooserOkSetsTheCurrentGroup()
{
    QFETCH(QString, formSql);
    QFETCH(bool, formM);
    QFETCH(bool, formPCI);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    // The literal goes into the statement as it stands: the row "no value" yields SET Form = NULL.
    // Key 3 is Acme - Board, the first group in list order.
    groupstest::Fixture fixture(env.dataFolder(), {"UPDATE Groups SET Form = " + formSql + " WHERE GroupID = 3"});
    QVERIFY(fixture.ok());
    session::gSoundOn = 1;
    // Neither counter is zero beforehand, so the zeros expected at the end can only come from
    // choosing a group.
    session::gBatchSize = 5;
    session::gBatchDone = 7;
    // Each flag starts as the opposite of what is expected. With "G" both start true and must
    // become false; with "C" both start false and must become true.
    session::gFormM = !formM;
    session::gFormPCI = !formPCI;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(cellText(g, 0, "CompanyGroup"), QString("Acme - Board"));
        // Goes to Acme - Sales and back, so OK has to follow the grid's current row: the click
        // must give key 3, not 2.
        g->setCurrentRow(1);
        g->setCurrentRow(0);
        button(w, "SSCommand2")->click();
    });
    bool chooserClosed = false;
    env.ui().onWindow("frmDataEntry", [&](QWidget*) {
        // The stack holds the main window and the record window. With the chooser still open
        // beneath it would hold three.
        chooserClosed = env.ui().windowStack().size() == 2;  // the chooser closed before it opened
    });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmChooseGroup", "frmDataEntry"}));
    QVERIFY(chooserClosed);
    QCOMPARE(session::gGroupID, qint16(3));
    // The list shows company and group joined as "Acme - Board" in one cell, while the session
    // keeps the two names apart.
    QCOMPARE(session::gGroupName, QString("Board"));
    QCOMPARE(session::gCompanyName, QString("Acme"));
    QCOMPARE(session::gFormM, formM);
    QCOMPARE(session::gFormPCI, formPCI);
    QCOMPARE(session::gBatchSize, qint16(0));
    QCOMPARE(session::gBatchDone, qint16(0));
    QCOMPARE(env.ui().beeps(), 1);
    QVERIFY(env.ui().boxes().isEmpty());
}

// Checks the window as built, without showing it, so no handler is involved and w owns the window
// until the test ends.
void TestGroupWindows::chooserCaptions()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    auto w = groups::makeChooseGroupWindow();
    QCOMPARE(w->objectName(), QString("frmChooseGroup"));
    QCOMPARE(w->windowTitle(), QString("Pick a Group"));
    widgets::DataGrid* g = grid(w.get(), "TDBGridCompanyGroup");
    QCOMPARE(g->caption(), QString("Pick a Group:"));
    QCOMPARE(g->model()->columnCount(), 2);
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QString("Company/Organization and Group"));
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QString("Form"));
    // The chooser's list is for picking only; editing the groups belongs to the groups editor.
    QVERIFY(!(g->model()->index(0, 0).flags() & Qt::ItemIsEditable));
    // The ampersand is part of the button's text and marks its keyboard shortcut, so moving it
    // changes the shortcut and fails the comparison.
    const QList<QPair<const char*, QString>> captions{
        {"cmdChangeDatabase", "Change &Database File"},
        {"cmdCopyGroup", "&Move/Copy Selected Group to Another File"},
        {"cmdMoveCopy", "Mo&ve/Copy People to Another Group"},
        {"SSCommand1", "Add/Delete/Modify &Groups"},
        {"cmdFind", "&Find Group"},
        {"SSCommand3", "&Cancel"},
        {"SSCommand2", "&OK"}};
    for (const auto& [name, caption] : captions) {
        QCOMPARE(button(w.get(), name)->text(), caption);
        QVERIFY(button(w.get(), name)->isEnabled());
    }
    // Building the window reads the groups; a busy pointer left standing after that would show
    // here.
    QCOMPARE(env.ui().pointer(), ui::Pointer::Arrow);
}

// While a person is being copied, the chooser asks for the target group instead: other captions,
// and no buttons that lead elsewhere. The two halves cover both ways out, OK, which carries the
// copy on, and Cancel, which ends it.
void TestGroupWindows::copyModeCaptionsAndButtons()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    // Copy mode is a number, not a bool: -1 is on and 0 is off, as the check after Cancel shows.
    session::handover().gCopyPerson = -1;
    session::handover().gFirstName = "";
    session::handover().gLastName = "Berg";
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        // An empty first name leaves two blanks in a row.
        QCOMPARE(w->windowTitle(), QString("What Will be  Berg's New Group?"));
        QCOMPARE(grid(w, "TDBGridCompanyGroup")->caption(), QString("Pick the Group to Copy  Berg Into:"));
        // These commands would leave for another window in the middle of the copy, so they are
        // off. Picking, finding, OK and Cancel stay available, and so does the list itself.
        for (const char* name : {"cmdChangeDatabase", "SSCommand1", "cmdCopyGroup", "cmdMoveCopy"})
            QVERIFY2(!button(w, name)->isEnabled(), name);
        for (const char* name : {"SSCommand2", "SSCommand3", "cmdFind"})
            QVERIFY2(button(w, name)->isEnabled(), name);
        QVERIFY(grid(w, "TDBGridCompanyGroup")->isEnabled());
        button(w, "SSCommand2")->click();
    });
    // OK leaves copy mode set for the record window.
    qint16 copyModeInRecordWindow = 0;
    // The mode is read while the record window is open. Reading it after showModal returns would
    // not tell whether that window still found it set.
    env.ui().onWindow("frmDataEntry", [&](QWidget*) { copyModeInRecordWindow = session::handover().gCopyPerson; });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(env.ui().windowsShown().last(), QString("frmDataEntry"));
    QCOMPARE(copyModeInRecordWindow, qint16(-1));

    // Cancel ends the copy.
    session::handover().gCopyPerson = -1;
    // The handler registered before was used up by the first opening, so this one serves the
    // second.
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) { button(w, "SSCommand3")->click(); });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(session::handover().gCopyPerson, qint16(0));
    QCOMPARE(env.ui().windowsShown().last(), QString("frmChooseGroup"));
}

void TestGroupWindows::chooserOkWithNoGroupOpensNothing()
{
    testsupport::TestEnvironment env;
    // People are deleted before the groups they belong to, so that no person points to a group
    // that is gone along the way.
    groupstest::Fixture fixture(env.dataFolder(), {"DELETE FROM MBTI", "DELETE FROM Groups"});
    // A key no group in the file has. It must still be there after OK, which shows that a refused
    // OK leaves the current group alone.
    session::gGroupID = 9;
    bool stillOpen = false;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        button(w, "SSCommand2")->click();
        // Taken right after the click, since the chooser is closed by the time showModal returns.
        stillOpen = w->isVisible();
    });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QVERIFY(stillOpen);
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmChooseGroup"});
    QCOMPARE(env.ui().boxes().size(), 1);
    QVERIFY(env.ui().lastBox().text.contains("no groups"));
    QCOMPARE(session::gGroupID, qint16(9));

    // Find Group on the empty list opens the finder, which finds nothing.
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        // The finder's handler has to be in place before the button is clicked: the click opens
        // the finder as a nested modal window and does not return until that closes.
        env.ui().onWindow("frmFindGroup", [&](QWidget* f) { button(f, "SSCommand1")->click(); });
        button(w, "cmdFind")->click();
    });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(env.ui().lastBox().text, QString("No Records Found!"));
}

void TestGroupWindows::chooserThatCannotReadClosesSayingWhy_data()
{
    QTest::addColumn<QString>("spoil");   // what becomes of the data file in use
    QTest::addColumn<bool>("afterChange");  // spoilt while the chooser's Change Database File was open
    QTest::addColumn<QString>("reason");  // part of the message after "The groups could not be read."
    QTest::newRow("a field the program reads gone") << "ALTER TABLE MBTI DROP COLUMN TFSCORE" << false << "TFSCORE";
    // An empty "spoil" stands for overwriting the file as a whole; otherwise the text is a
    // statement to run on it.
    QTest::newRow("overwritten") << "" << false << "not a data file";
    QTest::newRow("overwritten, back from Change Database File") << "" << true << "not a data file";
}

// A data file in use that cannot be read (refused, spoilt) is told as the chooser opens, which
// then closes, as the groups editor does; never an empty list without a word.
void TestGroupWindows::chooserThatCannotReadClosesSayingWhy()
{
    QFETCH(QString, spoil);
    QFETCH(bool, afterChange);
    QFETCH(QString, reason);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    QVERIFY(fixture.ok());
    // Either changes the structure of the data file or ruins it completely. The return and the
    // checks inside leave this lambda only, not the test.
    auto spoilIt = [&] {
        if (!spoil.isEmpty()) {
            QVERIFY(groupstest::exec(fixture.file(), {spoil}));
            return;
        }
        QFile f(fixture.file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes lack the header SQLite expects. SQLite reads it at the first access rather
        // than on opening, so the failure comes when the groups are read.
        f.write(QByteArray(4096, 'x'));
    };
    if (afterChange) {
        // Here the chooser first opens on a good file. The file is spoilt while the chooser is up,
        // and the command then brings the chooser back, which has to read the groups again and
        // fails.
        env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
            spoilIt();
            env.ui().chooseFile(std::nullopt);  // the open-file dialog cancelled
            button(w, "cmdChangeDatabase")->click();
        });
    } else {
        spoilIt();
    }
    ui::current().showModal(groups::makeChooseGroupWindow());
    // The chooser that fails is not among the windows shown. In the afterChange case the one
    // frmChooseGroup is the first chooser, opened before the file was spoilt, and the second never
    // appears.
    QCOMPARE(env.ui().windowsShown(), afterChange ? (QStringList{"frmReports", "frmChooseGroup"}) : QStringList{"frmReports"});
    QCOMPARE(env.ui().boxes().size(), 1);
    const ui::ShownBox box = env.ui().lastBox();
    // The fixed opening tells what failed and the rest must carry the cause, for example the name
    // of the dropped field TFSCORE.
    QVERIFY2(box.text.startsWith("The groups could not be read. ") && box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(box.title, QString("Pick a Group"));
    QCOMPARE(box.icon, ui::Icon::Critical);
    QCOMPARE(env.ui().windowStack().size(), 1);  // back at the main window
}

// Find Group moves the chooser's own current row, and OK then takes the group found. In list order
// the rows are Acme - Board, Acme - Sales and Beta - Acme Team, so typing "bet" must land on row 2
// whatever its case.
void TestGroupWindows::chooserFindGroup()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'Acme Team', 'C')"});
    session::gSoundOn = 1;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridCompanyGroup");
        // Starts off the first row, so that the position 0 seen inside the finder is the result of
        // Find Group going back to the start.
        g->setCurrentRow(1);
        env.ui().onWindow("frmFindGroup", [&](QWidget* f) {
            QCOMPARE(g->recordSet()->position(), 0);  // the finder searches the list from its first row
            f->findChild<QLineEdit*>("txtField1")->setText("bet");
            button(f, "SSCommand1")->click();
        });
        button(w, "cmdFind")->click();
        QCOMPARE(g->currentRow(), 2);
        // Finding only selects: the chooser stays open until OK is clicked.
        QVERIFY(w->isVisible());
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(session::gGroupID, qint16(4));
    QCOMPARE(session::gCompanyName, QString("Beta"));
    QCOMPARE(env.ui().beeps(), 1);  // OK's; Find Group never beeps
}

void TestGroupWindows::chooserLeadsOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("beeps");
    // 0 is the state init leaves, so it means the command did not touch the current group. 2 means
    // the command took over the selected group, Acme - Sales.
    QTest::addColumn<int>("groupID");
    // The data file's connection: "shared" handed on by the chooser, "new" one of the next
    // window's own (after a data-file change the chooser's is no longer the right one).
    QTest::addColumn<QString>("connection");
    QTest::newRow("record window") << "SSCommand2" << "frmDataEntry" << 1 << 2 << "shared";
    QTest::newRow("groups editor") << "SSCommand1" << "frmAddGroup" << 1 << 0 << "shared";
    QTest::newRow("people mover") << "cmdMoveCopy" << "frmGroupChange" << 1 << 0 << "shared";
    // The copier takes the selected group as OK does, but without a beep. Its connection is left
    // empty because nothing is claimed about it.
    QTest::newRow("group copier") << "cmdCopyGroup" << "frmCopyGroup" << 0 << 2 << "";
    QTest::newRow("data-file change") << "cmdChangeDatabase" << "frmChooseGroup" << 0 << 0 << "new";
}

// Runs each command that leaves the chooser through the same steps: the chooser must close before
// the next window opens, and what is handed on, the group and the data file's connection, must
// match the table.
void TestGroupWindows::chooserLeadsOn()
{
    QFETCH(QString, command);
    QFETCH(QString, next);
    QFETCH(int, beeps);
    QFETCH(int, groupID);
    QFETCH(QString, connection);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    session::gSoundOn = 1;
    const QString before = QDir::currentPath();
    QDir::setCurrent(env.folder());
    QStringList chooserConnections;
    env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
        // Connections are compared through the names QtSql has registered. The same list in both
        // windows means the next one works over the chooser's connection; a different list means
        // it opened its own.
        chooserConnections = QSqlDatabase::connectionNames();
        grid(w, "TDBGridCompanyGroup")->setCurrentRow(1);  // Acme - Sales, key 2
        button(w, qPrintable(command))->click();
    });
    int depth = -1;
    QString title;
    QStringList nextConnections;
    // In the data-file row this is the second handler registered for frmChooseGroup. Handlers of
    // one name serve successive openings in turn, so the first gets the chooser that is clicked
    // and this one the chooser that comes back.
    env.ui().onWindow(next, [&](QWidget* w) {
        depth = int(env.ui().windowStack().size());
        title = w->windowTitle();
        nextConnections = QSqlDatabase::connectionNames();
    });
    ui::current().showModal(groups::makeChooseGroupWindow());
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmChooseGroup", next}));
    QCOMPARE(depth, 2);  // the chooser closed first: nothing nests
    QVERIFY(!title.isEmpty());
    QCOMPARE(env.ui().beeps(), beeps);
    QCOMPARE(int(session::gGroupID), groupID);
    QVERIFY(!chooserConnections.isEmpty());
    if (connection == "shared")
        QCOMPARE(nextConnections, chooserConnections);
    else if (connection == "new")
        QVERIFY(nextConnections != chooserConnections);
    // Coming back to the chooser passes through the file dialog, so this row also checks the
    // working directory, which was set to the environment's folder above.
    if (next == "frmChooseGroup") {
        QCOMPARE(title, QString("Pick a Group"));
        QVERIFY(files::sameFile(QDir::currentPath(), env.folder()));  // the program never changes it
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(before);
}

// Delete looks for people in the group before it removes anything. The refusal has to leave both
// the list and the file as they were, and give one critical message without a question.
void TestGroupWindows::editorDeleteRefusedWhileTheGroupHasPeople()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    session::gSoundOn = 1;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        g->setCurrentRow(1);  // Acme - Sales: two people
        button(w, "SSCommand3")->click();
        QVERIFY(w->isVisible());
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(cellText(g, 1, "Group"), QString("Sales"));
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().text, QString("This group, Acme - Sales, has members in it. You must first delete all "
                                              "individual participants before you can delete the group."));
    QCOMPARE(env.ui().lastBox().title, QString("Problem Deleting Group"));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
    QCOMPARE(env.ui().lastBox().buttons, ui::Buttons::Ok);
    // The counts are read from the data file by the fixture, not from the grid, so they tell what
    // was stored and not just what is shown.
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), 2);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM MBTI").toInt(), 3);
    // Sound is on here, so zero means that the refused delete makes no beep of its own.
    QCOMPARE(env.ui().beeps(), 0);
}

void TestGroupWindows::editorDeleteOfAnEmptyGroup_data()
{
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("a group without people")
        << QStringList{"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'Empty', 'M')"} << 2;
    // No group at all: nothing to delete, and nothing to say.
    QTest::newRow("an empty list") << QStringList{"DELETE FROM MBTI", "DELETE FROM Groups"} << 0;
}

void TestGroupWindows::editorDeleteOfAnEmptyGroup()
{
    QFETCH(QStringList, more);
    QFETCH(int, rowsAfter);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(), more);
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        // With the list emptied there is no row 2 to go to. Delete is then clicked with nothing
        // selected and must do nothing, without a message.
        g->setCurrentRow(2);
        button(w, "SSCommand3")->click();
        QCOMPARE(g->model()->rowCount(), rowsAfter);
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QVERIFY2(env.ui().boxes().isEmpty(), qPrintable(env.ui().messageTexts().join('|')));  // no question either
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups WHERE GroupID = 4").toInt(), 0);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), rowsAfter);
}

// A click on a row's record selector picks that group, and Delete deletes it, not the group
// picked before.
void TestGroupWindows::editorSelectorPicksTheGroupToDelete()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'One', 'M')",
                                 "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (5, 'Zeta', 'Two', 'G')"});
    QString picked;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        // Makes another row current first. If the click on the selector moved just the highlight
        // and not the grid's current row, Delete would take Zeta - Two.
        g->setCurrentRow(3);  // Zeta - Two
        QHeaderView* selectors = g->view()->verticalHeader();
        QVERIFY(selectors->isVisible());
        const int row = 2;  // Beta - One
        // Aims at the middle of the row's section. Its position is asked in viewport coordinates,
        // which take scrolling into account: a section at 60 that is 20 high is clicked at 70.
        QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                          QPoint(selectors->width() / 2,
                                 selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2));
        // The name is noted only when the view's selection and the grid's current row agree.
        // Otherwise it stays empty and the comparison after the window closes fails.
        if (g->view()->selectionModel()->isRowSelected(row, {}) && g->currentRow() == row)
            picked = cellText(g, row, "Company") + " - " + cellText(g, row, "Group");
        button(w, "SSCommand3")->click();
        w->close();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(picked, QString("Beta - One"));
    QVERIFY(env.ui().boxes().isEmpty());
    // The inner query fixes the order of the keys before they are joined. Key 4, Beta - One, is
    // the one gone from 2, 3, 4 and 5.
    QCOMPARE(fixture.peek("SELECT group_concat(GroupID) FROM (SELECT GroupID FROM Groups ORDER BY GroupID)").toString(),
             QString("2,3,5"));
}

// Another program writing to the file keeps an empty group from being deleted: the message says
// the file is busy, not that the group has members.
void TestGroupWindows::editorDeleteOnABusyFile()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'Empty', 'M')"});
    // The test opens the connection itself and hands it to the editor, because the busy timeout
    // belongs to a connection. At 50 milliseconds the locked delete gives up quickly.
    const db::Connection connection = db::Connection::open(db::kFrontEndSource);
    QVERIFY(QSqlQuery(connection.database()).exec("PRAGMA busy_timeout = 50"));
    {
        // BEGIN IMMEDIATE takes the write lock at once but still lets others read, so the editor
        // can load its list and fails only when it deletes. The lock goes at the end of this
        // block, before the file is examined.
        testsupport::OtherProgram other(fixture.file(), {"BEGIN IMMEDIATE"});
        QVERIFY2(other.holds(), qPrintable(other.error()));
        env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
            widgets::DataGrid* g = grid(w, "TDBGridGroups");
            g->setCurrentRow(2);  // Beta - Empty
            button(w, "SSCommand3")->click();
            // The refused group stays in the list too, so that grid and file still agree.
            QCOMPARE(g->model()->rowCount(), 3);
            w->close();
        });
        ui::current().showModal(groups::makeAddGroupWindow(connection));
    }
    QCOMPARE(env.ui().boxes().size(), 1);
    const ui::ShownBox box = env.ui().lastBox();
    // The message names the group, says it was not deleted and then gives the cause. Blaming
    // members here would send the person looking for people who do not exist.
    QVERIFY2(box.text.startsWith("Beta - Empty was not deleted. The record could not be deleted: the database is busy"),
             qPrintable(box.text));
    QCOMPARE(box.title, QString("Problem Deleting Group"));
    QCOMPARE(box.icon, ui::Icon::Critical);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups WHERE GroupID = 4").toInt(), 1);
}

// A Form letter typed over one of another form kind, in a group whose people have scores: refused
// when a person's scores break the new kind's entry rules, asked (No by default) when all fit.
// Refused or answered No, the file keeps the letter and the cell shows it again.
void TestGroupWindows::editorFormLetterOverPeoplesScores_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");      // -1: no question
    QTest::addColumn<QString>("stored");  // the letter in the file afterwards
    QTest::addColumn<QString>("told");    // the message; empty: none

    const QString quill = "Quillfeather Press - New Hires";
    // Each %1 is replaced, so one argument fills both places where the kind of form is named, and
    // %2 takes the letter to type.
    const QString howTo = "To take people to %1, add a new group with the Form letter %2 and copy each of them into "
                          "it with Move/Copy People (on its Copy tab), typing the scores again for %1.";
    // A person is listed with one broken rule. Ada Ander's E/I of 49 and T/F of 41 are both above
    // 30, yet the line mentions E/I alone.
    const QString pci = ": E/I preference clarity out of bounds! (Must be 1-30)!\n";
    // Five people break the rules but three are named, and the rest are summed up as "and 2 more".
    QTest::newRow("Form G strengths as PCI: refused") << quill << "C" << -1 << "G"
        << "The Form letter of Quillfeather Press - New Hires stays \"G\": as a PCI group it would read Form G scores "
           "wrongly. Of the 5 people with scores in it, 5 break the record window's rules for PCI, among them:\n\n"
           "Ander, Ada" + pci + "Brand, Bo" + pci + "Cole, Cy" + pci + "and 2 more\n\n" + howTo.arg("PCI", "C");
    // Against Form M the same E/I of 49 breaks a different limit, 21, so the wording of the rule
    // changes with the kind of form typed.
    const QString m = ": E/I preference clarity out of bounds! (Highest=21)!\n";
    QTest::newRow("Form G strengths as Form M: refused") << quill << "M" << -1 << "G"
        << "The Form letter of Quillfeather Press - New Hires stays \"G\": as a Form M group it would read Form G "
           "scores wrongly. Of the 5 people with scores in it, 5 break the record window's rules for Form M, among "
           "them:\n\nAnder, Ada" + m + "Brand, Bo" + m + "Cole, Cy" + m + "and 2 more\n\n" + howTo.arg("Form M", "M");
    // A lower-case "g" is not Form G: it is judged as PCI, and the advice names the letter "C".
    // With one person the sentence turns singular and there is no "among them".
    QTest::newRow("a lower-case g is PCI: refused") << "Acme - Board" << "g" << -1 << "G"
        << "The Form letter of Acme - Board stays \"G\": as a PCI group it would read Form G scores wrongly. Of the 1 "
           "person with scores in it, 1 breaks the record window's rules for PCI:\n\n"
           "Falk, Eve: S/N preference clarity out of bounds! (Must be 1-30)!\n\n" + howTo.arg("PCI", "C");
    const QString asked = "Acme - Sales has 2 people with Form M scores. With the Form letter \"C\" it becomes a PCI "
                          "group, whose reports would read each of those scores as a PCI clarity index (1 to 30), not as "
                          "the Form M preference clarity it is.\n\nChange the Form letter from \"M\" to \"C\" all "
                          "the same?";
    // The two people's clarities all lie within 1 to 30, so the rules cannot refuse the change and
    // the person is asked. No leaves "M" in the file and Yes stores "C".
    QTest::newRow("Form M clarities that fit PCI: No") << "Acme - Sales" << "C" << int(ui::Answer::No) << "M" << asked;
    QTest::newRow("Form M clarities that fit PCI: Yes") << "Acme - Sales" << "C" << int(ui::Answer::Yes) << "C" << asked;
    // Without people there are no scores to misread, so the letter changes without a word.
    QTest::newRow("a group without people") << "Zeta - Empty" << "C" << -1 << "C" << "";
    // A capital for a lower-case letter is taken as the letter meant, as OK takes it.
    QTest::newRow("g up to G") << "Beta - Lower" << "G" << -1 << "G" << "";
}

// Types the letter, leaves the row so that it is written, and then compares three things: the
// cell, the file while the window is open, and the file after it has closed.
void TestGroupWindows::editorFormLetterOverPeoplesScores()
{
    QFETCH(QString, group);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QString, told);
    QStringList more = {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Zeta', 'Empty', 'G')",
                        "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (9, 'Quillfeather Press', "
                        "'New Hires', 'G')",
                        "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (10, 'Beta', 'Lower', 'g')",
                        // Even clarities, which Form G would refuse.
                        "INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, "
                        "JP, JPSCORE, Form) VALUES (10, 'Lou', 'Lowe', 'M', 'E', 20, 'S', 20, 'T', 20, 'J', 20, 'C')"};
    // Five new hires with Form G strengths past every clarity bound.
    for (const char* name : {"'Ada', 'Ander'", "'Bo', 'Brand'", "'Cy', 'Cole'", "'Di', 'Dunn'", "'Ed', 'Eck'"})
        more << QString("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, "
                        "TFSCORE, JP, JPSCORE, Form) VALUES (9, %1, 'F', 'E', 49, 'S', 1, 'F', 41, 'P', 43, 'G')")
                    .arg(name);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(), more);
    QVERIFY(fixture.ok());
    // Finds the group by its label as the list shows it, so a table row needs the name alone and
    // no key.
    const QString letter = QString("SELECT Form FROM Groups WHERE Company || ' - ' || \"Group\" = '%1'").arg(group);
    QString shown;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        // The row is searched for by label, since the added groups sort among the others and the
        // position differs from case to case.
        int row = -1;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (cellText(g, r, "Company") + " - " + cellText(g, r, "Group") == group)
                row = r;
        QVERIFY(row >= 0);
        // The answer has to be waiting before the row is left, because the question comes up in
        // the middle of the write. Cases without a question leave none behind.
        if (answer >= 0)
            env.ui().answer(ui::Answer(answer));
        typeInto(g, row, "Form", typed);
        // Any other row will do: row 1 when the edited one is row 0, otherwise row 0.
        g->setCurrentRow(row == 0 ? 1 : 0);  // leaving the row writes it
        // Lets the events posted while the row was written run before the cell is read.
        QCoreApplication::processEvents();
        shown = cellText(g, row, "Form");
        // While the window is open, the file holds the letter the message says.
        QCOMPARE(fixture.peek(letter).toString(), stored);
        w->close();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(shown, stored);
    // Checked again after closing, so that closing the editor neither undoes the letter nor writes
    // another.
    QCOMPARE(fixture.peek(letter).toString(), stored);
    QCOMPARE(env.ui().messageTexts(), told.isEmpty() ? QStringList() : QStringList{told});
    if (told.isEmpty())
        return;
    const ui::ShownBox box = env.ui().lastBox();
    // Without an answer in the table the message is a refusal with OK alone. With one it is a
    // question, whose second button, No, is the default.
    if (answer < 0) {
        QCOMPARE(box.title, QString("Problem Changing Form"));
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
    } else {
        QCOMPARE(box.title, QString("Add/Delete/Modify Groups"));
        QCOMPARE(box.icon, ui::Icon::Question);
        QCOMPARE(box.buttons, ui::Buttons::YesNo);
        QCOMPARE(box.defaultButton, 2);
    }
}

// After a Delete the grid holds the groups of the file, the neighbour of the deleted row is
// selected (the next one, or the previous one when the last went), and the next Delete acts on it.
void TestGroupWindows::editorDeleteShowsTheFileAsItIs()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Beta', 'One', 'M')",
                                 "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (5, 'Ghost Test', 'G1', 'G')",
                                 "INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (6, 'Zeta', 'Two', 'M')"});
    // The groups as the file holds them, in the list's order.
    auto stored = [&] {
        // Sorts without regard to case and then by key, so that groups with equal names have a
        // fixed order and the text can be compared with the grid's row by row.
        return fixture.peek("SELECT group_concat(Company || ' - ' || \"Group\", '|') FROM (SELECT * FROM Groups "
                            "ORDER BY Company COLLATE NOCASE, \"Group\" COLLATE NOCASE, GroupID)").toString();
    };
    auto shown = [](widgets::DataGrid* g) {
        QStringList rows;
        for (int row = 0; row < g->model()->rowCount(); ++row)
            rows << cellText(g, row, "Company") + " - " + cellText(g, row, "Group");
        return rows.join('|');
    };
    // Three things must name the same row: the view's selection, the grid's current row and the
    // model's. If one differs, the text returned is no group's name and the comparison fails.
    auto selected = [](widgets::DataGrid* g) {
        const QModelIndexList picked = g->view()->selectionModel()->selectedIndexes();
        const int row = g->currentRow();
        if (picked.size() != 1 || picked.first().row() != row || g->model()->current() != row)
            return QString("no single selected row");
        return cellText(g, row, "Company") + " - " + cellText(g, row, "Group");
    };
    QStringList afterFirst, afterSecond;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        // The rows are Acme - Board, Acme - Sales, Beta - One, Ghost Test - G1 and Zeta - Two.
        // Deleting row 3 moves Zeta - Two up into it; deleting that one leaves nothing below, so
        // the selection goes back to Beta - One.
        g->setCurrentRow(3);  // Ghost Test - G1, the fourth of five
        QCOMPARE(selected(g), QString("Ghost Test - G1"));
        button(w, "SSCommand3")->click();
        // Lets the work posted by the delete finish, so that the list and the selection are looked
        // at in their settled state.
        QCoreApplication::processEvents();
        afterFirst << shown(g) << stored() << selected(g);
        button(w, "SSCommand3")->click();  // the row now selected: the last one
        QCoreApplication::processEvents();
        afterSecond << shown(g) << stored() << selected(g);
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QVERIFY(env.ui().boxes().isEmpty());
    const QString four = "Acme - Board|Acme - Sales|Beta - One|Zeta - Two";
    QCOMPARE(afterFirst, (QStringList{four, four, "Zeta - Two"}));
    const QString three = "Acme - Board|Acme - Sales|Beta - One";
    QCOMPARE(afterSecond, (QStringList{three, three, "Beta - One"}));
}

// Print This List is the editor command that does not close the editor: the dialog must open on
// top of it, and the editor must still be there afterwards.
void TestGroupWindows::editorPrintThisListStaysOpenBeneath()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    session::gSoundOn = 1;
    bool editorBeneath = false;
    // The printing options dialog stands in as a window that keeps the request it is handed.
    session::PrintRequest handed;
    // Takes the place of the real dialog in the registry. The lambda writes to a local of this
    // test, so it must not be called after the test returns; init registers the real windows again
    // before the next one.
    session::registerWindow(session::Window::HowManyPrint, [&](const session::PrintRequest& r, const db::Connection&) {
        handed = r;
        auto options = std::make_unique<QWidget>();
        // Handlers are matched by object name, so without this name the handler below would not
        // run.
        options->setObjectName(QStringLiteral("frmHowManyPrint"));
        return options;
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* dialog) {
        const QList<QWidget*> stack = env.ui().windowStack();
        // The stack runs from bottom to top, and this test has no main window in it: the editor
        // comes first and the dialog second.
        editorBeneath = stack.size() == 2 && stack[0]->objectName() == "frmAddGroup" && stack[0]->isVisible()
                        && stack[1] == dialog;
    });
    bool openAfter = false;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        QCOMPARE(button(w, "SSCommand5")->text(), QString("&Print This List"));
        button(w, "SSCommand5")->click();
        openAfter = w->isVisible();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QVERIFY(editorBeneath);
    QVERIFY(openAfter);
    QCOMPARE(handed.reportNumber, qint16(107));
    QCOMPARE(handed.printScope, session::PrintScope::Everyone);
    QCOMPARE(handed.requestSource, session::RequestSource::SingleReport);
    // The chooser is not in the list, unlike after OK or Save: printing does not lead away from
    // the editor.
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmAddGroup", "frmHowManyPrint"}));
    QCOMPARE(env.ui().beeps(), 0);
}

void TestGroupWindows::editorAddThenSave_data()
{
    QTest::addColumn<QString>("defaultForm");
    QTest::addColumn<bool>("typeForm");
    QTest::addColumn<QString>("typedForm");
    QTest::addColumn<QString>("stored");
    // Without typing, the letter is the default as set; it is shown unchanged in the new row and
    // becomes a capital when Save stores it.
    QTest::newRow("default letter upper-cased") << "g" << false << "" << "G";
    // Emptying the cell is not the same as leaving it alone, hence the separate typeForm flag.
    // Save fills an empty letter from the default, "c", and then makes it a capital.
    QTest::newRow("emptied letter filled") << "c" << true << "" << "C";
    QTest::newRow("typed letter upper-cased") << "M" << true << "g" << "G";
}

// Follows a new group from Add to the file: Add appends a row and turns the editor into a state
// where only Save and Restore go on, and Save checks, completes and stores the row and then leads
// to the chooser.
void TestGroupWindows::editorAddThenSave()
{
    QFETCH(QString, defaultForm);
    QFETCH(bool, typeForm);
    QFETCH(QString, typedForm);
    QFETCH(QString, stored);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    // Set before the editor opens, so that Add finds it when it fills the new row.
    session::gDefaultForm = defaultForm;
    session::gSoundOn = 1;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Add/Delete/Modify Groups"));
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        QCOMPARE(g->caption(), QString("Available Groups"));
        // The same button is OK before this click and Save after it, so its caption tells which
        // state the editor is in.
        button(w, "SSCommand6")->click();
        QCOMPARE(button(w, "SSCommand2")->text(), QString("&Save"));
        // Going elsewhere, deleting, printing or adding again would leave a half-typed row behind,
        // so these are off until Save or Restore ends the adding.
        for (const char* name : {"SSCommand1", "SSCommand3", "SSCommand5", "SSCommand6"})
            QVERIFY2(!button(w, name)->isEnabled(), name);
        QVERIFY(button(w, "SSCommand4")->isEnabled());
        // The new row goes to the end whatever the list's order, row 2 after the two groups of the
        // file, and becomes the current one.
        QCOMPARE(g->model()->rowCount(), 3);
        QCOMPARE(g->currentRow(), 2);
        QCOMPARE(cellText(g, 2, "Form"), defaultForm);  // as the setting holds it
        QCOMPARE(env.ui().beeps(), 0);
        typeInto(g, 2, "Company", "Zeta");
        typeInto(g, 2, "Group", "Team");
        if (typeForm)
            typeInto(g, 2, "Form", typedForm);
        // The last text is still in its open editor; Save has to take it before it stores the row.
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmAddGroup", "frmChooseGroup"}));
    // The new key is the one after the highest in use: the file has 2 and 3, so the group is
    // stored under 4.
    QCOMPARE(fixture.peek("SELECT Company || '/' || \"Group\" || '/' || Form FROM Groups WHERE GroupID = 4").toString(),
             "Zeta/Team/" + stored);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), 3);
    QCOMPARE(env.ui().beeps(), 1);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestGroupWindows::editorRestoreDropsTheNewRow()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        button(w, "SSCommand6")->click();
        typeInto(g, 2, "Company", "Zeta");
        // Restore throws away the row along with the text still in its editor, and puts the
        // buttons back as they were before Add.
        button(w, "SSCommand4")->click();
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(button(w, "SSCommand2")->text(), QString("&OK"));
        for (const char* name : {"SSCommand1", "SSCommand3", "SSCommand5", "SSCommand6"})
            QVERIFY2(button(w, name)->isEnabled(), name);
        // Nothing is being added any more, so the close box has nothing to ask and the file still
        // has its two groups.
        w->close();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), 2);
}

// OK makes a capital of the letter in the last row only. Both letters start in lower case, so the
// untouched "m" of Acme - Board shows that OK does not go through the whole list.
void TestGroupWindows::editorOkUpperCasesOnlyTheLastRow()
{
    testsupport::TestEnvironment env;
    // In list order Acme - Board (3) comes first and Acme - Sales (2) last.
    groupstest::Fixture fixture(env.dataFolder(), {"UPDATE Groups SET Form = 'm' WHERE GroupID = 3",
                                                   "UPDATE Groups SET Form = 'g' WHERE GroupID = 2"});
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) { button(w, "SSCommand2")->click(); });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(fixture.peek("SELECT Form FROM Groups WHERE GroupID = 2").toString(), QString("G"));
    QCOMPARE(fixture.peek("SELECT Form FROM Groups WHERE GroupID = 3").toString(), QString("m"));
    QCOMPARE(env.ui().windowsShown().last(), QString("frmChooseGroup"));
}

// A written row is read back in the list's order, so OK's last row is the last group as stored.
void TestGroupWindows::editorReReadsTheListAfterAWrite()
{
    testsupport::TestEnvironment env;
    // In list order Acme - Board (3) comes first and Acme - Sales (2) last.
    groupstest::Fixture fixture(env.dataFolder(), {"UPDATE Groups SET Form = 'm' WHERE GroupID = 3",
                                                   "UPDATE Groups SET Form = 'g' WHERE GroupID = 2"});
    QStringList order;
    QString current;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        // Board starts as row 0. As "Zeta - Board" it belongs after "Acme - Sales", so writing it
        // swaps the two rows.
        typeInto(g, 0, "Company", "Zeta");  // Board now sorts after Sales
        // Row 1 is Sales at this moment. After the list is read again Sales is row 0, so the
        // current row has to follow the group and not the number.
        g->setCurrentRow(1);                 // leaving the row writes it
        QCoreApplication::processEvents();
        for (int row = 0; row < g->model()->rowCount(); ++row)
            order << cellText(g, row, "Company") + " - " + cellText(g, row, "Group");
        current = cellText(g, g->currentRow(), "Group");
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(order, (QStringList{"Acme - Sales", "Zeta - Board"}));
    QCOMPARE(current, QString("Sales"));  // the row the person moved to stays current
    QCOMPARE(fixture.peek("SELECT Company FROM Groups WHERE GroupID = 3").toString(), QString("Zeta"));
    // The capital goes to Board, which is last after the swap, and Sales keeps its "g": the
    // reverse of editorOkUpperCasesOnlyTheLastRow, from the same starting letters.
    QCOMPARE(fixture.peek("SELECT Form FROM Groups WHERE GroupID = 3").toString(), QString("M"));
    QCOMPARE(fixture.peek("SELECT Form FROM Groups WHERE GroupID = 2").toString(), QString("g"));
    QVERIFY(env.ui().boxes().isEmpty());
}

// A new row written by leaving it moves to its place in the list; Save still finishes that group.
void TestGroupWindows::editorSaveFinishesTheNewGroupWhereverItStands()
{
    testsupport::TestEnvironment env;
    // Both older groups get a lower-case letter, so that Save giving a capital to the wrong row
    // would show.
    groupstest::Fixture fixture(env.dataFolder(), {"UPDATE Groups SET Form = 'g' WHERE GroupID IN (2, 3)"});
    session::gDefaultForm = "c";
    QString first;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        button(w, "SSCommand6")->click();
        typeInto(g, 2, "Company", "Aaron");
        typeInto(g, 2, "Group", "Team");
        // The row goes into the file here with the default "c" and, as Aaron, moves from row 2 to
        // row 0. The last row is then Acme - Sales, yet Save has to find the new group and store
        // its letter as "C".
        g->setCurrentRow(0);  // leaving the new row writes it
        QCoreApplication::processEvents();
        first = cellText(g, 0, "Company");
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(first, QString("Aaron"));
    QCOMPARE(fixture.peek("SELECT Company || '/' || Form FROM Groups WHERE GroupID = 4").toString(), QString("Aaron/C"));
    QCOMPARE(fixture.peek("SELECT group_concat(Form) FROM Groups WHERE GroupID IN (2, 3)").toString(), QString("g,g"));
}

// 32767 is the largest key a qint16 holds. As the next key follows the highest one, nothing is
// left to give out, and Add must say so rather than wrap round to a negative key.
void TestGroupWindows::editorAddWithNoFreeKey()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (32767, 'Zeta', 'Last', 'M')"});
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        button(w, "SSCommand6")->click();
        // No row was added and the buttons are still those of the plain list, so the person can go
        // on as if Add had not been pressed.
        QCOMPARE(g->model()->rowCount(), 3);
        QCOMPARE(button(w, "SSCommand2")->text(), QString("&OK"));
        QVERIFY(button(w, "SSCommand6")->isEnabled());
        // OK works as usual afterwards and adds no message of its own: the one box counted below
        // is Add's.
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().title, QString("Problem Adding Group"));
    QVERIFY(env.ui().lastBox().text.contains("no free group key"));
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), 3);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups WHERE GroupID < 1 OR GroupID > 32767").toInt(), 0);
}

// A new group is stored only with a company and a group name: leaving its row or Save without
// them says what is missing and keeps the row being typed.
void TestGroupWindows::editorNewGroupNeedsBothNames()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    // Collects the current row and the row count after the click, then the current row and whether
    // the window is open after Save. Expected is 2, 3, 2, 1: still on the new row, the row still
    // there, and the editor not closed.
    QList<int> rowsAfterRefusal;
    QString captionAfterRefusal, focusedField;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        button(w, "SSCommand6")->click();
        typeInto(g, 2, "Company", "Half Typed Co");
        // A click on another row, which would leave the new one.
        QTableView* view = g->view();
        // A real click goes through the view, which changes the selection by itself. Both the
        // current row and the highlight therefore have to come back to the new row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(g->model()->index(0, 0)).center());
        QCoreApplication::processEvents();
        for (const QModelIndex& picked : view->selectionModel()->selectedIndexes())
            QCOMPARE(picked.row(), 2);
        rowsAfterRefusal << g->currentRow() << g->model()->rowCount();
        button(w, "SSCommand2")->click();  // Save
        rowsAfterRefusal << g->currentRow() << int(w->isVisible());
        captionAfterRefusal = button(w, "SSCommand2")->text();
        // The refusal also puts the cursor in the column that is lacking, here Group, since
        // Company is filled.
        focusedField = g->columns().value(g->view()->currentIndex().column()).field;
        // Filling in the lacking name is enough: Save then stores the company typed before the two
        // refusals.
        typeInto(g, 2, "Group", "G1");
        button(w, "SSCommand2")->click();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(rowsAfterRefusal, (QList<int>{2, 3, 2, 1}));
    QCOMPARE(captionAfterRefusal, QString("&Save"));
    QCOMPARE(focusedField, QString("Group"));
    const QString refusal = "The new group has no group name. Type it in the Group column, or press Restore to drop "
                            "the new group.";
    // One refusal comes from the click on the other row and one from Save; the successful second
    // Save adds none.
    QCOMPARE(env.ui().messageTexts(), (QStringList{refusal, refusal}));
    QCOMPARE(env.ui().lastBox().title, QString("Problem Adding Group"));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmAddGroup", "frmChooseGroup"}));
    QCOMPARE(fixture.peek("SELECT Company || '/' || \"Group\" FROM Groups WHERE GroupID = 4").toString(),
             QString("Half Typed Co/G1"));
}

void TestGroupWindows::editorCloseBoxWhileAdding_data()
{
    QTest::addColumn<QString>("company");  // typed into the new row, "" for nothing
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("answer");       // to the question; -1: no question
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("stored");   // the new group as stored, "" for none
    QTest::addColumn<QString>("refusal");  // shown after the question, "" for none
    QTest::newRow("Yes saves after the checks")
        << "Half Typed Co" << "G1" << int(ui::Answer::Yes) << false << "Half Typed Co/G1/C" << "";
    QTest::newRow("Yes without a group name is refused")
        << "Half Typed Co" << "" << int(ui::Answer::Yes) << true << ""
        << "The new group has no group name. Type it in the Group column, or press Restore to drop the new group.";
    QTest::newRow("No drops it") << "Half Typed Co" << "" << int(ui::Answer::No) << false << "" << "";
    QTest::newRow("Cancel stays") << "Half Typed Co" << "G1" << int(ui::Answer::Cancel) << true << "" << "";
    // The new row does have its default Form letter, but that was not typed by the person, so the
    // row counts as empty and is dropped unasked.
    QTest::newRow("nothing typed goes unasked") << "" << "" << -1 << false << "" << "";
}

// The close box while a new group is being typed asks as the record window's does.
void TestGroupWindows::editorCloseBoxWhileAdding()
{
    QFETCH(QString, company);
    QFETCH(QString, group);
    QFETCH(int, answer);
    QFETCH(bool, stays);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    session::gDefaultForm = "c";
    bool stayed = false;
    QStringList whileStaying;
    QVariant storedWhileStaying;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        button(w, "SSCommand6")->click();
        // The last text stays in its open cell editor, as when the person clicks the close box.
        if (!company.isEmpty())
            typeInto(g, 2, "Company", company);
        if (!group.isEmpty())
            typeInto(g, 2, "Group", group);
        if (answer >= 0)
            env.ui().answer(ui::Answer(answer));
        // Closing has to take the text from the open editor before it decides: in the row that
        // types a company alone, that text is all there is to ask about.
        w->close();
        stayed = w->isVisible();
        // The return leaves the handler. Once the window has closed there is nothing to read from
        // its cells.
        if (!stayed)
            return;
        whileStaying << cellText(g, 2, "Company") << cellText(g, 2, "Group") << button(w, "SSCommand2")->text();
        // While the editor stays open the new group must not have reached the file, so the count
        // is still 2.
        storedWhileStaying = fixture.peek("SELECT COUNT(*) FROM Groups");
        button(w, "SSCommand4")->click();  // Restore: nothing is left to ask about
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(stayed, stays);
    if (stays) {
        QCOMPARE(whileStaying, (QStringList{company, group, "&Save"}));
        QCOMPARE(storedWhileStaying.toInt(), 2);
    }
    QCOMPARE(env.ui().windowsShown(), QStringList{"frmAddGroup"});  // the close box leads nowhere
    // When no group 4 exists the query gives no value, which turns into an empty string and so
    // matches the empty "stored" of those cases.
    QCOMPARE(fixture.peek("SELECT Company || '/' || \"Group\" || '/' || Form FROM Groups WHERE GroupID = 4").toString(),
             stored);
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), stored.isEmpty() ? 2 : 3);
    // The expected messages are put together in the order they appear: the question first, then
    // the refusal when Yes meets a row that cannot be saved.
    QStringList texts;
    if (answer >= 0) {
        texts << "Save the new group before the window closes?\n\nYes saves it, No throws it away, Cancel goes back "
                 "to it.";
        QCOMPARE(env.ui().boxes().first().title, QString("Add/Delete/Modify Groups"));
        QCOMPARE(env.ui().boxes().first().buttons, ui::Buttons::YesNoCancel);
        QCOMPARE(env.ui().boxes().first().icon, ui::Icon::Question);
    }
    if (!refusal.isEmpty())
        texts << refusal;
    QCOMPARE(env.ui().messageTexts(), texts);
}

void TestGroupWindows::editorThatCannotReadClosesSayingWhy_data()
{
    QTest::addColumn<bool>("fromChooser");  // over the chooser's connection, or a connection of its own
    QTest::addColumn<QString>("reason");    // part of the message after "The groups could not be read."
    QTest::newRow("data file overwritten") << false << "not a data file";
    QTest::newRow("Groups table gone, from the chooser") << true << "Groups";
}

// A failure while loading closes the editor at once (it is never shown) with a message saying why.
void TestGroupWindows::editorThatCannotReadClosesSayingWhy()
{
    QFETCH(bool, fromChooser);
    QFETCH(QString, reason);
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    // Another program spoils the file after the chooser has read it.
    auto spoil = [&] {
        if (fromChooser) {
            // A connection name of its own keeps this one apart from the program's connections, as
            // another program's would be.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "spoiler");
            other.setDatabaseName(fixture.file());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("DROP TABLE Groups"));
        } else {
            QFile f(fixture.file());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
    };
    if (fromChooser) {
        env.ui().onWindow("frmChooseGroup", [&](QWidget* w) {
            spoil();
            button(w, "SSCommand1")->click();
        });
        ui::current().showModal(groups::makeChooseGroupWindow());
        // Qt wants a connection's objects gone before it is removed. The database and query
        // objects are local to the lambda and have been destroyed by now.
        QSqlDatabase::removeDatabase("spoiler");
        // The editor does not appear in the list in either case: it fails while loading, before it
        // is shown.
        QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmChooseGroup"}));
    } else {
        spoil();
        ui::current().showModal(groups::makeAddGroupWindow());
        QCOMPARE(env.ui().windowsShown(), QStringList{"frmReports"});
    }
    QCOMPARE(env.ui().boxes().size(), 1);
    const ui::ShownBox box = env.ui().lastBox();
    QVERIFY2(box.text.startsWith("The groups could not be read. ") && box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(box.title, QString("Add/Delete/Modify Groups"));
    QCOMPARE(box.icon, ui::Icon::Critical);
    QCOMPARE(env.ui().windowStack().size(), 1);  // back at the main window
}

// The editor closes before the people mover opens, as the chooser does, so the mover stands
// directly on the main window at depth 2.
void TestGroupWindows::editorMoveCopyPeopleClosesIt()
{
    testsupport::TestEnvironment env;
    MainStandIn main(env);
    groupstest::Fixture fixture(env.dataFolder());
    session::gSoundOn = 1;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        QCOMPARE(button(w, "SSCommand1")->text(), QString("&Move/Copy People"));
        button(w, "SSCommand1")->click();
    });
    int depth = -1;
    env.ui().onWindow("frmGroupChange", [&](QWidget* w) {
        depth = int(env.ui().windowStack().size());
        QCOMPARE(w->windowTitle(), QString("Move/Copy People to Different Groups"));
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmAddGroup", "frmGroupChange"}));
    QCOMPARE(depth, 2);
    QCOMPARE(env.ui().beeps(), 1);
}

// Pins the names and order of the grid's 52 columns: 24 written out, 16 made from the poles, 3
// more and Field1 to Field9. A column added, lost or moved changes the list and fails here.
void TestGroupWindows::rawGridColumns()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    auto w = groups::makeAllDataWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Advanced Data Entry"));
    widgets::DataGrid* g = grid(w.get(), "grdAllData");
    QCOMPARE(g->caption(), QString("Proceed With Extreme Caution!"));
    QStringList captions;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        captions << g->model()->headerData(i, Qt::Horizontal).toString();
    QStringList expected{"ID", "Group ID", "ID", "First Name", "Last Name", "EI", "EI Score", "EI Inc.", "SN",
                         "SN Score", "SN Inc.", "TF", "TF Score", "TF Inc.", "JP", "JP Score", "JP Inc.", "Gender",
                         "Position", "Race", "Birth Date", "Date Taken", "Education", "Notes"};
    // The suffix is the outer loop, so all eight poles come with "Raw" first, from ERaw to PRaw,
    // and then again with "RawDiscrep".
    for (const char* suffix : {"Raw", "RawDiscrep"})
        for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"})
            expected << QString(pole) + suffix;
    // PrintMe appears twice, so the captions carry the name of the table to tell the two apart.
    expected << "Form" << "Groups.PrintMe" << "MBTI.PrintMe";
    for (int i = 1; i <= 9; ++i)
        expected << QString("Field%1").arg(i);
    QCOMPARE(captions, expected);
    // Two columns are called ID and show the same value, as checked below. The first is hidden and
    // the third column is the one the person sees.
    QVERIFY(g->view()->isColumnHidden(0));
    QVERIFY(!g->view()->isColumnHidden(2));
    QCOMPARE(g->model()->rowCount(), 3);
    // Every column shows its field of the row.
    QCOMPARE(cellText(g, 0, "LAST_NAME"), QString("Berg"));
    QCOMPARE(g->model()->index(0, 0).data(), g->model()->index(0, 2).data());
    QCOMPARE(cellText(g, 0, "BIRTH_DATE"), QString("1970-03-04"));
    QCOMPARE(button(w.get(), "SSCommand2")->text(), QString("&OK"));
    // The label is looked for inside datMBTI, because a name as general as "caption" could also be
    // found elsewhere in the window.
    QCOMPARE(w->findChild<QWidget*>("datMBTI")->findChild<QLabel*>("caption")->text(),
             QString("Scroll for Participants"));
}

// Covers the two ways a typed value reaches the file: leaving the row, and OK with the editor
// still open.
void TestGroupWindows::rawGridEditThenOkIsInTheFile()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    env.ui().onWindow("frmAllData", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "grdAllData");
        typeInto(g, 0, "GroupID", "3");  // moves Ann to the Board, no entry rule asked
        // Writes Ann's row. Row 1 is still Carl afterwards, although Ann is now in another group,
        // and the note below is stored with him.
        g->setCurrentRow(1);
        typeInto(g, 1, "NOTES", "repaired by hand");
        button(w, "SSCommand2")->click();
        QVERIFY(!w->isVisible());
    });
    ui::current().showModal(groups::makeAllDataWindow());
    QCOMPARE(fixture.peek("SELECT NOTES FROM MBTI WHERE FIRST_NAME = 'Carl'").toString(), QString("repaired by hand"));
    QCOMPARE(fixture.peek("SELECT GroupID FROM MBTI WHERE FIRST_NAME = 'Ann'").toInt(), 3);
    QVERIFY(env.ui().boxes().isEmpty());
}

void TestGroupWindows::rawGridRefusedEditIsReported()
{
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    QString shownAfter;
    env.ui().onWindow("frmAllData", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "grdAllData");
        // No group has the key 77, so the file refuses the row. The grid does not check this
        // beforehand; it reports the refusal when the row is left.
        typeInto(g, 0, "GroupID", "77");
        g->setCurrentRow(2);
        // The refused value is replaced by the stored one, so closing the window has nothing left
        // to write and one message is all there is.
        shownAfter = cellText(g, 0, "GroupID");
        w->close();
    });
    ui::current().showModal(groups::makeAllDataWindow());
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().title, QString("Record Not Saved"));
    QCOMPARE(shownAfter, QString("2"));
    QCOMPARE(fixture.peek("SELECT GroupID FROM MBTI WHERE FIRST_NAME = 'Ann'").toInt(), 2);
}

// Another copy of the program changed Ann Berg while her row was being typed in: leaving the row
// asks once, showing what the other copy stored, with no "Record Not Saved" after it; Yes writes
// what was typed over it and keeps the other's other changes, No shows what is stored.
void TestGroupWindows::rawGridEditOverAnotherCopysChange_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("answer");     // -1: nothing asked
    QTest::addColumn<QString>("result");  // Position/Education of Ann in the file and in the row
    QTest::addColumn<QString>("told");
    const QString both = "UPDATE MBTI SET POSITION = 'Clerk', EDUCATION = 'College' WHERE FIRST_NAME = 'Ann'";
    const QString education = "UPDATE MBTI SET EDUCATION = 'College' WHERE FIRST_NAME = 'Ann'";
    const QString another = "Education: stored now \"College\", when opened (empty)";
    const QString same = "Position: stored now \"Clerk\", yours \"Manager\"";
    // When the other copy changed a different cell, the message compares what is stored with what
    // was there on opening; when it changed the same cell, it sets the stored value against the
    // typed one.
    QTest::newRow("another cell, Yes") << education << int(ui::Answer::Yes) << "Manager/College" << another;
    QTest::newRow("another cell, No") << education << int(ui::Answer::No) << "/College" << another;
    // Both copies wrote Position. Yes puts "Manager" over "Clerk" but keeps "College", since
    // Education was not typed here; No gives up "Manager" and shows "Clerk/College".
    QTest::newRow("same cell, Yes") << both << int(ui::Answer::Yes) << "Manager/College" << same;
    QTest::newRow("same cell, No") << both << int(ui::Answer::No) << "Clerk/College" << same;
}

void TestGroupWindows::rawGridEditOverAnotherCopysChange()
{
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(QString, result);
    QFETCH(QString, told);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    QString row;
    env.ui().onWindow("frmAllData", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "grdAllData");
        typeInto(g, 0, "POSITION", "Manager");
        // The order matters: the row was read and typed into before this change, so leaving it
        // finds values in the file that differ from those it was opened with.
        QVERIFY(groupstest::exec(fixture.file(), {other}));
        if (answer >= 0)
            env.ui().answer(ui::Answer(answer));
        g->setCurrentRow(1);  // leaving the row writes it
        row = cellText(g, 0, "POSITION") + '/' + cellText(g, 0, "EDUCATION");
        w->close();
    });
    ui::current().showModal(groups::makeAllDataWindow());
    QCOMPARE(row, result);
    // In SQL, joining a null to a text gives null. A Position without a value is therefore turned
    // into an empty text, which gives "/College" in the No case.
    QCOMPARE(fixture.peek("SELECT ifnull(POSITION, '') || '/' || EDUCATION FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(),
             result);
    QCOMPARE(env.ui().boxes().size(), 1);
    const ui::ShownBox box = env.ui().lastBox();
    QCOMPARE(box.title, QString("Changed Elsewhere"));
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    QVERIFY2(box.text.startsWith("The record of Ann Berg was changed elsewhere since it was opened")
                 && box.text.contains(told),
             qPrintable(box.text));
}

// Another program holds the data file: leaving the row says the file is busy, and what was typed
// stays in the row, unsaved, as does the window on OK; once the file is free, OK saves it.
void TestGroupWindows::rawGridKeepsTypingOnABusyFile_data()
{
    QTest::addColumn<QString>("hold");
    QTest::newRow("writing") << "BEGIN IMMEDIATE";
    // A plain BEGIN locks nothing yet; the SELECT after it takes the read lock. Another connection
    // can then prepare a change but not complete it, so the failure comes at a later step than
    // with a held write lock.
    QTest::newRow("reading") << "BEGIN; SELECT COUNT(*) FROM MBTI";
}

void TestGroupWindows::rawGridKeepsTypingOnABusyFile()
{
    QFETCH(QString, hold);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder());
    bool stayed = false;
    QString kept;
    env.ui().onWindow("frmAllData", [&](QWidget* w) {
        // Two writes are tried while the file is held; with shorter waits both give up soon.
        testsupport::shortenBusyWaits();
        widgets::DataGrid* g = grid(w, "grdAllData");
        {
            // The text is cut at "; " into the statements to run one after another: one for the
            // writer, two for the reader. The lock lasts to the end of this block.
            testsupport::OtherProgram other(fixture.file(), hold.split("; "));
            QVERIFY2(other.holds(), qPrintable(other.error()));
            typeInto(g, 0, "POSITION", "Manager");
            g->setCurrentRow(1);  // leaving the row tries to write it
            kept = cellText(g, 0, "POSITION");
            // OK tries the write again while the file is still held. It must fail the same way and
            // keep the window open, since closing would lose what was typed.
            button(w, "SSCommand2")->click();
            stayed = w->isVisible();
        }
        // The other program has let go by now. The same click saves the text kept in the row and
        // closes the window, without any retyping.
        button(w, "SSCommand2")->click();
        QVERIFY(!w->isVisible());
    });
    ui::current().showModal(groups::makeAllDataWindow());
    QCOMPARE(kept, QString("Manager"));
    QVERIFY(stayed);
    // One message for leaving the row and one for the first OK; the second OK succeeds in silence.
    QCOMPARE(env.ui().boxes().size(), 2);
    QCOMPARE(env.ui().lastBox().title, QString("Record Not Saved"));
    QVERIFY2(env.ui().lastBox().text.contains("the database is busy")
                 && env.ui().lastBox().text.contains("What you typed stays in the row"),
             qPrintable(env.ui().lastBox().text));
    QCOMPARE(fixture.peek("SELECT POSITION FROM MBTI WHERE FIRST_NAME = 'Ann'").toString(), QString("Manager"));
}

// Delete of a group another copy of the program renamed since the list was read asks first; kept,
// it shows as now stored, with nothing more said.
void TestGroupWindows::editorDeleteOfAGroupChangedElsewhere_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("groups");  // left in the file
    // The file has three groups, the two Acme ones and the added Empty; No leaves 3 and Yes leaves
    // 2.
    QTest::newRow("kept") << int(ui::Answer::No) << 3;
    QTest::newRow("deleted all the same") << int(ui::Answer::Yes) << 2;
}

void TestGroupWindows::editorDeleteOfAGroupChangedElsewhere()
{
    QFETCH(int, answer);
    // The local shares its name with the namespace. The calls to groups::makeAddGroupWindow below
    // still work, because a name before :: is looked up among namespaces and types only.
    QFETCH(int, groups);
    testsupport::TestEnvironment env;
    groupstest::Fixture fixture(env.dataFolder(),
                                {"INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (4, 'Acme', 'Empty', 'G')"});
    QString shown;
    env.ui().onWindow("frmAddGroup", [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "TDBGridGroups");
        g->setCurrentRow(1);  // Acme - Empty
        // Runs after the list was read, so the grid still says "Empty" when Delete is clicked,
        // while the file already says "Spare".
        QVERIFY(groupstest::exec(fixture.file(), {"UPDATE Groups SET \"Group\" = 'Spare' WHERE GroupID = 4"}));
        env.ui().answer(ui::Answer(answer));
        button(w, "SSCommand3")->click();
        // Joins the group names with a blank after each, hence the blank at the end of the
        // expected texts. When the group is kept, "Spare" shows that its row was read again, and
        // it stays between Board and Sales.
        for (int row = 0; row < g->model()->rowCount(); ++row)
            shown += cellText(g, row, "Group") + ' ';
        w->close();
    });
    ui::current().showModal(groups::makeAddGroupWindow());
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().title, QString("Changed Elsewhere"));
    QVERIFY2(env.ui().lastBox().text.contains("Group: now \"Spare\", when opened \"Empty\""),
             qPrintable(env.ui().lastBox().text));
    QCOMPARE(fixture.peek("SELECT COUNT(*) FROM Groups").toInt(), groups);
    QCOMPARE(shown, groups == 3 ? QString("Board Spare Sales ") : QString("Board Sales "));
}

// The raw grid has no file to work on here. One critical message must tell the person, and no
// empty grid may open in its place.
void TestGroupWindows::rawGridWithoutDataFileTellsAndOpensNothing()
{
    testsupport::TestEnvironment env;  // no front end in the data folder
    ui::current().showModal(groups::makeAllDataWindow());
    QVERIFY(env.ui().windowsShown().isEmpty());
    QCOMPARE(env.ui().boxes().size(), 1);
    QCOMPARE(env.ui().lastBox().title, QString("Advanced Data Entry"));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Critical);
}

// Builds the application object that widgets need before any of them is made, then runs the tests.
// The include after it brings in the code moc generates, which is needed because the class with
// Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_MAIN(TestGroupWindows)
#include "tst_groupwindows.moc"
