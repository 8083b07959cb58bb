// The reports batch, the study reports and the board's reports as run logs: each run's template,
// window title and parameters as the recording engine saw them, in order.

#include "app/navigation/Navigation.h"
#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Progress.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "printing/ReportRunner.h"
#include "printing/ReportsChooserTable.h"
#include "reportengine/PageLayout.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PrintRequests.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/printing/TickedItemNames.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>

using testsupport::button;
using testsupport::part;

namespace {

// The Reports folder as the batch names it when Color is clear.
QString reportsPrefix()
{
    // The separator at the end lets a file name be appended directly, as in reportsPrefix() +
    // "Profile.RSW".
    return files::withTrailingSeparator(files::findShipped(QStringLiteral("Reports")));
}

// "<R>" in an expected line stands for the Reports folder.
QStringList expand(const QStringList& lines)
{
    // Each line is copied because replace() changes a string in place and the expected list is
    // const. Lines without "<R>" come through unchanged, which the rows with Color ticked rely on.
    QStringList out;
    for (QString l : lines)
        out << l.replace(QStringLiteral("<R>"), reportsPrefix());
    return out;
}

// Joins five fields with " | ", so empty parameters still leave their separators: name "a", title
// "b" and a first parameter "Title=" give "a | b | Title= |  | ". The filter is not part of the
// line and is compared separately.
QStringList log(const testsupport::RecordingRunner& runs)
{
    QStringList lines;
    for (const testsupport::RecordedRun& r : runs.runs())
        lines << QStringList{r.reportName, r.windowTitle, r.parameters[0], r.parameters[1], r.parameters[2]}.join(
            QStringLiteral(" | "));
    return lines;
}

// The request each test builds and hands to the printing options dialog.
session::PrintRequest req;

// Ticks the named items (every report for "all reports").
void setFlags(const QStringList& names)
{
    // Adds to what req already has ticked and clears nothing, so a fresh selection needs a fresh
    // req first.
    for (const QString& n : names) {
        if (n == QLatin1String("all reports")) {
            for (session::ReportItem item : testsupport::reportItemNames())
                req.ticked.reports.insert(item);
        } else {
            // An unknown name fails the test and ends the loop there, so a misspelt flag cannot
            // pass unnoticed as a shorter batch.
            QVERIFY2(testsupport::tickNamed(req.ticked, n), qPrintable(n));
        }
    }
}

// What the dialog's OK did with the request.
printing::RequestOutcome outcome;

// The printing options dialog for the request as it stands: the boxes ticked (and the screen
// preview chosen, for a test that reads the pages), then its OK.
void pressOk(testsupport::TestEnvironment& env, bool colour, bool formM, bool preview = false)
{
    // Cleared so that what a test reads afterwards cannot be the result of an earlier request.
    outcome = printing::RequestOutcome();
    // The handler has to be registered before showModal(), which returns once the dialog is done.
    // When pressOk() returns, the request has been carried out and outcome can be read.
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        testsupport::keepOutcome(w, outcome);
        // Both boxes are set explicitly, also when the value is false, so the state the dialog
        // opens with plays no part.
        part<QCheckBox>(w, "chkColor")->setChecked(colour);
        part<QCheckBox>(w, "chkFormM")->setChecked(formM);
        if (preview)
            part<QRadioButton>(w, "optScreen")->setChecked(true);
        button(w, "SSCommand1")->click();
    });
    ui::current().showModal(printing::makeHowManyPrintWindow(req));
}

// Every line of text the kept previews print, page by page, trimmed.
QStringList printedLines(const testsupport::KeptPreviews& engine)
{
    // Drawing operations other than text are passed over. Trimming lets a caller test how a line
    // begins, as the Form M check does with startsWith().
    QStringList lines;
    for (const reportengine::PreviewRun& r : engine.kept)
        for (const reportengine::Page& page : r.pages.pages)
            for (const reportengine::DrawOp& op : page.ops)
                if (op.kind == reportengine::DrawOp::Text)
                    lines << op.text.trimmed();
    return lines;
}

