/*
 * Runs an SQL script through SQLite's C interface and times it from opening to closing. runSqlite
 * prepares one statement after another and hands each to printRows, which appends the rows to a
 * text buffer shared by the whole script. The first error is printed by failed, turns the result
 * false and ends the loop, and the time then stays negative.
 */
#include "bench/SqliteBaseline.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace {

// Returns false in every case, so a caller can write "succeeded || failed(...)" and get the
// message only on an error.
bool failed(sqlite3* connection, const char* what)
{
    std::fprintf(stderr, "SQLite baseline: %s: %s\n", what, connection ? sqlite3_errmsg(connection) : "out of memory");
    return false;
}

// Steps through one statement, printing its rows into `text`; written out to `out` every 64 KiB, as
// the tool's buffered output is.
bool printRows(sqlite3* connection, sqlite3_stmt* statement, QByteArray* text, QFile* out, SqliteRun* run)
{
    const int columns = sqlite3_column_count(statement);
    int step = SQLITE_ROW;
    qsizetype start = -1;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        start = text->size();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text->append('|');
            // The text is fetched before its length, because the fetch may convert the value and
            // the byte count must be that of the converted text. NULL gives a null pointer and
            // prints as an empty field.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            text->append(value, value ? sqlite3_column_bytes(statement, c) : 0);
        }
        text->append('\n');
        ++run->lines;
        if (out && text->size() >= 65536) {
            // The last row is copied out before the buffer is cleared, and start goes back to -1
            // so the code after the loop does not cut from offsets that are gone.
            run->lastLine = text->mid(start, text->size() - start - 1);
            start = -1;
            if (out->write(*text) != text->size())
                return failed(nullptr, "writing the rows");
            text->clear();
        }
    }
    if (start >= 0)
        run->lastLine = text->mid(start, text->size() - start - 1);
    return step == SQLITE_DONE || failed(connection, "running a statement");
}

}  // namespace

SqliteRun runSqlite(const QString& file, const QString& sql, bool readOnly, const QString& outFile)
{
    SqliteRun run;
    QElapsedTimer timer;
    timer.start();
    QFile out(outFile);
    if (!outFile.isEmpty() && !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "SQLite baseline: %s cannot be written\n", qPrintable(outFile));
        return run;
    }
    sqlite3* connection = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &connection, flags, nullptr) == SQLITE_OK
        || failed(connection, "opening the file");
    const QByteArray script = sql.toUtf8();
    const char* next = script.constData();
    QByteArray text;
    while (ok && *next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        ok = sqlite3_prepare_v2(connection, next, -1, &statement, &tail) == SQLITE_OK
            || failed(connection, "preparing a statement");
        // A trailing blank or comment prepares without error but yields no statement, so there is
        // nothing to step through.
        if (ok && statement)
            ok = printRows(connection, statement, &text, outFile.isEmpty() ? nullptr : &out, &run);
        sqlite3_finalize(statement);
        next = tail ? tail : "";
    }
    if (ok && !outFile.isEmpty())
        ok = out.write(text) == text.size() || failed(nullptr, "writing the rows");
    out.close();
    // A failed open can still leave a handle behind, so the connection is closed on every path
    // that reaches here.
    sqlite3_close(connection);
    if (ok)
        run.ms = timer.nsecsElapsed() / 1e6;
    return run;
}

}  // namespace bench
