#include "import/OldDataCopy.h"

#include "import/ImportFields.h"
#include "platform/db/FileFormat.h"
#include "platform/db/OldDataReader.h"
#include "platform/files/Folders.h"
#include "platform/files/OutputFile.h"
#include "platform/ui/Progress.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace importer {

int CopyTally::groupsNotCopied() const
{
    int n = 0;
    for (int count : groupsRefused)
        n += count;
    return n;
}

int CopyTally::peopleNotCopied() const
{
    int n = 0;
    for (int count : peopleRefused)
        n += count;
    return n;
}

namespace {

QString reasons(const QMap<QString, int>& counts)
{
    QStringList parts;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral("; "));
}

}  // namespace

QStringList CopyTally::notCopiedLines() const
{
    QStringList lines;
    if (groupsNotCopied() > 0)
        lines << QStringLiteral("Groups not copied: %1 (%2).").arg(groupsNotCopied()).arg(reasons(groupsRefused));
    if (peopleNotCopied() > 0)
        lines << QStringLiteral("People not copied: %1 (%2).").arg(peopleNotCopied()).arg(reasons(peopleRefused));
    return lines;
}

namespace {

constexpr qint64 kProgressEvery = 50;
// The progress window counts in thousandths: how many rows there are is known only once the old
// file has been opened.
constexpr qint64 kProgressSteps = 1000;
// Person numbers of the old engine are its long integers counted from 1; the new file numbers
// the people added later after the largest, so a larger one would leave it no number to give.
constexpr qlonglong kLargestPersonNumber = 2147483647;

QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qzrm-import-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString quoted(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

// Why the new file could not be opened, written or saved, in one sentence: a full disk is said as
// such, since SQLite's words and the driver's run together.
QString sqlFailure(const QString& what, const QString& newFile, const QSqlError& error)
{
    constexpr int kDiskFull = 13;  // SQLITE_FULL
    bool ok = false;
    if ((error.nativeErrorCode().toInt(&ok) & 0xff) == kDiskFull && ok)
        return QStringLiteral("The new data file %1 could not be %2, because the disk that holds its folder %3 is full. "
                              "Make room on that disk and import again.")
            .arg(newFile, what, QDir::toNativeSeparators(QFileInfo(newFile).absolutePath()));
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.driverText().trimmed();
    return QStringLiteral("The new data file %1 could not be %2: %3.").arg(newFile, what, reason);
}

// SQLite's constraint failures (the primary code 19, whatever the extended code) refuse one row;
// any other failure of an insert is a failure of the file.
bool isConstraintFailure(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && (code & 0xff) == 19;
}

class Copier {
public:
    Copier(db::OldDataReader& old, QSqlDatabase& target, const QString& newFile, CopyTally& tally,
           ImportProgress& progress, qint64 total)
        : m_old(old), m_target(target), m_newFile(newFile), m_tally(tally), m_progress(progress), m_total(total)
    {
    }

    // False on failure (with `error`) or when the person cancelled (`cancelled` set).
    bool copyTable(const QString& table, const std::vector<CopiedField>& fields, bool people, QString* error)
    {
        QStringList wanted;
        for (const CopiedField& f : fields)
            wanted << f.name;
        const QStringList oldColumns = m_old.columns(table);
        for (const QString& name : wanted)
            if (!oldColumns.contains(name, Qt::CaseInsensitive))
                m_tally.missingFields << table + QLatin1Char('.') + name;
        for (const QString& c : oldColumns)
            if (!wanted.contains(c, Qt::CaseInsensitive))
                m_tally.notCopiedFields << table + QLatin1Char('.') + c;

        bool failed = false;
        QString readError;
        const bool read = m_old.readRows(table, wanted, [&](const oldreader::OldRow& row) {
            if (!copyRow(table, fields, row, people, error)) {
                failed = true;
                return false;
            }
            if (++m_done % kProgressEvery == 0 && !m_progress.copied(m_done, m_total))
                return false;
            return true;
        }, &readError);
        cancelled = m_progress.cancelled();
        if (failed || cancelled)
            return false;
        if (!read && error)
            *error = readError.isEmpty()
                ? QStringLiteral("The table %1 of the old data file could not be read.").arg(table)
                : readError;
        return read;
    }

    // Lets go of the prepared statements, so the transaction can end.
    void finish() { m_statements.clear(); }

    bool cancelled = false;

private:
    bool copyRow(const QString& table, const std::vector<CopiedField>& fields, const oldreader::OldRow& row,
                 bool people, QString* error)
    {
        QStringList columns;
        QVariantList values;
        QVariant groupId, partId;
        QString unwritten;
        // Counted only for rows that are copied.
        QStringList valuesLeftEmpty;
        for (size_t i = 0; i < fields.size(); ++i) {
            const CopiedField& field = fields[i];
            const oldreader::OldField& old = row[int(i)];
            if (old.state == oldreader::OldField::Missing)
                continue;
            QVariant value;
            if (old.state != oldreader::OldField::Value || !convertValue(field.kind, old.value, &value)) {
                valuesLeftEmpty << table + QLatin1Char('.') + field.name;
                continue;
            }
            if (unwritten.isEmpty())
                unwritten = unwrittenReason(field, value);
            if (field.name == QLatin1String("GroupID"))
                groupId = value;
            else if (field.name == QLatin1String("PartID"))
                partId = value;
            columns << field.name;
            values << value;
        }

        QMap<QString, int>& refused = people ? m_tally.peopleRefused : m_tally.groupsRefused;
        QString reason = keyProblem(people, groupId, partId);
        if (reason.isEmpty())
            reason = unwritten;
        if (!reason.isEmpty()) {
            ++refused[reason];
            return true;
        }

        QSqlQuery& insert = statement(table, columns);
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        if (!insert.exec()) {
            const QSqlError e = insert.lastError();
            if (!isConstraintFailure(e)) {
                if (error)
                    *error = sqlFailure(QStringLiteral("written"), m_newFile, e);
                return false;
            }
            ++refused[QStringLiteral("refused by the new data file (%1)").arg(e.databaseText())];
            return true;
        }
        for (const QString& field : valuesLeftEmpty)
            ++m_tally.valuesRefused[field];
        if (people) {
            m_partIds.insert(partId.toLongLong());
            ++m_tally.peopleCopied;
        } else {
            m_groupIds.insert(groupId.toLongLong());
            ++m_tally.groupsCopied;
            // No letter is read as PCI (as an empty one is).
            const int form = columns.indexOf(QStringLiteral("Form"));
            if (form < 0 || values[form].toString().trimmed().isEmpty())
                ++m_tally.groupsWithoutForm;
        }
        return true;
    }

    // Why a row cannot keep its keys, or empty when it can.
    QString keyProblem(bool people, const QVariant& groupId, const QVariant& partId) const
    {
        if (groupId.isNull())
            return QStringLiteral("no group number");
        const qlonglong group = groupId.toLongLong();
        if (!people) {
            if (group < 1 || group > 32767)
                return QStringLiteral("a group number outside 1 to 32767");
            if (m_groupIds.contains(group))
                return QStringLiteral("a group number used by an earlier group");
            return {};
        }
        if (partId.isNull())
            return QStringLiteral("no person number");
        if (partId.toLongLong() < 1 || partId.toLongLong() > kLargestPersonNumber)
            return QStringLiteral("a person number outside 1 to %1").arg(kLargestPersonNumber);
        if (m_partIds.contains(partId.toLongLong()))
            return QStringLiteral("a person number used by an earlier person");
        if (!m_groupIds.contains(group))
            return QStringLiteral("a group that was not copied");
        return {};
    }

    // One prepared insert for each set of columns; rows of one table mostly share one.
    QSqlQuery& statement(const QString& table, const QStringList& columns)
    {
        const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
        auto it = m_statements.find(key);
        if (it == m_statements.end()) {
            QStringList names, marks;
            for (const QString& c : columns) {
                names << quoted(c);  // our own field names, never the old file's
                marks << QStringLiteral("?");
            }
            QSqlQuery q(m_target);
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            it = m_statements.insert(key, q);
        }
        return it.value();
    }

    db::OldDataReader& m_old;
    QSqlDatabase& m_target;
    QString m_newFile;
    CopyTally& m_tally;
    ImportProgress& m_progress;
    qint64 m_total;
    QHash<QString, QSqlQuery> m_statements;
    QSet<qlonglong> m_groupIds;
    QSet<qlonglong> m_partIds;
    qint64 m_done = 0;
};

// The start of the refusal of a file that holds no data of the older version.
QString notOldData(const QString& oldFile)
{
    return QStringLiteral("The file %1 is not a data file of Version 2 of The Korvaning RaduRer: ").arg(oldFile);
}

// Why the old file cannot be one of the older version's data files, judged by the keys of its
// tables; empty when it has them.
QString missingKey(db::OldDataReader& old, const QString& oldFile)
{
    const QList<db::TableField> keys = {
        {QStringLiteral("Groups"), QStringLiteral("GroupID")},
        {QStringLiteral("MBTI"), QStringLiteral("GroupID")},
        {QStringLiteral("MBTI"), QStringLiteral("PartID")},
    };
    const QString missing = db::missingField(keys, [&old](const QString& table) { return old.columns(table); });
    return missing.isEmpty() ? QString() : notOldData(oldFile) + missing + QLatin1Char('.');
}

}  // namespace

QList<db::OldTableRequest> oldTables()
{
    auto names = [](const std::vector<CopiedField>& fields) {
        QStringList list;
        for (const CopiedField& f : fields)
            list << f.name;
        return list;
    };
    return {{QStringLiteral("Groups"), names(groupFields())}, {QStringLiteral("MBTI"), names(personFields())}};
}

ImportProgress::ImportProgress()
    : m_progress(ui::startProgress({QStringLiteral("Importing Version 2 Data"),
                                    QStringLiteral("Reading your old data and copying your groups and people..."),
                                    kProgressSteps}))
{
}

ImportProgress::~ImportProgress() = default;

bool ImportProgress::keepGoing()
{
    if (!m_cancelled && !m_progress->advance(m_shown))
        m_cancelled = true;
    return !m_cancelled;
}

bool ImportProgress::copied(qint64 done, qint64 total)
{
    if (total > 0)
        m_shown = qBound(qint64(0), done * kProgressSteps / total, kProgressSteps);
    return keepGoing();
}

CopyResult importOldFile(const QString& oldFile, const QString& templateFile, const QString& newFile,
                         const files::AnotherName& anotherName)
{
    ImportProgress progress;
    db::OldFileRequest request;
    request.tables = oldTables();
    request.keepGoing = [&progress] { return progress.keepGoing(); };
    CopyResult result;
    const std::unique_ptr<db::OldDataReader> old = db::openOldDataFile(oldFile, request, &result.error);
    if (!old) {
        result.status = progress.cancelled() ? CopyStatus::Cancelled : CopyStatus::Failed;
        return result;
    }
    return copyOldData(*old, oldFile, templateFile, newFile, progress, anotherName);
}

CopyResult copyOldData(db::OldDataReader& old, const QString& oldFile, const QString& templateFile,
                       const QString& newFile, ImportProgress& progress, const files::AnotherName& anotherName)
{
    CopyResult result;
    const QString groups = QStringLiteral("Groups");
    const QString people = QStringLiteral("MBTI");
    if (!old.hasTable(groups, &result.error) || !old.hasTable(people, &result.error))
        return result;
    result.error = missingKey(old, oldFile);
    if (!result.error.isEmpty())
        return result;

    // The new file is made under a name of its own beside the chosen one, hidden and not ending in
    // ".mdb", so that no listing of data files offers it; it takes the chosen name only once it is
    // complete.
    files::OutputFile out(newFile);
    if (!out.openCopy(templateFile, &result.error)) {
        if (out.nameWasTaken()) {
            result.status = CopyStatus::NameTaken;
            result.error.clear();
        } else {
            result.error = QStringLiteral("The new data file %1 could not be made: %2").arg(newFile, result.error);
        }
        return result;
    }
    const QString building = out.temporaryPath();

    const qint64 groupRows = old.rowCount(groups);
    const qint64 peopleRows = old.rowCount(people);
    const qint64 total = groupRows < 0 || peopleRows < 0 ? 0 : groupRows + peopleRows;

    bool committed = false;
    const QString name = connectionName();
    {
        QSqlDatabase target = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        target.setDatabaseName(building);
        bool ok = target.open();
        if (!ok)
            result.error = sqlFailure(QStringLiteral("opened"), newFile, target.lastError());
        ok = ok && db::checkDataSchema(target, QStringLiteral("main"), templateFile, &result.error);
        if (ok && !target.transaction()) {
            ok = false;
            result.error = sqlFailure(QStringLiteral("written"), newFile, target.lastError());
        }
        if (ok) {
            bool cancelled = false;
            {
                Copier copier(old, target, newFile, result.tally, progress, total);
                ok = copier.copyTable(groups, groupFields(), false, &result.error)
                     && copier.copyTable(people, personFields(), true, &result.error);
                cancelled = copier.cancelled;
                copier.finish();
            }
            // Tables without rows make an empty file; rows of which not one could be copied are
            // not the older version's data.
            const CopyTally& t = result.tally;
            if (ok && t.groupsCopied + t.peopleCopied == 0 && t.groupsNotCopied() + t.peopleNotCopied() > 0) {
                ok = false;
                result.error = notOldData(oldFile) + QStringLiteral("not one of its groups and people could be copied.\n")
                               + t.notCopiedLines().join(QLatin1Char('\n'));
            }
            if (ok && !target.commit()) {
                ok = false;
                result.error = sqlFailure(QStringLiteral("saved"), newFile, target.lastError());
            }
            if (!ok)
                target.rollback();
            if (cancelled)
                result.status = CopyStatus::Cancelled;
        }
        committed = ok;
        target.close();
    }
    QSqlDatabase::removeDatabase(name);

    // The last step of the progress comes before the new file takes its name: a Cancel there
    // still leaves nothing.
    if (committed && !progress.copied(total, total)) {
        committed = false;
        result.status = CopyStatus::Cancelled;
    }
    if (!committed)
        return result;  // `out` removes the new file
    // Never over a file that appeared under the chosen name meanwhile: that name is asked again.
    QString why;
    switch (out.commitNewAsking(anotherName, &why)) {
    case files::Naming::Named:
        result.status = CopyStatus::Done;
        result.error.clear();
        result.newFile = out.target();
        break;
    case files::Naming::GaveUp:  // no other name given: the person let the copy go
        result.status = CopyStatus::Cancelled;
        result.error.clear();
        break;
    case files::Naming::Failed:
        result.error = QStringLiteral("The new data file %1 could not be saved: %2.").arg(out.target(), why);
        break;
    }
    return result;
}

}  // namespace importer