void storeWhoAmI(const QString& credit)
{
    // The credit goes in through the settings store rather than straight into the request, so the
    // tests can check that printing fetches it from there into the report parameters and
    // session::gWhoAmI.
    settings::write(ui::applicationTitle(), QStringLiteral("Defaults"), QStringLiteral("WhoAmI"), credit);
}

// A chooser's request for the scope, as whom-to-print leaves it (group 2, or the company "Acme"),
// with the credit stored and, for everyone, the subtitle to be typed.
void request(testsupport::TestEnvironment& env, int source, int kind, int scope, const QStringList& flags,
             const QString& subtitle)
{
    // Has to run before pressOk(), because the dialog is made from req as it stands at that
    // moment. A test may change further fields after this call, such as the cut-offs, but also
    // before the dialog.
    storeWhoAmI(QStringLiteral("Dr Pat Lee"));
    setFlags(flags);
    req.requestSource = session::RequestSource(source);
    req.chooserKind = testsupport::chooserNumbered(kind);
    req.printScope = session::PrintScope(scope);
    // Group and company are both filled whatever the scope; the scope decides which of them the
    // filter uses. Scope 2 gives MBTI.GroupID=2, scope 3 gives CompanyG.Company = "Acme", and
    // scope 4 gives no filter.
    req.groupID = 2;
    req.printCompany = QStringLiteral("Acme");
    if (scope == int(session::PrintScope::Everyone))
        env.ui().type(subtitle);
}

}  // namespace

// Checks what a printing request turns into. The tests fill req, send it through the options
// dialog with pressOk(), and compare the runs the engine recorded or the pages it kept, along with
// messages and beeps. boardRoads() leaves the dialog out and calls dispatchRequest() itself, so
// that it can inspect the report control and the job afterwards. gClosePrint is not restored
// between tests, so each test sets it to the value it needs.
class TestReportBatch : public QObject {
    Q_OBJECT
private slots:
    // The windows under test open windows of other subsystems through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        // QtTest calls this before every data row as well, so ticks and scope from one row cannot
        // add to the next one's request.
        session::resetPrintRequest();
        session::resetCurrentGroup();
        req = session::PrintRequest();
    }
    // Runs after a failed test too. The progress factory must go because the one set by
    // stoppedBatchSaysHowFarItGot() holds a reference to a local of that test, and the sound is
    // switched off again for tests that do not ask for it.
    void cleanup()
    {
        ui::setProgressFactory({});
        session::gSoundOn = 0;
    }

    void reportBatchRunLog_data();
    void reportBatchRunLog();
    void formMBoxPrintsOtherPages_data();
    void formMBoxPrintsOtherPages();
    void failedReportIsToldAndTheBatchGoesOn();
    void stoppedBatchSaysHowFarItGot();
    void studyRunLog_data();
    void studyRunLog();
    void chooserShownAgainAfterTheRun_data();
    void chooserShownAgainAfterTheRun();
    void boardRoads_data();
    void boardRoads();
    void failedExportShowsNoEarlierBoard();
};

