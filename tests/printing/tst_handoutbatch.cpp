/*
 * Checks which report runs a handout request turns into, and what the person sees and hears
 * afterwards. Most tests fill the shared req through request(), pass it to dispatch(), and compare
 * what a RecordingRunner noted with an expected list. The window tests register handlers on
 * env.ui() first and then open the chooser, whose OK leads to the printing options dialog and the
 * batch. A runner must exist before the batch starts, because it is picked up through
 * currentRunner() and not passed in. The last test swaps the recorder for kept previews and reads
 * the resulting PDF text.
 */
#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Ui.h"
#include "printing/HandoutBatch.h"
#include "printing/PrintProcedures.h"
#include "printing/ReportRunner.h"
#include "reportengine/DataViews.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/DataFixture.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// The handouts batch: the runs it makes, in order, with the names, memo texts and copy counts set
// on the report control; failures, a stopped batch and the end of the request; and real output.

using testsupport::button;
using testsupport::part;

namespace {

using Picks = QList<QPair<int, int>>;  // type index, copies

// The request each test builds.
session::PrintRequest req;

// Flags and picks are added to what req already holds, so a test relies on init() having emptied
// it. The order of the flags carries no meaning; the batch decides the order of the runs.
void request(const QList<int>& flags, const Picks& picks)
{
    session::TickedItems& f = req.ticked;
    for (int i : flags)
        f.handouts.insert(i);
    // Each type starts at one copy, and a pick then overwrites its own entry. A pick with 0 or a
    // negative count is still entered as picked, which is how the rows on missing copies reach the
    // batch.
    f.typeCopies.fill(1);
    for (const auto& [type, copies] : picks) {
        f.typePicks.insert(type);
        f.typeCopies[size_t(type)] = qint16(copies);
    }
    req.requestSource = session::RequestSource::HandoutChooser;
}

// The batch on a control set up as the printing options dialog leaves it: the memo folder, the
// dialog's copy count, the colour prefix of its colour box.
printing::RequestOutcome dispatch(bool colour, bool formM, int dialogCopies = 4)
{
    // The control is new for each call, so a memo text left by one batch cannot reach the next.
    reportengine::ReportControl control;
    control.MemoFileName = printing::handoutMemoFolder();
    // These copies apply to the handouts that do not depend on a type, hence the "| 4" in the
    // logs; the generic profiles use the count of their type.
    control.CopiesToPrinter = dialogCopies;
    // The two variant boxes travel separately: colour as a prefix in the request, Form M as a flag
    // of the job.
    req.colourPrefix = colour ? QStringLiteral("C") : QString();
    printing::JobContext job(control, printing::currentRunner(), formM);
    printing::dispatchRequest(req, job);
    // Called once with the finished outcome, so that several failed runs can share a single
    // message.
    printing::reportFailures(job.outcome);
    return job.outcome;
}

// "name | window title | memo file under the memo folder ('-': the folder itself) | copies".
QStringList runLog(const testsupport::RecordingRunner& runs)
{
    const QString folder = printing::handoutMemoFolder();
    QStringList log;
    for (const testsupport::RecordedRun& r : runs.runs()) {
        QString memo = r.memoFileName;
        // A run whose memo name is still the bare folder had no text file chosen. A path outside
        // the folder is logged in full, so it would show up as a difference.
        if (memo == folder)
            memo = QStringLiteral("-");
        else if (memo.startsWith(folder))
            memo = memo.mid(folder.size());
        // The three strings are filled in one pass, so a percent sign in a name cannot be taken
        // for a placeholder; the count then fills %4.
        log << QStringLiteral("%1 | %2 | %3 | %4").arg(r.reportName, r.windowTitle, memo).arg(r.copies);
    }
    return log;
}

// Ticks the chooser's boxes, picks ENFJ with 2 copies and ISTP with 3, and presses OK.
void chooseInWindow(QWidget* w, const QStringList& boxes)
{
    for (const QString& b : boxes)
        part<QCheckBox>(w, qPrintable(b))->setChecked(true);
    // The number in the edit's name is the type index plus one, after "sitxEdit1": type 0 has
    // sitxEdit11 and type 15 has sitxEdit116.
    part<QCheckBox>(w, "chkType0")->setChecked(true);
    part<QLineEdit>(w, "sitxEdit11")->setText(QStringLiteral("2"));
    part<QCheckBox>(w, "chkType15")->setChecked(true);
    part<QLineEdit>(w, "sitxEdit116")->setText(QStringLiteral("3"));
    // Pressed last, since the request has to contain the boxes and counts set above.
    button(w, "SSCommand2")->click();
}

}  // namespace

