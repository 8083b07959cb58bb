#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "platform/widgets/ImageButton.h"
#include "printing/PrintProcedures.h"
#include "printing/PrintingWindows.h"
#include "printing/ReportRunner.h"
#include "printing/WorkshopBatch.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "shell/frmReports.h"
#include "tests/support/DataFixture.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QtTest>

// The workshop batch: its printing order, the two-report designs, the end of the request after a
// failure or a stop, and whole requests from the chooser to real output.

using testsupport::button;
using testsupport::part;

namespace {

// Every report of the batch in its printing order, as the item table gives it.
const QStringList kOrder{
    "Half Day Design", "Running the Half Day Design", "One Day Design", "Running the One Day Design",
    "Pelks Famous 8", "Pelks Famous 8 Half", "Pelks Famous 8 Under", "Pelks Famous 8 Small",
    "Design Ideas for Little Time", "EI The Ideal Weekend", "EI Loose Lips Sink Ships", "EI The Continuum",
    "EI The Moving Continuum", "EI Energy Assessment", "EI Getting to Know You", "EI Speak Up",
    "EI The Gift of Perception", "SN Describe A Picture", "SN Describe Anything", "SN Spaghetti and Meatballs",
    "SN On the Road Again", "SN Continuum", "SN Moving Continuum", "SN Teacher's Dilemma",
    "SN Getting to Know You", "SN Trainer Gone Mad", "SN Advantages and Disadvantages", "SN Let's Take a Walk",
    "TF Go Team Go", "TF Continuum", "TF Define a Concept", "TF Receiving Feedback", "TF Moving Continuum",
    "TF Putting Up a Good Fight", "TF Little League Dilemma", "TF Decisions in the Rear View Mirror",
    "TF Getting to Know You", "JP Lifestyles", "JP Fishbowl", "JP Pick Up Sticks", "JP Continuum",
    "JP Moving Continuum", "JP Private Preferences", "JP Getting to Know You", "JP Loosen Up",
    "JP Magical Mystery Tour", "Creative Temperaments", "Beware of Temperament", "Temperament Symbols",
    "Foolproof List", "High Perf Teams and TA", "Temperament Dictating Dos and Donts",
    "Temperament Unique Workplace Contributions", "Temperament and Creative Problem Solving",
    "Temperament Airport", "Temperament Change Ain't What it Used to Be", "Temperament Team Building",
    "RQX Dudu Vevirod", "QK Org Analysis", "QK Job Performance", "QK Vision Statement",
    "Facing Organizational Issues", "QK Organizational Culture Scavenger Hunt", "RQX Teamwork",
    "Diagnosing the Type Chart", "The Horseshoe", "QK Teaming by Four-Letter Type", "RQX Know Thyself",
    "Korvaning Through Life", "Strengths and Weaknesses", "QK Typological Mirror",
    "QK Type and Creative Problem Solving", "QK Type and Comunication", "QK Type and Decision Making",
    "QK Change Ain't What it Used to Be", "QK Team Building", "Lecture Notes EI", "Lecture Notes SN",
    "Lecture Notes TF", "Lecture Notes JP"};

// The request each test builds.
session::PrintRequest req;

void setFlags(const QList<int>& flags)
{
    req.ticked.workshopItems = {};
    for (int i : flags)
        req.ticked.workshopItems.insert(i);
    req.requestSource = session::RequestSource::WorkshopChooser;
}

// Title and template of each run.
QStringList runLog(const testsupport::RecordingRunner& runner)
{
    QStringList log;
    for (const testsupport::RecordedRun& r : runner.runs())
        log << r.windowTitle + " | " + r.reportName;
    return log;
}

QStringList expectedLog(const QStringList& names)
{
    QStringList log;
    for (const QString& n : names)
        log << n + " | " + n + ".RSW";
    return log;
}

// What the dialog's OK did with the request.
printing::RequestOutcome outcome;

// Shows the printing options dialog for the request as it stands and presses its OK.
void pressOk(testsupport::TestEnvironment& env)
{
    outcome = printing::RequestOutcome();
    env.ui().onWindow("frmHowManyPrint", [](QWidget* w) {
        testsupport::keepOutcome(w, outcome);
        button(w, "SSCommand1")->click();
    });
    ui::current().showModal(printing::makeHowManyPrintWindow(req));
}

// The workshop rows of the naming table installed beside the templates, as "flag | name".
QStringList catalogueRows()
{
    QStringList rows;
    QFile f(files::join(files::programFolder(), QStringLiteral("Reports/names.tsv")));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() == 7 && c[0] == QLatin1String("workshop"))
            rows << c[1] + " | " + c[3];
    }
    return rows;
}

}  // namespace

