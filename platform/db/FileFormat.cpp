#include "platform/db/FileFormat.h"

#include "data/SqlText.h"
#include "platform/files/Folders.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace db {

namespace {

QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qzrm-format-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Statements of a script: a statement ends at a ';' at the end of a line, except inside a
// CREATE TRIGGER, which ends at its "END;".
QStringList splitScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool inTrigger = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("--")) || (line.isEmpty() && current.isEmpty()))
            continue;
        current += rawLine + QLatin1Char('\n');
        if (current.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        const bool ends = inTrigger ? line.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << current.trimmed();
            current.clear();
            inTrigger = false;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

bool exec(QSqlDatabase& database, const QString& sql, QString* error, const QVariantList& params = {})
{
    QSqlQuery q(database);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// Runs `body` on a fresh connection to `path` and closes it again.
template <typename Body>
bool withFile(const QString& path, const QString& options, Body body)
{
    bool result = false;
    const QString name = connectionName();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        database.setConnectOptions(options);
        result = body(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool pragmaInt(QSqlDatabase& database, const QString& schema, const char* pragma, qint64* value, QSqlError* error)
{
    // Schema names come only from this layer ("main", "data"), never from outside.
    Q_ASSERT(schema == QLatin1String("main") || schema == QLatin1String("data"));
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1.%2").arg(schema, QLatin1String(pragma))) || !q.next()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    *value = q.value(0).toLongLong();
    return true;
}

bool hasTable(QSqlDatabase& database, const QString& schema, const QString& table)
{
    Q_ASSERT(schema == QLatin1String("main") || schema == QLatin1String("data"));
    QSqlQuery q(database);
    q.prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(schema));
    q.addBindValue(table);
    return q.exec() && q.next();
}

QString notOurs(const QString& path)
{
    return QStringLiteral("%1 is not a data file of The Korvaning RaduRer. Choose a data file made by this "
                          "program (for example a copy of Sample.mdb).").arg(path);
}

QString damaged(const QString& path, const QString& how)
{
    return QStringLiteral("%1 is damaged (%2). Use a backup copy of the file.").arg(path, how);
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// What the file's own header tells about it before SQLite reads it: empty, or an SQLite file cut
// short (a copy that stopped part-way). "" when nothing is wrong that the header shows.
QString headerDamage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = f.size();
    if (size == 0)
        return QStringLiteral("%1 is empty: it holds no data at all. It may have been cut off while being copied; "
                              "use a backup copy of the file.").arg(path);
    const QByteArray header = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!header.startsWith(magic))
        return {};
    if (header.size() < 100)
        return damaged(path, QStringLiteral("it ends inside its header"));
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is valid only when written by the same change as the change counter.
    const bool countValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (countValid && pages > 0 && size < qint64(pageSize) * pages)
        return damaged(path, QStringLiteral("it is shorter than its header says; it may have been cut off while "
                                            "being copied"));
    return {};
}

// The reason SQLite could not read the file, by its error code.
QString readFailure(const QString& path, const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    switch (code) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return QStringLiteral("%1 is in use by another program, which keeps it locked. Close that program (or "
                              "wait until it has finished) and try again.").arg(path);
    case 11:  // SQLITE_CORRUPT
        return damaged(path, error.databaseText());
    case 14:  // SQLITE_CANTOPEN
        return QStringLiteral("%1 could not be opened: %2").arg(path, error.databaseText());
    default:
        break;
    }
    const QString header = headerDamage(path);
    if (!header.isEmpty())
        return header;
    return notOurs(path) + QStringLiteral(" (%1)").arg(error.text());
}

}  // namespace

bool execScript(QSqlDatabase& database, const QString& script, QString* error)
{
    if (!database.transaction()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }
    for (const QString& statement : splitScript(script)) {
        if (!exec(database, statement, error)) {
            database.rollback();
            return false;
        }
    }
    if (!database.commit()) {
        if (error)
            *error = database.lastError().text();
        database.rollback();
        return false;
    }
    return true;
}

bool createDataFile(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(path);
        return false;
    }
    const bool ok = withFile(path, QString(), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = database.lastError().text();
            return false;
        }
        files::makeOwnerOnly(path);
        return execScript(database, QString::fromUtf8(sqltext::kSchema), error)
            && exec(database, QStringLiteral("PRAGMA application_id = %1").arg(kDataFileId), error)
            && exec(database, QStringLiteral("PRAGMA user_version = %1").arg(kDataFileVersion), error);
    });
    files::makeOwnerOnly(path);
    return ok;
}