void TestReportBatch::reportBatchRunLog_data()
{
    // The scope numbers show in the template names: 2 is one group and adds nothing, 3 is a
    // company and adds " C", 4 is everyone and adds " E".
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QStringList>("expected");  // name | title | Parameters(0) | (1) | (2)

    // For labels the Form M box works by dropping the leading "g": clear gives gLabel, ticked
    // gives Label. The window title is the template name without ".RSW".
    QTest::newRow("labels only, Form M clear")
        << 2 << false << false << QStringList{"gPrintLabels"} << QStringList{"<R>gLabel.RSW | <R>gLabel | Title= |  | "};
    QTest::newRow("labels only, Form M ticked")
        << 2 << false << true << QStringList{"gPrintLabels"} << QStringList{"<R>Label.RSW | <R>Label | Title= |  | "};
    // With Color ticked the name starts with "C" in place of the Reports folder, so <R>gLabel
    // becomes CgLabel and not <R>CgLabel.
    QTest::newRow("labels only, Color ticked")
        << 2 << true << false << QStringList{"gPrintLabels"} << QStringList{"CgLabel.RSW | CgLabel | Title= |  | "};
    QTest::newRow("labels only, Color and Form M ticked")
        << 2 << true << true << QStringList{"gPrintLabels"} << QStringList{"CLabel.RSW | CLabel | Title= |  | "};
    // The runs follow the batch's own order and not that of the flags: gPrintProfile is named
    // first here, yet the type table prints first and so brings the credit to the profile after
    // it. "CutOff=7" likewise stays in the third parameter through both report forms, until High
    // Scores replaces it with its own empty "CutOff=".
    QTest::newRow("no label report without its flag")
        << 2 << false << true << QStringList{"gPrintEnvelopeLabels"}
        << QStringList{"<R>Score Envelope Labels.RSW | <R>Score Envelope Labels | Title= |  | "};
    // The credit is sent by the type tables and the report form and stays set for what follows;
    // the cut-off texts go as typed; the report forms carry no suffix; the rosters by name and
    // type are titled without it.
    QTest::newRow("company: credit, cut-offs and suffixes")
        << 3 << false << false
        << QStringList{"gPrintProfile", "gPrintTypeTable", "gPrintCutOffRoster", "gPrintReportForm",
                       "gPrintReportForm2", "gPrintHighScores", "gPrintByName", "gPrintByType"}
        << QStringList{"<R>Type Table C.RSW | <R>Type Table C | Title= | WhoAmI=Dr Pat Lee | ",
                       "<R>Profile C.RSW | <R>Profile C | Title= | WhoAmI=Dr Pat Lee | ",
                       "<R>Cutoff Last Name C.RSW | <R>Cutoff Last Name C | Title= | WhoAmI=Dr Pat Lee | CutOff=7",
                       "<R>Report Form.RSW | <R>Report Form | Title= | WhoAmI=Dr Pat Lee | CutOff=7",
                       "<R>Report Form 2.RSW | <R>Report Form 2 | Title= | WhoAmI=Dr Pat Lee | CutOff=7",
                       "<R>High Scores C.RSW | <R>High Scores C | Title= | WhoAmI=Dr Pat Lee | CutOff=",
                       "<R>MBTI Results by Last Name C.RSW | <R>MBTI Results by Last Name | Title= | WhoAmI=Dr Pat Lee | CutOff=",
                       "<R>MBTI Results by Type C.RSW | <R>MBTI Results by Type | Title= | WhoAmI=Dr Pat Lee | CutOff="};
    // The credit is stored for this row as well, but neither report sends it, so the second
    // parameter stays empty.
    QTest::newRow("one group: no credit before a report that sends it")
        << 2 << false << false << QStringList{"gPrintStress", "gPrintDominant"}
        << QStringList{"<R>Types Under Stress.RSW | <R>Types Under Stress | Title= |  | ",
                       "<R>Dominant.RSW | <R>Dominant | Title= |  | "};
    // Everyone: subtitle and credit from the first run on; every scoped name ends in " E".
    const QString p = QStringLiteral(" | Title=Spring 2027 | WhoAmI=Dr Pat Lee | ");
    // The lines are added in the order the batch is expected to print, so the sequence of the
    // add() calls below is itself part of what is checked.
    QStringList all;
    // Builds one expected line. For example, "CHigh Scores E" as name and title with "CutOff="
    // gives "CHigh Scores E.RSW | CHigh Scores E | Title=Spring 2027 | WhoAmI=Dr Pat Lee |
    // CutOff=".
    auto add = [&](const QString& name, const QString& title, const QString& cutOff) {
        all << name + QStringLiteral(".RSW | ") + title + p + cutOff;
    };
    // These come before the first report that sends a cut-off, so their third parameter is still
    // empty.
    for (const char* n : {"Type Table", "Type Table Percents", "Type Table Gender", "Team Profile", "Profile",
                          "Profile at Work", "Profile Velmora", "Types Under Stress", "Temperament Profile",
                          "IndiGroup Communication", "IndiGroup Conflict", "IndiGroup GoalSetting",
                          "IndiGroup Leadership", "IndiGroup ProblemSolving", "Opposite Groupings EI",
                          "Opposite Groupings SN", "Opposite Groupings TF", "Opposite Groupings JP"})
        add(QStringLiteral("C%1 E").arg(n), QStringLiteral("C%1 E").arg(n), QString());
    add("CCutoff Last Name E", "CCutoff Last Name E", "CutOff=7");
    // The C of Color comes before the M of Form M, and the report forms take no " E". Report Form
    // 2 has no M in its name although the box is ticked.
    add("CMReport Form", "CMReport Form", "CutOff=7");
    add("CReport Form 2", "CReport Form 2", "CutOff=7");
    add("CHigh Scores E", "CHigh Scores E", "CutOff=");
    // High Scores has just sent its empty cut-off, so "CutOff=" stays in the third parameter from
    // here to the end of the batch.
    for (const char* n : {"Label", "Score Envelope Labels", "Class Certificate", "Name Tag", "Name Tag Type"})
        add(QStringLiteral("C%1 E").arg(n), QStringLiteral("C%1 E").arg(n), "CutOff=");
    // The template carries the " E" but the title does not. The first M is the Form M prefix; the
    // name proper begins at "MBTI".
    add("CMMBTI Results by Last Name E", "CMMBTI Results by Last Name", "CutOff=");
    add("CMMBTI Results by Type E", "CMMBTI Results by Type", "CutOff=");
    for (const char* n : {"MBTI Results by Temperament", "Function Pair", "Dominant"})
        add(QStringLiteral("C%1 E").arg(n), QStringLiteral("C%1 E").arg(n), "CutOff=");
    QTest::newRow("everyone: every report, Color and Form M ticked")
        << 4 << true << true << QStringList{"all reports"} << all;
}

