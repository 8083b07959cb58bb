// Opening the record window on a group of 10,000 people and moving to the last one, against
// SQLite's own library reading and printing the same rows, both in this process, in alternate
// rounds. Run: build/bench/bench_recordwindow [people] [rounds]. Prints the median of each and the
// median of the rounds' ratios.

#include "bench/BenchRuns.h"
#include "bench/SqliteBaseline.h"
#include "entry/frmDataEntry.h"
#include "session/CurrentGroup.h"
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/files/Folders.h"
#include "tests/support/BenchSupport.h"
#include "platform/ui/ScriptedUi.h"
#include "session/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Makes a data file holding group 7 with the given number of people. From the transaction on, ok
// carries the outcome: once it is false the remaining steps are skipped, nothing is committed, and
// the connection is still closed.
bool makeGroup(const QString& path, int people)
{
    QString error;
    if (!db::createDataFile(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QSqlDatabase database = db::openDataFile(path, &error);
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // All rows go in under one transaction; without it SQLite would commit after each insert,
    // which is far slower for thousands of rows.
    bool ok = database.transaction();
    {
        // The query is confined to this block so that it is gone before the connection it uses is
        // closed.
        QSqlQuery q(database);
        ok = ok && q.exec("INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (7, 'Bench', 'Large', 'M')");
        ok = ok && q.prepare("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, TAKE_DATE, RACE, EDUCATION, "
                             "POSITION, NOTES, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, JP, JPSCORE, ERaw, IRaw, Form) "
                             "VALUES (7, ?, ?, ?, '2024-05-06', ' ', ' ', ' ', ' ', 'E', 15, 'N', 20, 'T', 16, 'P', 14, "
                             "15, 6, 'M')");
        const std::vector<int> names = bench::scatteredOrder(people);
        for (int i = 0; ok && i < people; ++i) {
            q.addBindValue(QStringLiteral("First%1").arg(names[size_t(i)]));
            // The number is padded to five digits, so sorting the names as text gives the same
            // order as sorting the numbers, for up to 100,000 people: 42 becomes Last00042 and
            // comes before Last00100.
            q.addBindValue(QStringLiteral("Last%1").arg(names[size_t(i)], 5, 10, QLatin1Char('0')));
            q.addBindValue(i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
            ok = q.exec();
        }
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    }
    ok = ok && database.commit();
    db::closeConnection(database);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, since that is when Qt chooses its
    // platform plugin. With offscreen the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::useProgramFolderAboveBenchmark();
    const int people = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 9;

    QTemporaryDir dir;
    files::setDataFolder(dir.path());
    const QString file = dir.filePath(QStringLiteral("Bench.mdb"));
    if (!makeGroup(file, people))
        return 1;
    // The window is opened through the front end's source name; this points that name at the
    // benchmark's own file until the override is withdrawn at the end.
    db::overrideDataSource(db::kFrontEndSource, file);
    ui::ScopedScriptedUi scripted;
    // The window's constructor receives only a connection, so the group is set in the session
    // beforehand. The id, names and form match the Groups row that makeGroup inserts.
    session::gGroupID = 7;
    session::gCompanyName = QStringLiteral("Bench");
    session::gGroupName = QStringLiteral("Large");
    session::setFormKind(session::FormKind::M);
    session::gUseWP = 1;

    // The same rows in the window's order, every column.
    const QString select = QStringLiteral(
        "SELECT * FROM MBTI WHERE GroupID = 7 ORDER BY LAST_NAME COLLATE NOCASE, FIRST_NAME COLLATE NOCASE, PartID;");
    QString lastName;
    bench::Rounds times;
    const bool ok = bench::alternate(
        rounds,
        [&]() -> double {
            QElapsedTimer t;
            t.start();
            {
                // The window lives in an inner block, so the clock is read after it has been
                // destroyed: a run covers opening, showing, moving and tearing down.
                entry::frmDataEntry w(db::Connection::open(db::kFrontEndSource));
                w.show();
                w.activate();
                w.navigator()->last();
                // Read while the window still exists and printed with the result, as a sign that
                // the move reached the end: with 10,000 people the last name in order is
                // Last09999.
                lastName = w.text(QStringLiteral("txtLastName"));
            }
            return t.nsecsElapsed() / 1e6;
        },
        [&]() -> double {
            const bench::SqliteRun run = bench::runSqlite(file, select, true);
            // A run that succeeded but returned another number of rows would make the ratio
            // meaningless, so it is turned into a failure, and alternate stops at the negative
            // value.
            if (run.ms >= 0 && run.lines != people) {
                std::fprintf(stderr, "SQLite read %lld rows, not %d\n", run.lines, people);
                return -1;
            }
            return run.ms;
        },
        &times);
    if (!ok)
        return 1;
    std::printf("record window, %d people: open and move to the last (%s): median %.1f ms over %d rounds\n", people,
                qPrintable(lastName), times.oursMedian(), rounds);
    std::printf("SQLite's library, same rows printed: median %.1f ms\n", times.baselineMedian());
    std::printf("ratio window / SQLite: %.2f (median of %d alternating rounds)\n", times.ratio(), rounds);
    // Withdrawn while the temporary folder still exists, so the source name does not go on
    // pointing at a file that is about to be deleted.
    db::overrideDataSource(db::kFrontEndSource, {});
    return 0;
}
