#pragma once
// The rules of the groups editor that do not need its window.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace groups {

// The key of a new group: one more than the larger of 1 and the highest key in use (so a file
// without groups gives 2, and gaps below the highest key are never reused). None when that key
// would not fit the 16-bit group key (past 32767).
std::optional<qint16> nextGroupKey(const QList<qint64>& keysInUse);

// The form letter Save stores: the row's own letter in upper case, or, when that is empty (or
// holds no value), the DefaultForm letter in upper case.
QString formLetterToStore(const QVariant& form, const QString& defaultForm);

// What a new group lacks before it may be stored: every chooser names a group by its company and
// its name, so both must hold more than blanks. The field to type into (the company first) and
// what to tell the person; none when the group may be stored.
struct MissingName {
    QString field;
    QString message;
};
std::optional<MissingName> missingNameOfNewGroup(const QVariant& company, const QVariant& group);

}  // namespace groups
