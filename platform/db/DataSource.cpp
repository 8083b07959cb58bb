#include "platform/db/DataSource.h"

#include "data/SqlText.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

QHash<QString, QString>& overrides()
{
    static QHash<QString, QString> map;
    return map;
}

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qzrm-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The saved queries as temporary views of this connection.
bool createSavedQueries(QSqlDatabase& database, QString* error)
{
    const QString all = QString::fromUtf8(sqltext::kQueries);
    const QStringList statements = all.split(QRegularExpression(QStringLiteral(";\\s*\\n")), Qt::SkipEmptyParts);
    for (QString statement : statements) {
        statement = statement.trimmed();
        if (statement.isEmpty())
            continue;
        statement.replace(QRegularExpression(QStringLiteral("CREATE VIEW")), QStringLiteral("CREATE TEMP VIEW"));
        QSqlQuery q(database);
        if (!q.exec(statement)) {
            if (error)
                *error = QStringLiteral("The saved queries could not be prepared: %1").arg(q.lastError().text());
            return false;
        }
    }
    return true;
}

QSqlDatabase openFile(const QString& path, QString* error)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newConnectionName());
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The file %1 was not found.").arg(path);
        return database;
    }
    database.setDatabaseName(path);
    if (!database.open()) {
        if (error)
            *error = QStringLiteral("The file %1 could not be opened: %2").arg(path, database.lastError().text());
        return database;
    }
    QSqlQuery(database).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return database;
}

}  // namespace

QSqlDatabase openDataFile(const QString& path, QString* error)
{
    QSqlDatabase database = openFile(path, error);
    if (database.isOpen() && !createSavedQueries(database, error))
        database.close();
    return database;
}

QSqlDatabase openDataSource(const QString& name, QString* error)
{
    const QString path = overrides().value(name);
    if (name.compare(kFrontEndSource, Qt::CaseInsensitive) == 0) {
        if (!path.isEmpty())
            return openDataFile(path, error);
    } else if (!path.isEmpty()) {
        return openFile(path, error);
    }
    if (error)
        *error = QStringLiteral("The data source \"%1\" is not set up.").arg(name);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newConnectionName());
}

void overrideDataSource(const QString& name, const QString& path)
{
    if (path.isEmpty())
        overrides().remove(name);
    else
        overrides().insert(name, path);
}

void closeConnection(QSqlDatabase& database)
{
    const QString name = database.connectionName();
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

}  // namespace db
