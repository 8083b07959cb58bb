// Report engine benchmark. Run: build/bench/bench_reportengine [--time | --group | --open | --memory]
// Prints the time of each report and of SQLite's own library reading the same rows in this
// process, and the median of their ratios over alternating runs; then the roster of one group of
// a file of 10,000 and of 200,000 people against SQLite reading that group through its index; then
// the time of opening a data file of 10,000 and of 200,000 people beside a report on it; then the
// peak memory of profile reports for 10,000 and 100,000 people to PDF and text and of a dBASE
// export of as many people, each run in a process of its own (this program, started again with
// --run, reporting its own peak), and the ratio of the two.

#include "bench/BenchRuns.h"
#include "bench/SqliteBaseline.h"
#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "platform/ui/ScriptedUi.h"
#include "reportengine/DataViews.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "reportengine/ReportControl.h"
#include "reportengine/Selection.h"
#include "tests/support/BenchSupport.h"
#include "tests/support/ReportFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

using namespace reportengine;

namespace {

// The fixture numbers its last names in row order, the best case of the name index and of a sort;
// they are dealt out again here in an order unrelated to the rows.
bool scatterLastNames(const QString& path)
{
    sqlite3* connection = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK
        && sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::vector<sqlite3_int64> ids;
    sqlite3_stmt* q = nullptr;
    if (ok && sqlite3_prepare_v2(connection, "SELECT PartID FROM MBTI ORDER BY PartID", -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(q, 0));
    sqlite3_finalize(q);
    q = nullptr;
    ok = ok
        && sqlite3_prepare_v2(connection, "UPDATE MBTI SET LAST_NAME = ? WHERE PartID = ?", -1, &q, nullptr)
            == SQLITE_OK;
    const std::vector<int> order = bench::scatteredOrder(int(ids.size()));
    for (size_t k = 0; ok && k < ids.size(); ++k) {
        const QByteArray name = QStringLiteral("Last%1").arg(order[k] + 1, 6, 10, QLatin1Char('0')).toLatin1();
        ok = sqlite3_bind_text(q, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_bind_int64(q, 2, ids[k]) == SQLITE_OK && sqlite3_step(q) == SQLITE_DONE
            && sqlite3_reset(q) == SQLITE_OK;
    }
    sqlite3_finalize(q);
    ok = ok && sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(connection));
    sqlite3_close(connection);
    return ok;
}

// `people` of known types in `groups` groups, their last names in an order unrelated to the rows.
bool makeFixture(const QString& path, int people, int groups)
{
    const QString e = testsupport::createTypedPeople(path, people, groups);
    if (!e.isEmpty()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(e));
        return false;
    }
    return scatterLastNames(path);
}

// The engine reads the group through the saved query CompanyG, which its connection holds as a
// temporary view; the baseline makes the same view first.
QString companyGroupView() { return QString::fromUtf8(db::savedQueryStatement(QStringLiteral("CompanyG"))); }

// What the engine reads for a report of the people view: the person's columns joined to the group,
// in the report's order (ties broken by PartID, as the engine does).
const char* const kPeopleFrom = " FROM MBTI JOIN CompanyG ON CompanyG.GroupID = MBTI.GroupID";
const char* const kByName = " ORDER BY MBTI.LAST_NAME COLLATE NOCASE, MBTI.FIRST_NAME COLLATE NOCASE, MBTI.PartID;";

// The type table counts the people of each type and lists the first names of each: it reads the
// names, gender and four letters of every person, and the companies and groups its heading names.
QString typeTableStatements()
{
    return companyGroupView()
        + QStringLiteral("SELECT MBTI.FIRST_NAME, MBTI.LAST_NAME, MBTI.GENDER, MBTI.EI, MBTI.SN, MBTI.TF, MBTI.JP")
        + QLatin1String(kPeopleFrom) + QLatin1String(kByName)
        + QStringLiteral("SELECT DISTINCT CompanyG.Company, CompanyG.\"Group\"") + QLatin1String(kPeopleFrom)
        + QLatin1Char(';');
}

// The roster prints a line per person: the scores, company and group read as they are, the name and
// the letters from the person's own columns.
QString rosterStatement()
{
    return companyGroupView()
        + QStringLiteral("SELECT MBTI.EISCORE, MBTI.SNSCORE, MBTI.TFSCORE, MBTI.JPSCORE, CompanyG.Company, "
                         "CompanyG.\"Group\", CompanyG.CompanyGroup, MBTI.FIRST_NAME, MBTI.LAST_NAME, MBTI.EI, "
                         "MBTI.SN, MBTI.TF, MBTI.JP")
        + QLatin1String(kPeopleFrom) + QLatin1String(kByName);
}

// The roster of one group reads the same columns of that group's people; SQLite finds them through
// the group index and sorts them by name.
const int kRosterGroup = 1;
QString groupRosterFilter() { return QStringLiteral("MBTI.GroupID=%1").arg(kRosterGroup); }
QString groupRosterStatement()
{
    QString sql = rosterStatement();
    return sql.insert(sql.lastIndexOf(QLatin1String(" ORDER BY ")),
                      QStringLiteral(" WHERE MBTI.GroupID = %1").arg(kRosterGroup));
}

// SQLite's plan for the last statement of `sql` (the ones before it run first), a step a line.
QStringList planOf(const QString& file, const QString& sql)
{
    QStringList steps;
    sqlite3* connection = nullptr;
    const qsizetype last = sql.lastIndexOf(QLatin1String("SELECT "));
    const QByteArray before = sql.left(last).toUtf8();
    const QByteArray explain = QStringLiteral("EXPLAIN QUERY PLAN ").append(sql.mid(last)).toUtf8();
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_exec(connection, before.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(connection, explain.constData(), -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)));
    else
        steps << QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(connection)));
    sqlite3_finalize(q);
    sqlite3_close(connection);
    return steps;
}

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