class TestWorkshopBatch : public QObject {
    Q_OBJECT

private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        session::resetPrintRequest();
        req = session::PrintRequest();
        session::gSoundOn = 0;
        session::gClosePrint = 1;
        ui::setProgressFactory({});
    }
    void cleanup() { ui::setProgressFactory({}); }

    void printingOrder_data();
    void printingOrder();
    void namesAreTheCatalogues();
    void onlyForItsOwnRequest();
    void failedRunEndsTheBatchAndTheRequest_data();
    void failedRunEndsTheBatchAndTheRequest();
    void cancelStopsBetweenRuns();
    void chooserToOptionsAndBack();
    void itemsToPdfOnTheDemonstrationData();
};

void TestWorkshopBatch::printingOrder_data()
{
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("the half-day design alone: design, then its running notes")
        << QList<int>{1} << QStringList{"Half Day Design", "Running the Half Day Design"};
    QTest::newRow("both designs: the half day first")
        << QList<int>{2, 1}
        << QStringList{"Half Day Design", "Running the Half Day Design", "One Day Design", "Running the One Day Design"};
    QTest::newRow("the last EI exercise before the first SN exercise")
        << QList<int>{15, 73} << QStringList{"EI The Gift of Perception", "SN Describe A Picture"};
    QTest::newRow("later team items after the personal tab")
        << QList<int>{69, 61} << QStringList{"QK Typological Mirror", "QK Type and Creative Problem Solving"};
    QTest::newRow("the lecture notes last") << QList<int>{62, 77} << QStringList{"QK Team Building", "Lecture Notes EI"};
    QTest::newRow("the teacher's dilemma") << QList<int>{21} << QStringList{"SN Teacher's Dilemma"};
    QList<int> every(78);
    std::iota(every.begin(), every.end(), 1);
    QTest::newRow("every item") << every << kOrder;
}

// The run log: each template with its own window title, no colour, Form M or scope variant, the
// request ended, one beep when sound is on and every run went through.
void TestWorkshopBatch::printingOrder()
{
    QFETCH(QList<int>, flags);
    QFETCH(QStringList, names);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    setFlags(flags);
    // A colour or Form M variant of the request is never put into a workshop item's name.
    req.colourPrefix = "C";
    req.formMPrefix = "M";
    session::gSoundOn = 1;
    qint64 planned = -1;
    ui::setProgressFactory([&](const ui::ProgressRequest& r) {
        planned = r.total;
        return std::make_unique<testsupport::StopAfter>(1000);
    });
    pressOk(env);
    QCOMPARE(runLog(runs), expectedLog(names));
    QCOMPARE(planned, qint64(names.size()));
    QCOMPARE(outcome.dispatch, printing::Dispatch::Printed);
    QVERIFY(env.ui().messageTexts().isEmpty());
    QCOMPARE(env.ui().beeps(), 1);
}

// Every name the batch runs is a workshop row of the shipped naming table, and the other way round.
void TestWorkshopBatch::namesAreTheCatalogues()
{
    testsupport::TestEnvironment env;
    QStringList batch;
    for (const printing::WorkshopItem& item : printing::workshopItems())
        for (const QString& name : item.reports)
            batch << QString::number(item.flag) + " | " + name;
    QStringList shipped = catalogueRows();
    QVERIFY(!shipped.isEmpty());
    std::sort(batch.begin(), batch.end());
    std::sort(shipped.begin(), shipped.end());
    QCOMPARE(batch, shipped);
}

