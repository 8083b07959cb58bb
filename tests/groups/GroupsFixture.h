#pragma once
// The fixture data file of the groups tests, made the front end's data file for one test.

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"

#include <QSqlQuery>
#include <QVariant>

namespace groupstest {

// Runs statements on a data file.
inline bool exec(const QString& dataFile, const QStringList& statements)
{
    QString error;
    QSqlDatabase database = db::openDataFile(dataFile, &error);
    bool ok = database.isOpen();
    for (const QString& s : statements) {
        QSqlQuery q(database);
        ok = q.exec(s) && ok;
    }
    db::closeConnection(database);
    return ok;
}

// Reads one value straight from the data file.
inline QVariant peek(const QString& dataFile, const QString& sql)
{
    QString error;
    QSqlDatabase database = db::openDataFile(dataFile, &error);
    QVariant v;
    {
        QSqlQuery q(database);
        if (q.exec(sql) && q.next())
            v = q.value(0);
    }
    db::closeConnection(database);
    return v;
}

// The two-group fixture (groups 2 "Acme"/"Sales" M and 3 "Acme"/"Board" G; Ann Berg and Carl
// Dahl in 2, Eve Falk in 3) as the front end's data file while the object lives.
class Fixture {
public:
    explicit Fixture(const QString& dataFolder, const QStringList& more = {})
        : m_file(files::join(dataFolder, QStringLiteral("Groups.mdb")))
    {
        m_ok = testsupport::makeDataFile(m_file) && exec(m_file, more);
        db::overrideDataSource(db::kFrontEndSource, m_file);
    }
    ~Fixture() { db::overrideDataSource(db::kFrontEndSource, QString()); }
    bool ok() const { return m_ok; }
    QString file() const { return m_file; }
    QVariant peek(const QString& sql) const { return groupstest::peek(m_file, sql); }

private:
    QString m_file;
    bool m_ok = false;
};

}  // namespace groupstest
