#include "platform/files/Folders.h"
#include "platform/process/DocumentOpener.h"
#include "platform/process/Launcher.h"
#include "platform/ui/Progress.h"
#include "printing/DocumentOpening.h"
#include "printing/PrintProcedures.h"
#include "printing/ReportRunner.h"
#include "printing/TipBatch.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "session/DefaultPrinter.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/StopAfter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The trainer-tip batch: its order, the documents among the reports, the first failure ending it,
// and a document tip opened by the real document application.

namespace {

// Report runs and program starts in one log, in the order they happened:
//   "run <ReportName> | <WindowTitle>" and "start <program> <arguments>", the documents' paths
// relative to the program folder.
struct BatchLog {
    QStringList lines;
};

class LoggingRunner : public testsupport::RecordingRunner {
public:
    explicit LoggingRunner(BatchLog& log) : m_log(log) {}
    reportengine::ReportError run(reportengine::ReportControl& c) override
    {
        m_log.lines << QStringLiteral("run %1 | %2").arg(c.ReportName, c.WindowTitle);
        return RecordingRunner::run(c);
    }

private:
    BatchLog& m_log;
};

class LoggingLauncher : public process::RecordingLauncher {
public:
    explicit LoggingLauncher(BatchLog& log) : m_log(log) {}
    bool start(const QString& program, const QStringList& arguments, const QString& folder, QString* error) override
    {
        QStringList shown;
        const QDir programFolder(files::programFolder());
        for (const QString& a : arguments)
            shown << (QFileInfo(a).isAbsolute() && a.startsWith(programFolder.absolutePath())
                          ? programFolder.relativeFilePath(a)
                          : a);
        m_log.lines << QStringLiteral("start %1 %2").arg(QFileInfo(program).fileName(), shown.join(QLatin1Char(' ')));
        return RecordingLauncher::start(program, arguments, folder, error);
    }

private:
    BatchLog& m_log;
};

// The request each test builds.
session::PrintRequest req;

void tick(const QList<int>& tips)
{
    req = session::PrintRequest();
    for (int t : tips)
        req.ticked.tips.insert(t);
    req.requestSource = session::RequestSource::TipChooser;
}

// The batch as the printing options dialog calls it, then its one message about failed runs.
printing::RequestOutcome dispatch(reportengine::ReportControl& control)
{
    printing::JobContext job(control, printing::currentRunner(), false);
    printing::dispatchRequest(req, job);
    printing::reportFailures(job.outcome);
    return job.outcome;
}

// A viewer program in a folder of its own.
struct Viewer {
    QTemporaryDir dir;
    Viewer()
    {
        QFile f(dir.filePath(QStringLiteral("docviewer")));
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        process::setDocumentViewerProgramName(QStringLiteral("docviewer"));
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
};

QString run(const char* name, const char* title) { return QStringLiteral("run %1.RSW | %2").arg(QLatin1String(name), QLatin1String(title)); }
QString run(const char* name) { return run(name, name); }

}  // namespace

class TestTipBatch : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        session::resetPrintRequest();
        session::gUseWordViewer = false;
        session::gWViewLocation.clear();
    }
    void cleanup() { session::gSoundOn = 0; }

    void orderIsTheCataloguesOrder();
    void goldenRunLogs_data();
    void goldenRunLogs();
    void firstFailureEndsTheBatch_data();
    void firstFailureEndsTheBatch();
    void cancelStopsBeforeTheNextTip();
    void otherRequestSourcesDoNothing();
    void reportTipToPdf();
    void documentTipThroughLibreOffice();
};

