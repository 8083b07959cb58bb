/*
 * Drives the printing options dialog through a simulated user interface and checks which report
 * runs come out of it, with a recording runner in place of real printing. A test fills the shared
 * request, sets any session globals it depends on and shows the dialog through one of two helpers,
 * whose callback works the controls while the window is up. The dialog's OK turns the request into
 * runs; the test then reads names, filters, parameters and destinations from the runner, and
 * messages, beeps and windows from the environment. The request and outcome are shared by all the
 * tests, so they are reset before each one.
 */
#include "app/navigation/Navigation.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/PrintRequests.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using testsupport::button;
using testsupport::part;

namespace {

// Puts the credit under the settings key that the print code reads. naming() expects it back as
// the second report parameter for report 50, and an empty parameter for its other rows.
void storeWhoAmI(const QString& credit)
{
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("WhoAmI"), credit);
}

// The request each test builds and hands to the dialog.
session::PrintRequest req;

// What the dialog's OK did with it.
printing::RequestOutcome outcome;

// Shows the printing options dialog for the request as it stands; `inside` runs while it is up.
void showOptions(testsupport::TestEnvironment& env, const std::function<void(QWidget*)>& inside)
{
    // Clears the result of an earlier showing, so that a test which closes the dialog without OK
    // cannot read the outcome of the request before it.
    outcome = printing::RequestOutcome();
    // The handler has to be registered before showModal(), because the tests read their results as
    // soon as that call returns and so the dialog must be worked while it is still open.
    env.ui().onWindow("frmHowManyPrint", [inside](QWidget* w) {
        // The outcome is hooked up before the test's own steps, since those steps may click OK and
        // end the dialog.
        testsupport::keepOutcome(w, outcome);
        inside(w);
    });
    ui::current().showModal(printing::makeHowManyPrintWindow(req));
}

// Shows the dialog, lets `before` set the controls, then clicks OK. The order matters: the click
// reads the controls, so changes made after it would miss the run. A test that must click OK more
// than once, or not at all, uses showOptions() directly.
void pressOk(testsupport::TestEnvironment& env, const std::function<void(QWidget*)>& before = {})
{
    showOptions(env, [&](QWidget* w) {
        // The default argument is an empty std::function, and calling one of those throws, hence
        // the check.
        if (before)
            before(w);
        button(w, "SSCommand1")->click();
    });
}

}  // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus
// `_data`, which supplies its rows. Renaming one of a pair without the other cuts the test off
// from its table.
class TestHowManyPrint : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    // Runs before every test and every data row, so a row starts from a default request whatever
    // the row before it left behind. Session globals such as gWherePrint or gClosePrint are not
    // assigned here; tests that turn on them set them before showing the dialog.
    void init()
    {
        session::resetPrintRequest();
        session::resetCurrentGroup();
        req = session::PrintRequest();
    }

    void scopeSelection_data();
    void scopeSelection();
    void visibility_data();
    void visibility();
    void naming_data();
    void naming();
    void copies_data();
    void copies();
    void badCopiesKeepTheDialogOpen();
    void unknownSourcesPrintNothing_data();
    void unknownSourcesPrintNothing();
    void failedRunsAreToldOnceWithoutBeep();
    void closingEndsTheRequest_data();
    void closingEndsTheRequest();
    void chooserReopensAfterEveryRequest_data();
    void chooserReopensAfterEveryRequest();
    void subtitleBelongsToItsRequest_data();
    void subtitleBelongsToItsRequest();
    void printerChoiceAndDestination();
    void noPrinterIsSaidWherePrinterIsChosen();
    void changeDefaultPrinterKeepsTheProgramsOwn();
    void screenshot();
};

