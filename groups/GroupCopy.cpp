#include "groups/GroupCopy.h"

#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"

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
QStringList carriedPersonFields()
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
    return f;
}

// The group fields a copy carries, after GroupID.
const QStringList kCarriedGroupFields = {QStringLiteral("Company"), QStringLiteral("\"Group\""),
                                         QStringLiteral("PrintGroup"), QStringLiteral("Form")};

// `fields` of the rows `copied` and `source` alike, empty values too.
QString sameFields(const QStringList& fields, const QString& copied, const QString& source)
{
    QStringList terms;
    for (const QString& f : fields)
        terms << QStringLiteral("%1.%3 IS %2.%3").arg(copied, source, f);
    return terms.join(QStringLiteral(" AND "));
}

// The steps of a copy's progress; the last comes before the group is in the target for good.
constexpr qint64 kSteps = 4;

class CopyProgress {
public:
    explicit CopyProgress(bool move)
        : m_progress(ui::startProgress({QStringLiteral("Copy/Move Group to Another File"),
                                        move ? QStringLiteral("Moving the group and its people...")
                                             : QStringLiteral("Copying the group and its people..."),
                                        kSteps}))
    {
    }
    // False once the person has cancelled.
    bool step(qint64 done)
    {
        m_cancelled = m_cancelled || !m_progress->advance(done);
        return !m_cancelled;
    }
    bool cancelled() const { return m_cancelled; }

private:
    std::unique_ptr<ui::Progress> m_progress;
    bool m_cancelled = false;
};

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

namespace {

// A statement of a copy, with its values bound; false (with SQLite's reason) when it fails.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& params, QString* why)
{
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (q.exec())
        return true;
    *why = lastError(q);
    return false;
}

bool attach(QSqlDatabase& database, const QString& file, QString* why)
{
    QSqlQuery q(database);
    // The path reaches SQL only as a bound value.
    if (run(q, QStringLiteral("ATTACH DATABASE ? AS target"), {file}, why))
        return true;
    *why = QStringLiteral("%1 could not be opened: %2").arg(file, *why);
    return false;
}

// Deletes a moved group from the current data file (schema `src`) once its copy, group `key` of
// the attached target, has its name: only people and a group row that are in the copy as they
// are here, and only when that is all of them. Empty, or why the group stays.
QString deleteCopiedGroup(QSqlDatabase& database, const QString& src, qint16 groupId, int key)
{
    QString why;
    if (!database.transaction())
        return database.lastError().text();
    QSqlQuery q(database);
    bool ok = run(q, QStringLiteral("DELETE FROM %1.MBTI WHERE GroupID = ? AND EXISTS (SELECT 1 FROM target.MBTI AS c "
                                    "WHERE c.GroupID = ? AND %2)")
                         .arg(src, sameFields(carriedPersonFields(), QStringLiteral("c"), QStringLiteral("MBTI"))),
                  {int(groupId), key}, &why)
              && run(q, QStringLiteral("SELECT count(*) FROM %1.MBTI WHERE GroupID = ?").arg(src), {int(groupId)}, &why);
    if (ok && q.next() && q.value(0).toInt() != 0) {
        ok = false;
        why = QStringLiteral("People of the group were added or changed in the current data file while it was copied.");
    }
    q.finish();
    ok = ok && run(q, QStringLiteral("DELETE FROM %1.Groups WHERE GroupID = ? AND EXISTS (SELECT 1 FROM target.Groups AS c "
                                     "WHERE c.GroupID = ? AND %2)")
                          .arg(src, sameFields(kCarriedGroupFields, QStringLiteral("c"), QStringLiteral("Groups"))),
                   {int(groupId), key}, &why);
    if (ok && q.numRowsAffected() != 1) {
        ok = false;
        why = QStringLiteral("The group was changed in the current data file while it was copied.");
    }
    q.finish();
    if (ok && !database.commit()) {
        ok = false;
        why = database.lastError().text();
    }
    if (!ok)
        database.rollback();
    return ok ? QString() : why;
}

}  // namespace

