#pragma once
// The people of the data file as the form-kind checks read them (GroupEditing.h), straight from
// the file over the window's connection.

#include "groups/GroupEditing.h"

#include <QSqlDatabase>
#include <QVariant>
#include <vector>

namespace db {
class RecordSet;
}

namespace groups {

// The current row of a set over MBTI's columns and a Name column ("Last, First") as a member.
Member memberOfRow(const db::RecordSet& row);

// The people of group `groupKey` as stored now. False, with the reason in `error`, when they could
// not be read.
bool readGroupMembers(const QSqlDatabase& database, const QVariant& groupKey, std::vector<Member>* members,
                      QString* error);

}  // namespace groups