namespace {

// What the OK of the printing options dialog did with its request.
printing::RequestOutcome dialogOutcome;

}  // namespace

// The tests share req, dialogOutcome and the session globals, so they depend on init() and
// cleanup() around each row. Sound is off by default; a test that counts beeps turns it on just
// around the batch.
class TestHandoutBatch : public QObject {
    Q_OBJECT
private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    // A failed check leaves a test at once, so the reset happens before the next row instead of at
    // the end of the last one.
    void init()
    {
        session::resetPrintRequest();
        req = session::PrintRequest();
        session::gSoundOn = 0;
        session::gClosePrint = 1;
    }
    // stoppedBatchSaysHowFar() installs a factory that refers to its own local variables. Qt Test
    // calls cleanup() after a failed test as well, so the factory cannot outlive them into the
    // next test.
    void cleanup() { ui::setProgressFactory({}); }

    void goldenRunLogs_data();
    void goldenRunLogs();
    void everyHandoutHasItsFiles_data();
    void everyHandoutHasItsFiles();
    void failedRunsAreToldOnce_data();
    void failedRunsAreToldOnce();
    void stoppedBatchSaysHowFar();
    void otherRequestsAreLeftAlone();
    void individualProfilesWithNoTypeSaySo();
    void individualProfilesLeftOutAreNamed_data();
    void individualProfilesLeftOutAreNamed();
    void throughTheWindows();
    void endToEndPdf();
};

