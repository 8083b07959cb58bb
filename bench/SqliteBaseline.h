#pragma once
// The baseline of the data benchmarks: SQLite's own library, called in the benchmark's process,
// doing what the sqlite3 command-line tool does with a script: open the file, run each statement
// and print every row's values as text, '|' between columns and a line per row.

#include <QString>

namespace bench {

struct SqliteRun {
    double ms = -1;  // negative: the run failed, and said why on stderr
    long long lines = 0;
    QByteArray lastLine;  // the last row printed, without its line end
};

// Runs `sql` (one or more statements) on `file`. The lines go to `outFile` when one is named (as the
// tool's output redirected to a file) and are otherwise kept in memory until the run ends. The time
// covers opening, running, writing and closing.
SqliteRun runSqlite(const QString& file, const QString& sql, bool readOnly, const QString& outFile = QString());

}  // namespace bench