void TestReportBatch::reportBatchRunLog()
{
    QFETCH(int, scope);
    QFETCH(bool, colour);
    QFETCH(bool, formM);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, expected);
    testsupport::TestEnvironment env;
    // The sound has to be on for the beep count below to mean anything.
    session::gSoundOn = 1;
    // With 1 the chooser does not come back after the run, so no handler for it is needed here.
    session::gClosePrint = 1;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    request(env, int(session::RequestSource::ReportChooser), 1, scope, flags, QStringLiteral("Spring 2027"));
    // Set for every row, though the values show just where a report sends them. The two cut-offs
    // differ so that a mix-up between the roster's "7" and the empty one of High Scores would be
    // seen.
    req.ticked.rosterCutOff = QStringLiteral("7");
    req.ticked.highScoreCutOff.clear();
    pressOk(env, colour, formM);
    QCOMPARE(log(runs), expand(expected));
    for (const testsupport::RecordedRun& r : runs.runs())
        QCOMPARE(r.filter, scope == int(session::PrintScope::Group) ? QStringLiteral("MBTI.GroupID=2")
                                               : scope == int(session::PrintScope::Company) ? QStringLiteral("CompanyG.Company = \"Acme\"")
                                                                       : QString());
    // One beep for the batch as a whole, however many reports it printed.
    QCOMPARE(env.ui().beeps(), 1);
    QVERIFY(outcome.failures.isEmpty());
    // Holds also for the rows in which no report sends the credit as a parameter.
    QCOMPARE(session::gWhoAmI, QStringLiteral("Dr Pat Lee"));
}