// Scope -> record selection, name suffix and whether a subtitle is asked, on a scoped report.
void TestHowManyPrint::scopeSelection_data()
{
    // `include` is the expected record selection mode: 0 where no records are filtered out, 2
    // where a filter text goes with it, and 3 for the query builder, which has no filter text
    // here. `asked` tells whether the dialog should prompt for a subtitle.
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("include");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asked");
    QTest::newRow("none") << 0 << 0 << "" << "Type Table.RSW" << false;
    QTest::newRow("person") << 1 << 2 << "MBTI.PartID=7" << "Type Table.RSW" << false;
    // Person numbers are not bounded by 16 bits: beyond them they once named nobody or another person.
    QTest::newRow("person 40000") << 1 << 2 << "MBTI.PartID=40000" << "Type Table.RSW" << false;
    // Cut to 16 bits, 70000 would turn into 4464, which is another person's number, and 40000
    // would turn into -25536.
    QTest::newRow("person 70000") << 1 << 2 << "MBTI.PartID=70000" << "Type Table.RSW" << false;
    // 5000000000 is above 4294967295, so this row holds only while the number stays 64 bits wide
    // all the way from the request to the filter text.
    QTest::newRow("person beyond 32 bits") << 1 << 2 << "MBTI.PartID=5000000000" << "Type Table.RSW" << false;
    QTest::newRow("group") << 2 << 2 << "MBTI.GroupID=3" << "Type Table.RSW" << false;
    // The company name itself contains quotes. Each must be doubled inside the quoted filter
    // value, so that `OR 1=1` stays part of the name instead of becoming a condition of its own.
    QTest::newRow("company") << 3 << 2 << "CompanyG.Company = \"Acme \"\"East\"\" OR 1=1\"" << "Type Table C.RSW" << false;
    QTest::newRow("everyone") << 4 << 0 << "" << "Type Table E.RSW" << true;
    // The two ticked scopes select by a flag on the record rather than by a number from the
    // request, yet they share the E template and the subtitle question with the everyone scope.
    QTest::newRow("ticked groups") << 6 << 2 << "PrintGroup = .T." << "Type Table E.RSW" << true;
    QTest::newRow("ticked people") << 7 << 2 << "PrintIndividual = .T." << "Type Table E.RSW" << true;
    QTest::newRow("query builder") << 8 << 3 << "" << "Type Table E.RSW" << true;
}

void TestHowManyPrint::scopeSelection()
{
    QFETCH(int, scope);
    QFETCH(int, include);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, asked);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.reportNumber = 50;
    req.printScope = session::PrintScope(scope);
    // "MBTI.PartID=" is 12 characters long, so mid(12) leaves the number: "MBTI.PartID=40000"
    // gives 40000. The request is thus built from the expected filter, and toLongLong() keeps the
    // large numbers whole. Rows with another filter get 7, which their expected filter must not
    // show.
    req.partID = filter.startsWith(QLatin1String("MBTI.PartID=")) ? filter.mid(12).toLongLong() : 7;
    req.groupID = 3;
    req.printCompany = QStringLiteral("Acme \"East\" OR 1=1");
    // A subtitle already in the request. Scopes that ask must replace it with the typed one; the
    // others must pass it through unchanged.
    req.reportSubtitle = QStringLiteral("Earlier");
    if (asked)
        env.ui().type(QStringLiteral("Spring Course"));
    pressOk(env);
    // Checked before first() is used, because QCOMPARE leaves the test on failure and first() on
    // an empty list is not allowed.
    QCOMPARE(runs.runs().size(), 1);
    const testsupport::RecordedRun& r = runs.runs().first();
    QCOMPARE(r.include, include);
    QCOMPARE(r.filter, filter);
    QCOMPARE(r.reportName, name);
    QCOMPARE(r.parameters[0], asked ? QString("Title=Spring Course") : QString("Title=Earlier"));
    // Counts the prompts as well as the result, so a scope that asks needlessly, or asks twice,
    // fails even if the title comes out right.
    QCOMPARE(env.ui().boxes().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(env.ui().boxes().first().text, QString("What subtitle would you like for these reports?"));
}

// What the dialog shows per request: Text File, Color, Form M and its tick.
void TestHowManyPrint::visibility_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    // One column stands for two request flags: the test turns 1 into oneDayIntro and 2 into
    // halfDayIntro, and 0 leaves both off.
    QTest::addColumn<int>("design");  // 1 One-Day, 2 Half-Day
    QTest::addColumn<bool>("formM");
    QTest::addColumn<QString>("defaultForm");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("formMShown");
    QTest::addColumn<bool>("formMTicked");
    QTest::newRow("menu report 50") << 0 << 0 << 50 << 0 << false << "G" << false << false << true << false;
    for (int n : {6, 62, 63, 123, 124, 125})
        QTest::addRow("menu report %d", n) << 0 << 0 << n << 0 << false << "G" << true << false << true << false;
    QTest::newRow("one-day design") << 0 << 0 << 0 << 1 << false << "G" << true << false << true << false;
    QTest::newRow("half-day design") << 0 << 0 << 0 << 2 << false << "G" << true << false << true << false;
    QTest::newRow("Form M group") << 0 << 0 << 50 << 0 << true << "G" << false << false << true << true;
    QTest::newRow("reports chooser") << 1 << 1 << 0 << 0 << false << "M" << false << true << true << false;
    // With handouts the tick follows the default form, M here and G in the next row. The reports
    // chooser row above also has default M but expects no tick, so the default does not count for
    // every source.
    QTest::newRow("handouts, default M") << 2 << 2 << 0 << 0 << false << "M" << false << true << true << true;
    QTest::newRow("handouts, default G") << 2 << 2 << 0 << 0 << false << "G" << false << true << true << false;
    // The Form M box is hidden but still ticked: visibility and state are separate, and the
    // request's formM must survive in a control the user cannot see.
    QTest::newRow("tips") << 3 << 3 << 0 << 0 << true << "M" << false << false << false << true;
    QTest::newRow("workshop") << 4 << 4 << 0 << 0 << false << "M" << false << false << false << false;
    QTest::newRow("couples") << 5 << 9 << 0 << 0 << false << "M" << false << true << true << false;
    QTest::newRow("board") << 8 << 1 << 0 << 0 << false << "M" << false << true << true << false;
    // Mixes the handout source with the tip kind to show which value decides what. Color
    // disappears with the kind, while the Form M box stays visible because the source is still
    // handouts; in the tips row both are hidden.
    QTest::newRow("tip kind hides Color") << 2 << 3 << 0 << 0 << false << "M" << false << false << true << true;
}

