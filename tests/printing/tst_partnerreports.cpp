/*
 * Checks how the ticked couples and workplace items are printed for a pair of people whose names
 * and type letters sit in one database row. A test writes the pair, fills the shared request
 * through setFlags and sends it through dispatch, while PairLog notes which pair the row held at
 * each run. Runs for the second person read the same row with the two people swapped, so the tests
 * also check that it ends as it was written. The last test uses the real engine instead and looks
 * for both directions of the pair in the text of a PDF.
 */
#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/process/Launcher.h"
#include "printing/CouplesDatabase.h"
#include "printing/PartnerReports.h"
#include "printing/PrintProcedures.h"
#include "printing/ReportRunner.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/RecordingRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Filled by position: a name, then its four letters, for each person. rowText shows this pair as
// "Ann ENFP / Carl ISTJ", and the expected logs are built on that text.
const printing::CouplePair kPair{"Ann", "E", "N", "F", "P", "Carl", "I", "S", "T", "J"};

// Reads the pair back from the database, not from memory. A failed read returns its error text, so
// the comparison in the calling test fails and shows the reason.
QString rowText()
{
    printing::CouplePair p;
    QString error;
    if (!printing::readCouplePair(&p, &error))
        return error;
    // One call of arg takes at most nine strings, so the tenth letter goes in by a second call,
    // which fills the %10 still left.
    return QStringLiteral("%1 %2%3%4%5 / %6 %7%8%9%10")
        .arg(p.you, p.yei, p.ysn, p.ytf, p.yjp, p.partner, p.pei, p.psn, p.ptf)
        .arg(p.pjp);
}

// A recording runner that also logs the pair each run reads, and can fail the run of a number.
class PairLog : public testsupport::RecordingRunner {
public:
    int failAtRun = 0;  // 1-based; 0 none
    QStringList log;
    // The row is read during the run itself, because by the end of the request it is back in its
    // first order and would no longer show a swap.
    reportengine::ReportError run(reportengine::ReportControl& c) override
    {
        // The base class records the run first, so runs().size() already counts this one when it
        // is compared with failAtRun. The log line is also added before the failure: with
        // failAtRun 3 the log has three entries, the failed run last.
        reportengine::ReportError e = testsupport::RecordingRunner::run(c);
        log << c.ReportName + QStringLiteral(" | ") + rowText();
        if (runs().size() == failAtRun)
            return reportengine::ReportError::make(reportengine::ErrorCode::TemplateNotFound,
                                                   QStringLiteral("The report template \"%1\" was not found.").arg(c.ReportName));
        return e;
    }
};

// The request each test builds.
session::PrintRequest req;

// Starts from a fresh request, so no ticks remain from an earlier row. Couples ticks go to
// couplesItems; with another source they go to workRelItems.
void setFlags(int source, const QList<int>& flags, bool both)
{
    req = session::PrintRequest();
    session::TickedItems& f = req.ticked;
    for (int i : flags)
        (source == int(session::RequestSource::Couples) ? f.couplesItems : f.workRelItems).insert(i);
    f.bothPartners = both;
    req.requestSource = session::RequestSource(source);
}

// The runner is taken from currentRunner(), not passed in, so a test must create its PairLog
// before calling this. The outcome is returned by value because the job and its control end with
// this function.
printing::RequestOutcome dispatch(int source)
{
    req.requestSource = session::RequestSource(source);
    reportengine::ReportControl control;
    // Set so that goldenRunLogs can prove something: it expects an empty filter at each run,
    // although the control came in with this one.
    control.Filter = QStringLiteral("MBTI.GroupID=2");
    printing::JobContext job(control, printing::currentRunner(), false);
    printing::dispatchRequest(req, job);
    // Failures are put before the person only after the whole request has been dispatched, which
    // is why a failing request is expected to show a single message.
    printing::reportFailures(job.outcome);
    return job.outcome;
}

}  // namespace

