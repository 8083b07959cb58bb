#include "platform/db/SqliteOldDataReader.h"

#include "platform/db/FileFormat.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qzrm-olddata-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The start of a rollback journal that SQLite still has to play back (a "hot" journal).
const QByteArray kJournalMark("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

QString neitherKind(const QString& path)
{
    return QStringLiteral("%1 is a database, but neither a version 2 database nor a data file of The Korvaning "
                          "RaduRer").arg(path);
}

// A file that SQLite opens but that holds what no data file of ours holds.
QString damaged(const QString& path, const QString& why)
{
    return QStringLiteral("The file %1 is damaged, so it cannot be read (%2). If you have another copy of it (a "
                          "backup), try that copy.").arg(path, why);
}

QString damagedOrInUse(const QString& path, const QString& why)
{
    return QStringLiteral("The file %1 is damaged or in use by another program, so it cannot be read (%2). Close "
                          "any program that may be using it and try again; if that does not help, try a backup "
                          "copy of it.").arg(path, why);
}

// Why the file cannot be read as it lies, judged by its header and the files SQLite keeps beside
// it while it changes a database: unfinished changes that a reader would have to write back (or
// would miss) mean the file is in use or was left damaged. Empty when it can be read.
QString unfinishedChanges(const QString& path, bool* wal)
{
    // Through SQLite: the file may be a data file this program has open.
    qint64 size = 0;
    QByteArray header;
    db::readFileHead(path, 20, &size, &header);
    // Bytes 18 and 19 are 2 in a file that keeps its changes in a write-ahead log.
    *wal = header.size() == 20 && (header.at(18) == 2 || header.at(19) == 2);
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly) && journal.read(kJournalMark.size()) == kJournalMark)
        return QStringLiteral("changes to it that were not finished lie beside it in %1").arg(journal.fileName());
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        return QStringLiteral("changes to it that were not written into it yet lie beside it in %1")
            .arg(log.filePath());
    return {};
}

// A read-only connection of its own, removed again when the reader goes. Nothing is written
// beside the file: it is opened read-only, and a file in write-ahead-log mode (which would need
// a shared-memory file beside it) as one that does not change while it is read.
class ReadOnlyConnection {
public:
    ReadOnlyConnection(const QString& path, bool wal) : m_name(newConnectionName())
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                            + (wal ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro"));
        database.setDatabaseName(uri);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!database.open()) {
            m_error = database.lastError().text();
            return;
        }
        // A crafted file can hold, or compute, a value of any size: none longer than the limit is read.
        m_open = limitConnection(database, &m_error);
        if (!m_open)
            database.close();
    }
    ~ReadOnlyConnection()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// A number the file keeps in its header; nothing, with SQLite's reason, when it cannot be read.
std::optional<qint64> pragmaNumber(QSqlDatabase database, const char* pragma, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) || !q.next()) {
        *error = q.lastError().isValid() ? q.lastError().databaseText() : QStringLiteral("it gave no answer");
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

// One value as the file holds it: a number, a text, bytes or nothing. False when SQLite could not
// hand it over whole (it ran out of memory), which must not pass for an empty field.
bool columnValue(sqlite3_stmt* statement, int column, QVariant* value)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        *value = QVariant();
        return true;
    case SQLITE_INTEGER:
        *value = qint64(sqlite3_column_int64(statement, column));
        return true;
    case SQLITE_FLOAT:
        *value = sqlite3_column_double(statement, column);
        return true;
    case SQLITE_BLOB: {
        // Empty bytes come as no pointer too; only the error code tells them apart.
        const void* bytes = sqlite3_column_blob(statement, column);
        if (!bytes && sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM)
            return false;
        *value = QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        return true;
    }
    default: {
        const void* text = sqlite3_column_text16(statement, column);
        if (!text)
            return false;
        const int bytes = sqlite3_column_bytes16(statement, column);
        *value = QString(static_cast<const QChar*>(text), bytes / int(sizeof(QChar)));
        return true;
    }
    }
}