void TestHowManyPrint::visibility()
{
    QFETCH(int, source);
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(int, design);
    QFETCH(bool, formM);
    QFETCH(QString, defaultForm);
    QFETCH(bool, text);
    QFETCH(bool, colour);
    QFETCH(bool, formMShown);
    QFETCH(bool, formMTicked);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.requestSource = session::RequestSource(source);
    req.chooserKind = testsupport::chooserNumbered(kind);
    req.reportNumber = qint16(number);
    req.oneDayIntro = design == 1;
    req.halfDayIntro = design == 2;
    req.formM = formM;
    session::gDefaultForm = defaultForm;
    // The checks sit inside a callback. If the dialog never appeared none of them would run and
    // the row would pass, so this flag proves that the callback was entered.
    bool seen = false;
    showOptions(env, [&](QWidget* w) {
        seen = true;
        // A failing QCOMPARE in here returns from the lambda only. The test is still marked as
        // failed, but the code after showOptions() goes on running.
        QCOMPARE(w->windowTitle(), QString("Printing Options"));
        QCOMPARE(part<QRadioButton>(w, "optText")->isVisible(), text);
        QCOMPARE(part<QCheckBox>(w, "chkColor")->isVisible(), colour);
        QCOMPARE(part<QCheckBox>(w, "chkFormM")->isVisible(), formMShown);
        QCOMPARE(part<QCheckBox>(w, "chkFormM")->isChecked(), formMTicked);
    });
    QVERIFY(seen);
    QVERIFY(runs.runs().isEmpty());  // closed by its close box: nothing printed
}