class TestPartnerReports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. The request and
    // the viewer settings are global, so without it one row could change the next.
    void init()
    {
        session::resetPrintRequest();
        session::gUseWordViewer = false;
        session::gWViewLocation.clear();
    }

    void couplesDatabaseMadeAtFirstUse();
    void goldenRunLogs_data();
    void goldenRunLogs();
    void failureEndsTheRunAndRestoresTheRow_data();
    void failureEndsTheRunAndRestoresTheRow();
    void documentsOpenOnceInShowMode();
    void endToEndPdf_data();
    void endToEndPdf();
};

// The person's copy comes from the shipped template; the program folder is never written.
void TestPartnerReports::couplesDatabaseMadeAtFirstUse()
{
    testsupport::TestEnvironment env;
    const QString shipped = files::findShipped(QStringLiteral("Velmora.mdb"));
    QVERIFY(!shipped.isEmpty());
    // The bytes are taken before the first access to the couples database, so the comparison
    // further down covers the making of the copy as well as the write.
    const QByteArray shippedBefore = [&] { QFile f(shipped); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Must stand before the first rowText call, since reading the pair is already a use of the
    // database.
    QVERIFY(!QFileInfo::exists(printing::couplesDatabasePath()));
    QVERIFY(printing::couplesDatabasePath().startsWith(env.dataFolder()));
    QCOMPARE(rowText(), QStringLiteral("  /  "));  // the empty pair of the template
    QString error;
    QVERIFY2(printing::writeCouplePair(kPair, &error), qPrintable(error));
    QCOMPARE(rowText(), QStringLiteral("Ann ENFP / Carl ISTJ"));
    QVERIFY(QFileInfo::exists(printing::couplesDatabasePath()));
    // The copy holds people's names and types, so neither the group nor others may have read
    // permission. The mask leaves just those two bits, and both must be clear.
    QCOMPARE(QFileInfo(printing::couplesDatabasePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    QFile f(shipped);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), shippedBefore);
    // Still one row: a write never adds one.
    QString countError;
    QSqlDatabase d = db::openDataSource(db::kCouplesSource, &countError);
    QSqlQuery q(d);
    QVERIFY(q.exec("SELECT COUNT(*) FROM YouPartner") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // The database itself has to refuse a second row, so the one-row rule does not rest on the
    // writing code alone.
    QVERIFY(!q.exec("INSERT INTO YouPartner (PairID) VALUES (2)"));
    // The query is ended before its connection is closed, so no active statement still holds the
    // database.
    q.finish();
    db::closeConnection(d);
}

// The runs, in order, with the pair each one read; the row ends as chosen.
void TestPartnerReports::goldenRunLogs_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QStringList>("log");
    const QString you = QStringLiteral(" | Ann ENFP / Carl ISTJ");
    const QString partner = QStringLiteral(" | Carl ISTJ / Ann ENFP");
    // With both people the whole list is run for the first person and then again for the second,
    // not report by report: items 1 and 3 give runs 1, 3, 1, 3, with the pair swapped from the
    // third run on.
    QTest::newRow("couples 1 and 3, both people")
        << int(session::RequestSource::Couples) << QList<int>{1, 3} << true
        << QStringList{"Communication Quorra.RSW" + you, "Finance Quorra.RSW" + you,
                       "Communication Quorra.RSW" + partner, "Finance Quorra.RSW" + partner};
    QTest::newRow("couples 1 and 3, one person")
        << int(session::RequestSource::Couples) << QList<int>{1, 3} << false
        << QStringList{"Communication Quorra.RSW" + you, "Finance Quorra.RSW" + you};
    QTest::newRow("workplace 2 and 5, both people")
        << int(session::RequestSource::Workplace) << QList<int>{2, 5} << true
        << QStringList{"Workplace Conflict.RSW" + you, "Workplace GoalSetting.RSW" + you,
                       "Workplace Conflict.RSW" + partner, "Workplace GoalSetting.RSW" + partner};
    QTest::newRow("workplace, every report") << int(session::RequestSource::Workplace) << QList<int>{1, 2, 3, 4, 5} << false
                                             << QStringList{"Workplace Communication.RSW" + you,
                                                            "Workplace Conflict.RSW" + you,
                                                            "Workplace Leadership.RSW" + you,
                                                            "Workplace ProblemSolving.RSW" + you,
                                                            "Workplace GoalSetting.RSW" + you};
}

void TestPartnerReports::goldenRunLogs()
{
    QFETCH(int, source);
    QFETCH(QList<int>, flags);
    QFETCH(bool, both);
    QFETCH(QStringList, log);
    testsupport::TestEnvironment env;
    QString error;
    QVERIFY2(printing::writeCouplePair(kPair, &error), qPrintable(error));
    PairLog runs;
    setFlags(source, flags, both);
    const printing::RequestOutcome outcome = dispatch(source);
    QCOMPARE(runs.log, log);
    for (const testsupport::RecordedRun& r : runs.runs()) {
        QCOMPARE(r.dataSource, QStringLiteral("Velmora"));
        QCOMPARE(r.filter, QString());
        QCOMPARE(r.windowTitle + ".RSW", r.reportName);
        // Both sides are made absolute, so a different spelling of the same folder, such as a
        // trailing separator, does not fail the check.
        QCOMPARE(QDir(r.reportDirectory).absolutePath(),
                 QDir(files::join(files::programFolder(), "Reports")).absolutePath());
    }
    QCOMPARE(outcome.dispatch, printing::Dispatch::Printed);
    QVERIFY(outcome.failures.isEmpty());
    // In the rows for both people the last run read the swapped pair, so this shows that the row
    // was turned back afterwards.
    QCOMPARE(rowText(), QStringLiteral("Ann ENFP / Carl ISTJ"));
    QVERIFY(env.ui().messageTexts().isEmpty());
    QCOMPARE(env.ui().beeps(), 0);
}

// Items 1, 3 and 6 for both people make five steps: two reports, the same two for Carl, then one
// document. A failure at run 1 leaves 4 items to name, and one at run 3 leaves 2.
void TestPartnerReports::failureEndsTheRunAndRestoresTheRow_data()
{
    QTest::addColumn<int>("failAtRun");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("later");  // what the message names as not printed
    const QString first = "Ann ENFP / Carl ISTJ", second = "Carl ISTJ / Ann ENFP";
    QTest::newRow("in the first pass")
        << 1 << QStringList{"Communication Quorra.RSW | " + first}
        << "The 4 items after it were not printed: Finance Quorra, Communication Quorra for Carl, Finance Quorra "
           "for Carl, Communication.doc.";
    QTest::newRow("in the second pass")
        << 3
        << QStringList{"Communication Quorra.RSW | " + first, "Finance Quorra.RSW | " + first,
                       "Communication Quorra.RSW | " + second}
        << "The 2 items after it were not printed: Finance Quorra, Communication.doc.";
}

// A failed run ends the run there: nothing after it runs, no document opens, the row ends as the
// person chose it, and the one message names the failed report and every item left unprinted.
void TestPartnerReports::failureEndsTheRunAndRestoresTheRow()
{
    QFETCH(int, failAtRun);
    QFETCH(QStringList, log);
    QFETCH(QString, later);
    testsupport::TestEnvironment env;
    // Sound is switched on so that the count of no beeps at the end means something. It is
    // switched off right after the dispatch, before any check can leave the function, because init
    // does not reset it.
    session::gSoundOn = 1;
    QString error;
    QVERIFY2(printing::writeCouplePair(kPair, &error), qPrintable(error));
    PairLog runs;
    runs.failAtRun = failAtRun;
    setFlags(int(session::RequestSource::Couples), {1, 3, 6}, true);
    // Created before the dispatch so that a start of the document application would be recorded
    // here. The list must stay empty even though item 6, a document, is ticked.
    process::RecordingLauncher launcher;
    const printing::RequestOutcome outcome = dispatch(int(session::RequestSource::Couples));
    session::gSoundOn = 0;
    QCOMPARE(runs.log, log);
    QVERIFY(launcher.starts().isEmpty());
    QCOMPARE(rowText(), QStringLiteral("Ann ENFP / Carl ISTJ"));
    QCOMPARE(outcome.failures.size(), 1);
    QCOMPARE(env.ui().messageTexts().size(), 1);
    QVERIFY(env.ui().messageTexts().first().contains("Communication Quorra"));
    QVERIFY2(env.ui().messageTexts().first().contains(later), qPrintable(env.ui().messageTexts().first()));
    QCOMPARE(env.ui().beeps(), 0);
}

// Documents: one start of the document application for all ticked ones, shown, never printed,
// also when a run for both people printed no report.
void TestPartnerReports::documentsOpenOnceInShowMode()
{
    testsupport::TestEnvironment env;
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath("Reports"));
    for (const char* d : {"QKAWCharts.doc", "WorkplaceLeadership.doc"}) {
        QFile f(program.path() + "/Reports/" + d);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("document");
    }
    QString error;
    QVERIFY2(printing::writeCouplePair(kPair, &error), qPrintable(error));
    // Changed only after the pair is written, so the couples database is made while the usual
    // program folder is in force and not this one, which holds just two documents.
    files::setProgramFolder(program.path());
    // A failed QVERIFY returns from the test at once. The destructor clears the folder on that way
    // out too, so later tests do not look in a deleted temporary folder.
    struct Restore {
        ~Restore() { files::setProgramFolder(QString()); }
    } restore;
    process::RecordingLauncher launcher;
    launcher.addProgram("soffice", "/usr/bin/soffice");
    launcher.addProgram("libreoffice", "/usr/bin/libreoffice");
    PairLog runs;
    // Only documents are ticked, and for both people. Two passes must still lead to a single
    // start, and the request still counts as printed.
    setFlags(int(session::RequestSource::Workplace), {6, 9}, true);
    const printing::RequestOutcome outcome = dispatch(int(session::RequestSource::Workplace));
    files::setProgramFolder(QString());
    QVERIFY(runs.log.isEmpty());
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));
    QCOMPARE(launcher.starts().size(), 1);
    const QStringList args = launcher.starts().first().arguments;
    // The switch -p would make the office application print the files instead of showing them. The
    // documents are expected as the last two arguments.
    QVERIFY(!args.contains("-p"));
    QVERIFY(args.last().endsWith("WorkplaceLeadership.doc"));
    QVERIFY(args.at(args.size() - 2).endsWith("QKAWCharts.doc"));
    QCOMPARE(rowText(), QStringLiteral("Ann ENFP / Carl ISTJ"));
    QCOMPARE(outcome.dispatch, printing::Dispatch::Printed);
}