class SqliteOldDataReader : public OldDataReader {
public:
    SqliteOldDataReader(const QString& path, bool wal) : m_path(path), m_connection(path, wal) {}

    bool isOpen() const { return m_connection.isOpen(); }
    QString openError() const { return m_connection.error(); }
    QSqlDatabase database() const { return m_connection.database(); }

    QString kind() const override { return QStringLiteral("a data file of The Korvaning RaduRer"); }

    bool hasTable(const QString& table, QString* error) override
    {
        if (!tableName(table).isEmpty())
            return true;
        return fail(error, QStringLiteral("%1 has no table %2.").arg(m_path, table));
    }

    QStringList columns(const QString& table) override
    {
        QStringList names;
        const QString name = tableName(table);
        if (name.isEmpty())
            return names;
        QSqlQuery q(database());
        // The name was read from the file's own catalogue and is quoted. Generated columns are
        // columns too (table_info would leave them out).
        if (q.exec(QStringLiteral("PRAGMA table_xinfo(%1)").arg(quotedIdentifier(name))))
            while (q.next())
                if (q.value(6).toInt() != 1)  // not a hidden column of a virtual table
                    names << q.value(1).toString();
        return names;
    }

    qint64 rowCount(const QString& table) override
    {
        const QString name = tableName(table);
        QSqlQuery q(database());
        if (name.isEmpty() || !q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedIdentifier(name)))
            || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

    bool readRows(const QString& table, const QStringList& wanted,
                  const std::function<bool(const oldreader::OldRow&)>& each, QString* error) override
    {
        const QString name = tableName(table);
        if (name.isEmpty())
            return hasTable(table, error);
        // Only the wanted columns are read, by the names the file gives them.
        const QStringList present = columns(table);
        QStringList selected;
        QVector<int> index;
        for (const QString& field : wanted) {
            int found = -1;
            for (const QString& c : present)
                if (c.compare(field, Qt::CaseInsensitive) == 0) {
                    found = int(selected.size());
                    selected << quotedIdentifier(c);
                    break;
                }
            index << found;
        }
        // The row id first: it tells which row a value that cannot be read is in.
        QString list;
        for (const QString& column : selected)
            list += QStringLiteral(", ") + column;
        const QByteArray sql =
            QStringLiteral("SELECT rowid%1 FROM %2 ORDER BY rowid").arg(list, quotedIdentifier(name)).toUtf8();
        sqlite3* handle = sqliteHandle(database());
        sqlite3_stmt* prepared = nullptr;
        if (!handle || sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            return fail(error, QStringLiteral("The table %1 of %2 could not be read: %3")
                                   .arg(table, m_path, handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                                              : QStringLiteral("the database driver gave no handle")));
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
        oldreader::OldRow row(wanted.size());
        std::optional<qint64> lastRow;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
            for (int i = 0; i < index.size(); ++i) {
                oldreader::OldField& f = row[i];
                if (index[i] < 0) {
                    f.state = oldreader::OldField::Missing;
                    continue;
                }
                f.state = oldreader::OldField::Value;
                if (!columnValue(prepared, index[i] + 1, &f.value))
                    return fail(error, QStringLiteral("The table %1 of %2 could not be read to its end: %3")
                                           .arg(table, m_path, QString::fromUtf8(sqlite3_errmsg(handle))));
            }
            lastRow = sqlite3_column_int64(prepared, 0);
            if (!each(row)) {
                if (error)
                    error->clear();
                return false;
            }
        }
        // A value longer than the limit is never handed over cut short or empty: the file is damaged.
        if (step == SQLITE_TOOBIG) {
            QSqlDatabase connection = database();
            const QString field = longValueField(connection, QStringLiteral("main"), name, lastRow);
            return fail(error, damaged(m_path, valueTooLongReason(name, field)));
        }
        if (step != SQLITE_DONE)
            return fail(error, QStringLiteral("The table %1 of %2 could not be read to its end: %3")
                                   .arg(table, m_path, QString::fromUtf8(sqlite3_errmsg(handle))));
        return true;
    }

private:
    // The table's name as the file spells it; empty when there is none.
    QString tableName(const QString& table) const
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        q.addBindValue(table);
        if (q.exec() && q.next())
            return q.value(0).toString();
        return {};
    }

    QString m_path;
    ReadOnlyConnection m_connection;
};

