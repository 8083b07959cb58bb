// Report engine benchmark. Run: build/bench/bench_reportengine [--time | --memory]
// Prints the time of each report and of the sqlite3 program reading the same rows, and the median
// of their ratios over alternating runs; then the peak memory of profile reports for 10,000 and
// 100,000 people to PDF and text and of a dBASE export of as many people, each run in a process of
// its own (this program, started again with --run, reporting its own peak), and the ratio of the two.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/ScriptedUi.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "tests/support/BenchSupport.h"
#include "tests/support/ReportFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

// The peak of this process's resident memory, in KiB. The kernel's figure for a child that
// getrusage() and wait4() give also counts the parent it was started from; this one is its own.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// One report in this process, as the report tool runs it: the output's extension picks the
// destination. Prints the number of pages of a PDF and the peak memory.
int runOne(const QString& data, const QString& name, const QString& out)
{
    QTemporaryDir dir;
    files::setDataFolder(dir.filePath(QStringLiteral("data")));
    db::overrideDataSource(db::kFrontEndSource, data);
    ReportControl c;
    c.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports"));
    c.ReportName = name;
    c.Parameters[0] = QStringLiteral("Title=Benchmark");
    c.MemoFileName = files::withTrailingSeparator(c.ReportDirectory);
    std::vector<PreviewRun> runs;
    c.previewSink = [&](std::vector<PreviewRun>&& r) { runs = std::move(r); };
    c.Destination = out.endsWith(QLatin1String(".txt")) ? 3 : out.endsWith(QLatin1String(".dbf")) ? 4 : 1;
    c.ExportDestination = 2;
    c.PrintFileName = out;
    const ReportError e = c.setAction(1);
    QString error;
    if (!e.ok() || (c.Destination == 1 && (runs.size() != 1 || !writePdf(out, {&runs.front().pages}, &error)))) {
        std::fprintf(stderr, "%s failed: %s %s\n", qPrintable(name), qPrintable(e.text()), qPrintable(error));
        return 1;
    }
    std::printf("%d %ld\n", c.Destination == 1 ? runs.front().pages.pages.size() : 0, peakKiB());
    return 0;
}

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
    int pages = 0;
};