void TestPartnerReports::endToEndPdf_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("report");
    QTest::newRow("couples") << int(session::RequestSource::Couples) << "Communication Quorra";
    QTest::newRow("workplace") << int(session::RequestSource::Workplace) << "Workplace Communication";
}

// On the demonstration data: two of its people, one report, to PDF, for both people.
void TestPartnerReports::endToEndPdf()
{
    QFETCH(int, source);
    QFETCH(QString, report);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    testsupport::TestEnvironment env;
    // Two people of the demonstration data file, as the chooser writes them.
    QString error;
    const QString demoFile = files::findShipped("demo/Sample.mdb");
    QVERIFY(!demoFile.isEmpty());
    QSqlDatabase demo = db::openDataFile(demoFile, &error);
    QVERIFY2(demo.isOpen(), qPrintable(error));
    printing::CouplePair pair;
    {
        // The inner block ends the query's life before closeConnection is called on the connection
        // it uses.
        QSqlQuery q(demo);
        // People with a missing letter are left out, since the type text needs all four. Ordering
        // by PartID makes the same two people come back each time.
        QVERIFY(q.exec("SELECT FIRST_NAME, UPPER(EI), UPPER(SN), UPPER(TF), UPPER(JP) FROM MBTI "
                       "WHERE EI <> '' AND SN <> '' AND TF <> '' AND JP <> '' ORDER BY PartID LIMIT 2"));
        QVERIFY(q.next());
        pair.you = q.value(0).toString(); pair.yei = q.value(1).toString(); pair.ysn = q.value(2).toString();
        pair.ytf = q.value(3).toString(); pair.yjp = q.value(4).toString();
        QVERIFY(q.next());
        pair.partner = q.value(0).toString(); pair.pei = q.value(1).toString(); pair.psn = q.value(2).toString();
        pair.ptf = q.value(3).toString(); pair.pjp = q.value(4).toString();
    }
    db::closeConnection(demo);
    QVERIFY2(printing::writeCouplePair(pair, &error), qPrintable(error));
    QTemporaryDir program;
    struct Restore {
        ~Restore() { files::setProgramFolder(QString()); }
    } restore;
    if (files::findShipped("Reports/" + report + ".RSW").isEmpty()) {
        // Until the report catalogue ships the pair reports: a template of the same view.
        QVERIFY(QDir(program.path()).mkpath("Reports"));
        QFile t(program.path() + "/Reports/" + report + ".RSW");
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The text line has the same shape as the sentences searched for in the PDF below, so the
        // fields of the couple view must be filled from the current row at each run.
        t.write(R"json({"format": "qzrm-report 1", "title": "Pair", "view": "couple",
                    "body": [{"detail": [{"text": "{You} ({YouType}) with {Partner} ({PartnerType})"}]}]})json");
        t.close();
        files::setProgramFolder(program.path());
    }

    setFlags(source, {1}, true);
    reportengine::ReportControl control;
    QList<reportengine::PagedDocument> pages;
    // Takes over the finished pages instead of letting a window show them. They are moved into the
    // local list, so they remain after the control has finished its job.
    control.previewSink = [&](std::vector<reportengine::PreviewRun>&& runs) {
        for (auto& r : runs)
            pages << std::move(r.pages);
    };
    control.Destination = 1;
    // The real engine is handed to the job directly, so templates are read and pages laid out
    // here, unlike in the tests that use PairLog.
    printing::EngineRunner engine;
    printing::JobContext job(control, engine, false);
    control.beginJob();
    printing::dispatchRequest(req, job);
    control.endJob();
    // Cleared only after endJob, because the runs look for their template under this folder when
    // it was set above.
    files::setProgramFolder(QString());
    QVERIFY2(job.outcome.failures.isEmpty(), qPrintable(job.outcome.failures.value(0).error));
    // One ticked item for two people gives two runs.
    QCOMPARE(job.outcome.runs, 2);
    QVERIFY2(env.ui().messageTexts().isEmpty(), qPrintable(env.ui().messageTexts().join('\n')));

    // These point into the pages list, which must not change until the PDF is written.
    QList<const reportengine::PagedDocument*> docs;
    for (const auto& d : pages)
        docs << &d;
    const QString pdf = env.folder() + "/pair.pdf";
    QVERIFY2(reportengine::writePdf(pdf, docs, &error), qPrintable(error));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(60000));
    // pdftotext -layout keeps columns with runs of spaces and line breaks. simplified() turns each
    // such run into one space, so the sentences can be found as plain text.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString youType = pair.yei + pair.ysn + pair.ytf + pair.yjp;
    const QString partnerType = pair.pei + pair.psn + pair.ptf + pair.pjp;
    // For Ann ENFP and Carl ISTJ this would look for "Ann (ENFP) with Carl (ISTJ)", and the next
    // check for "Carl (ISTJ) with Ann (ENFP)". Both must be there, which shows that the second run
    // read the swapped row.
    QVERIFY2(text.contains(QStringLiteral("%1 (%2) with %3 (%4)").arg(pair.you, youType, pair.partner, partnerType)),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("%1 (%2) with %3 (%4)").arg(pair.partner, partnerType, pair.you, youType)),
             qPrintable(text));
    // Keeps the PDF for a look by eye when the variable names a folder. QFile::copy does not
    // overwrite, so a file already there under that name stays as it is.
    const QString out = qEnvironmentVariable("QZRM_SCREENSHOTS");
    if (!out.isEmpty())
        QFile::copy(pdf, out + "/" + report + ".pdf");
}

QTEST_MAIN(TestPartnerReports)
#include "tst_partnerreports.moc"