// The baseline's time, when it read the rows it should have.
double checkedRows(const bench::SqliteRun& run, long long rows)
{
    if (run.ms >= 0 && run.lines != rows) {
        std::fprintf(stderr, "SQLite read %lld rows, not %lld\n", run.lines, rows);
        return -1;
    }
    return run.ms;
}

void printRounds(const QString& what, const bench::Rounds& r)
{
    // A run of a few milliseconds in milliseconds, where thousandths of a second would hide the ratio.
    if (r.oursMedian() < 100 && r.baselineMedian() < 100)
        std::printf("%s: %.2f ms; SQLite reading the same rows: %.2f ms; ratio %.2f (median of %d alternating runs)\n",
                    qPrintable(what), r.oursMedian(), r.baselineMedian(), r.ratio(), int(r.ratios.size()));
    else
        std::printf("%s: %.3f s; SQLite reading the same rows: %.3f s; ratio %.2f (median of %d alternating runs)\n",
                    qPrintable(what), r.oursMedian() / 1000, r.baselineMedian() / 1000, r.ratio(), int(r.ratios.size()));
}

void printOpenRounds(const QString& what, const bench::Rounds& r)
{
    std::printf("%s: %.1f ms; SQLite opening it and reading its schema: %.1f ms; ratio %.1f (median of %d "
                "alternating runs)\n",
                qPrintable(what), r.oursMedian(), r.baselineMedian(), r.ratio(), int(r.ratios.size()));
}

QString peopleCount(int people) { return QLocale(QLocale::English).toString(people); }

