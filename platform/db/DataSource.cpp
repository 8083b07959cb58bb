/*
 * Turns data source names into open SQLite connections and looks after the links from a front-end
 * file to its data file. openDataSource picks a path from two process-wide tables, the overrides
 * and the providers, or for the front-end name falls back to the per-user file. The opening
 * functions all build on openFile, then check what they opened and, for data files, add the saved
 * queries as temporary views. A failed open still returns a registered but closed connection,
 * which needs closeConnection like any other; Connection does that by itself when its last copy
 * goes.
 */
#include "platform/db/DataSource.h"

#include "data/SqlText.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace db {

namespace {

QHash<QString, QString>& overrides()
{
    static QHash<QString, QString> map;
    return map;
}

QHash<QString, std::function<QString(QString*)>>& providers()
{
    static QHash<QString, std::function<QString(QString*)>> map;
    return map;
}

QString newConnectionName()
{
    // Only uniqueness matters (qzrm-0, qzrm-1 and so on), so a relaxed increment is enough. Qt
    // replaces a connection when its name is registered again, which would cut off its user.
    static QAtomicInt counter;
    return QStringLiteral("qzrm-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The saved queries as temporary views, by name, each with the statement that makes it.
const QList<QPair<QString, QByteArray>>& savedQueryStatements()
{
    static const QList<QPair<QString, QByteArray>> statements = [] {
        QList<QPair<QString, QByteArray>> list;
        const QString all = QString::fromUtf8(sqltext::kQueries);
        static const QRegularExpression create(QStringLiteral("\\bCREATE VIEW\\s+(\\w+)"));
        // Only a semicolon followed by a line break ends a statement; one in the middle of a line
        // stays part of it.
        for (const QString& statement : all.split(QRegularExpression(QStringLiteral(";\\s*\\n")), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = create.match(statement);
            if (!m.hasMatch())
                continue;
            // Whatever stands before CREATE VIEW, such as comment lines, is cut off, so the
            // replacement below can work on the first 11 characters. The semicolon lost in the
            // split is put back after it.
            QString temporary = statement.mid(m.capturedStart()).trimmed();
            temporary.replace(0, int(qstrlen("CREATE VIEW")), QStringLiteral("CREATE TEMP VIEW"));
            list.append({m.captured(1), (temporary + QLatin1Char(';')).toUtf8()});
        }
        return list;
    }();
    return statements;
}

// The saved queries (all, or those named) as temporary views of this connection. Every open makes
// them, so the statements are put together once and run as one script.
bool createSavedQueries(QSqlDatabase& database, QString* error, const std::optional<QStringList>& names)
{
    QByteArray script;
    for (const auto& [name, statement] : savedQueryStatements())
        if (!names || names->contains(name, Qt::CaseInsensitive))
            script += statement + '\n';
    sqlite3* handle = sqliteHandle(database);
    char* message = nullptr;
    // sqlite3_exec runs all the statements of the script, where a QSqlQuery takes one at a time.
    // An empty script, from a list that names no saved query, succeeds too.
    if (handle && sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QStringLiteral("The saved queries could not be prepared: %1")
                     .arg(message ? QString::fromUtf8(message) : QStringLiteral("the database driver gave no handle"));
    sqlite3_free(message);
    return false;
}

// Shared by all the opening functions. Callers tell success by isOpen(), since every path returns
// a registered connection that they must remove in the end.
QSqlDatabase openFile(const QString& path, QString* error)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newConnectionName());
    // Asked before open(), because SQLite would otherwise create a missing file instead of
    // failing.
    if (const QString why = notAFileReason(path); !why.isEmpty()) {
        if (error)
            *error = why;
        return database;
    }
    database.setDatabaseName(path);
    if (!database.open()) {
        if (error)
            *error = QStringLiteral("The file %1 could not be opened: %2").arg(path, database.lastError().text());
        return database;
    }
    // The limits go on before the callers' checks read the file, so those reads are already bound
    // by them.
    if (!limitConnection(database, error)) {
        database.close();
        return database;
    }
    // SQLite keeps this setting per connection and not in the file, so each open has to make it
    // again.
    QSqlQuery(database).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return database;
}

// Returns false so that a caller can set the reason and the result in one expression.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Reads both links of an open front end. They must name one file: the switch writes them together.
bool readLinks(QSqlDatabase& database, const QString& frontEnd, QString* dataFile, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("SELECT LinkedTable, DataFile FROM %1").arg(kLinksTable)))
        return fail(error, QStringLiteral("The links of %1 could not be read: %2").arg(frontEnd, q.lastError().text()));
    QHash<QString, QString> links;
    // Keys are lowercased, so a row for "Groups" is found under "groups" however the file spells
    // it.
    while (q.next())
        links.insert(q.value(0).toString().toLower(), q.value(1).toString());
    const QString groups = links.value(QStringLiteral("groups"));
    const QString people = links.value(QStringLiteral("mbti"));
    // contains() is asked separately because value() gives an empty string for a missing row,
    // which would pass for a link not chosen yet. With only the groups row present and empty, both
    // values are equal, yet the links count as damaged.
    if (!links.contains(QStringLiteral("groups")) || !links.contains(QStringLiteral("mbti")) || groups != people)
        return fail(error, QStringLiteral("The links of %1 are damaged. Choose your data file again with "
                                          "\"Choose Database...\" in the File menu.").arg(frontEnd));
    // Both links are equal here, so testing one covers both. `dataFile` is written only after
    // this, and a caller's value stays as it was on failure.
    if (groups.isEmpty())
        return fail(error, QStringLiteral("No data file has been chosen yet. Choose one with \"Choose Database...\" "
                                          "in the File menu."));
    *dataFile = groups;
    return true;
}

}  // namespace

