#pragma once
// The rules of the groups editor that do not need its window, and the check that the groups editor
// and the people mover share when people's scores would be read as another form kind.

#include "session/PersonRecord.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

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

// A group's scores are read by its form kind: scores kept in one kind and read as another mean
// something else even when they fit the other kind's entry rules.

// A person as these checks read them: "Last, First" and the record as stored.
struct Member {
    QString name;
    session::PersonRecord record;
};

// Whether the person has a score or an inconsistency figure that a group could read.
bool hasScores(const session::PersonRecord& person);

// Whether a group's Form letter typed over the stored one makes the group read its people's scores
// as another form kind. Upper-casing the letter ("g" to "G", as OK does) is taken as the letter
// meant all along and does not count.
bool formChangeRereadsScores(const QString& stored, const QString& typed);

// A person whose scores break an entry rule of the other kind, with the first rule they break.
struct Misfit {
    QString name;
    QString rule;  // the rule's message
};
// The members, kept in a group of kind `from`, whose scores break an entry rule of kind `to` that
// `from` does not apply (entry::rulesBrokenInOtherKind), in the order given.
std::vector<Misfit> misfitsInOtherKind(const std::vector<Member>& members, session::FormKind from,
                                       session::FormKind to);

// The groups editor's refusal of the Form letter `typed` over `stored` for `group`, in which
// `people` people have scores, the misfits among them: the first few by name with a rule each, how
// many, and how to take people to the other kind.
QString formChangeRefusal(const QString& group, const QString& stored, const QString& typed, int people,
                          const std::vector<Misfit>& misfits);
// The groups editor's question before the change, when every one of the `people` fits.
QString formChangeQuestion(const QString& group, const QString& stored, const QString& typed, int people);

// Why the person `name`, kept in a group of form kind `from`, is not moved into the group `group`
// of form kind `to`: the entry rules that the person's letters and scores break once read as `to`
// (entry::rulesBrokenInOtherKind), in the record window's words, and how Copy gets the person
// there instead. Empty when the person fits `to` (always when the kinds are the same).
QString moveRefusal(const session::PersonRecord& person, const QString& name, session::FormKind from,
                    const QString& group, session::FormKind to);
// The people mover's question before a move into another form kind that the person fits.
QString moveQuestion(const QString& name, session::FormKind from, const QString& group, session::FormKind to);

}  // namespace groups