// The by-name roster of `rows` people in `data` to text, everyone's or (`oneGroup`) that of group
// kRosterGroup, against SQLite's library running the same statements and writing its lines to a
// file too.
bool rosterRounds(const QTemporaryDir& dir, const QString& data, long long rows, int rounds, bench::Rounds* out,
                  bool oneGroup = false)
{
    db::overrideDataSource(db::kFrontEndSource, data);
    ReportControl c;
    c.ReportDirectory = files::join(files::programFolder(), QStringLiteral("Reports"));
    c.ReportName = oneGroup ? QStringLiteral("MBTI Results by Last Name.RSW") : QStringLiteral("MBTI Results by Last Name E.RSW");
    c.Parameters[0] = QStringLiteral("Title=Benchmark");
    if (oneGroup) {
        c.Include = 2;
        c.Filter = groupRosterFilter();
    }
    c.Destination = 3;
    c.PrintFileName = dir.filePath(QStringLiteral("roster.txt"));
    const QString statement = oneGroup ? groupRosterStatement() : rosterStatement();
    QElapsedTimer t;
    return bench::alternate(
        rounds,
        [&]() -> double {
            t.restart();
            const ReportError e = c.setAction(1);
            if (!e.ok()) {
                std::fprintf(stderr, "roster failed: %s\n", qPrintable(e.text()));
                return -1;
            }
            return t.nsecsElapsed() / 1e6;
        },
        [&] {
            const QString lines = dir.filePath(QStringLiteral("sqlite-roster.txt"));
            return checkedRows(bench::runSqlite(data, statement, true, lines), rows);
        },
        out);
}

// The roster of one group (a twentieth of the people) to text, against SQLite's library reading the
// same rows through the group index and writing its lines to a file too.
int groupRosters(const QTemporaryDir& dir)
{
    const int rounds = 7;
    for (int people : {10000, 200000}) {
        const QString data = dir.filePath(QStringLiteral("group-%1.db").arg(people));
        if (!makeFixture(data, people, 20))
            return 1;
        const int members = people / 20;
        db::overrideDataSource(db::kFrontEndSource, data);
        // Both sides' plans, so that a figure is never read without knowing which index gave it.
        ViewRequest request;
        request.view = QStringLiteral("people");
        request.dataSource = db::kFrontEndSource;
        request.selectionText = groupRosterFilter();
        request.selection = parseSelection(request.selectionText).selection;
        QStringList ours;
        if (const ReportError e = explainRows(request, &ours); !e.ok()) {
            std::fprintf(stderr, "plan failed: %s\n", qPrintable(e.text()));
            return 1;
        }
        std::printf("plan of the group's roster: %s; SQLite's: %s\n", qPrintable(ours.join(QStringLiteral("; "))),
                    qPrintable(planOf(data, groupRosterStatement()).join(QStringLiteral("; "))));
        bench::Rounds roster;
        if (!rosterRounds(dir, data, members, rounds, &roster, true))
            return 1;
        printRounds(QStringLiteral("roster of one group, %1 of %2 people -> text")
                        .arg(peopleCount(members), peopleCount(people)),
                    roster);
        QFile::remove(data);
    }
    db::overrideDataSource(db::kFrontEndSource, QString());
    return 0;
}

// Time of the type table and the roster against SQLite's library reading the same rows, both in this
// process: the engine as the program runs it, with its fonts and templates read in the first round.
int timeRatios(const QTemporaryDir& dir)
{
    const int rounds = 7;
    QElapsedTimer t;
    // 1. The type table for 100,000 people to PDF.
    const QString big = dir.filePath(QStringLiteral("big.db"));
    t.start();
    if (!makeFixture(big, 100000, 40))
        return 1;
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
    bench::Rounds typeTable;
    // The table is one page: the baseline keeps its rows in memory and writes nothing.
    const bool typeTableOk = bench::alternate(
        rounds,
        [&]() -> double {
            collected.clear();
            t.restart();
            const ReportError e = c.setAction(1);
            QString error;
            if (!e.ok() || collected.size() != 1 || !writePdf(pdf, {&collected.first()}, &error)) {
                std::fprintf(stderr, "type table failed: %s %s\n", qPrintable(e.text()), qPrintable(error));
                return -1;
            }
            return t.nsecsElapsed() / 1e6;
        },
        [&] { return checkedRows(bench::runSqlite(big, typeTableStatements(), true), 100000 + 40); }, &typeTable);
    if (!typeTableOk)
        return 1;
    printRounds(QStringLiteral("type table, 100,000 people -> PDF"), typeTable);

    // 2. The by-name roster for 10,000 and for 100,000 people to text; the baseline writes its lines
    // to a file too.
    for (int people : {10000, 100000}) {
        QString data = big;
        if (people != 100000) {
            data = dir.filePath(QStringLiteral("roster.db"));
            if (!makeFixture(data, people, 20))
                return 1;
        }
        bench::Rounds roster;
        if (!rosterRounds(dir, data, people, rounds, &roster))
            return 1;
        printRounds(QStringLiteral("roster by last name, %1 people -> text").arg(peopleCount(people)), roster);
    }
    db::overrideDataSource(db::kFrontEndSource, QString());
    return 0;
}

