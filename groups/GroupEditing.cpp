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

}  // namespace groups
