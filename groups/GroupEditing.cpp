#include "groups/GroupEditing.h"

namespace groups {

std::optional<qint16> nextGroupKey(const QList<qint64>& keysInUse)
{
    qint64 highest = 1;
    for (qint64 key : keysInUse)
        highest = std::max(highest, key);
    if (highest >= 32767)
        return std::nullopt;
    return qint16(highest + 1);
}

QString formLetterToStore(const QVariant& form, const QString& defaultForm)
{
    const QString letter = form.isNull() ? QString() : form.toString().toUpper();
    return letter.isEmpty() ? defaultForm.toUpper() : letter;
}

std::optional<MissingName> missingNameOfNewGroup(const QVariant& company, const QVariant& group)
{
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

}  // namespace groups