// The single-report naming of the catalogue's edge cases: template names, parameters, runs.
void TestHowManyPrint::naming_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<int>("wherePrint");
    QTest::addColumn<QString>("typed");  // the cut-off answer; "<cancel>" cancels
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("whoAmI");
    QTest::addColumn<QString>("cutOff");
    QTest::addColumn<QString>("printFile");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<int>("beeps");
    // A null string for rows that type nothing. The test tells it from the literal "<cancel>" and
    // from a real answer by isEmpty().
    const QString none;
    QTest::newRow("50 one group") << 50 << 0 << 2 << false << 2 << none << QStringList{"Type Table.RSW"}
                                  << "WhoAmI=Dr Pat Lee" << "" << "" << "" << 1;
    QTest::newRow("50 everyone") << 50 << 0 << 4 << false << 2 << none << QStringList{"Type Table E.RSW"}
                                 << "WhoAmI=Dr Pat Lee" << "" << "" << "" << 1;
    QTest::newRow("50 Form M ticked: no variant") << 50 << 0 << 2 << true << 2 << none << QStringList{"Type Table.RSW"}
                                                  << "WhoAmI=Dr Pat Lee" << "" << "" << "" << 1;
    QTest::newRow("52 company, Form M") << 52 << 0 << 3 << true << 2 << none
                                        << QStringList{"MMBTI Results By Last Name C.RSW"} << "" << "" << "" << "" << 1;
    // "Label" is the Form M label: with the box clear the menu prints the other forms' "gLabel".
    QTest::newRow("178 one person") << 178 << 0 << 1 << false << 2 << none << QStringList{"gLabel.RSW"} << "" << ""
                                    << "" << "" << 1;
    QTest::newRow("178 everyone, Form M") << 178 << 0 << 4 << true << 2 << none << QStringList{"MLabel E.RSW"} << ""
                                          << "" << "" << "" << 1;
    QTest::newRow("121 Form M") << 121 << 0 << 0 << true << 2 << none << QStringList{"MUnderstanding Your Scores.RSW"}
                                << "" << "" << "" << "" << 1;
    QTest::newRow("121 clear") << 121 << 0 << 0 << false << 2 << none << QStringList{"Understanding Your Scores.RSW"}
                               << "" << "" << "" << "" << 1;
    QTest::newRow("159 Form M") << 159 << 0 << 0 << true << 2 << none << QStringList{"MReport Form Blank.RSW"} << ""
                                << "" << "" << "" << 1;
    QTest::newRow("113 everyone, Form M") << 113 << 0 << 4 << true << 2 << none << QStringList{"Report Form 2.RSW"}
                                          << "" << "" << "" << "" << 1;
    QTest::newRow("49 everyone") << 49 << 0 << 4 << false << 2 << none << QStringList{"Types Under Stress.RSW"} << ""
                                 << "" << "" << "" << 1;
    QTest::newRow("107 group list") << 107 << 0 << 4 << false << 2 << none << QStringList{"Company Listing.RSW"} << ""
                                    << "" << "" << "" << 1;
    QTest::newRow("119 answered 18") << 119 << 0 << 2 << false << 2 << "18" << QStringList{"High Scores.RSW"} << ""
                                     << "CutOff=18" << "" << "" << 1;
    // Cancelling the cut-off question does not cancel the report: it still runs, with a bare
    // "CutOff=" parameter.
    QTest::newRow("119 cancelled") << 119 << 0 << 2 << false << 2 << "<cancel>" << QStringList{"High Scores.RSW"}
                                   << "" << "CutOff=" << "" << "" << 1;
    // The one row that needs two typed answers: "Spring" for the subtitle that the everyone scope
    // asks for, then 21 for the cut-off.
    QTest::newRow("120 everyone") << 120 << 0 << 4 << false << 2 << "21" << QStringList{"CutOff Last Name E.RSW"}
                                  << "" << "CutOff=21" << "" << "" << 1;
    QTest::newRow("6 text file") << 6 << 0 << 0 << false << 3 << none << QStringList{"Sample Participants Memo.RSW"}
                                 << "" << "" << "RaduRer Text Output.txt" << "Sample Participants Memo" << 0;
    // The setting asks for a text file, but report 45 does not offer one. The row expects an empty
    // file name, which the destination check below turns into 1, and the beep that the preview
    // rows get.
    QTest::newRow("45 text set, not offered: preview") << 45 << 0 << 2 << false << 3 << none << QStringList{"Profile.RSW"}
                                                       << "" << "" << "" << "" << 1;
    // A design prints two reports from a single request. The file name and window title columns
    // describe the second one, since the test compares them with the last run.
    QTest::newRow("one-day to printer") << 0 << 1 << 0 << false << 1 << none
                                        << QStringList{"One Day Design.RSW", "Running the One Day Design.RSW"} << ""
                                        << "" << "" << "Running the One Day Design" << 0;
    QTest::newRow("one-day to text") << 0 << 1 << 0 << false << 3 << none
                                     << QStringList{"One Day Design.RSW", "Running the One Day Design.RSW"} << "" << ""
                                     << "Running the One Day Design.txt" << "Running the One Day Design" << 0;
    QTest::newRow("half-day to text") << 0 << 2 << 0 << false << 3 << none
                                      << QStringList{"Half Day Design.RSW", "Running the Half Day Design.RSW"} << ""
                                      << "" << "Running the Half Day Design.txt" << "Running the Half Day Design" << 0;
    // A number with no report behind it yields an empty name list, and the test then expects
    // NothingToPrint and no beep.
    QTest::newRow("number without report") << 108 << 0 << 0 << false << 2 << none << QStringList{} << "" << "" << ""
                                           << "" << 0;
}

