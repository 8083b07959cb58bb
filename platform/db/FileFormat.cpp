#include "platform/db/FileFormat.h"

#include "data/SqlText.h"
#include "platform/files/Folders.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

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
bool withFile(const QString& path, bool readOnly, Body body)
{
    bool result = false;
    const QString name = connectionName();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (readOnly)
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        result = body(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool pragmaInt(QSqlDatabase& database, const QString& schema, const char* pragma, qint64* value, QString* error)
{
    // Schema names come only from this layer ("main", "data"), never from outside.
    Q_ASSERT(schema == QLatin1String("main") || schema == QLatin1String("data"));
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1.%2").arg(schema, QLatin1String(pragma))) || !q.next()) {
        if (error)
            *error = q.lastError().text();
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
    const bool ok = withFile(path, false, [&](QSqlDatabase& database) {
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
    const bool ok = withFile(path, false, [&](QSqlDatabase& database) {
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
    QString detail;
    if (!pragmaInt(database, schema, "application_id", &id, &detail)) {
        if (error)
            *error = notOurs(path) + QStringLiteral(" (%1)").arg(detail);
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
    QString detail;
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

bool checkDataFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("The file %1 was not found.").arg(path);
        return false;
    }
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("%1 is a folder, not a data file.").arg(path);
        return false;
    }
    return withFile(path, true, [&](QSqlDatabase& database) {
        if (!database.open()) {
            if (error)
                *error = QStringLiteral("The file %1 could not be opened: %2").arg(path, database.lastError().text());
            return false;
        }
        return checkDataSchema(database, QStringLiteral("main"), path, error);
    });
}

}  // namespace db
