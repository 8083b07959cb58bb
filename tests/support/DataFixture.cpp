/*
 * Builds small SQLite data files for tests, then reads, alters or locks them from outside the
 * program's own connections. makeLinkedFrontEnd() chains the two file makers, while peek() and
 * alterFile() both go through runPlain(). The functions that return statement lists change nothing
 * themselves; their result is meant for alterFile(). runPlain() and OtherProgram each use one
 * fixed connection name, so two OtherProgram objects must not be alive at once.
 */
#include "tests/support/DataFixture.h"

#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace testsupport {

bool makeDataFile(const QString& path)
{
    QString error;
    if (!db::createDataFile(path, &error)) {
        qWarning("makeDataFile: %s", qPrintable(error));
        return false;
    }
    QSqlDatabase database = db::openDataFile(path, &error);
    if (!database.isOpen()) {
        qWarning("makeDataFile: %s", qPrintable(error));
        return false;
    }
    // No INSERT gives a PartID, so the people are numbered in the order listed: Ann 1, Carl 2, Eve
    // 3. overlongNotes() relies on Carl being 2, so a new person belongs at the end.
    const QStringList statements{
        QStringLiteral("INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (2, 'Acme', 'Sales', 'M', 0)"),
        QStringLiteral("INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup) VALUES (3, 'Acme', 'Board', 'G', 0)"),
        QStringLiteral("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, BIRTH_DATE, EI, EISCORE, SN, SNSCORE, TF, "
                       "TFSCORE, JP, JPSCORE, Form) VALUES (2, 'Ann', 'Berg', 'F', '1970-03-04', 'E', 15, 'N', 20, 'F', 14, "
                       "'P', 12, 'M')"),
        QStringLiteral("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, "
                       "JP, JPSCORE, Form) VALUES (2, 'Carl', 'Dahl', 'M', 'I', 17, 'S', 22, 'T', 18, 'J', 19, 'M')"),
        QStringLiteral("INSERT INTO MBTI (GroupID, FIRST_NAME, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, "
                       "JP, JPSCORE, Form) VALUES (3, 'Eve', 'Falk', 'F', 'I', 21, 'N', 35, 'T', 9, 'J', 27, 'G')"),
    };
    bool ok = true;
    // A failed statement does not stop the loop, so one run reports every statement that fails.
    // Each query dies within its pass, leaving none in use when the connection closes.
    for (const QString& s : statements) {
        QSqlQuery q(database);
        if (!q.exec(s)) {
            qWarning("makeDataFile: %s", qPrintable(q.lastError().text()));
            ok = false;
        }
    }
    db::closeConnection(database);
    return ok;
}

bool makeFrontEnd(const QString& path, const QString& dataFile)
{
    QString error;
    if (!db::createFrontEnd(path, dataFile, &error)) {
        qWarning("makeFrontEnd: %s", qPrintable(error));
        return false;
    }
    return true;
}

QString makeLinkedFrontEnd(const QString& dataFileName)
{
    const QString dataFile = files::join(files::dataFolder(), dataFileName);
    // The front end is attempted only once the data file it links to has been made.
    if (!makeDataFile(dataFile) || !makeFrontEnd(db::frontEndPath(), dataFile))
        return {};
    return dataFile;
}