void TestHandoutBatch::goldenRunLogs_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("formM");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<Picks>("picks");
    QTest::addColumn<QStringList>("log");
    // In the logs below, 36 gives Understanding Your Scores, 51 the Report Form Blank and 52 the
    // ProfileQKGeneric run of each picked type.
    const QList<int> example{36, 51, 52};
    // Index 0 is ENFJ and 15 is ISTP, as the memo names show. Two types with one profile ticked
    // make two runs, with 2 and 3 copies.
    const Picks enfj2istp3{{0, 2}, {15, 3}};
    QTest::newRow("Form M: 36, 51, 52 for ENFJ x2 and ISTP x3")
        << false << true << example << enfj2istp3
        << QStringList{"MUnderstanding Your Scores.RSW | MUnderstanding Your Scores | - | 4",
                       "MReport Form Blank.RSW | MReport Form Blank | - | 4",
                       "ProfileQKGeneric.RSW | ProfileQKGeneric | enfjQK.txt | 2",
                       "ProfileQKGeneric.RSW | ProfileQKGeneric | istpQK.txt | 3"};
    // With both boxes the letters stand as M before C. The generic profiles take the C but not the
    // M.
    QTest::newRow("Form M and colour") << true << true << example << enfj2istp3
                                       << QStringList{"MCUnderstanding Your Scores.RSW | MCUnderstanding Your Scores | - | 4",
                                                      "MCReport Form Blank.RSW | MCReport Form Blank | - | 4",
                                                      "CProfileQKGeneric.RSW | CProfileQKGeneric | enfjQK.txt | 2",
                                                      "CProfileQKGeneric.RSW | CProfileQKGeneric | istpQK.txt | 3"};
    QTest::newRow("neither box") << false << false << example << enfj2istp3
                                 << QStringList{"Understanding Your Scores.RSW | Understanding Your Scores | - | 4",
                                                "Report Form Blank.RSW | Report Form Blank | - | 4",
                                                "ProfileQKGeneric.RSW | ProfileQKGeneric | enfjQK.txt | 2",
                                                "ProfileQKGeneric.RSW | ProfileQKGeneric | istpQK.txt | 3"};
    QTest::newRow("colour alone") << true << false << example << enfj2istp3
                                  << QStringList{"CUnderstanding Your Scores.RSW | CUnderstanding Your Scores | - | 4",
                                                 "CReport Form Blank.RSW | CReport Form Blank | - | 4",
                                                 "CProfileQKGeneric.RSW | CProfileQKGeneric | enfjQK.txt | 2",
                                                 "CProfileQKGeneric.RSW | CProfileQKGeneric | istpQK.txt | 3"};
    // The blank form runs with the memo text of the last temperament still set.
    QTest::newRow("the four temperaments, then the blank form")
        << false << true << QList<int>{61, 51, 59, 58, 60} << Picks{}
        << QStringList{"Temperament Handout.RSW | Temperament Handout | NF.txt | 4",
                       "Temperament Handout.RSW | Temperament Handout | NT.txt | 4",
                       "Temperament Handout.RSW | Temperament Handout | SJ.txt | 4",
                       "Temperament Handout.RSW | Temperament Handout | SP.txt | 4",
                       "MReport Form Blank.RSW | MReport Form Blank | SP.txt | 4"};
    // The flags are deliberately out of order. Nine flags and one picked type make nine runs; type
    // 6 shows as estj with its 5 copies, the other handouts keep 4.
    QTest::newRow("one of each stage, in the batch's order")
        << true << false << QList<int>{63, 57, 51, 36, 4, 58, 24, 15, 53} << Picks{{6, 5}}
        << QStringList{"CNarrative.RSW | CNarrative | - | 4",
                       "CLifestyle JP Highlights.RSW | CLifestyle JP Highlights | - | 4",
                       "CUnderstanding Your Scores.RSW | CUnderstanding Your Scores | - | 4",
                       "CTen Commandments.RSW | CTen Commandments | - | 4",
                       "CAll Temperament Handout.RSW | CAll Temperament Handout | - | 4",
                       "CTemperament Handout.RSW | CTemperament Handout | NF.txt | 4",
                       "CReport Form Blank.RSW | CReport Form Blank | NF.txt | 4",
                       "CProfile at Work Generic.RSW | CProfile at Work Generic | estjQKAW.txt | 5",
                       "CTypes Under Stress Generic.RSW | CTypes Under Stress Generic | estjStress.txt | 5"};
    // A count below 1 never reaches the printer; picks with no profile ticked print nothing.
    QTest::newRow("a type with no copies is left out")
        << false << false << QList<int>{54, 23} << Picks{{1, 0}, {10, 2}, {13, -3}}
        << QStringList{"Blank Type Table.RSW | Blank Type Table | - | 4",
                       "Profile Velmora Generic.RSW | Profile Velmora Generic | intj16.txt | 2"};
    // The two picked types have no effect, because no generic profile is ticked to use them.
    QTest::newRow("picks without a profile") << false << true << QList<int>{48} << Picks{{3, 2}, {8, 1}}
                                             << QStringList{"Group Pathways Pitfalls.RSW | Group Pathways Pitfalls | - | 4"};
    // Every element set, the batch's own and the others: each handout in its place, the Form M
    // letter on its two only.
    QList<int> every;
    // The range runs past the flags the batch reads, so a number it does not know must add no run.
    for (int i = 0; i <= 100; ++i)
        every << i;
    QStringList all;
    // %1 stands twice in the pattern, so one name fills both the report name and the window title.
    auto once = [&](const char* name, const char* memo = "-") {
        all << QStringLiteral("%1.RSW | %1 | %2 | 4").arg(QLatin1String(name), QLatin1String(memo));
    };
    // These 39 handouts, the four temperament runs and the blank form make the 44 runs that do not
    // depend on a type. everyHandoutHasItsFiles() relies on that number.
    for (const char* name : {"CNarrative", "CTimeline", "CCurrent Forms", "CLifestyle EI Highlights",
                             "CLifestyle SN Highlights", "CLifestyle TF Highlights", "CLifestyle JP Highlights",
                             "MCUnderstanding Your Scores", "CProblem Solving Order", "CJungian Problem Solving",
                             "CTypes Under Stress new", "CStress Intro", "CWorkshop Evaluation Form",
                             "CTypological Mirror Exercise Template", "CTemperament and Learning",
                             "CTemperament and Leadership", "CTemperament and Teaching", "CTemperament Characteristics",
                             "CTemperament VJ Pictures", "CTemperament and Teams", "CTen Commandments",
                             "CGroup Pathways Pitfalls", "CThe Basic Three", "CResolving Conflict",
                             "CJP Strengths and Weaknesses", "CBlank Type Table", "CNumbers Type Table",
                             "CType Functions and Communication Handout", "CTeam Type Analysis Worksheet",
                             "CType Table Analysis Worksheet", "CDecision Making Handout",
                             "CChange Initiative Action Plan", "CRelationship Action Plan", "CTeam Building Action Plan",
                             "CAll Profile QK", "CAll Profile QKAW", "CAll Profile QK16",
                             "CAll Types Under Stress generic", "CAll Temperament Handout"})
        once(name);
    for (const char* memo : {"NF.txt", "NT.txt", "SJ.txt", "SP.txt"})
        once("CTemperament Handout", memo);
    // The blank form follows the temperament runs and still has the last one's memo text, so the
    // order of these two steps shows in the log.
    once("MCReport Form Blank", "SP.txt");
    // The profiles come last, one run per kind for the single picked type: 44 + 4 = 48 runs in
    // this row.
    all << "CProfileQKGeneric.RSW | CProfileQKGeneric | enfjQK.txt | 2"
        << "CProfile at Work Generic.RSW | CProfile at Work Generic | enfjQKAW.txt | 2"
        << "CProfile Velmora Generic.RSW | CProfile Velmora Generic | enfj16.txt | 2"
        << "CTypes Under Stress Generic.RSW | CTypes Under Stress Generic | enfjStress.txt | 2";
    QTest::newRow("everything, in the batch's order") << true << true << every << Picks{{0, 2}} << all;
}