void TestWorkshopBatch::onlyForItsOwnRequest()
{
    testsupport::TestEnvironment env;
    testsupport::RecordingRunner runs;
    setFlags({8, 9});
    req.requestSource = session::RequestSource::HandoutChooser;
    reportengine::ReportControl control;
    printing::JobContext job(control, printing::currentRunner(), false);
    printing::PrintWorkshopBatch(req, job);
    QVERIFY(runs.runs().isEmpty());
    QCOMPARE(job.outcome.dispatch, printing::Dispatch::None);
}

void TestWorkshopBatch::failedRunEndsTheBatchAndTheRequest_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("ran");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("left");
    // Flags 8, 9, 10 and 2: four items, five runs.
    QTest::newRow("the first run") << "Half Day Design.RSW" << 1 << "Nothing was printed."
                                   << "The 4 workshop reports after it were not printed: Running the Half Day "
                                      "Design, EI The Ideal Weekend, EI Loose Lips Sink Ships, EI The Continuum.";
    QTest::newRow("a run in the middle") << "EI Loose Lips Sink Ships.RSW" << 4
                                         << "1 of 4 reports could not be printed."
                                         << "The workshop report after it was not printed: EI The Continuum.";
    QTest::newRow("the last run") << "EI The Continuum.RSW" << 5 << "1 of 5 reports could not be printed." << "";
}

// A run that fails ends the batch there; the request still ends (source 0, the dialog closed, the
// chooser shown again with ClosePrint 0); one message names the failed run and what was left; no
// success beep.
void TestWorkshopBatch::failedRunEndsTheBatchAndTheRequest()
{
    QFETCH(QString, failing);
    QFETCH(int, ran);
    QFETCH(QString, summary);
    QFETCH(QString, left);
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    runs.failFor(failing);
    setFlags({8, 9, 10, 1});
    req.chooserKind = session::Window::WorkshopChooser;
    session::gSoundOn = 1;
    session::gClosePrint = 0;
    env.ui().onWindow("frmWorkshop", [](QWidget* w) { button(w, "CancelButton")->click(); });
    pressOk(env);
    QCOMPARE(runLog(runs), expectedLog(kOrder.mid(0, 2) + QStringList{"EI The Ideal Weekend", "EI Loose Lips Sink Ships",
                                                                     "EI The Continuum"})
                               .mid(0, ran));
    QCOMPARE(env.ui().messageTexts().size(), 1);
    const QString message = env.ui().messageTexts().first();
    QVERIFY2(message.startsWith(summary), qPrintable(message));
    QVERIFY2(message.contains(QString(failing).chopped(4) + ": Report error"), qPrintable(message));
    QVERIFY2(left.isEmpty() ? !message.contains("after it") : message.contains(left), qPrintable(message));
    QCOMPARE(env.ui().lastBox().icon, ui::Icon::Exclamation);
    QCOMPARE(env.ui().beeps(), 0);
    QCOMPARE(env.ui().windowsShown(), (QStringList{"frmReports", "frmHowManyPrint", "frmWorkshop"}));
}

// The person stops the batch between two runs: nothing more runs, the request ends, one message
// says how far it got, no success beep.
void TestWorkshopBatch::cancelStopsBetweenRuns()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    setFlags({2, 13, 40});
    session::gSoundOn = 1;
    ui::setProgressFactory([](const ui::ProgressRequest&) { return std::make_unique<testsupport::StopAfter>(2); });
    pressOk(env);
    QCOMPARE(runLog(runs), expectedLog({"One Day Design", "Running the One Day Design"}));
    QCOMPARE(env.ui().messageTexts(), QStringList{"The batch was stopped after 2 of 4 reports."});
    QCOMPARE(env.ui().beeps(), 0);
    QVERIFY(outcome.cancelled);
}