// The batch's order and names are the tip rows of the installed names table, row by row.
void TestTipBatch::orderIsTheCataloguesOrder()
{
    testsupport::TestEnvironment env;
    const QString table = files::findShipped(QStringLiteral("Reports/names.tsv"));
    QVERIFY(!table.isEmpty());
    QFile f(table);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList rows;
    while (!f.atEnd()) {
        const QStringList cols = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
        if (cols.size() >= 4 && cols[0] == QLatin1String("tips"))
            rows << cols[1] + QLatin1Char(' ') + cols[2] + QLatin1Char(' ') + cols[3];
    }
    QStringList order;
    for (const printing::TipItem& t : printing::tipOrder())
        order << QStringLiteral("%1 %2 %3").arg(t.tip).arg(t.document ? "document" : "template", t.name);
    QCOMPARE(order, rows);
    QStringList numbers;
    for (const printing::TipItem& t : printing::tipOrder())
        numbers << QString::number(t.tip);
    QCOMPARE(numbers.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,7,9,10,11,12,13,14,18,15,16,17,6,19,20,21"));
}

void TestTipBatch::goldenRunLogs_data()
{
    QTest::addColumn<QList<int>>("tips");
    QTest::addColumn<int>("destination");   // the report control's: 1 preview, 2 printer, 3 text file
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("printer");   // the program's default printer
    QTest::addColumn<QStringList>("log");

    QTest::newRow("18 runs before 15") << QList<int>{15, 18} << 1 << false << ""
                                       << QStringList{run("Starting with SN"), run("Selecting Groups")};
    QTest::newRow("the document of tip 6 after 17, printed")
        << QList<int>{6, 17, 18, 19} << 2 << false << ""
        << QStringList{run("Starting with SN"), run("Working With Two Trainers"), "start soffice -p Reports/matchi~1.doc",
                       run("Whats New With Form M")};
    QTest::newRow("printed on the program's own printer")
        << QList<int>{20, 21} << 2 << false << "Office Laser"
        << QStringList{"start soffice --pt Office Laser Reports/korvan~1.doc",
                       "start soffice --pt Office Laser Reports/sample~1.doc"};
    QTest::newRow("preview shows the documents") << QList<int>{6, 20, 21} << 1 << false << "Office Laser"
                                                 << QStringList{"start soffice --view Reports/matchi~1.doc",
                                                                "start soffice --view Reports/korvan~1.doc",
                                                                "start soffice --view Reports/sample~1.doc"};
    QTest::newRow("a text file shows the documents")
        << QList<int>{21} << 3 << false << "" << QStringList{"start soffice --view Reports/sample~1.doc"};
    QTest::newRow("the viewer never prints") << QList<int>{6, 19} << 2 << true << "Office Laser"
                                             << QStringList{"start docviewer Reports/matchi~1.doc",
                                                            run("Whats New With Form M")};
    QTest::newRow("tip 1 keeps the control's title")
        << QList<int>{2, 1} << 1 << false << ""
        << QStringList{run("Administering the MBTI", "Title before the batch"), run("Ethical Considerations")};
    QTest::newRow("every tip")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21} << 1 << false << ""
        << QStringList{run("Administering the MBTI", "Title before the batch"),
                       run("Ethical Considerations"),
                       run("Group Modal Tips"),
                       run("ZARU Data Letter"),
                       run("Large Group Tips"),
                       run("Materials Kit"),
                       run("Non Diverse Groups"),
                       run("Non Diverse Groups Exercise"),
                       run("Organizing the Data"),
                       run("Contracting Questions"),
                       run("Room Set up"),
                       run("Running Workshops"),
                       run("Starting with SN"),
                       run("Selecting Groups"),
                       run("Storing Scored Data"),
                       run("Working With Two Trainers"),
                       "start soffice --view Reports/matchi~1.doc",
                       run("Whats New With Form M"),
                       "start soffice --view Reports/korvan~1.doc",
                       "start soffice --view Reports/sample~1.doc"};
}

// The worked examples: the runs and documents in order, one beep at the end, the request source
// back at "single report", nothing said.
void TestTipBatch::goldenRunLogs()
{
    QFETCH(QList<int>, tips);
    QFETCH(int, destination);
    QFETCH(bool, viewer);
    QFETCH(QString, printer);
    QFETCH(QStringList, log);
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;  // the environment starts with the settings' defaults
    BatchLog batch;
    LoggingRunner runs(batch);
    LoggingLauncher launcher(batch);
    launcher.addProgram("soffice", "/usr/bin/soffice");
    Viewer v;
    session::gUseWordViewer = viewer;
    session::gWViewLocation = v.folder();
    session::setProgramDefaultPrinter(printer);
    tick(tips);
    // An entry of 8 belongs to no tip and is never read.
    req.ticked.tips.insert(8);
    reportengine::ReportControl control;
    control.Destination = destination;
    control.WindowTitle = QStringLiteral("Title before the batch");
    const printing::RequestOutcome outcome = dispatch(control);
    QCOMPARE(batch.lines, log);
    QCOMPARE(outcome.dispatch, printing::Dispatch::Printed);
    QVERIFY(outcome.failures.isEmpty());
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(env.ui().beeps(), 1);
    // Every document by its full path, as a file that is there.
    for (const auto& s : launcher.starts())
        QVERIFY(QFileInfo(s.arguments.last()).isAbsolute() && QFileInfo(s.arguments.last()).isFile());
}

