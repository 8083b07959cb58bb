// Reads one group of 1,000 people out of a data file of 100,000 through the front end and the
// saved query qryMBTI, as the record window does, and compares it with SQLite's own library running
// the same query on the same file and printing the rows, both in this process, in alternate rounds.
//
//   build/bench/bench_groupread [repetitions]

#include "bench/BenchRuns.h"
#include "bench/SqliteBaseline.h"
#include "data/demo/DemoData.h"
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/RecordSet.h"
#include "session/SavedQueries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Builds the data file and the front end once, then times both sides on them. The counters below
// live outside the two callables, which capture them by reference: the sums grow over every run,
// the row counts keep the latest run's value.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so at least one round is counted.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("Bench.mdb"));
    const QString frontEnd = dir.filePath(QStringLiteral("MBTI32.mdb"));
    QString error;
    demodata::Options options;
    // 100,000 people spread evenly over 100 groups gives 1,000 in each, the number of rows one
    // read should return.
    options.people = 100000;
    options.groups = 100;
    options.evenGroups = true;
    QElapsedTimer timer;
    timer.start();
    {
        if (!db::createDataFile(dataFile, &error) || !db::createFrontEnd(frontEnd, dataFile, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase database = db::openDataFile(dataFile, &error);
        const bool ok = database.isOpen() && demodata::fill(database, options, &error);
        // Closed before any round starts, so neither side runs beside the connection that filled
        // the file.
        db::closeConnection(database);
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("data file of %d people in %d groups made in %lld ms\n", options.people, options.groups,
                static_cast<long long>(timer.elapsed()));

    const int group = 42;
    // Baseline: the same rows in the same order, every column.
    const QString query = QStringLiteral(
        "SELECT * FROM MBTI WHERE GroupID = %1 ORDER BY LAST_NAME COLLATE NOCASE, FIRST_NAME COLLATE NOCASE, PartID;")
                              .arg(group);
    // Summed over all runs, including the uncounted first one, so the report divides by
    // repetitions + 1: with 20 repetitions, by 21. The two nanosecond sums below are treated the
    // same way.
    qint64 fields = 0;
    int rows = 0;
    long long baselineRows = 0;
    qint64 openNs = 0, queryNs = 0;
    bench::Rounds rounds;
    const bool ok = bench::alternate(
        repetitions,
        [&]() -> double {
            // Ours: open the front end (attach, checks, saved queries), open the record set, read every field.
            QElapsedTimer whole, part;
            // Two clocks run side by side: whole gives the figure returned for the round, while
            // part is restarted for each step and feeds the averages printed at the end.
            whole.start();
            part.start();
            QSqlDatabase database = db::openFrontEnd(frontEnd, &error);
            openNs += part.nsecsElapsed();
            if (!database.isOpen()) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return -1;
            }
            {
                // The record set lives in this inner block so that it is destroyed before its
                // connection is closed below.
                const db::RecordSource people = session::savedQuery(QStringLiteral("qryMBTI"));
                db::RecordSet rs;
                part.start();
                if (!rs.open(database, people, {{QStringLiteral("GroupID"), group}})) {
                    std::fprintf(stderr, "%s\n", qPrintable(rs.lastError()));
                    return -1;
                }
                queryNs += part.nsecsElapsed();
                const QStringList names = rs.fieldNames();
                rows = rs.count();
                // Each field of each row is asked for by name, so the time includes delivering the
                // values and not just finding the rows. Counting the non-null ones gives the loop
                // a result to report.
                for (bool more = rs.moveFirst(); more; more = rs.moveNext())
                    for (const QString& name : names)
                        fields += rs.value(name).isNull() ? 0 : 1;
            }
            // Closing falls inside the measured time, as it does in the baseline's run.
            db::closeConnection(database);
            return whole.nsecsElapsed() / 1e6;
        },
        [&]() -> double {
            // No output file is named, so the baseline keeps its printed rows in memory and writes
            // nothing to disk.
            const bench::SqliteRun run = bench::runSqlite(dataFile, query, true);
            baselineRows = run.lines;
            return run.ms;
        },
        &rounds);
    if (!ok)
        return 1;

    std::printf("group %d: %d rows through qryMBTI (%lld non-null fields read), %lld rows from SQLite\n", group, rows,
                static_cast<long long>(fields / (repetitions + 1)), baselineRows);
    std::printf("ours:    %8.2f ms per read, median (front end opened, data file attached, record set read)\n",
                rounds.oursMedian());
    std::printf("SQLite:  %8.2f ms per read, median (data file opened, query run, rows printed)\n",
                rounds.baselineMedian());
    // These two are plain averages that include the first, uncounted run, so they need not add up
    // to the median above.
    std::printf("         ours spends on average %.2f ms opening the front end, %.2f ms opening the record set\n",
                openNs / 1e6 / (repetitions + 1), queryNs / 1e6 / (repetitions + 1));
    std::printf("ratio ours / SQLite: %.2f (median of %d alternating rounds)\n", rounds.ratio(), repetitions);
    // A timing means little if the sides read different amounts, so unequal row counts from the
    // last runs make the program exit with 1.
    return rows == baselineRows ? 0 : 1;
}