void TestHandoutBatch::goldenRunLogs()
{
    QFETCH(bool, colour);
    QFETCH(bool, formM);
    QFETCH(QList<int>, flags);
    QFETCH(Picks, picks);
    QFETCH(QStringList, log);
    testsupport::TestEnvironment env;
    // dispatch() asks for the current runner, so this has to be created before it is called.
    testsupport::RecordingRunner runs;
    request(flags, picks);
    const printing::RequestOutcome outcome = dispatch(colour, formM);
    QCOMPARE(runLog(runs), log);
    QCOMPARE(outcome.dispatch, printing::Dispatch::Printed);
    // The planned count is compared separately from the runs, since the stop and failure messages
    // quote it.
    QCOMPARE(outcome.planned, log.size());
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// Everything ticked, every type picked (copies 1 to 16), under each pair of variant boxes: 108 runs,
// the profiles last, each type in the type order with its own count; every template and memo text
// named is in the Reports folder.
void TestHandoutBatch::everyHandoutHasItsFiles_data()
{
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("formM");
    QTest::newRow("plain") << false << false;
    QTest::newRow("colour") << true << false;
    QTest::newRow("Form M") << false << true;
    QTest::newRow("Form M and colour") << true << true;
}

void TestHandoutBatch::everyHandoutHasItsFiles()
{
    QFETCH(bool, colour);
    QFETCH(bool, formM);
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    Picks every;
    // Each type gets a different count, 1 for type 0 up to 16 for type 15, so a count given to the
    // wrong type cannot go unnoticed.
    for (int i = 0; i < 16; ++i)
        every.append({i, i + 1});
    QList<int> flags;
    for (int i = 0; i <= 100; ++i)
        flags << i;  // the batch reads only its own 48
    request(flags, every);
    const printing::RequestOutcome outcome = dispatch(colour, formM);
    // 44 runs without a type plus 4 kinds of profile for 16 types: 44 + 64 = 108.
    QCOMPARE(outcome.planned, 108);
    QCOMPARE(runs.runs().size(), 108);
    const QString reports = files::join(files::programFolder(), QStringLiteral("Reports"));
    // The order matters: it is the order in which the batch goes through the four kinds of
    // profile.
    const char* const endings[] = {"QK.txt", "QKAW.txt", "16.txt", "Stress.txt"};
    for (int k = 0; k < runs.runs().size(); ++k) {
        const testsupport::RecordedRun& r = runs.runs().at(k);
        // Looked up without regard to case, so a template whose file name differs only in case
        // still counts as present.
        QVERIFY2(!files::findNoCase(reports, r.reportName).isEmpty(), qPrintable(r.reportName));
        // The directory case covers the runs that keep the bare memo folder.
        QVERIFY2(QFileInfo(r.memoFileName).isDir() || QFileInfo::exists(r.memoFileName), qPrintable(r.memoFileName));
        // The first 44 runs have no type of their own; the checks below apply from run 44 on.
        if (k < 44)
            continue;
        // The remainder gives the type and the quotient the kind. Run 61 is 17 past the start:
        // type 1, second kind, so QKAW.txt with 2 copies. The last run, 107, is type 15 with
        // Stress.txt and 16 copies.
        const int type = (k - 44) % 16;
        const QString memo = reportengine::typeOrder().at(type).toLower() + QLatin1String(endings[(k - 44) / 16]);
        QCOMPARE(QFileInfo(r.memoFileName).fileName(), memo);
        QCOMPARE(r.copies, type + 1);
    }
    // Index 43 is the last run before the profiles. Here the M has to come before the C when both
    // are set.
    QCOMPARE(runs.runs().at(43).reportName, (formM ? QStringLiteral("M") : QString()) + (colour ? "C" : "")
                                                + QStringLiteral("Report Form Blank.RSW"));
}

void TestHandoutBatch::failedRunsAreToldOnce_data()
{
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");
    QTest::newRow("all ran") << QStringList{} << QString() << 1;
    QTest::newRow("one template missing")
        << QStringList{"Timeline.RSW"}
        << "1 of 4 reports could not be printed.\n\nTimeline: Report error 20502: The report template \"Timeline.RSW\" was not found." << 0;
    // Failing goes by template name, so one entry fails the runs of both picked types. The message
    // then has one line for each run, even though the lines are alike.
    QTest::newRow("a per-type run fails")
        << QStringList{"ProfileQKGeneric.RSW"}
        << "2 of 4 reports could not be printed.\n\nProfileQKGeneric: Report error 20502: The report template \"ProfileQKGeneric.RSW\" "
           "was not found.\nProfileQKGeneric: Report error 20502: The report template \"ProfileQKGeneric.RSW\" was not found."
        << 0;
}

// A failed run does not stop the batch; the person hears of all failures in one message, and the
// success beep is kept for a batch where every run went through.
void TestHandoutBatch::failedRunsAreToldOnce()
{
    QFETCH(QStringList, failing);
    QFETCH(QString, message);
    QFETCH(int, beeps);
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    for (const QString& f : failing)
        runs.failFor(f);
    session::gSoundOn = 1;
    // Two handouts and one profile for two types: the 4 in the "of 4 reports" messages.
    request({40, 4, 52}, {{2, 1}, {5, 1}});
    dispatch(false, false);
    session::gSoundOn = 0;
    // The names are the same in each row, failing or not: a failed run is recorded too, and the
    // runs after it still happen.
    QCOMPARE(runs.names(), (QStringList{"Narrative.RSW", "Timeline.RSW", "ProfileQKGeneric.RSW", "ProfileQKGeneric.RSW"}));
    // An empty expected text means no message at all, not a message without text.
    QCOMPARE(env.ui().messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(env.ui().beeps(), beeps);
}

// The person stops a long batch between two runs: nothing more runs, no beep, and one message
// says how far it got.
void TestHandoutBatch::stoppedBatchSaysHowFar()
{
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    qint64 total = 0;
    QString label;
    // The factory notes what the batch asks for, then returns a progress object that stops it
    // after five runs. The captured variables are read once dispatch() has returned.
    ui::setProgressFactory([&](const ui::ProgressRequest& r) {
        total = r.total;
        label = r.label;
        return std::make_unique<testsupport::StopAfter>(5);
    });
    session::gSoundOn = 1;
    Picks every;
    for (int i = 0; i < 16; ++i)
        every.append({i, 1});
    request({4, 40, 42, 12, 13, 14, 15, 52, 53}, every);
    const printing::RequestOutcome outcome = dispatch(false, false);
    session::gSoundOn = 0;
    // Seven handouts plus two profiles for 16 types: 7 + 32 = 39. The total is known before the
    // first run, and the closing message quotes it.
    QCOMPARE(total, qint64(39));
    QVERIFY(label.contains(QStringLiteral("Additional Handouts")));
    // The names of the five finished runs are the first five in batch order, not in the order the
    // flags were given.
    QCOMPARE(runs.names(), (QStringList{"Narrative.RSW", "Timeline.RSW", "Current Forms.RSW",
                                        "Lifestyle EI Highlights.RSW", "Lifestyle SN Highlights.RSW"}));
    QVERIFY(outcome.cancelled);
    QCOMPARE(env.ui().messageTexts(), QStringList{"The batch was stopped after 5 of 39 reports."});
    QCOMPARE(env.ui().beeps(), 0);
}

// Called for another request, the batch runs nothing and leaves the request as it is.
void TestHandoutBatch::otherRequestsAreLeftAlone()
{
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    session::gSoundOn = 1;
    request({4, 36}, {});
    // Changed after request(), which sets the handout source. The flags stay ticked, so nothing
    // but the source keeps the batch from running.
    req.requestSource = session::RequestSource::TipChooser;
    reportengine::ReportControl control;
    printing::JobContext job(control, printing::currentRunner(), false);
    // Called directly instead of through dispatchRequest, so that the batch's own look at the
    // source is what gets tested.
    printing::PrintHandoutBatch(req, job);
    session::gSoundOn = 0;
    QVERIFY(runs.runs().isEmpty());
    QCOMPARE(env.ui().beeps(), 0);
    // None means the batch did not take the request; a request it took but found empty ends as
    // NothingToPrint, as in the next test.
    QCOMPARE(job.outcome.dispatch, printing::Dispatch::None);
}

// Only "Individual" profiles ticked and no type picked: nothing to print, and the person is told
// so instead of hearing the success beep.
void TestHandoutBatch::individualProfilesWithNoTypeSaySo()
{
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    session::gSoundOn = 1;
    // Both flags are "Individual" profiles, so with no type picked the plan has no runs.
    request({52, 63}, {});
    const printing::RequestOutcome outcome = dispatch(true, true);
    session::gSoundOn = 0;
    QVERIFY(runs.runs().isEmpty());
    QCOMPARE(outcome.dispatch, printing::Dispatch::NothingToPrint);
    QCOMPARE(env.ui().messageTexts().size(), 1);
    QVERIFY(env.ui().messageTexts().first().contains(QStringLiteral("pick at least one type")));
    QCOMPARE(env.ui().beeps(), 0);
}

// "Individual" profiles ticked with no type picked print nothing: beside other handouts the
// closing message names them and says why, as the message does when they are all that was ticked;
// no success beep either way. Through the chooser and the printing options dialog.
void TestHandoutBatch::individualProfilesLeftOutAreNamed_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("message");
    // The same explanation ends each message, whether other handouts were printed or not.
    const QString why = QStringLiteral("The \"Individual\" profiles print once for each type picked under them; "
                                       "pick at least one type.");
    // One profile left out takes the singular wording; the next row has two, joined by "and" with
    // a plural verb. When nothing else was ticked, the message gives no names.
    QTest::newRow("History and the stress profile")
        << QStringList{"Check24", "Check10"} << QStringList{"Narrative.RSW"}
        << "The \"Individual\" profile of Types Under Stress was not printed. " + why;
    QTest::newRow("History and two profiles")
        << QStringList{"Check24", "chkGenericTypes", "Check40"} << QStringList{"Narrative.RSW"}
        << "The \"Individual\" profiles of Quorra and Velmora were not printed. " + why;
    QTest::newRow("the profiles alone") << QStringList{"chkGenericTypes", "Check22"} << QStringList{}
                                        << "Nothing was printed. " + why;
}

void TestHandoutBatch::individualProfilesLeftOutAreNamed()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, runs);
    QFETCH(QString, message);
    testsupport::TestEnvironment env;
    // This accounts for frmReports, which comes first in the list of shown windows although the
    // test itself opens the chooser.
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner recorded;
    session::gSoundOn = 1;
    // Handlers are registered before showModal(), which does not return until the window is
    // closed.
    env.ui().onWindow("frmHandoutChooser", [&](QWidget* w) {
        for (const QString& b : boxes)
            part<QCheckBox>(w, qPrintable(b))->setChecked(true);
        button(w, "SSCommand2")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        // The outcome belongs to the dialog, so it is copied to dialogOutcome, which can still be
        // read after the dialog is gone.
        testsupport::keepOutcome(d, dialogOutcome);
        button(d, "SSCommand1")->click();
    });
    ui::current().showModal(catalogue::makeHandoutChooser());
    session::gSoundOn = 0;
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHandoutChooser", "frmHowManyPrint"}));
    QCOMPARE(recorded.names(), runs);
    QCOMPARE(env.ui().messageTexts(), QStringList{message});
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QCOMPARE(env.ui().beeps(), 0);
}

