/*
 * Matches the text against a strict form, then builds the date, choosing the century for two-digit
 * years. Impossible days such as 2/30 pass the form but give an invalid QDate.
 */
#include "platform/text/MonthDayYear.h"

#include <QRegularExpression>

namespace text {

QDate monthDayYear(const QString& text, const QDate& today)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    if (m.capturedLength(3) == 4)
        return QDate(year, month, day);
    // This century's date, or the last one's when that is still to come.
    const int thisCentury = today.year() - today.year() % 100;
    // Read on 2025-06-01, "12/31/25" would be 2025-12-31, still to come, so it becomes 1925-12-31.
    const QDate date(thisCentury + year, month, day);
    if (date.isValid() && date <= today)
        return date;
    return QDate(thisCentury - 100 + year, month, day);
}

}  // namespace text