// From the chooser through the printing options (no colour or Form M box for this request) to the
// runs, and with ClosePrint 0 back to an empty chooser.
void TestWorkshopBatch::chooserToOptionsAndBack()
{
    testsupport::TestEnvironment env;
    testsupport::MainStandIn main(env);
    testsupport::RecordingRunner runs;
    session::gClosePrint = 0;
    session::gDefaultForm = "M";
    bool variantsHidden = false;
    bool fresh = false;
    env.ui().onWindow("frmWorkshop", [](QWidget* w) {
        part<QCheckBox>(w, "chkNotes3")->setChecked(true);
        part<QCheckBox>(w, "chkSN11")->setChecked(true);
        part<QCheckBox>(w, "chkDesigns7")->setChecked(true);
        button(w, "OKButton")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [&](QWidget* w) {
        variantsHidden = part<QCheckBox>(w, "chkColor")->isHidden() && part<QCheckBox>(w, "chkFormM")->isHidden();
        button(w, "SSCommand1")->click();
    });
    env.ui().onWindow("frmWorkshop", [&](QWidget* w) {
        fresh = true;
        for (QCheckBox* b : w->findChildren<QCheckBox*>())
            fresh = fresh && !b->isChecked();
        button(w, "CancelButton")->click();
    });
    ui::current().showModal(catalogue::makeWorkshopChooser());
    QVERIFY(variantsHidden);
    QCOMPARE(runLog(runs), expectedLog({"Design Ideas for Little Time", "SN Let's Take a Walk", "Lecture Notes TF"}));
    QCOMPARE(env.ui().windowsShown(),
             (QStringList{"frmReports", "frmWorkshop", "frmHowManyPrint", "frmWorkshop"}));
    QVERIFY(fresh);
    QVERIFY(env.ui().messageTexts().isEmpty());
}

// From the main window's Workshop button to a preview of three items on the demonstration data,
// written to PDF: each item's own title, in the batch's order.
void TestWorkshopBatch::itemsToPdfOnTheDemonstrationData()
{
    testsupport::TestEnvironment env;
    QString demo;
    QVERIFY(testsupport::linkDemoData(env, &demo));
    testsupport::KeptPreviews engine;
    shell::frmReports w;
    env.ui().showMain(&w);
    env.ui().onWindow("frmWorkshop", [](QWidget* d) {
        part<QCheckBox>(d, "chkNotes1")->setChecked(true);
        part<QCheckBox>(d, "chkEI1")->setChecked(true);
        part<QCheckBox>(d, "chkDesigns1")->setChecked(true);
        button(d, "OKButton")->click();
    });
    env.ui().onWindow("frmHowManyPrint", [](QWidget* d) {
        testsupport::keepOutcome(d, outcome);
        part<QRadioButton>(d, "optScreen")->setChecked(true);
        button(d, "SSCommand1")->click();
    });
    emit part<widgets::ImageButton>(&w, "btnWorkshop")->clicked();
    QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.value(0).error));
    QStringList titles;
    for (const reportengine::PreviewRun& r : engine.kept)
        titles << r.title;
    QCOMPARE(titles, (QStringList{"Half-Day Introductory Workshop: Design", "Running the Half-Day Workshop",
                                  "The Ideal Weekend", "Presentation Notes: Extraversion and Introversion"}));
    QString error;
    const QString text = engine.asText(QDir(env.folder()).filePath(QStringLiteral("workshop.pdf")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int design = text.indexOf("Half-Day Introductory Workshop: Design");
    const int weekend = text.indexOf("The Ideal Weekend");
    const int notes = text.indexOf("Presentation Notes: Extraversion and Introversion");
    QVERIFY2(design >= 0 && weekend > design && notes > weekend, qPrintable(text));
}

QTEST_MAIN(TestWorkshopBatch)
#include "tst_workshopbatch.moc"