// Every report whose template the Form M box changes, for each scope and with Color clear and
// ticked: the Form M template prints pages of its own, with a line that says Form M, and the other
// prints none. A name that differs but prints the same pages would pass the run log above.
void TestReportBatch::formMBoxPrintsOtherPages_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("colour");
    const struct {
        session::PrintScope scope;
        const char* name;
    } scopes[] = {{session::PrintScope::Group, "one group"},
                  {session::PrintScope::Company, "a company"},
                  {session::PrintScope::Everyone, "everyone"}};
    // The rows come from the chooser's own table, so a report that gains a Form M name there is
    // tested without a change here. Rows without an item or without a Form M name are skipped, and
    // the others give 3 scopes times 2 colours, six rows apiece.
    for (const printing::ChooserReport& row : printing::reportsChooserTable()) {
        if (!row.item || !row.formMName)
            continue;
        for (const auto& s : scopes)
            for (bool colour : {false, true})
                QTest::addRow("%s / %s, %s%s", row.name, row.formMName, s.name, colour ? ", Color" : "")
                    << int(*row.item) << int(s.scope) << colour;
    }
}

void TestReportBatch::formMBoxPrintsOtherPages()
{
    QFETCH(int, item);
    QFETCH(int, scope);
    QFETCH(bool, colour);
    // Indexed by the bool itself: false is 0 and true is 1.
    QStringList printed[2];  // with the Form M box clear, ticked
    for (const bool formM : {false, true}) {
        // Built anew for each of the two passes, so that settings, queued replies and kept
        // previews of the first pass do not reach the second.
        testsupport::TestEnvironment env;
        testsupport::MainStandIn main(env);
        QVERIFY(!testsupport::makeLinkedFrontEnd().isEmpty());
        testsupport::KeptPreviews engine;
        session::gClosePrint = 1;
        // init() runs once per data row while this loop sends two requests, so req has to be
        // replaced here as well. The item is then inserted directly, which is why request() gets
        // no flags.
        req = session::PrintRequest();
        req.ticked.reports.insert(session::ReportItem(item));
        request(env, int(session::RequestSource::ReportChooser), 1, scope, {}, QStringLiteral("Spring 2027"));
        pressOk(env, colour, formM, true);
        QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.value(0).error));
        // Exactly one preview, so the lines collected next belong to the report under test and to
        // nothing else.
        QCOMPARE(int(engine.kept.size()), 1);
        printed[formM] = printedLines(engine);
        // The people of the scope: Ann Berg of Acme's Form M group in each.
        QVERIFY2(printed[formM].join(QLatin1Char('\n')).contains(QStringLiteral("Berg")),
                 qPrintable(printed[formM].join(QLatin1Char('\n'))));
    }
    // none_of also holds for an empty list; the search for "Berg" in both passes is what rules out
    // a report that printed nothing.
    const auto saysFormM = [](const QString& line) { return line.startsWith(QLatin1String("Form M")); };
    QVERIFY2(std::any_of(printed[1].cbegin(), printed[1].cend(), saysFormM), qPrintable(printed[1].join(QLatin1Char('\n'))));
    QVERIFY2(std::none_of(printed[0].cbegin(), printed[0].cend(), saysFormM), qPrintable(printed[0].join(QLatin1Char('\n'))));
}

