/*
 * Drives the whom-to-print window and the windows it leads to without a user, and checks what
 * comes out as report runs, message boxes, session values and rows in the data file. A test sets
 * up the shared request and session settings, registers handlers by window name and then calls
 * showModal. The handlers click through the chain while that call is still running, so they must
 * be registered first, and a queued answer must be in place before the click that asks for it.
 * Checks on the outcome follow once showModal has returned. The request and the session state are
 * shared by the whole program, so they are reset before each case.
 */
#include "app/navigation/Navigation.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QtTest>

using testsupport::button;
using testsupport::grid;
using testsupport::part;

namespace {

// Finds the first row whose displayed text in the given column equals the text exactly, case
// included. Returns -1 if there is none, which callers either test or pass on as "no current row".
int rowOf(widgets::DataGrid* g, const QString& field, const QString& text)
{
    const int column = g->columnOf(field);
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (g->model()->index(r, column).data().toString() == text)
            return r;
    return -1;
}

// Ticks a box through the model with the check state role rather than by a mouse click, so the
// model's own setData does the storing. A failed check here returns from this helper only: the
// test is marked as failed, but the calling handler carries on with its next line.
void tick(widgets::DataGrid* g, const QString& field, const QString& text, const QString& tickField)
{
    const int row = rowOf(g, field, text);
    QVERIFY2(row >= 0, qPrintable(text));
    g->setCurrentRow(row);
    QVERIFY(g->model()->setData(g->model()->index(row, g->columnOf(tickField)), Qt::Checked, Qt::CheckStateRole));
}

// Does nothing unless the environment variable names a folder. The folder must already exist,
// since a failed save fails the test. The picture is named after the window's object name, so a
// second shot of the same window replaces the first; data-driven tests therefore take it in
// selected rows.
void shot(QWidget* w)
{
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QVERIFY(w->grab().save(out + "/" + w->objectName() + ".png"));
}

// The request each test starts whom-to-print with.
session::PrintRequest req;

// Checks the option and presses OK. The click runs the button's slots before it returns, so
// whatever OK opens is handled inside this call, and answers to its questions must be queued
// before calling.
void choose(QWidget* whoPrint, const char* option)
{
    part<QRadioButton>(whoPrint, option)->setChecked(true);
    button(whoPrint, "SSCommand1")->click();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Each row is a separate run with its own init().
class TestWhoPrint : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Runs before every test and every data row. Without it a group, scope or source left by one
    // case would steer the next one, because req and the session values outlive the test
    // functions.
    void init()
    {
        session::resetPrintRequest();
        session::resetCurrentGroup();
        req = session::PrintRequest();
    }

    void optionsAndPreselection_data();
    void optionsAndPreselection();
    void boardRequestChoosesAGroup();
    void cancelAtEveryStepEndsTheRequest_data();
    void cancelAtEveryStepEndsTheRequest();
    void oneGroup_data();
    void oneGroup();
    void onePersonNeedsARow();
    void tickedGroupsWrittenAtOnceAndReset();
    void mixedFormWarning_data();
    void mixedFormWarning();
    void everyoneAskedAgainOnNo();
    void company();
    void boardRoadOpensTheBoard();
};

// Pairs the saved setting with the option it must preselect. The numbers don't follow the order on
// screen: 6 selects the third option listed and 4 the fourth.
void TestWhoPrint::optionsAndPreselection_data()
{
    QTest::addColumn<int>("whatPrint");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("1") << 1 << "optIndividual";
    QTest::newRow("2") << 2 << "optGroup";
    // The company option is hidden yet can still be the checked one. The company test relies on
    // this, as it reaches that road by pressing OK alone.
    QTest::newRow("3 hidden company") << 3 << "optCompany";
    QTest::newRow("4") << 4 << "optAdHocIndi";
    QTest::newRow("5") << 5 << "optEveryone";
    QTest::newRow("6") << 6 << "optAdHocGroup";
    QTest::newRow("7") << 7 << "optQuery";
    // A number with no option of its own falls back to the group option, the same result as 2.
    QTest::newRow("9 other") << 9 << "optGroup";
}

void TestWhoPrint::optionsAndPreselection()
{
    QFETCH(int, whatPrint);
    QFETCH(QString, chosen);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    session::gWhatPrint = qint16(whatPrint);
    // The checks sit inside the handler because isVisible() is true only while the window itself
    // is on screen; after showModal returns, every option would count as hidden.
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Print this report for..."));
        QStringList options;
        for (QRadioButton* o : w->findChildren<QRadioButton*>())
            options << o->objectName() + "=" + o->text() + (o->isVisible() ? "" : " (hidden)");
        // Compares one ordered list, so it pins the order of the buttons in the window as well as
        // their names, captions and visibility. Adding or moving an option means changing this
        // list.
        QCOMPARE(options, (QStringList{"optGroup=A &Group", "optIndividual=An &Individual",
                                       "optAdHocGroup=&Selected Group(s)", "optAdHocIndi=Se&lected Individual(s)",
                                       "optEveryone=&Everyone", "optQuery=Complex Query Builder",
                                       "optCompany=A &Company (hidden)"}));
        QStringList checked;
        for (QRadioButton* o : w->findChildren<QRadioButton*>())
            if (o->isChecked())
                checked << o->objectName();
        // Comparing the whole list proves that exactly one option is checked, hidden ones
        // included.
        QCOMPARE(checked, QStringList{chosen});
        QCOMPARE(button(w, "SSCommand1")->text(), QString("&OK"));
        QCOMPARE(button(w, "SSCommand2")->text(), QString("&Cancel"));
        if (whatPrint == 2)
            shot(w);
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
}

void TestWhoPrint::boardRequestChoosesAGroup()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    // On its own, 5 would preselect everyone. The board as the source has to win over the setting,
    // which is why a value other than the group's is used here.
    session::gWhatPrint = 5;
    req.requestSource = session::RequestSource::Board;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        QVERIFY(part<QRadioButton>(w, "optGroup")->isChecked());
        QVERIFY(!part<QRadioButton>(w, "optIndividual")->isEnabled());
        QVERIFY(!part<QRadioButton>(w, "optQuery")->isEnabled());
        QVERIFY(!part<QRadioButton>(w, "optCompany")->isEnabled());
        QVERIFY(part<QRadioButton>(w, "optEveryone")->isEnabled());
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
}

