/*
 * Works out the key, Form letter and required names of a group, and words the refusals and
 * questions for scores that would be read as another form's. It works on values handed in and
 * returns values or text, so the caller does the storing and the asking. For a changed Form
 * letter, formChangeRereadsScores tells whether the kind changes, and misfitsInOtherKind collects
 * the people whose scores break the new kind's rules, which formChangeRefusal then lists. For
 * moving one person, moveRefusal does both the check and the wording. The two question texts share
 * readsScoresAs to describe the misreading.
 */
#include "groups/GroupEditing.h"

#include "entry/EntryRules.h"

#include <QStringList>

namespace groups {

namespace {

// A score as a group of `kind` reads it.
QString scoreOfKind(session::FormKind kind)
{
    switch (kind) {
    case session::FormKind::G: return QStringLiteral("Form G preference strength");
    case session::FormKind::M: return QStringLiteral("Form M preference clarity");
    case session::FormKind::PCI: return QStringLiteral("PCI clarity index (1 to 30)");
    }
    return {};
}

// What a group of kind `to` makes of scores taken as `from`.
QString readsScoresAs(session::FormKind from, session::FormKind to)
{
    // A clause without capital or full stop, because both questions splice it in after a comma.
    // The new kind fills the first place and the old kind the second.
    return QStringLiteral("whose reports would read each of those scores as a %1, not as the %2 it is")
        .arg(scoreOfKind(to), scoreOfKind(from));
}

// The letter the program writes for a group of `kind`.
QString letterOfKind(session::FormKind kind)
{
    switch (kind) {
    case session::FormKind::G: return QStringLiteral("G");
    case session::FormKind::M: return QStringLiteral("M");
    case session::FormKind::PCI: return QStringLiteral("C");
    }
    return {};
}

QString people(int n)
{
    return n == 1 ? QStringLiteral("1 person") : QStringLiteral("%1 people").arg(n);
}

// How many misfits the refusal names.
constexpr std::size_t kNamed = 3;

}  // namespace

std::optional<qint16> nextGroupKey(const QList<qint64>& keysInUse)
{
    // Starting at 1 makes 2 the lowest key given out, even for an empty list. Gaps are not
    // refilled: keys 2 and 7 give 8.
    qint64 highest = 1;
    for (qint64 key : keysInUse)
        highest = std::max(highest, key);
    // 32767 is the largest qint16, so 32766 in use still yields a key, while 32767 in use yields
    // none even if lower keys are free.
    if (highest >= 32767)
        return std::nullopt;
    return qint16(highest + 1);
}

QString formLetterToStore(const QVariant& form, const QString& defaultForm)
{
    // Only a null or empty value takes the default. Nothing is trimmed, so a blank counts as a
    // letter.
    const QString letter = form.isNull() ? QString() : form.toString().toUpper();
    return letter.isEmpty() ? defaultForm.toUpper() : letter;
}

std::optional<MissingName> missingNameOfNewGroup(const QVariant& company, const QVariant& group)
{
    // Company is tested first, so a row lacking both names reports Company. Null and blanks alone
    // count as missing.
    if (company.toString().trimmed().isEmpty())
        return MissingName{QStringLiteral("Company"),
                           QStringLiteral("The new group has no company or organization. Type it in the Company "
                                          "column, or press Restore to drop the new group.")};
    if (group.toString().trimmed().isEmpty())
        return MissingName{QStringLiteral("Group"),
                           QStringLiteral("The new group has no group name. Type it in the Group column, or press "
                                          "Restore to drop the new group.")};
    return std::nullopt;
}

bool hasScores(const session::PersonRecord& person)
{
    // One filled box among the four scales is enough, a discrepancy without its score included.
    // The text "0" counts as filled.
    for (int scale = 0; scale < 4; ++scale)
        if (!person[session::scoreField(scale)].isEmpty() || !person[session::discrepField(scale)].isEmpty())
            return true;
    return false;
}

bool formChangeRereadsScores(const QString& stored, const QString& typed)
{
    // Only `stored` is raised to capitals, so `typed` should come as formLetterToStore returns it.
    // Stored "m" with typed "M" ends here, whatever kind the small letter would give.
    if (typed == stored.toUpper())
        return false;
    return session::formKindOfLetter(stored) != session::formKindOfLetter(typed);
}

std::vector<Misfit> misfitsInOtherKind(const std::vector<Member>& members, session::FormKind from,
                                       session::FormKind to)
{
    std::vector<Misfit> misfits;
    for (const Member& m : members) {
        const std::vector<std::size_t> broken = entry::rulesBrokenInOtherKind(m.record, from, to);
        // `broken` holds indexes into entryRules(). Only the first is kept, giving one entry per
        // person, so the size of the result is a count of people.
        if (!broken.empty())
            misfits.push_back({m.name, entry::entryRules()[broken.front()].message});
    }
    return misfits;
}

QString formChangeRefusal(const QString& group, const QString& stored, const QString& typed, int people,
                          const std::vector<Misfit>& misfits)
{
    const session::FormKind from = session::formKindOfLetter(stored);
    const session::FormKind to = session::formKindOfLetter(typed);
    const QString kind = session::formKindCaption(to);
    QStringList named;
    // With five misfits this names three, and the line below adds "and 2 more".
    for (std::size_t i = 0; i < misfits.size() && i < kNamed; ++i)
        named << QStringLiteral("%1: %2").arg(misfits[i].name, misfits[i].rule);
    if (misfits.size() > kNamed)
        named << QStringLiteral("and %1 more").arg(misfits.size() - kNamed);
    // All places are filled in one call, so a "%2" inside a group's name stays as typed. The
    // parameter `people` hides the function of that name, hence groups::people.
    return QStringLiteral("The Form letter of %1 stays \"%2\": as a %3 group it would read %4 scores wrongly. Of "
                          "the %5 with scores in it, %6 %7 the record window's rules for %3%8\n\n%9\n\n"
                          "To take people to %3, add a new group with the Form letter %10 and copy each of them into "
                          "it with Move/Copy People (on its Copy tab), typing the scores again for %3.")
        .arg(group, stored, kind, session::formKindCaption(from), groups::people(people),
             QString::number(misfits.size()), misfits.size() == 1 ? QStringLiteral("breaks") : QStringLiteral("break"),
             misfits.size() > kNamed ? QStringLiteral(", among them:") : QStringLiteral(":"),
             named.join(QLatin1Char('\n')), letterOfKind(to));
}

QString formChangeQuestion(const QString& group, const QString& stored, const QString& typed, int people)
{
    const session::FormKind from = session::formKindOfLetter(stored);
    const session::FormKind to = session::formKindOfLetter(typed);
    return QStringLiteral("%1 has %2 with %3 scores. With the Form letter \"%4\" it becomes a %5 group, %6.\n\n"
                          "Change the Form letter from \"%7\" to \"%4\" all the same?")
        .arg(group, groups::people(people), session::formKindCaption(from), typed, session::formKindCaption(to),
             readsScoresAs(from, to), stored);
}

QString moveRefusal(const session::PersonRecord& person, const QString& name, session::FormKind from,
                    const QString& group, session::FormKind to)
{
    QStringList reasons;
    // Unlike the list for a whole group, this gives every rule the person breaks. No broken rule
    // gives an empty text, which means the move is not refused.
    for (std::size_t rule : entry::rulesBrokenInOtherKind(person, from, to))
        reasons << entry::entryRules()[rule].message;
    if (reasons.isEmpty())
        return {};
    const QString fromKind = session::formKindCaption(from);
    const QString toKind = session::formKindCaption(to);
    return QStringLiteral("%1 was not moved: %2 is a %3 group, and it would read these %4 scores wrongly:\n\n%5\n\n"
                          "Copy (on the Copy tab) adds %1 to that group as a new record, in which the scores can be "
                          "typed again for %3.")
        .arg(name, group, toKind, fromKind, reasons.join(QLatin1Char('\n')));
}

QString moveQuestion(const QString& name, session::FormKind from, const QString& group, session::FormKind to)
{
    return QStringLiteral("%1 has %2 scores. %3 is a %4 group, %5.\n\nMove %1 to %3 all the same?")
        .arg(name, session::formKindCaption(from), group, session::formKindCaption(to), readsScoresAs(from, to));
}

}  // namespace groups