// A missing template: the rest still print, one message names it, and there is no success beep.
void TestReportBatch::failedReportIsToldAndTheBatchGoesOn()
{
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    session::gClosePrint = 1;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // The name has to match the one the batch uses, folder included, because Color is clear in
    // this test.
    runs.failFor(reportsPrefix() + QStringLiteral("Profile.RSW"));
    setFlags({"gPrintTypeTable", "gPrintProfile", "gPrintDominant"});
    req.requestSource = session::RequestSource::ReportChooser;
    req.printScope = session::PrintScope::Group;
    req.groupID = 2;
    pressOk(env, false, false);
    // The failing report is in the list too, since the attempt is recorded, and Dominant after it
    // shows that the batch went on.
    QCOMPARE(runs.names(), expand({"<R>Type Table.RSW", "<R>Profile.RSW", "<R>Dominant.RSW"}));
    QCOMPARE(env.ui().messageTexts().size(), 1);
    const QString text = env.ui().messageTexts().first();
    QVERIFY2(text.contains(QStringLiteral("1 of 3 reports could not be printed")), qPrintable(text));
    // The message names the report as its window title does, without ".RSW", followed by a colon.
    QVERIFY2(text.contains(reportsPrefix() + QStringLiteral("Profile: ")), qPrintable(text));
    // The sound is on, so zero means that the batch held the beep back.
    QCOMPARE(env.ui().beeps(), 0);
}

void TestReportBatch::stoppedBatchSaysHowFarItGot()
{
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    session::gClosePrint = 1;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    QString label;
    // Has to be in place before pressOk(), since the batch asks for its progress display while it
    // runs. StopAfter(2) stands in for a user who stops after the second report, and the label is
    // copied out to be checked afterwards.
    ui::setProgressFactory([&](const ui::ProgressRequest& r) {
        label = r.label;
        return std::make_unique<testsupport::StopAfter>(2);
    });
    setFlags({"gPrintTypeTable", "gPrintProfile", "gPrintStress", "gPrintDominant"});
    req.requestSource = session::RequestSource::ReportChooser;
    req.printScope = session::PrintScope::Group;
    pressOk(env, true, false);
    // The extra parentheses keep the comma inside the braces from being read as another argument
    // of the macro.
    QCOMPARE(runs.names(), (QStringList{"CType Table.RSW", "CProfile.RSW"}));
    QVERIFY(label.contains(QStringLiteral("Choose Reports to Print")));
    QCOMPARE(env.ui().messageTexts(), QStringList{"The batch was stopped after 2 of 4 reports."});
    QCOMPARE(env.ui().beeps(), 0);
}

void TestReportBatch::studyRunLog_data()
{
    // Study templates are named without the Reports folder even when Color is clear, so the
    // expected lines hold no "<R>" and are compared without expand().
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("filter");
    // Here too the flags are given in another order than the one in which the reports print.
    QTest::newRow("all four, everyone, Color ticked")
        << 4 << true
        << QStringList{"gStudyThemes", "gStudyRiskFactors", "gStudySortedConstellations", "gStudyConstellations"}
        << QStringList{"CPelk - Risk Factors E.RSW | CPelk - Risk Factors E | Title=Study 2027 |  | ",
                       "CPelk - Constellations E.RSW | CPelk - Constellations E | Title=Study 2027 |  | ",
                       "CPelk - Constellations Sorted By Risk Factors E.RSW | CPelk - Constellations Sorted By Risk "
                       "Factors E | Title=Study 2027 |  | ",
                       "CPelk - Theme Groupings E.RSW | CPelk - Theme Groupings E | Title=Study 2027 |  | "}
        << QString();
    QTest::newRow("one group, Color clear")
        << 2 << false << QStringList{"gStudyConstellations", "gStudyThemes"}
        << QStringList{"Pelk - Constellations.RSW | Pelk - Constellations | Title= |  | ",
                       "Pelk - Theme Groupings.RSW | Pelk - Theme Groupings | Title= |  | "}
        << "MBTI.GroupID=2";
}

// Study runs send no parameter of their own, do not beep, and the request ends with the dialog.
void TestReportBatch::studyRunLog()
{
    QFETCH(int, scope);
    QFETCH(bool, colour);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, expected);
    QFETCH(QString, filter);
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    session::gClosePrint = 1;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // This stores the credit as well, so the empty second parameter in the expected lines shows
    // that study runs leave it out.
    request(env, int(session::RequestSource::Study), 11, scope, flags, QStringLiteral("Study 2027"));
    pressOk(env, colour, false);
    QCOMPARE(log(runs), expected);
    for (const testsupport::RecordedRun& r : runs.runs())
        QCOMPARE(r.filter, filter);
    QCOMPARE(env.ui().beeps(), 0);
    for (const ui::ShownBox& b : env.ui().boxes())
        QCOMPARE(b.kind, ui::ShownBox::InputBox);  // the subtitle question alone
}