// A chooser's request cancelled anywhere on the road leaves nothing behind.
void TestWhoPrint::cancelAtEveryStepEndsTheRequest_data()
{
    QTest::addColumn<QString>("option");
    // The window in which the request is cancelled, not always the first one after whom-to-print.
    // Empty means that whom-to-print itself is cancelled, and then the option is empty too.
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("cancel");  // the picker's Cancel, "" for its close box
    QTest::newRow("whom-to-print Cancel") << "" << "" << "SSCommand2";
    QTest::newRow("whom-to-print close box") << "" << "" << "";
    // Button names don't carry the same meaning from window to window. SSCommand1 is OK in
    // whom-to-print but Cancel in this picker and in the group picker, while SSCommand2 is Cancel
    // in whom-to-print but OK in the group picker.
    QTest::newRow("person picker") << "optIndividual" << "frmPrintIndividual" << "SSCommand1";
    QTest::newRow("group picker") << "optGroup" << "frmPrintGroup" << "SSCommand1";
    QTest::newRow("group picker close box") << "optGroup" << "frmPrintGroup" << "";
    QTest::newRow("ticked groups") << "optAdHocGroup" << "frmAdHocGroup" << "SSCommand2";
    QTest::newRow("ticked people") << "optAdHocIndi" << "frmAdHocIndi" << "CancelButton";
    QTest::newRow("printing options after a group") << "optGroup" << "frmHowManyPrint" << "SSCommand2";
}

void TestWhoPrint::cancelAtEveryStepEndsTheRequest()
{
    QFETCH(QString, option);
    QFETCH(QString, picker);
    QFETCH(QString, cancel);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    testsupport::RecordingRunner runs;
    req.requestSource = session::RequestSource::ReportChooser;
    req.chooserKind = session::Window::MultipleChooser;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        // With no option chosen, the handler either presses Cancel or clicks nothing, which stands
        // for the close box.
        if (option.isEmpty()) {
            if (!cancel.isEmpty())
                button(w, qPrintable(cancel))->click();
            return;
        }
        choose(w, qPrintable(option));
    });
    // The printing options lie one step beyond the group picker, so this row first needs a handler
    // that accepts a group. The other rows cancel in the picker or earlier.
    if (picker == "frmHowManyPrint")
        env.ui().onWindow("frmPrintGroup", [&](QWidget* w) {
            grid(w, "grdList")->setCurrentRow(0);
            button(w, "SSCommand2")->click();
        });
    if (!picker.isEmpty())
        env.ui().onWindow(picker, [&](QWidget* w) {
            if (!cancel.isEmpty())
                button(w, qPrintable(cancel))->click();
        });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QVERIFY(runs.runs().isEmpty());
    // Guards the check above: no runs would also be recorded if the chain had stopped before the
    // window meant to be cancelled.
    QVERIFY(env.ui().windowsShown().contains(picker.isEmpty() ? QString("frmWhoPrint") : picker));
}

