#include "platform/text/Copies.h"

#include <cmath>

namespace text {

namespace {

bool asciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

std::optional<int> copiesFromText(const QString& text)
{
    const QString t = text.trimmed();
    // Digits 0 to 9 with at most one decimal point among or after them: other scripts' digits,
    // signs, exponents and group separators are no count.
    qsizetype digits = 0;
    qsizetype points = 0;
    for (QChar c : t) {
        if (asciiDigit(c))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A fraction goes to the nearest whole number, a half to the even one (the default rounding).
    const double n = std::nearbyint(value);
    if (n < 1 || n > 999)
        return std::nullopt;
    return int(n);
}

}  // namespace text