void TestTipBatch::firstFailureEndsTheBatch_data()
{
    QTest::addColumn<QString>("failingReport");
    QTest::addColumn<QStringList>("programs");    // what the desktop has
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("message");         // the one message shows this
    QTest::addColumn<bool>("printer");            // a printer is installed
    QTest::addColumn<QString>("later");           // the tips it names as not printed

    const QString afterDocument = "The tip after it was not printed: Whats New With Form M.";
    // A document that fails is named before why, so that "after it" is plain.
    const QString documentTip = "The tip \"Matching Your Type With Your Client's\" was not printed. ";
    QTest::newRow("no document application")
        << "" << QStringList{} << false << QStringList{run("Large Group Tips"), run("Materials Kit")}
        << documentTip + "Error: LibreOffice Writer" << true << afterDocument;
    QTest::newRow("a report run fails")
        << "Materials Kit.RSW" << QStringList{"soffice"} << false
        << QStringList{run("Large Group Tips"), run("Materials Kit")} << "Materials Kit" << true
        << "The 2 tips after it were not printed: Matching Your Type With Your Client's, Whats New With Form M.";
    QTest::newRow("the viewer is missing")
        << "" << QStringList{"soffice"} << true << QStringList{run("Large Group Tips"), run("Materials Kit")}
        << documentTip + "The document viewer /nowhere/abiword was not found. Documents open in a viewer because "
                         "\"Use Word Viewer?\" is ticked in File - Program Defaults."
        << true << afterDocument;
    // The desktop's opener only shows a document: asked to print, that is no success.
    QTest::newRow("only the desktop's opener")
        << "" << QStringList{"xdg-open"} << false
        << QStringList{run("Large Group Tips"), run("Materials Kit"), "start xdg-open Reports/matchi~1.doc"}
        << "\"Matching Your Type With Your Client's\" was shown on the screen but not printed" << true
        << afterDocument;
    QTest::newRow("no printer installed")
        << "" << QStringList{"soffice"} << false << QStringList{run("Large Group Tips"), run("Materials Kit")}
        << documentTip + "No printer is installed: use Screen Preview and Save as PDF" << false << afterDocument;
}

// Tips 5, 6, 7 and 19: the failure ends the batch before "Whats New With Form M", is told once,
// and neither beeps nor puts the request source back (the dialog does that).
void TestTipBatch::firstFailureEndsTheBatch()
{
    QFETCH(QString, failingReport);
    QFETCH(QStringList, programs);
    QFETCH(bool, viewer);
    QFETCH(QStringList, log);
    QFETCH(QString, message);
    QFETCH(bool, printer);
    QFETCH(QString, later);
    testsupport::TestEnvironment env;
    if (!printer)
        env.ui().setInstalledPrinters({});
    session::gSoundOn = 1;  // the environment starts with the settings' defaults
    BatchLog batch;
    LoggingRunner runs(batch);
    if (!failingReport.isEmpty())
        runs.failFor(failingReport);
    LoggingLauncher launcher(batch);
    for (const QString& p : programs)
        launcher.addProgram(p, "/usr/bin/" + p);
    session::gUseWordViewer = viewer;
    session::gWViewLocation = QStringLiteral("/nowhere/");
    tick({5, 6, 7, 19});
    reportengine::ReportControl control;
    control.Destination = 2;
    dispatch(control);
    QCOMPARE(batch.lines, log);
    QCOMPARE(env.ui().messageTexts().size(), 1);
    QVERIFY2(env.ui().messageTexts().first().contains(message), qPrintable(env.ui().messageTexts().first()));
    QVERIFY2(env.ui().messageTexts().first().contains(later), qPrintable(env.ui().messageTexts().first()));
    QCOMPARE(env.ui().lastBox().title, ui::applicationTitle());
    QCOMPARE(env.ui().beeps(), 0);
}

