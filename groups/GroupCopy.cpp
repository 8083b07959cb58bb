#include "groups/GroupCopy.h"

#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace groups {

namespace {

// The person fields a copy carries, after GroupID. Field1 to Field5, Q17b, Q97 to Q126 and
// PrintMe stay behind.
QString carriedPersonFields()
{
    QStringList f = {"FIRST_NAME", "PartID", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE", "RACE", "POSITION",
                     "EDUCATION", "NOTES"};
    for (const char* scale : {"EI", "SN", "TF", "JP"}) {
        const QString s = QLatin1String(scale);
        f << s << s + QStringLiteral("SCORE") << s + QStringLiteral("DISCREP");
    }
    for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QLatin1String(pole) + QStringLiteral("Raw");
    for (const char* pole : {"E", "I", "S", "N", "T", "F", "J", "P"})
        f << QLatin1String(pole) + QStringLiteral("RawDiscrep");
    f << "Form" << "CPPScoring" << "Field6" << "Field7" << "Field8" << "Field9" << "PrintIndividual";
    for (int q = 1; q <= 96; ++q)
        f << QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0'));
    return f.join(QStringLiteral(", "));
}

QString lastError(const QSqlQuery& q)
{
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("The data file refused the change.") : text;
}

// The schema of the connection that holds the current data file's tables: "main" for a data file
// opened directly, "data" behind the front end.
QString sourceSchema(QSqlDatabase& database)
{
    QSqlQuery q(database);
    if (q.exec(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'Groups'")) && q.next())
        return QStringLiteral("main");
    return QStringLiteral("data");
}

}  // namespace

QString withDataExtension(const QString& path)
{
    if (path.right(4).compare(QStringLiteral(".mdb"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".mdb");
}

bool endsInSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(files::separator());
}

QChar refusedCharacter(const QString& path)
{
    // "/" separates folders here, so only the name itself is tested.
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    const QString name = cut < 0 ? path : path.mid(cut + 1);
    for (QChar c : kRefusedCharacters)
        if (name.contains(c))
            return c;
    return {};
}

bool isProgramDatabase(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString program = files::programFolder();
    QStringList own = {files::join(program, QStringLiteral("SAMPLE.MDB")), files::join(program, QStringLiteral("MBTI32.mdb")),
                       files::join(program, QStringLiteral("Velmora.mdb")), db::frontEndPath()};
    for (const char* name : {"SAMPLE.MDB", "MBTI32.mdb", "Velmora.mdb"}) {
        const QString found = files::findShipped(QLatin1String(name));
        if (!found.isEmpty())
            own << found;
    }
    const QString target = files::canonical(path);
    for (const QString& file : own)
        if (files::canonical(file).compare(target, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

GroupCopyResult copyGroup(qint16 groupId, const QString& target, bool newFile, bool move)
{
    GroupCopyResult r;
    // The current folder is no place to look for or make a data file.
    if (QDir::isRelativePath(target)) {
        r.error = QStringLiteral("%1 names no folder. Give the file's full path.").arg(target);
        return r;
    }
    if (isProgramDatabase(target)) {
        r.error = QStringLiteral("%1 is one of the program's own files and cannot receive a group. Choose another file.")
                      .arg(target);
        return r;
    }
    if (newFile) {
        const QString templateFile = files::findShipped(QStringLiteral("SAMPLE.MDB"));
        if (templateFile.isEmpty()) {
            r.error = QStringLiteral("The template SAMPLE.MDB was not found in the program folder. Install the "
                                     "program again.");
            return r;
        }
        if (QFileInfo::exists(target)) {
            r.error = QStringLiteral("The file %1 already exists. Type the name of a new file, or choose \"An "
                                     "existing file\".").arg(target);
            return r;
        }
        QString why;
        if (!files::copyFile(templateFile, target, true, &why)) {
            r.error = QStringLiteral("The new file %1 could not be made: %2").arg(target, why);
            return r;
        }
    }
    // A new file that did not receive the group goes again.
    auto failed = [&](const QString& why) {
        r.ok = false;
        r.people = 0;
        r.error = why;
        if (newFile)
            QFile::remove(target);
        return r;
    };

    QString why;
    if (!db::checkDataFile(target, &why))
        return failed(why);
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &why);
    if (!database.isOpen()) {
        db::closeConnection(database);
        return failed(QStringLiteral("The current data file could not be opened: %1").arg(why));
    }
    const QString src = sourceSchema(database);
    // Copying into the current data file itself writes through the same schema.
    const bool sameFile = files::sameFile(db::schemaFile(database, src), target);
    const QString dst = sameFile ? src : QStringLiteral("target");
    bool attached = false;
    bool ok = true;
    {
        QSqlQuery q(database);
        if (!sameFile) {
            // The path reaches SQL only as a bound value.
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS target"));
            q.addBindValue(target);
            attached = q.exec();
            if (!attached) {
                why = QStringLiteral("%1 could not be opened: %2").arg(target, lastError(q));
                ok = false;
            }
        }
        if (ok && !database.transaction()) {
            why = database.lastError().text();
            ok = false;
        }
        bool inTransaction = ok;
        auto step = [&](const QString& sql, const QVariantList& params) {
            if (!ok)
                return false;
            q.prepare(sql);
            for (const QVariant& p : params)
                q.addBindValue(p);
            if (!q.exec()) {
                why = lastError(q);
                ok = false;
            }
            return ok;
        };
        // The new key.
        int key = 1;
        if (!newFile && step(QStringLiteral("SELECT max(GroupID) AS MaxGroupID FROM %1.Groups").arg(dst), {})) {
            if (q.next() && !q.value(0).isNull())
                key = q.value(0).toInt() + 1;
            q.finish();
        }
        r.newKey = qint16(qBound(0, key, 32767));
        if (ok && key > 32767) {
            why = QStringLiteral("The target file has no free group number left.");
            ok = false;
        }
        // The group row first, then its people.
        if (step(QStringLiteral("INSERT INTO %1.Groups (GroupID, Company, \"Group\", PrintGroup, Form) "
                                "SELECT ?, Company, \"Group\", PrintGroup, Form FROM %2.Groups WHERE GroupID = ?")
                     .arg(dst, src),
                 {key, int(groupId)})
            && q.numRowsAffected() != 1) {
            why = QStringLiteral("The group to copy is no longer in the current data file.");
            ok = false;
        }
        const QString fields = carriedPersonFields();
        QString renumbered = fields;
        renumbered.replace(QStringLiteral(", PartID,"), QStringLiteral(", CASE WHEN PartID IN (SELECT PartID FROM %1.MBTI) "
                                                                       "THEN NULL ELSE PartID END,").arg(dst));
        // The people of the group, and those the target already holds under the new key (rows of a
        // group deleted without its people), to tell afterwards how many were written.
        int toWrite = 0;
        int heldBefore = 0;
        if (step(QStringLiteral("SELECT (SELECT count(*) FROM %2.MBTI WHERE GroupID = ?), "
                                "(SELECT count(*) FROM %1.MBTI WHERE GroupID = ?)").arg(dst, src),
                 {int(groupId), key})
            && q.next()) {
            toWrite = q.value(0).toInt();
            heldBefore = q.value(1).toInt();
            q.finish();
        }
        // People keep their PartID where the target does not hold it yet; the others are numbered
        // by the target. The select is read whole before the first row is written, and the kept
        // numbers go first, so that no new number meets a kept one.
        step(QStringLiteral("INSERT INTO %1.MBTI (GroupID, %3) SELECT ?, %4 FROM %2.MBTI WHERE GroupID = ? "
                            "ORDER BY PartID IN (SELECT PartID FROM %1.MBTI), PartID")
                 .arg(dst, src, fields, renumbered),
             {key, int(groupId)});
        if (step(QStringLiteral("SELECT count(*) FROM %1.MBTI WHERE GroupID = ?").arg(dst), {key}) && q.next()) {
            r.people = q.value(0).toInt() - heldBefore;
            q.finish();
            // Nothing is deleted from the source unless every person arrived.
            if (r.people != toWrite) {
                why = QStringLiteral("The target file took %1 of the %2 people of the group (a rule of that file "
                                     "refused the others without saying why).").arg(r.people).arg(toWrite);
                ok = false;
            }
        }
        if (move) {
            step(QStringLiteral("DELETE FROM %1.MBTI WHERE GroupID = ?").arg(src), {int(groupId)});
            step(QStringLiteral("DELETE FROM %1.Groups WHERE GroupID = ?").arg(src), {int(groupId)});
        }
        q.finish();
        if (ok && !database.commit()) {
            why = database.lastError().text();
            ok = false;
        }
        if (!ok && inTransaction)
            database.rollback();
        if (attached)
            QSqlQuery(database).exec(QStringLiteral("DETACH DATABASE target"));
    }
    db::closeConnection(database);
    if (!ok)
        return failed(why);
    r.ok = true;
    return r;
}

}  // namespace groups
