// Report engine benchmark. Run: build/bench/bench_reportengine
// Prints the time of each report and of the sqlite3 program reading the same rows, and their ratio.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "tests/support/BenchSupport.h"
#include "platform/ui/ScriptedUi.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "tests/support/ReportFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace reportengine;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sqlite3 program reading the same rows the report reads, written where the report's output goes.
double sqliteSeconds(const QString& file, const QString& sql, const QString& out)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(out);
    p.start(QStringLiteral("sqlite3"), {file, sql});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

const char* kPeopleRows =
    "SELECT MBTI.PartID, MBTI.GroupID, MBTI.FIRST_NAME, MBTI.LAST_NAME, MBTI.GENDER, MBTI.TAKE_DATE, "
    "MBTI.EI, MBTI.EISCORE, MBTI.SN, MBTI.SNSCORE, MBTI.TF, MBTI.TFSCORE, MBTI.JP, MBTI.JPSCORE, "
    "Groups.Company, Groups.\"Group\" FROM MBTI JOIN Groups ON Groups.GroupID = MBTI.GroupID ";

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::useProgramFolderAboveBenchmark();
    ui::ScopedScriptedUi noPerson;
    QTemporaryDir dir;
    files::setDataFolder(dir.filePath(QStringLiteral("data")));
    const int rounds = 3;

    // 1. The type table for 100,000 people to PDF.
    const QString big = dir.filePath(QStringLiteral("big.db"));
    QElapsedTimer t;
    t.start();
    const QString e1 = testsupport::createTypedPeople(big, 100000, 40);
    if (!e1.isEmpty()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(e1));
        return 1;
    }
    std::printf("fixture: 100,000 people in %.2f s\n", t.nsecsElapsed() / 1e9);
    db::overrideDataSource(db::kFrontEndSource, big);

    ReportControl c;
    QList<PagedDocument> collected;
    c.previewSink = [&](std::vector<PreviewRun>&& runs) {
        for (auto& r : runs)
            collected << std::move(r.pages);
    };
    c.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports"));
    c.ReportName = QStringLiteral("Type Table E.RSW");
    c.Destination = 1;
    c.Parameters[0] = QStringLiteral("Title=Benchmark");
    const QString pdf = dir.filePath(QStringLiteral("typetable.pdf"));
    QList<double> engine, baseline;
    for (int r = 0; r <= rounds; ++r) {
        collected.clear();
        t.restart();
        const ReportError e = c.setAction(1);
        QString error;
        if (!e.ok() || collected.size() != 1 || !writePdf(pdf, {&collected.first()}, &error)) {
            std::fprintf(stderr, "type table failed: %s %s\n", qPrintable(e.text()), qPrintable(error));
            return 1;
        }
        const double s = t.nsecsElapsed() / 1e9;
        const double b = sqliteSeconds(big, QString::fromLatin1(kPeopleRows) + QStringLiteral("ORDER BY UPPER(MBTI.EI||MBTI.SN||MBTI.TF||MBTI.JP), MBTI.LAST_NAME, MBTI.FIRST_NAME;"),
                                       dir.filePath(QStringLiteral("sqlite-big.txt")));
        if (r > 0) {  // the first round warms fonts and caches
            engine << s;
            baseline << b;
        }
    }
    std::printf("type table, 100,000 people -> PDF: %.3f s; sqlite3 reading the same rows: %.3f s; ratio %.1f\n",
                median(engine), median(baseline), median(engine) / median(baseline));

    // 2. The by-name roster for 10,000 people to text.
    const QString small = dir.filePath(QStringLiteral("roster.db"));
    const QString e2 = testsupport::createTypedPeople(small, 10000, 20);
    if (!e2.isEmpty()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(e2));
        return 1;
    }
    db::overrideDataSource(db::kFrontEndSource, small);
    c.ReportName = QStringLiteral("MBTI Results by Last Name E.RSW");
    c.Destination = 3;
    c.PrintFileName = dir.filePath(QStringLiteral("roster.txt"));
    engine.clear();
    baseline.clear();
    for (int r = 0; r <= rounds; ++r) {
        t.restart();
        const ReportError e = c.setAction(1);
        if (!e.ok()) {
            std::fprintf(stderr, "roster failed: %s\n", qPrintable(e.text()));
            return 1;
        }
        const double s = t.nsecsElapsed() / 1e9;
        const double b = sqliteSeconds(small, QString::fromLatin1(kPeopleRows) + QStringLiteral("ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE;"),
                                       dir.filePath(QStringLiteral("sqlite-roster.txt")));
        if (r > 0) {
            engine << s;
            baseline << b;
        }
    }
    std::printf("roster by last name, 10,000 people -> text: %.3f s; sqlite3 reading the same rows: %.3f s; ratio %.1f\n",
                median(engine), median(baseline), median(engine) / median(baseline));
    db::overrideDataSource(db::kFrontEndSource, QString());
    return 0;
}