bool createFrontEnd(const QString& path, const QString& dataFile, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file %1 already exists.").arg(path);
        return false;
    }
    const bool ok = withFile(path, QString(), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = database.lastError().text();
            return false;
        }
        files::makeOwnerOnly(path);
        const QString script = QStringLiteral(
            "CREATE TABLE %1 (LinkedTable TEXT PRIMARY KEY COLLATE NOCASE, DataFile TEXT NOT NULL);\n").arg(kLinksTable);
        if (!execScript(database, script, error)
            || !exec(database, QStringLiteral("PRAGMA application_id = %1").arg(kFrontEndId), error)
            || !exec(database, QStringLiteral("PRAGMA user_version = %1").arg(kFrontEndVersion), error))
            return false;
        for (const char* table : {"Groups", "MBTI"})
            if (!exec(database, QStringLiteral("INSERT INTO %1 (LinkedTable, DataFile) VALUES (?, ?)").arg(kLinksTable),
                      error, {QString::fromLatin1(table), dataFile.isNull() ? QStringLiteral("") : dataFile}))
                return false;
        return true;
    });
    files::makeOwnerOnly(path);
    return ok;
}

bool checkDataSchema(QSqlDatabase& database, const QString& schema, const QString& path, QString* error)
{
    qint64 id = 0, version = 0;
    QSqlError detail;
    if (!pragmaInt(database, schema, "application_id", &id, &detail)) {
        if (error)
            *error = readFailure(path, detail);
        return false;
    }
    if (id != kDataFileId) {
        if (error)
            *error = id == kFrontEndId
                ? QStringLiteral("%1 is the program's front-end file, not a data file.").arg(path)
                : notOurs(path);
        return false;
    }
    pragmaInt(database, schema, "user_version", &version, nullptr);
    if (version > kDataFileVersion) {
        if (error)
            *error = QStringLiteral("%1 was made by a newer version of The Korvaning RaduRer and cannot be used "
                                    "by this one.").arg(path);
        return false;
    }
    for (const char* table : {"Groups", "MBTI"}) {
        if (!hasTable(database, schema, QString::fromLatin1(table))) {
            if (error)
                *error = QStringLiteral("%1 has no table %2, so it cannot be used as a data file.")
                             .arg(path, QString::fromLatin1(table));
            return false;
        }
    }
    return true;
}

bool checkFrontEndSchema(QSqlDatabase& database, const QString& path, QString* error)
{
    qint64 id = 0, version = 0;
    QSqlError detail;
    if (!pragmaInt(database, QStringLiteral("main"), "application_id", &id, &detail) || id != kFrontEndId) {
        if (error)
            *error = QStringLiteral("%1 is not the front-end file of The Korvaning RaduRer.").arg(path);
        return false;
    }
    pragmaInt(database, QStringLiteral("main"), "user_version", &version, nullptr);
    if (version > kFrontEndVersion || !hasTable(database, QStringLiteral("main"), kLinksTable)) {
        if (error)
            *error = QStringLiteral("%1 was made by another version of The Korvaning RaduRer and cannot be "
                                    "used by this one.").arg(path);
        return false;
    }
    return true;
}

QString notAFileReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("The file %1 was not found.").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a data file.").arg(path);
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("The file %1 was not found (it is a link to nothing).").arg(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("%1 is a pipe, not a data file.").arg(path);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("%1 is a device, not a data file.").arg(path);
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("%1 is a socket, not a data file.").arg(path);
#endif
    if (!info.isFile())
        return QStringLiteral("%1 is not an ordinary file, so it cannot be a data file.").arg(path);
    return {};
}

bool checkDataFile(const QString& path, QString* error)
{
    QString why = notAFileReason(path);
    if (why.isEmpty())
        why = headerDamage(path);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // A second is enough for another program to finish a write; longer, and it is holding the file.
    return withFile(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"), [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = readFailure(path, database.lastError());
            return false;
        }
        return checkDataSchema(database, QStringLiteral("main"), path, error);
    });
}

}  // namespace db
