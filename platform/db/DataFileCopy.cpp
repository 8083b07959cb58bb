/*
 * Copies an SQLite file whole by way of SQLite's online backup. copyDataFile has an output file
 * opened under a temporary name, backUp fills that file through two connections of its own, and
 * only a finished copy is given the name `to`. Each step runs only when the ones before it
 * succeeded, and the first to fail leaves its reason for the message.
 */
#include "platform/db/DataFileCopy.h"

#include "platform/files/OutputFile.h"

#include <QScopeGuard>

#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

namespace {

// SQLite's words for a failure of `connection`, or the code's when it has none.
QString sqliteReason(sqlite3* connection, int code)
{
    return QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code));
}

bool backUp(const QString& from, const QString& to, QString* reason)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    // Set up before either open, so every return closes both: SQLite hands out a connection even
    // for most failed opens, and closing a null one does nothing.
    const auto close = qScopeGuard([&] {
        sqlite3_close(source);
        sqlite3_close(target);
    });
    int code = sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        *reason = sqliteReason(source, code);
        return false;
    }
    // Without SQLITE_OPEN_CREATE the target must already be there, so the output file is opened
    // before this runs.
    code = sqlite3_open_v2(to.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        *reason = sqliteReason(target, code);
        return false;
    }
    sqlite3_busy_timeout(source, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        *reason = sqliteReason(target, SQLITE_ERROR);
        return false;
    }
    // -1 copies all pages in one step, so success is SQLITE_DONE and not SQLITE_OK.
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        *reason = code == SQLITE_BUSY || code == SQLITE_LOCKED
                      ? QStringLiteral("another program is writing to it; wait a moment and try again")
                      : sqliteReason(target, code);
        return false;
    }
    return true;
}

}  // namespace

bool copyDataFile(const QString& from, const QString& to, bool ownerOnly, QString* error)
{
    files::OutputFile copy(to);
    QString reason;
    bool ok = copy.open(&reason) && copy.flush(&reason);
    ok = ok && backUp(from, copy.temporaryPath(), &reason);
    // Before the naming, so that the file never stands under `to` with narrower rights than asked
    // for.
    if (ok && !ownerOnly)
        ::fchmod(copy.handle(), 0644);
    ok = ok && copy.commitNew(&reason);
    if (!ok && error)
        *error = QStringLiteral("Could not copy %1 to %2: %3").arg(from, to, reason);
    return ok;
}

}  // namespace db
