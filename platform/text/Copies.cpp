#include "platform/text/Copies.h"

namespace text {

std::optional<int> copiesFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the digits 0 to 9: other scripts' digits, signs and fractions are no count.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > 999)
        return std::nullopt;
    return n;
}

}  // namespace text