void TestReportBatch::chooserShownAgainAfterTheRun_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("report");
    // The batch report is named with its folder and the study report without; expand() leaves the
    // second one as it is.
    QTest::newRow("reports") << int(session::RequestSource::ReportChooser) << 1 << "gPrintDominant"
                             << "frmMultipleChooser" << "<R>Dominant.RSW";
    QTest::newRow("study") << int(session::RequestSource::Study) << 11 << "gStudyThemes" << "frmPelkStudy"
                           << "Pelk - Theme Groupings.RSW";
}

// With ClosePrint 0 the chooser of the request comes back, empty, once the run is over.
void TestReportBatch::chooserShownAgainAfterTheRun()
{
    QFETCH(int, source);
    QFETCH(int, kind);
    QFETCH(QString, flag);
    QFETCH(QString, chooser);
    QFETCH(QString, report);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // The opposite of the other tests, which set 1 to keep the chooser away.
    session::gClosePrint = 0;
    request(env, source, kind, int(session::PrintScope::Group), {flag}, QString());
    // Starts as false and turns true when the chooser opens, so the last check also fails if the
    // chooser does not appear. One ticked box is enough to turn it false again.
    bool empty = false;
    env.ui().onWindow(chooser, [&](QWidget* w) {
        empty = true;
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            empty = empty && !b->isChecked();
        w->close();
    });
    pressOk(env, false, false);
    QCOMPARE(runs.names(), expand({report}));
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHowManyPrint", chooser}));
    QVERIFY(empty);
}

void TestReportBatch::boardRoads_data()
{
    // The destinations are numbers: 2 is the printer, 4 the export to a file and 1 the preview.
    // "<O>" stands for the output folder.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("expected");  // name | destination | data source | include | file
    const QString dbf = QStringLiteral("<O>/Groups.dbf");
    QTest::newRow("Yes: with their types, to the printer")
        << int(ui::Answer::Yes) << QString() << QStringList{"Workshop Groups.rsw | 2 | Korvaning RaduRer | 0 | "};
    // The export reads the people's data source and writes Groups.dbf; the eight boxes then read
    // the workshop source, so the two runs cannot change places.
    QTest::newRow("No: the export, then the eight boxes in the preview")
        << int(ui::Answer::No) << QString()
        << QStringList{"Workshop Groups export.rsw | 4 | Korvaning RaduRer | 0 | " + dbf,
                       "Workshop Groups Eight Boxes.rsw | 1 | WorkshopGroups | 0 | " + dbf};
    QTest::newRow("Yes, everyone") << int(ui::Answer::Yes) << " E"
                                   << QStringList{"Workshop Groups.rsw | 2 | Korvaning RaduRer | 0 | "};
}