void TestHowManyPrint::naming()
{
    QFETCH(int, number);
    QFETCH(int, design);
    QFETCH(int, scope);
    QFETCH(bool, formM);
    QFETCH(int, wherePrint);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(QString, whoAmI);
    QFETCH(QString, cutOff);
    QFETCH(QString, printFile);
    QFETCH(QString, windowTitle);
    QFETCH(int, beeps);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    storeWhoAmI(QStringLiteral("Dr Pat Lee"));
    // Sound has to be on for the beep counts to mean anything; with it off, a count of 0 would not
    // show that text and printer runs stay silent.
    session::gSoundOn = 1;
    session::gWherePrint = qint16(wherePrint);
    req.reportNumber = qint16(number);
    req.oneDayIntro = design == 1;
    req.halfDayIntro = design == 2;
    req.printScope = session::PrintScope(scope);
    req.groupID = 2;
    req.partID = 1;
    req.printCompany = QStringLiteral("Acme");
    // The subtitle is queued ahead of any cut-off answer because the dialog asks for it first.
    // Swapped, row "120 everyone" would get 21 as its title and "Spring" as its cut-off.
    if (scope == 4)
        env.ui().type(QStringLiteral("Spring"));
    if (typed == QLatin1String("<cancel>"))
        env.ui().cancelInput();
    else if (!typed.isEmpty())
        env.ui().type(typed);
    // The tick is set on the control and not in the request, so the row tests what the user chose,
    // whatever state the dialog opened with.
    pressOk(env, [&](QWidget* w) { part<QCheckBox>(w, "chkFormM")->setChecked(formM); });
    QCOMPARE(runs.names(), names);
    QCOMPARE(env.ui().beeps(), beeps);
    // Without this return the checks below would call last() on an empty list.
    if (names.isEmpty()) {
        QCOMPARE(outcome.dispatch, printing::Dispatch::NothingToPrint);
        return;
    }
    const testsupport::RecordedRun& last = runs.runs().last();
    QCOMPARE(last.parameters[1], whoAmI);
    QCOMPARE(last.parameters[2], cutOff);
    QCOMPARE(last.printFileName, printFile);
    QCOMPARE(last.windowTitle, windowTitle);
    // Works out the expected destination from the row: printer setting 1 gives 2, a row with no
    // print file gives 1, and a row with one gives 3. Testing the file name rather than wherePrint
    // == 3 is what lets the report 45 row expect a preview.
    QCOMPARE(last.destination, wherePrint == 1 ? 2 : printFile.isEmpty() ? 1 : 3);
    if (design) {
        // chopped(4) drops ".RSW", so "One Day Design.RSW" gives the title "One Day Design", and
        // adding ".txt" gives the text file name used below.
        QCOMPARE(runs.runs().first().windowTitle, names.first().chopped(4));
        const QStringList messages = env.ui().messageTexts();
        // Only text output ends with a message, a single one naming both files; sent to the
        // printer, the two reports must finish without any.
        if (wherePrint == 3) {
            QCOMPARE(runs.runs().first().printFileName, names.first().chopped(4) + ".txt");
            QVERIFY2(messages.size() == 1
                         && messages.first().startsWith(QStringLiteral("Your text files are called '%1.txt' and '%2.txt'.")
                                                            .arg(names[0].chopped(4), names[1].chopped(4))),
                     qPrintable(messages.join('|')));
        } else {
            QVERIFY(messages.isEmpty());
        }
    }
    // The subtitle typed for a run is its own.
    if (scope == 4)
        QCOMPARE(last.parameters[0], QString("Title=Spring"));
    // Only rows with a cut-off parameter were asked for a score. The last box is the one to look
    // at, because a subtitle prompt may have come before it.
    if (cutOff.size())
        QCOMPARE(env.ui().boxes().last().text,
                 QString("Enter the Cut-Off Score you want.  All preference strength scores equal to or greater than "
                         "that will be highlighted in the roster listing."));
}

void TestHowManyPrint::copies_data()
{
    // `shown` is the text after one click on the spin button, and also the number of copies that
    // must then be printed. The rows pin the range 1 to 999: a step beyond either end leaves the
    // count as it is.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12 up") << "12" << 1 << "13";
    QTest::newRow("12 down") << "12" << -1 << "11";
    QTest::newRow("1 down stays") << "1" << -1 << "1";
    QTest::newRow("999 up stays") << "999" << 1 << "999";
    // Unreadable text counts as 1 when stepping, so one step up gives 2. Pressing OK on such text
    // is refused instead, as badCopiesKeepTheDialogOpen() checks.
    QTest::newRow("unreadable up") << "x" << 1 << "2";
    // 2.5 is first rounded to the even 2 and then raised to 3; rounding it up to 3 first would
    // show 4.
    QTest::newRow("half up, from the even count") << "2.5" << 1 << "3";
}

void TestHowManyPrint::copies()
{
    QFETCH(QString, typed);
    QFETCH(int, step);
    QFETCH(QString, shown);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.reportNumber = 23;
    pressOk(env, [&](QWidget* w) {
        part<QLineEdit>(w, "Text1")->setText(typed);
        part<QToolButton>(w, step > 0 ? "CSSpin1Up" : "CSSpin1Down")->click();
        QCOMPARE(part<QLineEdit>(w, "Text1")->text(), shown);
    });
    // OK is pressed after the click, so this shows that the stepped value reaches the run and not
    // just the text field.
    QCOMPARE(runs.runs().size(), 1);
    QCOMPARE(runs.runs().first().copies, shown.toInt());
}