GroupCopyResult copyGroup(qint16 groupId, const QString& target, bool newFile, bool move,
                          const files::AnotherName& anotherName)
{
    GroupCopyResult r;
    r.target = target;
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
    CopyProgress progress(move);
    // A new file is made under a hidden name of its own beside the chosen one, and takes that name
    // last; until then (or when the copy fails) `out` removes it.
    files::OutputFile out(target);
    QString into = target;
    QString why;
    if (newFile) {
        const QString templateFile = files::findShipped(QStringLiteral("SAMPLE.MDB"));
        if (templateFile.isEmpty()) {
            r.error = QStringLiteral("The template SAMPLE.MDB was not found in the program folder. Install the "
                                     "program again.");
            return r;
        }
        if (!out.openCopy(templateFile, &why)) {
            r.error = out.nameWasTaken()
                ? QStringLiteral("The file %1 already exists. Type the name of a new file, or choose \"An existing "
                                 "file\".").arg(target)
                : QStringLiteral("The new file %1 could not be made: %2").arg(target, why);
            return r;
        }
        into = out.temporaryPath();
    }
    auto failed = [&](const QString& reason) {
        r.ok = false;
        r.people = 0;
        r.error = reason;
        return r;
    };

    if (!db::checkDataFile(into, &why))
        return failed(newFile ? QStringLiteral("The template SAMPLE.MDB cannot be used: %1").arg(why) : why);
    QSqlDatabase database = db::openDataSource(db::kFrontEndSource, &why);
    if (!database.isOpen()) {
        db::closeConnection(database);
        return failed(QStringLiteral("The current data file could not be opened: %1").arg(why));
    }
    const QString src = sourceSchema(database);
    // Copying into the current data file itself writes through the same schema.
    const bool sameFile = !newFile && files::sameFile(db::schemaFile(database, src), target);
    const QString dst = sameFile ? src : QStringLiteral("target");
    bool attached = false;
    bool ok = true;
    int key = 1;
    {
        QSqlQuery q(database);
        if (!sameFile) {
            attached = attach(database, into, &why);
            if (!attached) {
                why.replace(into, target);
                ok = false;
            }
        }
        if (ok && !database.transaction()) {
            why = database.lastError().text();
            ok = false;
        }
        bool inTransaction = ok;
        auto step = [&](const QString& sql, const QVariantList& params) {
            ok = ok && run(q, sql, params, &why);
            return ok;
        };
        // A Cancel at a step stops the copy there, as a failure would.
        auto stepDone = [&](qint64 done) { ok = ok && progress.step(done); };
        stepDone(1);
        // The new key.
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
        if (step(QStringLiteral("INSERT INTO %1.Groups (GroupID, %3) SELECT ?, %3 FROM %2.Groups WHERE GroupID = ?")
                     .arg(dst, src, kCarriedGroupFields.join(QStringLiteral(", "))),
                 {key, int(groupId)})
            && q.numRowsAffected() != 1) {
            why = QStringLiteral("The group to copy is no longer in the current data file.");
            ok = false;
        }
        stepDone(2);
        const QString fields = carriedPersonFields().join(QStringLiteral(", "));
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
            // Into a new file the group is deleted once that file has its name; whether it can be is
            // tried here, and undone.
            if (newFile)
                step(QStringLiteral("SAVEPOINT trial"), {});
            step(QStringLiteral("DELETE FROM %1.MBTI WHERE GroupID = ?").arg(src), {int(groupId)});
            step(QStringLiteral("DELETE FROM %1.Groups WHERE GroupID = ?").arg(src), {int(groupId)});
            if (newFile) {
                step(QStringLiteral("ROLLBACK TO trial"), {});
                step(QStringLiteral("RELEASE trial"), {});
            }
        }
        stepDone(3);
        q.finish();
        // Into an existing file the last step comes before the commit, which is the end.
        if (!newFile)
            stepDone(kSteps);
        if (ok && !database.commit()) {
            why = database.lastError().text();
            ok = false;
        }
        if (!ok && inTransaction)
            database.rollback();
        if (attached)
            QSqlQuery(database).exec(QStringLiteral("DETACH DATABASE target"));
    }
    // Into a new file the last step comes after the commit, before the file takes its name: a Cancel
    // there still leaves nothing.
    if (ok && newFile && !progress.step(kSteps))
        ok = false;
    if (!ok) {
        db::closeConnection(database);
        r.cancelled = progress.cancelled();
        return failed(progress.cancelled() ? QString() : why);
    }
    if (newFile) {
        switch (out.commitNewAsking(anotherName, &why)) {
        case files::Naming::Named:
            r.target = out.target();
            break;
        case files::Naming::GaveUp:
            db::closeConnection(database);
            r.cancelled = true;
            return failed(QString());
        case files::Naming::Failed:
            db::closeConnection(database);
            return failed(QStringLiteral("The new file %1 could not be saved: %2.").arg(out.target(), why));
        }
        if (move) {
            if (attach(database, r.target, &why)) {
                r.notDeleted = deleteCopiedGroup(database, src, groupId, key);
                QSqlQuery(database).exec(QStringLiteral("DETACH DATABASE target"));
            } else {
                r.notDeleted = why;
            }
        }
    }
    db::closeConnection(database);
    r.ok = true;
    return r;
}

}  // namespace groups