QByteArray savedQueryStatement(const QString& name)
{
    for (const auto& [queryName, statement] : savedQueryStatements())
        if (queryName.compare(name, Qt::CaseInsensitive) == 0)
            return statement;
    return {};
}

QSqlDatabase openFrontEnd(const QString& frontEnd, QString* error, const std::optional<QStringList>& savedQueries)
{
    QSqlDatabase database = openFile(frontEnd, error);
    if (!database.isOpen())
        return database;
    QString dataFile;
    // The schema check goes first: it makes sure that the links table is there for readLinks.
    bool ok = checkFrontEndSchema(database, frontEnd, error) && readLinks(database, frontEnd, &dataFile, error);
    // Asked ahead of checkDataFile, whose words for a missing file don't tell the person where to
    // choose another.
    if (ok && !QFileInfo::exists(dataFile)) {
        ok = fail(error, QStringLiteral("The current data file %1 was not found. Choose another one with "
                                        "\"Choose Database...\" in the File menu.").arg(dataFile));
    }
    // Checked on its own first, so that a file that is no database at all is named as such.
    ok = ok && checkDataFile(dataFile, error);
    if (ok) {
        // The path reaches SQL only as a bound value.
        QSqlQuery attach(database);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS data"));
        attach.addBindValue(dataFile);
        if (!attach.exec())
            ok = fail(error, QStringLiteral("The current data file %1 could not be opened: %2")
                                 .arg(dataFile, attach.lastError().text()));
    }
    // Checked again on the connection that will read it, as the file may have changed since
    // checkDataFile closed it. An unchanged file can pass at once by the stamp kept from that
    // check.
    ok = ok && checkDataSchema(database, QStringLiteral("data"), dataFile, error)
         && createSavedQueries(database, error, savedQueries);
    if (!ok)
        database.close();
    return database;
}

bool checkFrontEnd(const QString& frontEnd, QString* error)
{
    QSqlDatabase database = openFile(frontEnd, error);
    const bool ok = database.isOpen() && checkFrontEndSchema(database, frontEnd, error);
    // Runs after a failed open too, because openFile registers the name before it looks at the
    // file.
    closeConnection(database);
    return ok;
}

bool linkedDataFile(const QString& frontEnd, QString* dataFile, QString* error)
{
    QSqlDatabase database = openFile(frontEnd, error);
    const bool ok = database.isOpen() && checkFrontEndSchema(database, frontEnd, error)
                    && readLinks(database, frontEnd, dataFile, error);
    closeConnection(database);
    return ok;
}

// readLinks can't answer this, since it refuses empty links. A file that can't be opened or isn't
// a front end simply gives false, and the reason is dropped.
bool isUnlinkedFrontEnd(const QString& frontEnd)
{
    QString error;
    QSqlDatabase database = openFile(frontEnd, &error);
    bool unlinked = database.isOpen() && checkFrontEndSchema(database, frontEnd, &error);
    if (unlinked) {
        // The query lives in this block so that it is gone before closeConnection removes the
        // connection it uses.
        QSqlQuery q(database);
        // Counts the rows whose link is NULL or empty. With Groups unlinked and MBTI linked the
        // count is 1, so the answer is false.
        unlinked = q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LinkedTable IN ('Groups', 'MBTI') "
                                         "AND COALESCE(DataFile, '') = ''").arg(kLinksTable))
                   && q.next() && q.value(0).toInt() == 2;
    }
    closeConnection(database);
    return unlinked;
}