// The question, then the road the answer takes; the data source is the people's again afterwards,
// the colour and Form M boxes play no part, and the board ends its request without a beep.
void TestReportBatch::boardRoads()
{
    QFETCH(int, answer);
    QFETCH(QString, suffix);
    QFETCH(QStringList, expected);
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    session::gClosePrint = 1;
    // Has to exist before currentRunner() is called below, so that the job gets the recording
    // runner.
    testsupport::RecordingRunner runs;
    storeWhoAmI(QStringLiteral("Dr Pat Lee"));
    // Without the dialog, the suffix, subtitle and colour prefix are put into the request by hand.
    // The "C" is set on purpose: none of the expected template names begins with it.
    req.requestSource = session::RequestSource::Board;
    req.scopeSuffix = suffix;
    req.reportSubtitle = QStringLiteral("Spring 2027");
    req.colourPrefix = QStringLiteral("C");
    env.ui().answer(ui::Answer(answer));
    // Filled with values as another job might leave them. Include starts at 2 and the runs are
    // expected to show 0, so the board has to reset it.
    reportengine::ReportControl control;
    control.Include = 2;
    control.Filter = QStringLiteral("MBTI.GroupID=2");
    control.Destination = 2;
    control.Parameters[0] = QStringLiteral("Title=");
    printing::JobContext job(control, printing::currentRunner(), true);
    printing::dispatchRequest(req, job);

    QCOMPARE(env.ui().messageTexts(), QStringList{"Do you want their Types to appear in the report?"});
    QCOMPARE(env.ui().lastBox().title, QStringLiteral("Show Types?"));
    QCOMPARE(env.ui().lastBox().buttons, ui::Buttons::YesNo);
    QStringList lines;
    // The file column is worked out from the destination and data source; the real path of the
    // export is compared in the loop further down.
    for (const testsupport::RecordedRun& r : runs.runs())
        lines << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                     .arg(r.reportName)
                     .arg(r.destination)
                     .arg(r.dataSource)
                     .arg(r.include)
                     .arg(r.destination == 4 || r.dataSource == db::kWorkshopSource
                              ? QStringLiteral("<O>/Groups.dbf")
                              : QString());
    QCOMPARE(lines, expected);
    for (const testsupport::RecordedRun& r : runs.runs()) {
        if (r.destination == 4)
            QCOMPARE(r.printFileName, files::join(files::outputFolder(), QStringLiteral("Groups.dbf")));
        // With no suffix the "Title=" already in the control stays and no credit is sent. With "
        // E" the subtitle and the credit are both filled in.
        QCOMPARE(r.parameters[0], suffix.isEmpty() ? QStringLiteral("Title=") : QStringLiteral("Title=Spring 2027"));
        QCOMPARE(r.parameters[1], suffix.isEmpty() ? QString() : QStringLiteral("WhoAmI=Dr Pat Lee"));
    }
    // The output folder has to lie inside the test's own data folder, so that the export is
    // written there.
    QVERIFY(files::join(files::outputFolder(), QString()).startsWith(env.dataFolder()));
    // The eight boxes switch the control to the workshop source; a job that left it there would
    // send the next report to the wrong data.
    QCOMPARE(control.DataSource, db::kFrontEndSource);
    QVERIFY(job.outcome.failures.isEmpty());
    QCOMPARE(job.outcome.dispatch, printing::Dispatch::Printed);
    QCOMPARE(env.ui().beeps(), 0);
}

// An export that fails leaves whatever Groups.dbf an earlier board wrote: the eight boxes would
// show that board, so they are not run, and the failure is told once.
void TestReportBatch::failedExportShowsNoEarlierBoard()
{
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;
    session::gClosePrint = 1;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    // Board templates are named without the Reports folder, so no prefix is added here.
    runs.failFor(QStringLiteral("Workshop Groups export.rsw"));
    req.requestSource = session::RequestSource::Board;
    req.printScope = session::PrintScope::Group;
    req.groupID = 2;
    // No takes the road through the export; with Yes the failing template would not be run.
    env.ui().answer(ui::Answer::No);
    pressOk(env, false, false);
    QCOMPARE(runs.names(), QStringList{"Workshop Groups export.rsw"});
    // The question comes first and the failure last, and the failure is recorded under the
    // template's name without ".rsw".
    QCOMPARE(env.ui().messageTexts().first(), QStringLiteral("Do you want their Types to appear in the report?"));
    QVERIFY2(env.ui().messageTexts().last().contains(QStringLiteral("Workshop Groups export")),
             qPrintable(env.ui().messageTexts().last()));
    QCOMPARE(outcome.failures.first().reportName, QStringLiteral("Workshop Groups export"));
}

QTEST_MAIN(TestReportBatch)
#include "tst_reportbatch.moc"