void TestHowManyPrint::badCopiesKeepTheDialogOpen()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.reportNumber = 23;
    showOptions(env, [&](QWidget* w) {
        // "0.4" is refused because it rounds to 0, which is below the lowest count. All six values
        // are tried in the same open dialog, so a refusal must leave it usable for the next
        // attempt.
        for (const char* bad : {"0", "1000", "abc", "", "0.4", "-3"}) {
            part<QLineEdit>(w, "Text1")->setText(QString::fromLatin1(bad));
            button(w, "SSCommand1")->click();
            QVERIFY2(w->isVisible(), bad);
        }
        // One message for each of the six refused values, and no run started by any of them.
        QCOMPARE(env.ui().messageTexts().size(), 6);
        QVERIFY(runs.runs().isEmpty());
        // A fraction goes to the nearest whole number, a half to the even one.
        part<QLineEdit>(w, "Text1")->setText(QStringLiteral(" 2.5 "));
        button(w, "SSCommand1")->click();
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(runs.runs().size(), 1);
    QCOMPARE(runs.runs().first().copies, 2);
}

void TestHowManyPrint::unknownSourcesPrintNothing_data()
{
    QTest::addColumn<int>("source");
    // Every request source of the program has its print procedure (their tests are in
    // tst_partnerreports, tst_reportbatch, tst_handoutbatch, tst_tipbatch and tst_workshopbatch);
    // any other value runs nothing.
    for (int s : {9, -1})
        QTest::addRow("source %d", s) << s;
}

void TestHowManyPrint::unknownSourcesPrintNothing()
{
    QFETCH(int, source);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // The cast makes an enum value with no matching source, which the print code has to handle
    // without running anything.
    req.requestSource = session::RequestSource(source);
    pressOk(env);
    QCOMPARE(outcome.dispatch, printing::Dispatch::NothingToPrint);
    // The outcome still carries the source it was given, even though nothing was printed for it.
    QCOMPARE(outcome.requestSource, session::RequestSource(source));
    QVERIFY(runs.runs().isEmpty());
}

void TestHowManyPrint::failedRunsAreToldOnceWithoutBeep()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // Every run reports an error from here on, which lets the test see how failures are gathered
    // without a real report engine.
    runs.failAll();
    session::gSoundOn = 1;
    req.oneDayIntro = true;
    pressOk(env);
    // Both reports of the design are tried: a failure of the first must not stop the second. The
    // two failures are then told in one message that names each report.
    QCOMPARE(runs.runs().size(), 2);
    QCOMPARE(outcome.failures.size(), 2);
    const QStringList messages = env.ui().messageTexts();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains("One Day Design: Report error 20502"));
    QVERIFY(messages.first().contains("Running the One Day Design: Report error 20502"));
    QCOMPARE(env.ui().beeps(), 0);

    // One of two failing: still told, still no success beep.
    testsupport::RecordingRunner again;
    // A fresh runner starts with an empty list and fails only the report named here, which is the
    // template that report 50 uses when no scope is set.
    again.failFor(QStringLiteral("Type Table.RSW"));
    // The message of the first request is dropped, otherwise the count of 1 below would come out
    // as 2.
    env.ui().clearBoxes();
    req = session::PrintRequest();
    req.reportNumber = 50;
    pressOk(env);
    QCOMPARE(env.ui().messageTexts().size(), 1);
    QCOMPARE(env.ui().beeps(), 0);
}

void TestHowManyPrint::closingEndsTheRequest_data()
{
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close box") << false;
}

void TestHowManyPrint::closingEndsTheRequest()
{
    QFETCH(bool, byCancel);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // With 0 the chooser would come back after OK, as chooserReopensAfterEveryRequest() shows.
    // Setting it here, along with a chooser in the request, means that only the way the dialog was
    // closed can explain why no chooser appears.
    session::gClosePrint = 0;
    session::setChooserUsedLast(session::Window::HandoutChooser);
    req.requestSource = session::RequestSource::HandoutChooser;
    req.printScope = session::PrintScope::Group;
    req.chooserKind = session::Window::HandoutChooser;
    showOptions(env, [&](QWidget* w) {
        if (byCancel)
            button(w, "SSCommand2")->click();
        else
            w->close();
    });
    // Nothing printed, no chooser shown again; the chooser used last stays.
    QVERIFY(runs.runs().isEmpty());
    // The exact list of windows, so a chooser that opened and closed again would show up as a
    // third entry.
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHowManyPrint"}));
    QCOMPARE(session::chooserUsedLast(), std::optional<session::Window>(session::Window::HandoutChooser));
}

void TestHowManyPrint::chooserReopensAfterEveryRequest_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("kind");
    // ClosePrint 0 brings the chooser back after printing, and 1 leaves it closed. An empty
    // `reopened` means that no further window may appear.
    QTest::addColumn<int>("closePrint");
    QTest::addColumn<QString>("reopened");
    QTest::newRow("handouts, ClosePrint 0") << 2 << 2 << 0 << "frmHandoutChooser";
    QTest::newRow("tips, ClosePrint 0") << 3 << 3 << 0 << "frmTipChooser";
    QTest::newRow("handouts, ClosePrint 1") << 2 << 2 << 1 << "";
    // The chooser used last comes back after a single report and after the board's groups too.
    QTest::newRow("menu report after a chooser") << 0 << 2 << 0 << "frmHandoutChooser";
    QTest::newRow("board after the reports chooser") << 8 << 1 << 0 << "frmMultipleChooser";
    QTest::newRow("menu report, no chooser used yet") << 0 << 0 << 0 << "";
    QTest::newRow("couples, ClosePrint 0") << 5 << 9 << 0 << "frmCounselling";
}