// The group picked prints in its form's style and stays the current group after the run; only
// its Form M style goes back to the default form.
void TestWhoPrint::oneGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("form");  // the group's Form in the data file
    QTest::addColumn<int>("groupID");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<bool>("formPCI");
    QTest::newRow("Form G") << "Acme - Board" << "G" << 3 << false << false;
    QTest::newRow("Form M") << "Acme - Sales" << "M" << 2 << true << false;
    QTest::newRow("PCI") << "Acme - Board" << "C" << 3 << true << true;
}

void TestWhoPrint::oneGroup()
{
    QFETCH(QString, group);
    QFETCH(QString, form);
    QFETCH(int, groupID);
    QFETCH(bool, formM);
    QFETCH(bool, formPCI);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    const QString dataFile = testsupport::makeLinkedFrontEnd();
    QVERIFY(!dataFile.isEmpty());
    // Sets the group's form in the data file before any window reads it, so the same group can
    // serve two rows: group 3 is run once as "G" and once as "C".
    testsupport::peek(dataFile,
                      QStringLiteral("UPDATE Groups SET Form = '%1' WHERE GroupID = %2").arg(form).arg(groupID));
    testsupport::RecordingRunner runs;
    session::gSoundOn = 1;
    // With M as the default, the Form G row shows the reset clearly: gFormM is false while the
    // printing options are open and true after the run.
    session::gDefaultForm = QStringLiteral("M");
    req.reportNumber = 50;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { choose(w, "optGroup"); });
    env.ui().onWindow("frmPrintGroup", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Choose a group"));
        QCOMPARE(env.ui().windowStack().size(), 2);  // whom-to-print closed first
        if (form == "G")
            shot(w);
        widgets::DataGrid* g = grid(w, "grdList");
        g->setCurrentRow(rowOf(g, "CompanyGroup", group));
        button(w, "SSCommand2")->click();
    });
    // Both start as the opposite of what is expected. If the printing options never opened, the
    // values would stay wrong and the comparisons below would fail; for Form M they start false
    // and must become true.
    bool formMAtOptions = !formM;
    bool formMTicked = !formM;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        formMAtOptions = session::gFormM;
        formMTicked = part<QCheckBox>(w, "chkFormM")->isChecked();
        button(w, "SSCommand1")->click();
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QCOMPARE(runs.names(), QStringList{"Type Table.RSW"});
    // The filter is built from the picked group's ID, so "Acme - Board" must give MBTI.GroupID=3.
    QCOMPARE(runs.runs().first().filter, QStringLiteral("MBTI.GroupID=%1").arg(groupID));
    QCOMPARE(session::gGroupID, qint16(groupID));
    QCOMPARE(formMAtOptions, formM);
    QCOMPARE(formMTicked, formM);
    QCOMPARE(session::gFormPCI, formPCI);
    QVERIFY(session::gFormM);           // set back from the default form after the run
    QCOMPARE(env.ui().beeps(), 3);  // whom-to-print, picker, printed
}

void TestWhoPrint::onePersonNeedsARow()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    testsupport::RecordingRunner runs;
    req.reportNumber = 45;
    session::gWhatPrint = 1;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    env.ui().onWindow("frmPrintIndividual", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Choose an individual"));
        shot(w);
        widgets::DataGrid* g = grid(w, "grdList");
        QCOMPARE(g->columns().at(0).caption, QString("Full Name"));
        QPushButton* ok = button(w, "SSCommand3");
        // Clears the grid's row, then moves the record set one past its last record and lets the
        // grid follow. OK must be disabled in that state and enabled again once a real row is
        // current.
        g->setCurrentRow(-1);
        g->recordSet()->moveLast();
        g->recordSet()->moveNext();  // a search that found nothing leaves no current row
        g->followRecordSet();
        QVERIFY(!ok->isEnabled());
        g->setCurrentRow(rowOf(g, "FullName", "Carl Dahl"));
        QVERIFY(ok->isEnabled());
        ok->click();
    });
    // Stays empty unless the printing options open, so the test can tell a missing window from a
    // wrong request. It is declared outside the handler because it is read after showModal
    // returns.
    std::optional<session::PrintRequest> printed;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        // Has to come before the click, which prints and closes the window.
        testsupport::keepPrintedRequest(w, printed);
        button(w, "SSCommand1")->click();
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QCOMPARE(runs.names(), QStringList{"Profile.RSW"});
    // Checks that a request was kept before looking into it. The ID must be above zero, so an
    // unset person can't pass, and the filter is then compared with that same ID instead of a
    // fixed number.
    QVERIFY(printed && printed->partID > 0);
    QCOMPARE(runs.runs().first().filter, QStringLiteral("MBTI.PartID=%1").arg(printed->partID));
}

