// Copying a group of 10,000 people into a new data file made from the template, against copying the
// template and running INSERT ... SELECT of the same rows through SQLite's own library, both in this
// process, in alternate rounds. Run: build/bench/bench_groupcopy [people] [rounds]. Prints the
// median of each and the median of the rounds' ratios.

#include "bench/BenchRuns.h"
#include "bench/SqliteBaseline.h"
#include "groups/GroupCopy.h"
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/files/Folders.h"
#include "tests/support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Makes the source file with two groups: 7, which is copied, and 8, which has a tenth as many
// people and must stay behind. Group 8 makes both sides pick their rows by GroupID instead of
// taking the whole table.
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
    bool ok = database.transaction();
    {
        QSqlQuery q(database);
        ok = ok && q.exec("INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (7, 'Bench', 'Large', 'M')");
        ok = ok && q.exec("INSERT INTO Groups (GroupID, Company, \"Group\", Form) VALUES (8, 'Bench', 'Other', 'M')");
        ok = ok && q.prepare("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, TAKE_DATE, RACE, EDUCATION, "
                             "POSITION, NOTES, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, JP, JPSCORE, ERaw, IRaw, Form, "
                             "Q01, Q50, Q96, Q100) "
                             "VALUES (?, ?, ?, ?, '2024-05-06', ' ', ' ', ' ', 'note', 'E', 15, 'N', 20, 'T', 16, 'P', "
                             "14, 15, 6, 'M', 'a', 'b', 'c', 'd')");
        // One list of names serves both groups, so their people are interleaved in name order. For
        // 10,000 people it holds 11,000 numbers.
        const std::vector<int> names = bench::scatteredOrder(people + people / 10);
        for (int i = 0; ok && i < people + people / 10; ++i) {
            // The first rows up to the requested number go to group 7 and the rest to group 8:
            // with 10,000 people, rows 0 to 9,999 and 10,000 to 10,999.
            q.addBindValue(i < people ? 7 : 8);
            q.addBindValue(QStringLiteral("First%1").arg(names[size_t(i)]));
            q.addBindValue(QStringLiteral("Last%1").arg(names[size_t(i)], 5, 10, QLatin1Char('0')));
            q.addBindValue(i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
            ok = q.exec();
        }
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    }
    // Committed only if every insert worked; otherwise closing the connection drops the unfinished
    // transaction.
    ok = ok && database.commit();
    db::closeConnection(database);
    return ok;
}

// The carried fields, as the copy writes them.
QString personFields()
{
    // The list is used twice in one statement, as the columns to insert and the columns to select,
    // so both sides have the same order. GroupID is left out because the copy gets a new one,
    // while PartID is carried over unchanged.
    QStringList f = {"FIRST_NAME", "PartID", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE", "RACE", "POSITION",
                     "EDUCATION", "NOTES"};
    // Each scale adds three columns; EI gives EI, EISCORE and EIDISCREP.
    for (const char* s : {"EI", "SN", "TF", "JP"})
        f << s << QString(s) + "SCORE" << QString(s) + "DISCREP";
    for (const char* p : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QString(p) + "Raw";
    for (const char* p : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QString(p) + "RawDiscrep";
    f << "Form" << "CPPScoring" << "Field6" << "Field7" << "Field8" << "Field9" << "PrintIndividual";
    // Numbers are padded to two digits, giving Q01 to Q96. The Q100 that makeGroup fills is
    // therefore not among the columns the baseline carries.
    for (int q = 1; q <= 96; ++q)
        f << QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0'));
    return f.join(", ");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::useProgramFolderAboveBenchmark();
    const int people = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    // The baseline starts each run from a copy of this file, so without it there is nothing to
    // compare and the program stops before building any data.
    const QString templateFile = files::findShipped(QStringLiteral("SAMPLE.MDB"));
    if (templateFile.isEmpty()) {
        std::fprintf(stderr, "SAMPLE.MDB not found in the program folder %s\n", qPrintable(files::programFolder()));
        return 1;
    }

    QTemporaryDir dir;
    files::setDataFolder(dir.path());
    const QString source = dir.filePath(QStringLiteral("Bench.mdb"));
    if (!makeGroup(source, people))
        return 1;
    // copyGroup is given a group number and a target but no source file, so the front end's source
    // name is pointed at the file just made.
    db::overrideDataSource(db::kFrontEndSource, source);

    const QString fields = personFields();
    // Each run writes to a file name of its own, the uncounted first run included: nine rounds
    // make Copy0.mdb to Copy9.mdb and Tool0.mdb to Tool9.mdb. No run meets a target left by an
    // earlier one.
    int oursRound = 0, toolRound = 0;
    bench::Rounds times;
    const bool ok = bench::alternate(
        rounds,
        [&]() -> double {
            const QString target = dir.filePath(QStringLiteral("Copy%1.mdb").arg(oursRound++));
            QElapsedTimer t;
            t.start();
            const groups::GroupCopyResult result = groups::copyGroup(7, target, true, false);
            // The clock is read before the result is checked, so the checking is not part of the
            // time.
            const double ms = t.nsecsElapsed() / 1e6;
            // A copy that reports success with the wrong number of people also counts as a failed
            // run.
            if (!result.ok || result.people != people) {
                std::fprintf(stderr, "copy failed: %s\n", qPrintable(result.error));
                return -1;
            }
            return ms;
        },
        [&]() -> double {
            const QString target = dir.filePath(QStringLiteral("Tool%1.mdb").arg(toolRound++));
            QString quoted = source;
            // The path goes into the script as an SQL string, where a single quote is written as
            // two; a folder named o'neil would otherwise end the string early.
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            // Both values are filled in by one arg call, so a percent sign and digit inside the
            // path is not taken for a placeholder. The closing count is the only statement that
            // returns a row, which makes it the last line checked below. It counts the whole
            // table, so it matches only if the template brings no people of its own.
            const QString sql = QStringLiteral(
                "ATTACH '%1' AS s; BEGIN; "
                "INSERT INTO Groups (GroupID, Company, \"Group\", PrintGroup, Form) "
                "SELECT 1, Company, \"Group\", PrintGroup, Form FROM s.Groups WHERE GroupID = 7; "
                "INSERT INTO MBTI (GroupID, %2) SELECT 1, %2 FROM s.MBTI WHERE GroupID = 7; COMMIT; "
                "SELECT count(*) FROM MBTI;").arg(quoted, fields);
            QElapsedTimer t;
            t.start();
            if (!QFile::copy(templateFile, target)) {
                std::fprintf(stderr, "%s could not be copied\n", qPrintable(templateFile));
                return -1;
            }
            const bench::SqliteRun run = bench::runSqlite(target, sql, false);
            // Taken from the outer clock, because run.ms leaves out the copying of the template.
            const double ms = t.nsecsElapsed() / 1e6;
            if (run.ms < 0 || run.lastLine != QByteArray::number(people)) {
                std::fprintf(stderr, "SQLite copied %s people, not %d\n", run.lastLine.constData(), people);
                return -1;
            }
            return ms;
        },
        &times);
    // Withdrawn before the outcome is looked at, so it happens after a failed round too.
    db::overrideDataSource(db::kFrontEndSource, {});
    if (!ok)
        return 1;
    std::printf("group copy, %d people into a new file: median %.1f ms over %d rounds\n", people, times.oursMedian(),
                rounds);
    std::printf("SQLite's library, template copy and INSERT ... SELECT: median %.1f ms\n",
                times.baselineMedian());
    std::printf("ratio program / SQLite: %.2f (median of %d alternating rounds)\n", times.ratio(), rounds);
    return 0;
}
