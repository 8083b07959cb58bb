#include "platform/db/SqliteOldDataReader.h"

#include "platform/db/FileFormat.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

// A read-only connection of its own, removed again when the reader goes.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path) : m_name(newConnectionName())
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        database.open();
    }
    ~ReadOnlyConnection()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

qint64 pragmaNumber(QSqlDatabase database, const char* pragma)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

class SqliteOldDataReader : public OldDataReader {
public:
    SqliteOldDataReader(const QString& path) : m_path(path), m_connection(path) {}

    bool isOpen() const { return m_connection.database().isOpen(); }
    QString openError() const { return m_connection.database().lastError().text(); }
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
        // The name was read from the file's own catalogue and is quoted.
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name))))
            while (q.next())
                names << q.value(1).toString();
        return names;
    }

    qint64 rowCount(const QString& table) override
    {
        const QString name = tableName(table);
        QSqlQuery q(database());
        if (name.isEmpty() || !q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(name))) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

    bool readRows(const QString& table, const QStringList& wanted,
                  const std::function<bool(const OldRow&)>& each, QString* error) override
    {
        const QString name = tableName(table);
        if (name.isEmpty())
            return hasTable(table, error);
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(quoted(name))))
            return fail(error, QStringLiteral("The table %1 of %2 could not be read: %3")
                                   .arg(table, m_path, q.lastError().text()));
        const QSqlRecord record = q.record();
        QVector<int> index;
        for (const QString& field : wanted) {
            int found = -1;
            for (int i = 0; i < record.count() && found < 0; ++i)
                if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
                    found = i;
            index << found;
        }
        OldRow row(wanted.size());
        while (q.next()) {
            for (int i = 0; i < index.size(); ++i) {
                OldField& f = row[i];
                if (index[i] < 0) {
                    f.state = OldField::Missing;
                    continue;
                }
                f.state = OldField::Value;
                f.value = q.value(index[i]);
                if (f.value.isNull())
                    f.value = QVariant();
            }
            if (!each(row)) {
                if (error)
                    error->clear();
                return false;
            }
        }
        if (q.lastError().isValid())
            return fail(error, QStringLiteral("The table %1 of %2 could not be read to its end: %3")
                                   .arg(table, m_path, q.lastError().text()));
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
        auto reader = std::make_unique<SqliteOldDataReader>(file);
        if (!reader->isOpen()) {
            fail(error, QStringLiteral("The file %1 could not be opened: %2").arg(file, reader->openError()));
            return nullptr;
        }
        const qint64 id = pragmaNumber(reader->database(), "application_id");
        if (id == kDataFileId) {
            if (pragmaNumber(reader->database(), "user_version") > kDataFileVersion) {
                fail(error, QStringLiteral("%1 was made by a newer version of The Korvaning RaduRer and cannot be "
                                           "read by this one.").arg(file));
                return nullptr;
            }
            return reader;
        }
        if (id == kFrontEndId && hop == 0 && followLinks) {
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
    fail(error, QStringLiteral("%1 is a database, but neither a version 2 database nor a data file of "
                               "The Korvaning RaduRer.").arg(file));
    return nullptr;
}

}  // namespace db
