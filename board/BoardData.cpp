#include "board/BoardData.h"

#include "platform/db/RecordSet.h"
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
        if (isSelected(printScope, person))
            people.push_back(person);
    }
    return people;
}

bool writeBoxLetters(const QSqlDatabase& constDatabase, const std::vector<Person>& people,
                     const std::vector<QString>& letters, QString* error)
{
    QSqlDatabase database = constDatabase;
    if (!database.transaction())
        return fail(error, database.lastError().text());
    QSqlQuery q(database);
    q.prepare(QStringLiteral("UPDATE MBTI SET Field6 = ? WHERE PartID = ?"));
    for (size_t i = 0; i < people.size() && i < letters.size(); ++i) {
        if (letters[i].isEmpty())
            continue;
        q.bindValue(0, letters[i]);
        q.bindValue(1, people[i].partId);
        if (!q.exec()) {
            const QString reason = q.lastError().text();
            q.finish();
            database.rollback();
            return fail(error, reason);
        }
    }
    q.finish();
    if (!database.commit()) {
        const QString reason = database.lastError().text();
        database.rollback();
        return fail(error, reason);
    }
    return true;
}

}  // namespace board