// Opens the ticking window directly, without whom-to-print. Each step is compared with the data
// file through a separate query, because the ticks are stored as they are made and not collected
// until OK.
void TestWhoPrint::tickedGroupsWrittenAtOnceAndReset()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    const QString data = testsupport::makeLinkedFrontEnd();
    QVERIFY(!data.isEmpty());
    env.ui().onWindow("frmAdHocGroup", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Choose Multiple Groups"));
        QCOMPARE(part<QLabel>(w, "lblInstructions")->text(),
                 QString("Click the Print? box for each group you want to print"));
        widgets::DataGrid* g = grid(w, "grdList");
        tick(g, "CompanyGroup", "Acme - Sales", "PrintGroup");
        // In the data file at once, before any OK.
        QCOMPARE(testsupport::peek(data, "SELECT PrintGroup FROM Groups WHERE GroupID = 2").toInt(), 1);
        tick(g, "CompanyGroup", "Acme - Board", "PrintGroup");
        // A count of 2 shows that the second tick left the first in place and that no other group
        // was ticked from the start.
        QCOMPARE(testsupport::peek(data, "SELECT COUNT(*) FROM Groups WHERE PrintGroup = 1").toInt(), 2);
        shot(w);
        button(w, "SSCommand3")->click();  // Reset
        // Reset must clear both sides: the stored ticks in the file and the boxes the grid is
        // showing.
        QCOMPARE(testsupport::peek(data, "SELECT COUNT(*) FROM Groups WHERE PrintGroup = 1").toInt(), 0);
        QCOMPARE(g->model()->index(0, g->columnOf("PrintGroup")).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    });
    ui::current().showModal(printing::makeAdHocGroupWindow(req));
}

void TestWhoPrint::mixedFormWarning_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("yes");
    QTest::newRow("groups, Yes") << "frmAdHocGroup" << true;
    QTest::newRow("groups, No") << "frmAdHocGroup" << false;
    QTest::newRow("people, Yes") << "frmAdHocIndi" << true;
    QTest::newRow("people, No") << "frmAdHocIndi" << false;
}

// Runs the same steps for groups and for people, with different tick columns and OK buttons. The
// two entries ticked must fall in groups of different forms, since that mixture is what the
// warning is about.
void TestWhoPrint::mixedFormWarning()
{
    QFETCH(QString, picker);
    QFETCH(bool, yes);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    testsupport::RecordingRunner runs;
    const bool people = picker == "frmAdHocIndi";
    req.reportNumber = 52;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { choose(w, people ? "optAdHocIndi" : "optAdHocGroup"); });
    env.ui().onWindow(picker, [&](QWidget* w) {
        widgets::DataGrid* g = grid(w, "grdList");
        if (people) {
            tick(g, "Name", "Berg, Ann", "PrintIndividual");
            tick(g, "Name", "Falk, Eve", "PrintIndividual");
            shot(w);
        } else {
            tick(g, "CompanyGroup", "Acme - Sales", "PrintGroup");
            tick(g, "CompanyGroup", "Acme - Board", "PrintGroup");
        }
        // Queued before OK because the boxes are asked inside the click; queued afterwards, they
        // would come too late.
        env.ui().answer(yes ? ui::Answer::Yes : ui::Answer::No);
        env.ui().type(QStringLiteral("Mixed"));
        button(w, people ? "OKButton" : "SSCommand1")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    const ui::ShownBox& warning = env.ui().boxes().first();
    QCOMPARE(warning.title, QString("Multiple Form Warning"));
    QVERIFY(warning.text.startsWith(people ? "You have selected people from both Form G and Form M groups."
                                           : "You have selected both Form G and Form M groups."));
    if (yes) {
        // The run covers what was ticked, in Form M style.
        QCOMPARE(runs.names(), QStringList{"MMBTI Results By Last Name E.RSW"});
        // The run is filtered by the stored tick itself, not by a list of IDs, so ticks left over
        // in the data file would be printed as well.
        QCOMPARE(runs.runs().first().filter, QString(people ? "PrintIndividual = .T." : "PrintGroup = .T."));
    } else {
        QVERIFY(runs.runs().isEmpty());
        // No must stop the chain before the printing options, not merely keep the report from
        // running.
        QVERIFY(!env.ui().windowsShown().contains("frmHowManyPrint"));
    }
}

void TestWhoPrint::everyoneAskedAgainOnNo()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.reportNumber = 53;
    // Two handlers are registered for the same window name and serve its successive showings in
    // that order: the first answers No, the second meets the window shown again and answers Yes.
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        env.ui().answer(ui::Answer::No);
        choose(w, "optEveryone");
    });
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) {
        QVERIFY(part<QRadioButton>(w, "optGroup")->isChecked());  // afresh, by the setting
        env.ui().answer(ui::Answer::Yes);
        env.ui().type(QString());
        choose(w, "optEveryone");
    });
    std::optional<session::PrintRequest> printed;
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        // Here whom-to-print is still open beneath the printing options, unlike the group road,
        // where it has closed before the picker appears.
        QCOMPARE(env.ui().windowStack().last(), w);
        QCOMPARE(env.ui().windowStack().at(env.ui().windowStack().size() - 2)->objectName(), QString("frmWhoPrint"));
        testsupport::keepPrintedRequest(w, printed);
        button(w, "SSCommand1")->click();
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QVERIFY(printed);
    QCOMPARE(printed->reportNumber, qint16(53));  // the request still stood after No
    QCOMPARE(runs.names(), QStringList{"MBTI Results By Type E.RSW"});
    QCOMPARE(env.ui().boxes().first().text,
             QString("Are you sure you want to print all records? You may have selected both Form G and Form M "
                     "groups. If so, you can only print using either Form G or Form M style."));
}

