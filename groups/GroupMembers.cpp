/*
 * Reads a group's people from qryAllData, filtered by GroupID, into Member values that no longer
 * depend on the record set.
 */
#include "groups/GroupMembers.h"

#include "platform/db/RecordSet.h"
#include "session/SavedQueries.h"

namespace groups {

Member memberOfRow(const db::RecordSet& row)
{
    Member m;
    m.name = row.value(QStringLiteral("Name")).toString();
    // The loop counts through Field's values from 0, and a column holding no value becomes an
    // empty text.
    for (int f = 0; f < session::kFieldCount; ++f) {
        const QVariant v = row.value(session::columnOf(session::Field(f)));
        m.record[session::Field(f)] = v.isNull() ? QString() : v.toString();
    }
    return m;
}

bool readGroupMembers(const QSqlDatabase& database, const QVariant& groupKey, std::vector<Member>* members,
                      QString* error)
{
    db::RecordSet people;
    if (!people.open(database, session::savedQuery(QStringLiteral("qryAllData")),
                     {{QStringLiteral("GroupID"), groupKey}})) {
        *error = people.lastError();
        return false;
    }
    // Cleared only once the query has opened, so a failed read leaves the caller's list as it was.
    members->clear();
    for (bool more = people.moveFirst(); more; more = people.moveNext())
        members->push_back(memberOfRow(people));
    return true;
}

}  // namespace groups