// The data file a front end of ours links both tables to, read from the front end read-only.
bool linkedFile(QSqlDatabase frontEnd, const QString& path, QString* dataFile, QString* error)
{
    QSqlQuery q(frontEnd);
    if (!q.exec(QStringLiteral("SELECT LinkedTable, DataFile FROM %1").arg(kLinksTable)))
        return fail(error, QStringLiteral("The links of %1 could not be read: %2").arg(path, q.lastError().text()));
    QString groups, people;
    while (q.next()) {
        const QString table = q.value(0).toString();
        if (table.compare(QLatin1String("Groups"), Qt::CaseInsensitive) == 0)
            groups = q.value(1).toString();
        else if (table.compare(QLatin1String("MBTI"), Qt::CaseInsensitive) == 0)
            people = q.value(1).toString();
    }
    if (groups.isEmpty() || groups != people)
        return fail(error, QStringLiteral("%1 is a front-end file of The Korvaning RaduRer that links to no data file "
                                          "that could be read.").arg(path));
    *dataFile = groups;
    return true;
}

}  // namespace

std::unique_ptr<OldDataReader> openSqliteOldDataFile(const QString& path, QString* error, bool followLinks)
{
    QString file = path;
    // A front end is followed once, to its data file; a data file is read as it is.
    for (int hop = 0; hop < 2; ++hop) {
        bool wal = false;
        const QString unfinished = unfinishedChanges(file, &wal);
        if (!unfinished.isEmpty()) {
            fail(error, damagedOrInUse(file, unfinished));
            return nullptr;
        }
        auto reader = std::make_unique<SqliteOldDataReader>(file, wal);
        if (!reader->isOpen()) {
            fail(error, damagedOrInUse(file, reader->openError()));
            return nullptr;
        }
        QString problem;
        const std::optional<qint64> id = pragmaNumber(reader->database(), "application_id", &problem);
        if (!id) {
            fail(error, damagedOrInUse(file, problem));
            return nullptr;
        }
        if (*id == kDataFileId) {
            const std::optional<qint64> version = pragmaNumber(reader->database(), "user_version", &problem);
            if (!version) {
                fail(error, damagedOrInUse(file, problem));
                return nullptr;
            }
            if (*version > kDataFileVersion) {
                fail(error, QStringLiteral("%1 was made by a newer version of The Korvaning RaduRer and cannot be "
                                           "read by this one.").arg(file));
                return nullptr;
            }
            // Refused before any row is read: a computed field, say, would be computed while it is copied.
            QSqlDatabase connection = reader->database();
            QSqlError failure;
            const QString foreign = foreignStructure(connection, QStringLiteral("main"), &failure);
            if (failure.isValid()) {
                fail(error, damagedOrInUse(file, failure.databaseText()));
                return nullptr;
            }
            if (!foreign.isEmpty()) {
                fail(error, neitherKind(file) + QStringLiteral(" (%1, which the program never makes).").arg(foreign));
                return nullptr;
            }
            return reader;
        }
        if (*id == kFrontEndId && hop == 0 && followLinks) {
            QString linked;
            if (!linkedFile(reader->database(), file, &linked, error))
                return nullptr;
            if (!QFileInfo(linked).isFile()) {
                fail(error, QStringLiteral("%1 links to the data file %2, which was not found.").arg(file, linked));
                return nullptr;
            }
            file = linked;
            continue;
        }
        break;
    }
    fail(error, neitherKind(file) + QLatin1Char('.'));
    return nullptr;
}

}  // namespace db