bool relinkFrontEnd(const QString& frontEnd, const QString& dataFile, QString* error)
{
    QSqlDatabase database = openFile(frontEnd, error);
    bool ok = database.isOpen() && checkFrontEndSchema(database, frontEnd, error);
    if (ok && !database.transaction())
        ok = fail(error, QStringLiteral("%1 could not be changed: %2").arg(frontEnd, database.lastError().text()));
    if (ok) {
        // Both tables move together or not at all.
        QSqlQuery q(database);
        q.prepare(QStringLiteral("UPDATE %1 SET DataFile = ? WHERE LinkedTable IN ('Groups', 'MBTI')").arg(kLinksTable));
        q.addBindValue(dataFile);
        // An update that hits only one row is no SQL error, but it would leave half a link pair,
        // so any count other than 2 is rolled back.
        if (!q.exec() || q.numRowsAffected() != 2) {
            const QString why = q.lastError().text();
            database.rollback();
            // After a wrong row count there is no error text to add, and the message just ends
            // with a full stop.
            ok = fail(error, QStringLiteral("The links of %1 could not be changed%2").arg(
                                 frontEnd, why.trimmed().isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
        } else if (!database.commit()) {
            // Read before the rollback, which may replace the connection's last error with its
            // own.
            const QString why = database.lastError().text();
            database.rollback();
            ok = fail(error, QStringLiteral("The links of %1 could not be changed: %2").arg(frontEnd, why));
        }
    }
    closeConnection(database);
    return ok;
}

QSqlDatabase openDataFile(const QString& path, QString* error, const std::optional<QStringList>& savedQueries)
{
    // SQLite takes an empty file for an empty database, which would then be "not a data file":
    // it is named as checkDataFile names it.
    if (const QString why = unreadableFileReason(path); !why.isEmpty()) {
        if (error)
            *error = why;
        // Never opened, but registered under a name of its own, so the caller can treat it like
        // any other failed open.
        return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newConnectionName());
    }
    QSqlDatabase database = openFile(path, error);
    // The file is opened directly, so its tables are in "main"; openFrontEnd attaches it as
    // "data". The saved queries work over either, as SQLite looks up an unqualified table name in
    // the attached files too.
    if (database.isOpen()
        && (!checkDataSchema(database, QStringLiteral("main"), path, error) || !createSavedQueries(database, error, savedQueries)))
        database.close();
    return database;
}

QSqlDatabase openDataSource(const QString& name, QString* error, const std::optional<QStringList>& savedQueries)
{
    const QString path = overrides().value(name);
    // The front-end name is settled first, so a provider registered under it is never asked. Its
    // override names a data file, which is opened without any front end.
    if (name.compare(kFrontEndSource, Qt::CaseInsensitive) == 0) {
        if (!path.isEmpty())
            return openDataFile(path, error, savedQueries);
        return openFrontEnd(frontEndPath(), error, savedQueries);
    } else if (const auto file = providers().value(name.toLower()); file || !path.isEmpty()) {
        // The file of a source that a part of the program above looks after (made ready at first
        // use), unless an override names another.
        const QString target = !path.isEmpty() ? path : file(error);
        // The provider has been given `error` for its reason, so nothing is added here.
        if (target.isEmpty())
            return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newConnectionName());
        QSqlDatabase database = openFile(target, error);
        // These sources don't have the tables of a data file, so only the lengths of their values
        // are checked, and no saved queries are made.
        if (database.isOpen() && !checkValueLengths(database, QStringLiteral("main"), target, error))
            database.close();
        return database;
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

void provideDataSource(const QString& name, std::function<QString(QString* error)> file)
{
    // Stored in lower case, as openDataSource looks it up. A second call for the same name
    // replaces the first provider.
    providers().insert(name.toLower(), std::move(file));
}

void closeConnection(QSqlDatabase& database)
{
    // The name is read first, since the handle is emptied before the removal. Qt wants no
    // QSqlDatabase or query still using a connection when it is removed, so callers must let go of
    // their own copies and queries beforehand.
    const QString name = database.connectionName();
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// Held by all copies of a Connection and destroyed with the last one. A QSqlDatabase taken from
// database() doesn't keep it alive: the connection closes under it.
struct Connection::Shared {
    QSqlDatabase database;
    QString error;

    ~Shared()
    {
        if (database.isValid())
            closeConnection(database);
    }
};

// Shared is made even when opening fails, so that error() can give the reason. No list of saved
// queries is passed, so the front end gets them all.
Connection Connection::open(const QString& source)
{
    Connection c;
    c.m_shared = std::make_shared<Shared>();
    c.m_shared->database = openDataSource(source, &c.m_shared->error);
    return c;
}

Connection Connection::reuseOrOpen(const Connection& given, const QString& source)
{
    // A `given` that is closed is passed over together with its error; the caller then sees only
    // the outcome of the new open.
    return given.isOpen() ? given : open(source);
}

bool Connection::isOpen() const { return m_shared && m_shared->database.isOpen(); }

QSqlDatabase Connection::database() const { return m_shared ? m_shared->database : QSqlDatabase(); }

QString Connection::error() const
{
    // Only a default-made Connection, or one moved from, has no Shared; it never tried to open
    // anything.
    if (!m_shared)
        return QStringLiteral("No data file was opened.");
    return m_shared->error;
}

}  // namespace db