// A Cancel in the progress window stops the batch before the next tip, documents included, and
// the person is told how far it got.
void TestTipBatch::cancelStopsBeforeTheNextTip()
{
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;  // the environment starts with the settings' defaults
    ui::setProgressFactory([](const ui::ProgressRequest&) { return std::make_unique<testsupport::StopAfter>(2); });
    struct Restore {
        ~Restore() { ui::setProgressFactory({}); }
    } restore;
    BatchLog batch;
    LoggingRunner runs(batch);
    LoggingLauncher launcher(batch);
    launcher.addProgram("soffice", "/usr/bin/soffice");
    tick({2, 3, 17, 6, 19, 20});
    reportengine::ReportControl control;
    const printing::RequestOutcome outcome = dispatch(control);
    QCOMPARE(batch.lines, (QStringList{run("Ethical Considerations"), run("Group Modal Tips")}));
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.planned, 4);  // the report tips; the documents open at once
    QCOMPARE(env.ui().messageTexts(), QStringList{"The batch was stopped after 2 of 4 reports."});
    QCOMPARE(env.ui().beeps(), 0);
}

void TestTipBatch::otherRequestSourcesDoNothing()
{
    testsupport::TestEnvironment env;
    session::gSoundOn = 1;  // the environment starts with the settings' defaults
    BatchLog batch;
    LoggingRunner runs(batch);
    tick({2});
    req.requestSource = session::RequestSource::HandoutChooser;
    reportengine::ReportControl control;
    printing::JobContext job(control, runs, false);
    printing::PrintTipBatch(req, job);
    QVERIFY(batch.lines.isEmpty());
    QCOMPARE(job.outcome.dispatch, printing::Dispatch::None);
    QCOMPARE(env.ui().beeps(), 0);
}

// A report tip through the real report engine to a PDF, read back.
void TestTipBatch::reportTipToPdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    testsupport::TestEnvironment env;
    tick({18});
    reportengine::ReportControl control;
    control.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports")) + QLatin1Char('/');
    control.DataSource = QStringLiteral("Korvaning RaduRer");
    control.Destination = 1;
    testsupport::KeptPreviews engine;
    printing::JobContext job(control, engine, false);
    engine.beginJob(control);
    printing::dispatchRequest(req, job);
    engine.endJob(control);
    QVERIFY2(job.outcome.failures.isEmpty(), qPrintable(job.outcome.failures.value(0).error));
    QCOMPARE(engine.kept.size(), size_t(1));
    QCOMPARE(engine.kept.front().title, QStringLiteral("Starting with Sensing and Intuition"));
    QString error;
    const QString pdf = env.folder() + "/tip.pdf";
    const QString text = engine.asText(pdf, &error).simplified();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(text.contains("Starting with Sensing and Intuition"), qPrintable(text));
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QFile::copy(pdf, out + "/tip 18.pdf");
}

// Tip 20 on the screen: the batch hands the shipped document to LibreOffice by its full path; the
// same program, headless, turns that document into a PDF that reads as the tip.
void TestTipBatch::documentTipThroughLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("LibreOffice or pdftotext is not installed (scripts/setup.sh installs both)");
    testsupport::TestEnvironment env;
    process::RecordingLauncher launcher;
    launcher.addProgram("soffice", soffice);
    tick({20});
    reportengine::ReportControl control;
    control.Destination = 1;
    dispatch(control);
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(launcher.starts().size(), 1);
    const auto& start = launcher.starts().first();
    QCOMPARE(start.program, soffice);
    QVERIFY(!start.arguments.contains("-p"));
    const QString document = start.arguments.last();
    QVERIFY(QFileInfo(document).isAbsolute());

    // The converter names its output after the input; a plain copy keeps the name simple.
    const QString dir = env.folder() + "/converted";
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::copy(document, dir + "/tip20.doc"));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("HOME", env.folder());
    p.setProcessEnvironment(e);
    p.start(soffice, {"--headless", "--norestore", "-env:UserInstallation=file://" + env.folder() + "/lo",
                      "--convert-to", "pdf", "--outdir", dir, dir + "/tip20.doc"});
    QVERIFY(p.waitForFinished(240000));
    const QString pdf = dir + "/tip20.pdf";
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(QString::fromUtf8(p.readAllStandardError())));
    const QString read = testsupport::pdfText(pdf).simplified();
    QVERIFY2(read.contains("Type Concepts", Qt::CaseInsensitive), qPrintable(read.left(400)));
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QFile::copy(pdf, out + "/tip 20.pdf");
}

QTEST_MAIN(TestTipBatch)
#include "tst_tipbatch.moc"