void TestHowManyPrint::chooserReopensAfterEveryRequest()
{
    QFETCH(int, source);
    QFETCH(int, kind);
    QFETCH(int, closePrint);
    QFETCH(QString, reopened);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.requestSource = session::RequestSource(source);
    req.chooserKind = testsupport::chooserNumbered(kind);
    // Source 0 prints one report by its number and needs a real one; the other sources are given
    // 0.
    req.reportNumber = source == 0 ? 23 : 0;
    session::gClosePrint = qint16(closePrint);
    // Set from inside the chooser's own handler, the one moment at which the order of closing and
    // opening can be seen. If the options dialog were still open then, the stack would hold three
    // windows and the flag would stay false.
    bool optionsGoneFirst = false;
    if (!reopened.isEmpty())
        env.ui().onWindow(reopened, [&](QWidget*) {
            optionsGoneFirst = env.ui().windowStack().size() == 2;  // main window and the chooser
        });
    pressOk(env);
    QStringList expected{"frmReports", "frmHowManyPrint"};
    if (!reopened.isEmpty())
        expected << reopened;
    QCOMPARE(env.ui().windowsShown(), expected);
    // Also fails if the chooser's handler never ran, because the flag then keeps its initial false
    // while a chooser was expected.
    QCOMPARE(optionsGoneFirst, !reopened.isEmpty());
}

void TestHowManyPrint::subtitleBelongsToItsRequest_data()
{
    QTest::addColumn<int>("firstNumber");  // the request whose subtitle was typed
    QTest::addColumn<int>("source");       // the later request, which asks for none
    QTest::addColumn<QString>("firstRun");
    QTest::newRow("type table for everyone, then handouts") << 50 << 2 << "Narrative.RSW";
    QTest::newRow("type table for everyone, then tips") << 50 << 3 << "Ethical Considerations.RSW";
    QTest::newRow("type table for everyone, then a design") << 50 << 0 << "One Day Design.RSW";
    QTest::newRow("company listing, then tips") << 107 << 3 << "Ethical Considerations.RSW";
}

// A subtitle typed for one request is printed on that request's reports only; a later handout,
// tip or design, which does not ask for one, prints none.
void TestHowManyPrint::subtitleBelongsToItsRequest()
{
    QFETCH(int, firstNumber);
    QFETCH(int, source);
    QFETCH(QString, firstRun);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    req.reportNumber = qint16(firstNumber);
    req.printScope = session::PrintScope::Everyone;
    // Only one answer is queued. The second request must not ask, so it has nothing of its own to
    // print as a title.
    env.ui().type(QStringLiteral("All participants"));
    pressOk(env);
    QCOMPARE(runs.runs().size(), 1);
    QCOMPARE(runs.runs().first().parameters[0], QString("Title=All participants"));

    // The new request carries no subtitle, so a title found on the later runs could only have been
    // kept somewhere outside it.
    req = session::PrintRequest();
    req.requestSource = session::RequestSource(source);
    // Both a handout and a tip are ticked whatever the row. The request source decides which of
    // them is printed, and the design row uses neither.
    req.ticked.handouts.insert(4);
    req.ticked.tips.insert(2);
    req.oneDayIntro = source == int(session::RequestSource::SingleReport);
    pressOk(env);
    // The runner keeps the runs of both requests, with index 0 belonging to the first. This check
    // guards the [1] below, and the loop starts at 1 to look at the later request only.
    QCOMPARE(runs.runs().size() > 1, true);
    QCOMPARE(runs.runs()[1].reportName, firstRun);
    for (int i = 1; i < runs.runs().size(); ++i)
        QCOMPARE(runs.runs()[i].parameters[0], QString("Title="));
}

void TestHowManyPrint::printerChoiceAndDestination()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // The two settings preselect the radio buttons: 1 the printer as destination, 2 the choice of
    // a printer at print time.
    session::gWherePrint = 1;
    session::gWhichPrint = 2;
    // Report 6 is one of those that offer a text file, so all three destinations can be tried in
    // one dialog.
    req.reportNumber = 6;
    showOptions(env, [&](QWidget* w) {
        QVERIFY(part<QRadioButton>(w, "optPrinter")->isChecked());
        QVERIFY(part<QRadioButton>(w, "optChoosePrinter")->isChecked());
        QCOMPARE(button(w, "SSCommand1")->text(), QString("&Print"));
        part<QRadioButton>(w, "optText")->setChecked(true);
        QCOMPARE(button(w, "SSCommand1")->text(), QString("&Text"));
        // The printer frame is switched off for a text file but stays on for a preview, so it must
        // come back when Screen is chosen next.
        QVERIFY(!part<QWidget>(w, "Frame4")->isEnabled());
        part<QRadioButton>(w, "optScreen")->setChecked(true);
        QCOMPARE(button(w, "SSCommand1")->text(), QString("&Preview"));
        QVERIFY(part<QWidget>(w, "Frame4")->isEnabled());
        part<QRadioButton>(w, "optPrinter")->setChecked(true);
        button(w, "SSCommand1")->click();
    });
    QCOMPARE(runs.runs().size(), 1);
    // "?" is what the runner records when the printer is to be chosen at print time rather than
    // named beforehand.
    QCOMPARE(runs.runs().first().printer, QString("?"));
    QCOMPARE(runs.runs().first().destination, 2);
    QCOMPARE(runs.jobs, 1);
    // A print job that was started must also be ended, once each, or the two counters would
    // differ.
    QCOMPARE(runs.endedJobs, 1);
}

