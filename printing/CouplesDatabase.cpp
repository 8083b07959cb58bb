/*
 * Keeps one pair of people in a one-row SQLite table and makes, checks, reads and rewrites that
 * file. Reading and writing open the data source, do their one statement, close the connection and
 * only then turn a failure into words, because the explanation opens the file again to check it.
 * The template is built on a separate named connection, without the data source. The field list is
 * shared by the schema, the check and the update, while the SELECT and the struct's member order
 * repeat it by position, so a change of fields has to reach them all.
 */
#include "printing/CouplesDatabase.h"

#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/files/Folders.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace printing {

using db::closeConnection;
using db::execScript;
using db::kCouplesSource;
using db::notAFileReason;

namespace {

const QString kFileName = QStringLiteral("Velmora.mdb");

// Field order of every statement below.
const char* const kFields[] = {"You", "YEI", "YSN", "YTF", "YJP", "Partner", "PEI", "PSN", "PTF", "PJP"};

// Must follow the order of kFields: writeCouplePair() binds these by position, so a field moved in
// one list alone would be stored in another column.
QStringList values(const CouplePair& p)
{
    return {p.you, p.yei, p.ysn, p.ytf, p.yjp, p.partner, p.pei, p.psn, p.ptf, p.pjp};
}

// Returns false in every case, so a caller can report and return, or report and clear its `ok`, in
// one expression. `error` may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The primary key allows each PairID once and the CHECK allows only 1, so a second row is refused.
// The INSERT names no other column; the defaults fill the ten text fields.
QString schemaScript()
{
    QString columns;
    for (const char* f : kFields)
        columns += QStringLiteral(",\n  %1 TEXT NOT NULL DEFAULT ''").arg(QLatin1String(f));
    return QStringLiteral("CREATE TABLE YouPartner (\n  PairID INTEGER PRIMARY KEY CHECK (PairID = 1)%1\n);\n"
                          "INSERT INTO YouPartner (PairID) VALUES (1);\n")
        .arg(columns);
}

QString damagedAdvice(const QString& path)
{
    return QStringLiteral("%1 is not the couples database of The Korvaning RaduRer, or it is damaged. "
                          "Delete it; the program makes a new one the next time it is needed.")
        .arg(path);
}

// The person's copy, made from the shipped template when it is not there yet; empty when that
// fails.
QString preparedCouplesFile(QString* error)
{
    const QString couples = couplesDatabasePath();
    if (!QFileInfo::exists(couples) && !prepareCouplesDatabase(error))
        return {};
    return couples;
}

// The file is opened by the data source's name, as the report engine opens it; the data source
// learns where the file is at the first opening.
QSqlDatabase openCouples(QString* error)
{
    // A function-local static is initialised once, so the data source is registered at the first
    // call only. The comma expression gives the variable its value after the registration has run.
    static const bool provided = (db::provideDataSource(kCouplesSource, preparedCouplesFile), true);
    Q_UNUSED(provided);
    return db::openDataSource(kCouplesSource, error);
}

bool checkCouplesFile(const QString& path, QString* error)
{
    if (const QString why = notAFileReason(path); !why.isEmpty())
        return fail(error, why);
    QString openError;
    QSqlDatabase database = openCouples(&openError);
    bool ok = database.isOpen();
    if (!ok)
        fail(error, openError);
    if (ok) {
        QSqlQuery q(database);
        // Each test runs only while the earlier ones held, so a file with another application id
        // is not asked for its rows. One row exactly is required: 0 or 2 fail as well as a missing
        // table.
        ok = q.exec(QStringLiteral("PRAGMA application_id")) && q.next() && q.value(0).toInt() == kCouplesFileId;
        QSqlQuery rows(database);
        ok = ok && rows.exec(QStringLiteral("SELECT COUNT(*) FROM YouPartner")) && rows.next()
             && rows.value(0).toInt() == 1;
        const QSqlRecord fields = database.record(QStringLiteral("YouPartner"));
        for (const char* f : kFields)
            ok = ok && fields.contains(QLatin1String(f));
        if (!ok)
            fail(error, damagedAdvice(path));
    }
    // The queries were local to the block above, so they are gone before the connection is closed.
    closeConnection(database);
    return ok;
}

// A pair that could not be read or written: when the file is not a sound couples database, the
// advice to delete it rather than the statement's failure.
QString explained(const QString& path, const QString& failure)
{
    if (path.isEmpty())
        return failure;
    // The failed statement's own text is kept only when the file passes the whole check. Callers
    // have closed their connection by now, as the check opens the data source anew.
    QString why;
    return checkCouplesFile(path, &why) ? failure : why;
}

}  // namespace

// Filled by position, the partner's five fields first. Swapping twice gives the first pair back.
CouplePair CouplePair::swapped() const
{
    return {partner, pei, psn, ptf, pjp, you, yei, ysn, ytf, yjp};
}