// The whole road as the person takes it: the chooser, the printing options dialog with its
// Form M box ticked by the DefaultForm setting, the batch, and the chooser again (ClosePrint 0).
void TestHandoutBatch::throughTheWindows()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    session::gDefaultForm = QStringLiteral("M");
    session::gClosePrint = 0;
    session::gSoundOn = 1;
    bool formMTicked = false;
    bool colourOffered = false;
    // Two handlers are registered for the chooser and used in turn: this one for the first visit,
    // the one further down to leave the chooser when it comes back.
    env.ui().onWindow("frmHandoutChooser",
                      [](QWidget* w) { chooseInWindow(w, {"Check36", "Check6", "chkGenericTypes"}); });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        // The states are stored and checked later, because a failing QVERIFY in here would leave
        // only the lambda and not the test.
        formMTicked = part<QCheckBox>(d, "chkFormM")->isChecked();
        // isHidden() tells whether the box itself was hidden, independent of whether its window is
        // on screen yet.
        colourOffered = !part<QCheckBox>(d, "chkColor")->isHidden() && !part<QCheckBox>(d, "chkColor")->isChecked();
        part<QLineEdit>(d, "Text1")->setText(QStringLiteral("4"));
        button(d, "SSCommand1")->click();
    });
    env.ui().onWindow("frmHandoutChooser", [](QWidget* w) { button(w, "SSCommand1")->click(); });
    ui::current().showModal(catalogue::makeHandoutChooser());
    // The settings go back before the checks, since a failed check would skip anything after it.
    session::gSoundOn = 0;
    session::gClosePrint = 1;
    session::gDefaultForm = QStringLiteral("M");
    QVERIFY(formMTicked);
    QVERIFY(colourOffered);
    QCOMPARE(runLog(runs), (QStringList{"MUnderstanding Your Scores.RSW | MUnderstanding Your Scores | - | 4",
                                        "MReport Form Blank.RSW | MReport Form Blank | - | 4",
                                        "ProfileQKGeneric.RSW | ProfileQKGeneric | enfjQK.txt | 2",
                                        "ProfileQKGeneric.RSW | ProfileQKGeneric | istpQK.txt | 3"}));
    // The chooser appears twice because gClosePrint is 0.
    QCOMPARE(env.ui().windowsShown(),
             (QStringList{"frmReports", "frmHandoutChooser", "frmHowManyPrint", "frmHandoutChooser"}));
    QCOMPARE(env.ui().beeps(), 1);  // the batch's, the chooser's OK is silent
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// A batch on the demonstration data through the real engine, to PDF: a Form M handout, a
// temperament handout with its memo text, and a generic profile of each picked type.
void TestHandoutBatch::endToEndPdf()
{
    testsupport::TestEnvironment env;
    QString demo;
    QVERIFY(testsupport::linkDemoData(env, &demo));
    testsupport::MainStandIn main(env);
    testsupport::KeptPreviews engine;
    // Set to a value other than "M", so that Form M comes from the tick made in the dialog and not
    // from the setting.
    session::gDefaultForm = QStringLiteral("G");
    env.ui().onWindow("frmHandoutChooser",
                      [](QWidget* w) { chooseInWindow(w, {"Check36", "Check4_0", "chkGenericTypes"}); });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* d) {
        testsupport::keepOutcome(d, dialogOutcome);
        part<QCheckBox>(d, "chkFormM")->setChecked(true);
        // Screen output gives previews, which the engine keeps for asText() to turn into a PDF.
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    ui::current().showModal(catalogue::makeHandoutChooser());
    session::gDefaultForm = QStringLiteral("M");
    // value(0) yields an empty entry for an empty list. Plain indexing would be wrong here, as the
    // message may be evaluated even when the check passes.
    QVERIFY2(dialogOutcome.failures.isEmpty(), qPrintable(dialogOutcome.failures.value(0).error));
    // One run for each of the two handouts and one profile for each of the two types.
    QCOMPARE(int(engine.kept.size()), 4);
    const QString pdf = QDir(env.folder()).filePath(QStringLiteral("handouts.pdf"));
    QString error;
    // simplified() turns line breaks and runs of blanks into single blanks, so a phrase that wraps
    // in the PDF is still found.
    const QString text = engine.asText(pdf, &error).simplified();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty()) {
        // QFile::copy() does not overwrite, so a file left by an earlier run would make the copy
        // fail.
        QFile::remove(out + QStringLiteral("/handouts.pdf"));
        QVERIFY(QFile::copy(pdf, out + QStringLiteral("/handouts.pdf")));
    }
    // The Form M handout, the NF text, and ENFJ's and ISTP's own profiles, in the batch's order.
    const QStringList inOrder{QStringLiteral("Understanding Your Scores"), QStringLiteral("preference clarity index"),
                              QStringLiteral("Intuition with Feeling"),
                              QStringLiteral("organise people around shared goals"), QStringLiteral("ISTP")};
    int at = 0;
    for (const QString& s : inOrder) {
        // Each search starts where the last match ended, so a phrase that occurs only before that
        // point counts as missing. This is what checks the order of the reports and not just their
        // presence.
        const int found = text.indexOf(s, at);
        QVERIFY2(found >= 0, qPrintable(s + QStringLiteral(" missing after position ") + QString::number(at) + "\n" + text));
        at = found + s.size();
    }
    QVERIFY(env.ui().messageTexts().isEmpty());
}

QTEST_MAIN(TestHandoutBatch)
#include "tst_handoutbatch.moc"
