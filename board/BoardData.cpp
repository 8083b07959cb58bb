/*
 * Moves the board's people and their Field6 letters between the data file and memory. The people
 * are read by walking an opened record set, and the letters go back later through that same record
 * set, matched by PartID rather than by position. Writing tries each placed person inside one
 * transaction, collects the records that changed meanwhile, and then commits or rolls back as a
 * whole.
 */
#include "board/BoardData.h"

#include "platform/db/RecordSet.h"
#include "platform/db/ConflictSettler.h"
#include "platform/db/RecordSetStore.h"
#include "session/PrintRequest.h"
#include "session/SavedQueries.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace board {

namespace {

// Lets a caller report and return in one statement; a null `error` drops the text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool resetBoardLetters(const QSqlDatabase& database, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("UPDATE MBTI SET Field6 = 'X'")))
        return fail(error, q.lastError().text());
    return true;
}

bool openBoardRecords(const QSqlDatabase& database, session::PrintScope printScope, qint16 groupId,
                      db::RecordSet* records, QString* error)
{
    // Only the single-group scope narrows the query; the ticks of the other scopes are tested row
    // by row in selectedPeople.
    QList<db::Condition> where;
    if (printScope == session::PrintScope::Group)
        where.append({QStringLiteral("GroupID"), QVariant(int(groupId))});
    if (!records->open(database, session::savedQuery(QStringLiteral("qryAllData")), where))
        return fail(error, records->lastError());
    return true;
}

std::vector<Person> selectedPeople(db::RecordSet& records, session::PrintScope printScope)
{
    static const std::array<const char*, 4> letterFields{"EI", "SN", "TF", "JP"};
    static const std::array<const char*, 4> scoreFields{"EISCORE", "SNSCORE", "TFSCORE", "JPSCORE"};
    std::vector<Person> people;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        Person person;
        person.partId = records.value(QStringLiteral("PartID")).toLongLong();
        person.groupId = records.value(QStringLiteral("GroupID"));
        // Slot i of both arrays belongs to one letter pair, so holdsLetter and piece find either
        // letter of the pair with index % 4.
        for (int i = 0; i < 4; ++i) {
            person.letters[i] = records.value(QLatin1String(letterFields[i]));
            person.scores[i] = records.value(QLatin1String(scoreFields[i]));
        }
        person.lastName = records.value(QStringLiteral("LAST_NAME"));
        person.gender = records.value(QStringLiteral("GENDER"));
        person.printGroup = records.value(QStringLiteral("PrintGroup"));
        person.printIndividual = records.value(QStringLiteral("PrintIndividual"));
        if (isSelected(printScope, person))
            people.push_back(person);
    }
    return people;
}

namespace {

// Gathers what the record set found for a person; nothing is asked until the board has them all.
class GatherConflicts : public db::ConflictSettler {
public:
    std::optional<db::RecordConflict> found;
    Choice settle(const db::RecordConflict& conflict) override
    {
        // `found` being set is what later tells writeBoxLetters that a conflict, not another
        // error, stopped the update.
        found = conflict;
        return Choice::Drop;
    }
};

QHash<qint64, int> rowsByPerson(const db::RecordSet& records)
{
    QHash<qint64, int> rows;
    // Should a PartID occur twice, insert replaces the earlier entry and the last row wins.
    for (int row = 0; row < records.count(); ++row)
        rows.insert(records.valueAt(row, QStringLiteral("PartID")).toLongLong(), row);
    return rows;
}

LetterConflict letterConflict(std::size_t person, const db::RecordConflict& found)
{
    LetterConflict c{person, false, {}, found.kind == db::RecordConflict::Kind::Deleted};
    for (const db::RecordConflict::Field& f : found.fields)
        if (f.field.compare(QLatin1String("Field6"), Qt::CaseInsensitive) == 0) {
            c.letterChanged = true;
            c.stored = f.stored;
        }
    return c;
}

}  // namespace

bool writeBoxLetters(const QSqlDatabase& constDatabase, db::RecordSet& records, const std::vector<Person>& people,
                     const std::vector<QString>& letters, QString* error, std::vector<LetterConflict>* conflicts)
{
    conflicts->clear();
    QSqlDatabase database = constDatabase;
    GatherConflicts gather;
    records.setConflictSettler(&gather);
    // `gather` lives in this stack frame, so the guard detaches it on every return path.
    const auto unset = qScopeGuard([&] { records.setConflictSettler(nullptr); });
    // All letters or none: each person's write is a part of this one transaction, which takes the
    // file's write lock first.
    QSqlQuery transaction(database);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(error, db::isBusy(transaction.lastError()) ? db::busyReason() : transaction.lastError().text());
    // Rolls back before the requery, so the rows are read without this attempt's letters.
    const auto giveUp = [&](const QString& why) {
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        records.requery();  // the rows as the file holds them, for the next try
        return fail(error, why);
    };
    QHash<qint64, int> rowOf = rowsByPerson(records);
    for (std::size_t i = 0; i < people.size() && i < letters.size(); ++i) {
        // Looked up by PartID because rows and `people` need not line up: the print scope can
        // leave rows out, and a requery can lose some.
        const int row = rowOf.value(people[i].partId, -1);
        if (letters[i].isEmpty() || row < 0)
            continue;  // no box, or deleted elsewhere and left out
        // Cleared for each person, or an earlier person's conflict would be taken for this one's.
        gather.found.reset();
        if (records.moveTo(row) && records.edit() && records.setValue(QStringLiteral("Field6"), letters[i])
            && records.update())
            continue;
        if (!gather.found) {
            const QString why = records.lastError();
            records.cancelUpdate();
            return giveUp(why);
        }
        // The loop goes on after a conflict so that the whole list can be shown at once, although
        // nothing will be committed.
        conflicts->push_back(letterConflict(i, *gather.found));
        // Rows behind a removed one may have moved up, so the map is built again.
        if (conflicts->back().deleted)
            rowOf = rowsByPerson(records);  // the person left the rows
    }
    if (!conflicts->empty())
        return giveUp(QStringLiteral("People were changed elsewhere since the board opened."));
    // SQLite keeps the transaction open when COMMIT is refused as busy, so giveUp still has one to
    // roll back.
    if (!transaction.exec(QStringLiteral("COMMIT")))
        return giveUp(db::isBusy(transaction.lastError()) ? db::busyReason() : transaction.lastError().text());
    return true;
}

}  // namespace board
