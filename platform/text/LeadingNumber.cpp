#include "platform/text/LeadingNumber.h"

#include <cmath>

namespace text {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool isSign(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }

}  // namespace

std::optional<double> leadingNumber(const QString& input, Blanks blanks)
{
    QString s;
    if (blanks == Blanks::Anywhere) {
        s.reserve(input.size());
        for (QChar c : input)
            if (!isBlank(c))
                s.append(c);
    } else {
        int first = 0;
        while (first < input.size() && isBlank(input[first]))
            ++first;
        s = input.mid(first);
    }

    const int n = int(s.size());
    int i = 0;
    if (i < n && isSign(s[i]))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "-" and "." are
    // not.
    int digits = 0;
    while (i < n && isDigit(s[i])) { ++i; ++digits; }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return std::nullopt;
    // The exponent is taken only if it has a digit: "12em" reads as 12, "1e3x" as 1000.
    int end = i;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && isSign(s[j]))
            ++j;
        int expDigits = 0;
        while (j < n && isDigit(s[j])) { ++j; ++expDigits; }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives nothing rather than infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace text