// This program again with --run, in a process of its own: its peak memory is the run's alone.
ChildRun runChild(const QString& data, const QString& name, const QString& out)
{
    ChildRun result;
    const QString pagesFile = out + QStringLiteral(".pages");
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray args[] = {self, "--run", data.toLocal8Bit(), name.toLocal8Bit(), out.toLocal8Bit()};
    char* argv[] = {const_cast<char*>(args[0].constData()), const_cast<char*>(args[1].constData()),
                    const_cast<char*>(args[2].constData()), const_cast<char*>(args[3].constData()),
                    const_cast<char*>(args[4].constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, pagesFile.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return result;
    result.seconds = t.nsecsElapsed() / 1e9;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile printed(pagesFile);
    if (printed.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> figures = printed.readAll().trimmed().split(' ');
        result.pages = figures.value(0).toInt();
        result.peakKiB = figures.value(1).toLong();
    }
    printed.remove();
    return result;
}

// One case's runs: this program's side and the sqlite3 side take turns, the side that goes first
// changing from run to run, so that a slow spell of the machine falls on both alike. The first
// round only warms fonts and caches.
struct Timed {
    QList<double> engine, baseline, ratios;
};

template <typename Engine, typename Baseline>
bool alternate(int rounds, Timed* out, Engine engine, Baseline baseline)
{
    for (int r = 0; r <= rounds; ++r) {
        double s = 0, b = 0;
        if (r % 2 == 0) {
            if (!engine(&s))
                return false;
            b = baseline();
        } else {
            b = baseline();
            if (!engine(&s))
                return false;
        }
        if (r > 0) {
            out->engine << s;
            out->baseline << b;
            out->ratios << s / b;
        }
    }
    return true;
}

void printTimed(const char* what, const Timed& t)
{
    std::printf("%s: %.3f s; sqlite3 reading the same rows: %.3f s; ratio %.2f (median of %d alternating runs)\n", what,
                median(t.engine), median(t.baseline), median(t.ratios), int(t.ratios.size()));
}

// Time of the type table and the roster against sqlite3 reading the same rows.
int timeRatios(const QTemporaryDir& dir)
{
    const int rounds = 7;
    QElapsedTimer t;
    // 1. The type table for 100,000 people to PDF.
    const QString big = dir.filePath(QStringLiteral("big.db"));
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
    Timed typeTable;
    const bool typeTableOk = alternate(
        rounds, &typeTable,
        [&](double* seconds) {
            collected.clear();
            t.restart();
            const ReportError e = c.setAction(1);
            QString error;
            if (!e.ok() || collected.size() != 1 || !writePdf(pdf, {&collected.first()}, &error)) {
                std::fprintf(stderr, "type table failed: %s %s\n", qPrintable(e.text()), qPrintable(error));
                return false;
            }
            *seconds = t.nsecsElapsed() / 1e9;
            return true;
        },
        [&] {
            return sqliteSeconds(big, QString::fromLatin1(kPeopleRows) + QStringLiteral("ORDER BY UPPER(MBTI.EI||MBTI.SN||MBTI.TF||MBTI.JP), MBTI.LAST_NAME, MBTI.FIRST_NAME;"),
                                 dir.filePath(QStringLiteral("sqlite-big.txt")));
        });
    if (!typeTableOk)
        return 1;
    printTimed("type table, 100,000 people -> PDF", typeTable);

    // 2. The by-name roster for 10,000 and for 100,000 people to text.
    c.ReportName = QStringLiteral("MBTI Results by Last Name E.RSW");
    c.Destination = 3;
    c.PrintFileName = dir.filePath(QStringLiteral("roster.txt"));
    for (int people : {10000, 100000}) {
        QString data = big;
        if (people != 100000) {
            data = dir.filePath(QStringLiteral("roster.db"));
            const QString e2 = testsupport::createTypedPeople(data, people, 20);
            if (!e2.isEmpty()) {
                std::fprintf(stderr, "fixture: %s\n", qPrintable(e2));
                return 1;
            }
        }
        db::overrideDataSource(db::kFrontEndSource, data);
        Timed roster;
        const bool rosterOk = alternate(
            rounds, &roster,
            [&](double* seconds) {
                t.restart();
                const ReportError e = c.setAction(1);
                if (!e.ok()) {
                    std::fprintf(stderr, "roster failed: %s\n", qPrintable(e.text()));
                    return false;
                }
                *seconds = t.nsecsElapsed() / 1e9;
                return true;
            },
            [&] {
                return sqliteSeconds(data, QString::fromLatin1(kPeopleRows) + QStringLiteral("ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE;"),
                                     dir.filePath(QStringLiteral("sqlite-roster.txt")));
            });
        if (!rosterOk)
            return 1;
        printTimed(qPrintable(QStringLiteral("roster by last name, %1 people -> text").arg(QLocale(QLocale::English).toString(people))), roster);
    }
    db::overrideDataSource(db::kFrontEndSource, QString());
    return 0;
}

// Peak memory of runs for 10,000 and 100,000 people, each in a process of its own.
int peakMemory(const QTemporaryDir& dir)
{
    // A profile gives each person pages of their own (one where the text fits), so its figures are
    // per person; the pages are counted beside them. The dBASE export writes the same people.
    std::printf("peak memory, each run in a process of its own:\n");
    QMap<QString, long> peaks;
    for (int people : {10000, 100000}) {
        const QString data = dir.filePath(QStringLiteral("profiles-%1.db").arg(people));
        const QString e = testsupport::createTypedPeople(data, people, 40);
        if (!e.isEmpty()) {
            std::fprintf(stderr, "fixture: %s\n", qPrintable(e));
            return 1;
        }
        const struct {
            const char* what;
            const char* name;
            const char* suffix;
        } cases[] = {{"profiles -> PDF", "Profile.RSW", "pdf"},
                     {"profiles -> text", "Profile.RSW", "txt"},
                     {"export -> dBASE", "Workshop Groups export.RSW", "dbf"}};
        for (const auto& k : cases) {
            const QString out = dir.filePath(QStringLiteral("out-%1.%2").arg(people).arg(QLatin1String(k.suffix)));
            const ChildRun r = runChild(data, QLatin1String(k.name), out);
            if (!r.ok) {
                std::fprintf(stderr, "%s for %d people failed\n", k.what, people);
                return 1;
            }
            peaks[QLatin1String(k.what) + QString::number(people)] = r.peakKiB;
            std::printf("  %-18s %6d people: %7.1f s, %.2f ms a person, peak %6.1f MiB, file %6.1f MiB%s\n", k.what, people,
                        r.seconds, 1000.0 * r.seconds / people, r.peakKiB / 1024.0, QFileInfo(out).size() / 1048576.0,
                        r.pages ? qPrintable(QStringLiteral(" (%1 pages)").arg(r.pages)) : "");
            QFile::remove(out);
        }
        QFile::remove(data);
    }
    for (const char* what : {"profiles -> PDF", "profiles -> text", "export -> dBASE"})
        std::printf("%s: peak memory of 100,000 against 10,000: ratio %.2f\n", what,
                    double(peaks.value(QLatin1String(what) + QStringLiteral("100000")))
                        / double(peaks.value(QLatin1String(what) + QStringLiteral("10000"))));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::useProgramFolderAboveBenchmark();
    ui::ScopedScriptedUi noPerson;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // For profiling one run by hand: --fixture FILE PEOPLE makes a data file, --run DATA NAME OUT runs
    // one report on it.
    if (argc == 5 && qstrcmp(argv[1], "--run") == 0)
        return runOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 4 && qstrcmp(argv[1], "--fixture") == 0) {
        const QString e = testsupport::createTypedPeople(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), 20);
        if (!e.isEmpty())
            std::fprintf(stderr, "fixture: %s\n", qPrintable(e));
        return e.isEmpty() ? 0 : 1;
    }
    QTemporaryDir dir;
    files::setDataFolder(dir.filePath(QStringLiteral("data")));
    // --time or --memory: one half alone.
    const QByteArray only = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (only != "--memory" && timeRatios(dir) != 0)
        return 1;
    return only == "--time" ? 0 : peakMemory(dir);
}