// No printer installed: the destination frame says so in the program's words, the printer cannot
// be chosen (also not by the WherePrint setting), and a preview still prints.
void TestHowManyPrint::noPrinterIsSaidWherePrinterIsChosen()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // Done before the dialog is shown, so that it opens with the empty printer list. WherePrint is
    // set to the printer on purpose: the dialog has to fall back to the screen despite it.
    env.ui().setInstalledPrinters({});
    session::gWherePrint = 1;
    req.reportNumber = 50;
    showOptions(env, [&](QWidget* w) {
        auto* said = part<QLabel>(w, "lblNoPrinter");
        QVERIFY(!said->isHidden());
        QCOMPARE(said->text(), QString("No printer is installed: use Screen Preview and Save as PDF"));
        QVERIFY(!part<QRadioButton>(w, "optPrinter")->isEnabled());
        QVERIFY(part<QRadioButton>(w, "optScreen")->isChecked());
        QVERIFY(!part<QWidget>(w, "Frame4")->isEnabled());
        QVERIFY(!button(w, "cmdChangePrinter")->isEnabled());
        // Pictures are saved only when this variable names a folder. The folder must already
        // exist, since save() does not create it and the check would then fail.
        const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
        if (!out.isEmpty())
            QVERIFY(w->grab().save(out + "/frmHowManyPrint no printer.png"));
        button(w, "SSCommand1")->click();
    });
    QCOMPARE(runs.runs().size(), 1);
    // Destination 1 is the preview, so the fallback applies to the run itself and not just to the
    // radio buttons.
    QCOMPARE(runs.runs().first().destination, 1);
    QVERIFY(env.ui().messageTexts().isEmpty());

    // With a printer the frame says nothing of the kind.
    env.ui().setInstalledPrinters({QStringLiteral("Office Laser")});
    // Shows the dialog again without setting gWherePrint anew. The printer is expected to be
    // selected, so the preview forced by the missing printer must not have replaced the user's
    // setting.
    showOptions(env, [&](QWidget* w) {
        QVERIFY(part<QLabel>(w, "lblNoPrinter")->isHidden());
        QVERIFY(part<QRadioButton>(w, "optPrinter")->isEnabled());
        QVERIFY(part<QRadioButton>(w, "optPrinter")->isChecked());
        w->close();
    });
}

void TestHowManyPrint::changeDefaultPrinterKeepsTheProgramsOwn()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    // Prepares the answer of the printer selection window, so the button click below gets an
    // accepted choice without waiting for a user.
    env.ui().choosePrinterAnswer(ui::PrinterChoice{true, QStringLiteral("Office Laser"), 1});
    req.reportNumber = 23;
    showOptions(env, [&](QWidget* w) {
        QCOMPARE(button(w, "cmdChangePrinter")->text(), QString("     Chan&ge Default Printer "));
        button(w, "cmdChangePrinter")->click();
    });
    QCOMPARE(env.ui().printerRequests().size(), 1);
    // The window is opened for setup only: picking a default printer must not start a print.
    QVERIFY(env.ui().printerRequests().first().setupOnly);
    // The choice is kept in the program's own settings, next to the credit that storeWhoAmI()
    // writes, which is where a later change to this button has to look.
    QCOMPARE(settings::read(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("DefaultPrinter")),
             QString("Office Laser"));
}

void TestHowManyPrint::screenshot()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    req.reportNumber = 62;
    req.requestSource = session::RequestSource::ReportChooser;
    req.chooserKind = session::Window::MultipleChooser;
    showOptions(env, [&](QWidget* w) {
        const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
        if (!out.isEmpty())
            QVERIFY(w->grab().save(out + "/frmHowManyPrint.png"));
        // Gives the test something to check when no screenshot folder is set, and shows that the
        // window was really laid out.
        QVERIFY(w->width() > 100);
    });
}

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHowManyPrint)
#include "tst_howmanyprint.moc"