bool createCouplesDatabase(const QString& path, QString* error)
{
    if (QFileInfo::exists(path))
        return fail(error, QStringLiteral("The file %1 already exists.").arg(path));
    const QString name = QStringLiteral("qzrm-couples-create");
    // The inner block ends the life of the database handle and the query before removeDatabase(),
    // which Qt requires to have no user of the connection left.
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        ok = database.open();
        if (!ok)
            fail(error, database.lastError().text());
        files::makeOwnerOnly(path);
        ok = ok && execScript(database, schemaScript(), error);
        QSqlQuery q(database);
        if (ok && !q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kCouplesFileId)))
            ok = fail(error, q.lastError().text());
        if (ok && !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kCouplesFileVersion)))
            ok = fail(error, q.lastError().text());
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString couplesDatabasePath() { return files::join(files::dataFolder(), kFileName); }

// A copy that already exists is checked but not replaced, so the pair stored in it survives.
bool prepareCouplesDatabase(QString* error)
{
    const QString path = couplesDatabasePath();
    if (!QFileInfo::exists(path)) {
        const QString shipped = files::findShipped(kFileName);
        if (shipped.isEmpty())
            return fail(error, QStringLiteral("The couples database %1 is missing from the program folder.").arg(kFileName));
        if (!files::copyFile(shipped, path, true, error))
            return false;
    }
    // The file exists by now, so when the check opens the data source, preparedCouplesFile()
    // returns the path without calling back here.
    return checkCouplesFile(path, error);
}

bool readCouplePair(CouplePair* pair, QString* error)
{
    QString failure;
    QSqlDatabase database = openCouples(&failure);
    // Taken before the connection is closed, for explained() below. When it is empty, the failure
    // is passed on unchanged.
    const QString path = database.databaseName();
    bool ok = database.isOpen();
    if (ok) {
        QSqlQuery q(database);
        ok = q.exec(QStringLiteral("SELECT You, YEI, YSN, YTF, YJP, Partner, PEI, PSN, PTF, PJP FROM YouPartner "
                                   "ORDER BY rowid LIMIT 1"))
             && q.next();
        // `*pair` is assigned only after a row was read; on failure the caller's pair keeps its
        // values. A query that ran without an error but gave no row is reported as holding no
        // pair.
        if (ok)
            *pair = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                     q.value(8).toString(), q.value(9).toString()};
        else
            failure = QStringLiteral("The pair could not be read from the couples database: %1")
                          .arg(q.lastError().isValid() ? q.lastError().text() : QStringLiteral("it holds no pair"));
    }
    closeConnection(database);
    return ok || fail(error, explained(path, failure));
}

bool writeCouplePair(const CouplePair& pair, QString* error)
{
    QString failure;
    QSqlDatabase database = openCouples(&failure);
    const QString path = database.databaseName();
    bool ok = database.isOpen();
    // The reason goes into `failure`, not `error`: the caller's text is set once, at the end,
    // after explained() has looked at the file.
    if (ok && !database.transaction())
        ok = fail(&failure, QStringLiteral("The couples database could not be changed: %1").arg(database.lastError().text()));
    if (ok) {
        QStringList sets;
        for (const char* f : kFields)
            sets << QStringLiteral("%1 = ?").arg(QLatin1String(f));
        QSqlQuery q(database);
        q.prepare(QStringLiteral("UPDATE YouPartner SET %1 WHERE rowid = (SELECT MIN(rowid) FROM YouPartner)")
                      .arg(sets.join(QStringLiteral(", "))));
        // Qt binds a null QString as SQL NULL, which the NOT NULL columns would refuse, so a null
        // is replaced by an empty, non-null string.
        for (const QString& v : values(pair))
            q.addBindValue(v.isNull() ? QStringLiteral("") : v);
        // On a table without rows MIN(rowid) is NULL and the UPDATE succeeds with 0 rows changed,
        // so the row count has to be tested beside exec().
        if (!q.exec() || q.numRowsAffected() != 1) {
            const QString why = q.lastError().isValid() && !q.lastError().text().trimmed().isEmpty()
                                    ? q.lastError().text()
                                    : QStringLiteral("it holds no pair row");
            database.rollback();
            ok = fail(&failure, QStringLiteral("The pair could not be written to the couples database: %1").arg(why));
        } else if (!database.commit()) {
            // The text is copied before rollback(), which may set an error of its own on the
            // connection.
            const QString why = database.lastError().text();
            database.rollback();
            ok = fail(&failure, QStringLiteral("The pair could not be written to the couples database: %1").arg(why));
        }
    }
    closeConnection(database);
    return ok || fail(error, explained(path, failure));
}

}  // namespace printing