QVariantList runPlain(const QString& file, const QString& sql, const QVariantList& params, bool* ok)
{
    const QString name = QStringLiteral("plain-connection");
    QVariantList row;
    // The inner block destroys the query and the database handle before removeDatabase(), which
    // requires that nothing still uses the connection. The results are therefore declared outside
    // it.
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        if (database.open()) {
            QSqlQuery q(database);
            q.prepare(sql);
            for (const QVariant& p : params)
                q.addBindValue(p);
            done = q.exec();
            if (!done)
                qWarning("runPlain: %s: %s", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
            // A statement that yields no rows, such as an UPDATE, returns an empty list even on
            // success; only `ok` tells that from a failure.
            if (done && q.isSelect() && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        *ok = done;
    return row;
}

// An invalid QVariant comes back both when no row matches and when the statement fails.
QVariant peek(const QString& dataFile, const QString& sql) { return runPlain(dataFile, sql).value(0); }

bool alterFile(const QString& path, const QStringList& statements)
{
    bool ok = true;
    for (const QString& statement : statements)
        if (ok)
            runPlain(path, statement, {}, &ok);
    return ok;
}

QStringList computedLastName()
{
    // The rename comes first because SQLite refuses a second column of the same name. A VIRTUAL
    // column is not stored, so the file stays small, and 900 million characters is still below
    // SQLite's default limit of one billion for a string.
    return {QStringLiteral("ALTER TABLE MBTI RENAME COLUMN LAST_NAME TO OLD_NAME"),
            QStringLiteral("ALTER TABLE MBTI ADD COLUMN LAST_NAME TEXT GENERATED ALWAYS AS "
                           "(printf('%.*c', 900000000, 'x')) VIRTUAL")};
}

QStringList overlongNotes()
{
    return {QStringLiteral("UPDATE MBTI SET NOTES = printf('%.*c', 2000000, 'n') WHERE PartID = 2")};
}

QStringList withoutField(const QString& table, const QString& field)
{
    // The quotes let names that are SQL keywords, such as Group, pass. SQLite refuses to drop a
    // primary key or an indexed column, and alterFile() then returns false.
    return {QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, field)};
}

QStringList peopleFields()
{
    QStringList f{"GroupID", "FIRST_NAME", "PartID", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE", "RACE",
                  "POSITION", "EDUCATION", "NOTES", "EI", "EISCORE", "EIDISCREP", "SN", "SNSCORE", "SNDISCREP", "TF",
                  "TFSCORE", "TFDISCREP", "JP", "JPSCORE", "JPDISCREP", "Form", "CPPScoring", "PrintIndividual",
                  "Q17b", "PrintMe"};
    for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QStringLiteral("%1Raw").arg(QLatin1String(pole)) << QStringLiteral("%1RawDiscrep").arg(QLatin1String(pole));
    for (int i = 1; i <= 9; ++i)
        f << QStringLiteral("Field%1").arg(i);
    // The width of 2 is a minimum: 1 gives Q01, 10 gives Q10 and 126 gives Q126.
    for (int i = 1; i <= 126; ++i)
        f << QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
    return f;
}

db::RecordSource fixtureQuery(const QString& name)
{
    // PartID comes last to settle the order of people who share both names.
    const QStringList byName{"LAST_NAME", "FIRST_NAME", "PartID"};
    if (name == QLatin1String("qryMBTI"))
        return {name, byName, db::WritePlan{"MBTI", {}}};
    if (name == QLatin1String("qryAllData"))
        return {name, byName, db::WritePlan{"MBTI", {{"PrintGroup", "Groups", "PrintGroup", "GroupID"}}}};
    if (name == QLatin1String("qryNames"))
        return {name, {"LAST_NAME", "FullName", "PartID"}, {}};
    if (name == QLatin1String("qryCompanyGroup"))
        return {name, {"Company", "Group", "GroupID"}, db::WritePlan{"Groups", {}}};
    // An unknown name is passed on with neither an order nor a write plan, and no warning.
    return {name, {}, {}};
}

OtherProgram::OtherProgram(const QString& file, const QStringList& statements)
    : m_name(QStringLiteral("other program"))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(file);
    if (!database.open()) {
        m_error = database.lastError().text();
        return;
    }
    // One query object runs all the statements, and each run ends the one before. A SELECT that is
    // to keep its read lock must therefore be the last statement.
    m_held = std::make_unique<QSqlQuery>(database);
    for (const QString& statement : statements)
        if (!m_held->exec(statement)) {
            m_error = m_held->lastError().text();
            return;
        }
}

OtherProgram::~OtherProgram() { release(); }

void OtherProgram::release()
{
    // The name doubles as the mark of a live connection. It is cleared at the end, so the
    // destructor does nothing after an explicit release().
    if (m_name.isEmpty())
        return;
    // The held query must go first, since it would otherwise keep its statement open while the
    // connection is closed and removed.
    m_held.reset();
    {
        // Passing false keeps Qt from opening the connection again if the constructor failed to
        // open it. The ROLLBACK's result is ignored, as there may be no transaction to end.
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void shortenBusyWaits()
{
    // SQLite keeps this timeout per connection, so one opened after this call is not affected.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlQuery(QSqlDatabase::database(name, false)).exec(QStringLiteral("PRAGMA busy_timeout = 50"));
}

}  // namespace testsupport