void TestWhoPrint::company()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    session::gWhatPrint = 3;
    req.reportNumber = 50;
    // A scope and a subtitle left from an earlier request are planted on purpose. The checks below
    // prove that the company filter replaces the scope and that the title parameter comes out
    // empty.
    req.printScope = session::PrintScope::Everyone;
    req.reportSubtitle = QStringLiteral("old");
    env.ui().type(QStringLiteral("Acme"));
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QCOMPARE(env.ui().boxes().first().title, QString("Which company?"));
    QCOMPARE(env.ui().boxes().first().text, QString("Remember to type the complete name!"));
    QCOMPARE(runs.names(), QStringList{"Type Table C.RSW"});
    // The typed name goes into the filter in double quotes and is compared as a whole, which is
    // why the prompt asks for the complete name.
    QCOMPARE(runs.runs().first().filter, QString("CompanyG.Company = \"Acme\""));
    // Asked afresh: nothing of an earlier scope or subtitle reaches the run.
    QCOMPARE(runs.runs().first().parameters[0], QString("Title="));

    // No name: the request ends without printing.
    testsupport::RecordingRunner none;
    // The same request object is used again, now with a chooser as its source. The new recorder
    // starts empty, so the run made above doesn't count against it.
    req.reportNumber = 50;
    req.requestSource = session::RequestSource::ReportChooser;
    // Makes the company prompt end as cancelled. No handler for the printing options is registered
    // this time, since the chain must not get that far.
    env.ui().cancelInput();
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QVERIFY(none.runs().isEmpty());
}

// The board request goes from the group picker to the board, over the picker's connection;
// Cancel there ends the request.
void TestWhoPrint::boardRoadOpensTheBoard()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
    // The board as the source preselects the group option, so pressing OK is enough to reach the
    // group picker.
    req.requestSource = session::RequestSource::Board;
    env.ui().onWindow("frmWhoPrint", [&](QWidget* w) { button(w, "SSCommand1")->click(); });
    QStringList pickerConnections, boardConnections;
    env.ui().onWindow("frmPrintGroup", [&](QWidget* w) {
        // Qt's list of connection names covers the whole program, so it can be read from inside
        // each handler and compared later.
        pickerConnections = QSqlDatabase::connectionNames();
        grid(w, "grdList")->setCurrentRow(0);
        button(w, "SSCommand2")->click();
    });
    QString title;
    env.ui().onWindow("frmDragDrop", [&](QWidget* w) {
        title = w->windowTitle();
        boardConnections = QSqlDatabase::connectionNames();
        button(w, "cmdExit")->click();
    });
    ui::current().showModal(printing::makeWhoPrintWindow(req));
    QCOMPARE(title, QString("Drag and Drop"));
    // Needed for the next comparison to mean anything: two empty lists would also be equal.
    // Matching non-empty lists show that the board added no connection and that the picker's was
    // still there.
    QVERIFY(!pickerConnections.isEmpty());
    QCOMPARE(boardConnections, pickerConnections);
    // The last window of the chain let the connection go.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    // This road ends at the board and must not pass through the printing options as the other
    // group road does.
    QVERIFY(!env.ui().windowsShown().contains("frmHowManyPrint"));
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// Supplies main() with a widget application, which the windows need. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWhoPrint)
#include "tst_whoprint.moc"
