#include "board/BoardData.h"

#include "platform/db/RecordSet.h"
#include "platform/db/RecordSetStore.h"
#include "session/PrintRequest.h"
#include "session/SavedQueries.h"

#include <QSqlError>
#include <QSqlQuery>

namespace board {

namespace {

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
        for (int i = 0; i < 4; ++i) {
            person.letters[i] = records.value(QLatin1String(letterFields[i]));
            person.scores[i] = records.value(QLatin1String(scoreFields[i]));
        }
        person.lastName = records.value(QStringLiteral("LAST_NAME"));
        person.gender = records.value(QStringLiteral("GENDER"));
        person.printGroup = records.value(QStringLiteral("PrintGroup"));
        person.printIndividual = records.value(QStringLiteral("PrintIndividual"));
        person.boardLetter = records.value(QStringLiteral("Field6"));
        if (isSelected(printScope, person))
            people.push_back(person);
    }
    return people;
}

bool writeBoxLetters(const QSqlDatabase& constDatabase, const std::vector<Person>& people,
                     const std::vector<QString>& letters, QString* error, std::vector<LetterConflict>* conflicts)
{
    conflicts->clear();
    QSqlDatabase database = constDatabase;
    const auto refused = [&](const QSqlError& why) {
        return fail(error, db::isBusy(why) ? db::busyReason() : why.text());
    };
    if (!database.transaction())
        return refused(database.lastError());
    // The check and the write are one statement: a letter stored elsewhere since the board read
    // it is never written over unseen.
    QSqlQuery q(database);
    q.prepare(QStringLiteral("UPDATE MBTI SET Field6 = ? WHERE PartID = ? AND Field6 IS ?"));
    QSqlQuery stored(database);
    stored.prepare(QStringLiteral("SELECT Field6 FROM MBTI WHERE PartID = ?"));
    for (size_t i = 0; i < people.size() && i < letters.size(); ++i) {
        if (letters[i].isEmpty())
            continue;
        q.bindValue(0, letters[i]);
        q.bindValue(1, people[i].partId);
        q.bindValue(2, people[i].boardLetter);
        bool ok = q.exec();
        if (ok && q.numRowsAffected() == 0) {
            stored.bindValue(0, people[i].partId);
            ok = stored.exec();
            if (ok && !stored.next())
                conflicts->push_back({i, {}, true});
            else if (ok && stored.value(0).toString() != letters[i])
                conflicts->push_back({i, stored.value(0), false});
            stored.finish();
        }
        if (!ok) {
            const QSqlError why = q.lastError().isValid() ? q.lastError() : stored.lastError();
            q.finish();
            database.rollback();
            return refused(why);
        }
    }
    q.finish();
    if (!conflicts->empty()) {
        database.rollback();
        return fail(error, QStringLiteral("Box letters were changed elsewhere since the board opened."));
    }
    if (!database.commit()) {
        const QSqlError why = database.lastError();
        database.rollback();
        return refused(why);
    }
    return true;
}

}  // namespace board