// The file as another program's write leaves it: its time of change moves, so that no check of
// it made before counts any more.
bool touch(const QString& file)
{
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    if (utimensat(AT_FDCWD, QFile::encodeName(file).constData(), now, 0) == 0)
        return true;
    std::fprintf(stderr, "%s could not be touched\n", qPrintable(file));
    return false;
}

// The data file opened as the report engine opens it, its checks and saved queries made, and
// closed again; the file changed before each round, or left as it was.
double timeOpen(const QString& data, bool changed)
{
    if (changed && !touch(data))
        return -1;
    QElapsedTimer t;
    t.start();
    QString error;
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &error);
    const bool open = database.isOpen();
    db::closeConnection(database);
    if (!open) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// The open of a data file beside a report on it, for 10,000 and 200,000 people. The open's
// baseline is SQLite's own library opening the file and reading its schema, the least any reader
// of it pays; the report is the roster of every person, the file unchanged since its last open.
int openBesideReport(const QTemporaryDir& dir)
{
    const int rounds = 7;
    for (int people : {10000, 200000}) {
        const QString data = dir.filePath(QStringLiteral("open-%1.db").arg(people));
        QElapsedTimer t;
        t.start();
        if (!makeFixture(data, people, 20))
            return 1;
        const QString count = peopleCount(people);
        std::printf("fixture: %s people, %.1f MiB, in %.2f s\n", qPrintable(count), QFileInfo(data).size() / 1048576.0,
                    t.nsecsElapsed() / 1e9);
        db::overrideDataSource(db::kFrontEndSource, data);
        const QString schema = QStringLiteral("SELECT count(*) FROM sqlite_master;");
        auto baseline = [&](bool changed) {
            return changed && !touch(data) ? -1 : checkedRows(bench::runSqlite(data, schema, true), 1);
        };
        bench::Rounds changed, unchanged, roster;
        if (!bench::alternate(rounds, [&] { return timeOpen(data, true); }, [&] { return baseline(true); }, &changed)
            || !bench::alternate(rounds, [&] { return timeOpen(data, false); }, [&] { return baseline(false); }, &unchanged)
            || !rosterRounds(dir, data, people, rounds, &roster))
            return 1;
        printOpenRounds(QStringLiteral("open, %1 people, the file changed since it was last opened").arg(count), changed);
        printOpenRounds(QStringLiteral("open, %1 people, the file as it was").arg(count), unchanged);
        printRounds(QStringLiteral("roster by last name, %1 people -> text").arg(count), roster);
        std::printf("open after a change against the roster: %.1f%%\n", 100 * changed.oursMedian() / roster.oursMedian());
        QFile::remove(data);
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
        if (!makeFixture(data, people, 40))
            return 1;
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
    if (argc == 4 && qstrcmp(argv[1], "--fixture") == 0)
        return makeFixture(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), 20) ? 0 : 1;
    QTemporaryDir dir;
    files::setDataFolder(dir.filePath(QStringLiteral("data")));
    // --time, --group, --open or --memory: one part alone.
    const QByteArray only = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if ((only.isEmpty() || only == "--time") && timeRatios(dir) != 0)
        return 1;
    if ((only.isEmpty() || only == "--group") && groupRosters(dir) != 0)
        return 1;
    if ((only.isEmpty() || only == "--open") && openBesideReport(dir) != 0)
        return 1;
    return only.isEmpty() || only == "--memory" ? peakMemory(dir) : 0;
}
