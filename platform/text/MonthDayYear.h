#pragma once
// Reading a date written month/day/year, as the answer files and the version 2 program write
// them.

#include <QDate>
#include <QString>

namespace text {

// "3/4/1965", "03/04/1965" or "03/04/65". A year of two digits is read as the latest such date
// that is not after `today`: "03/04/65" is 1965-03-04 and "03/04/05" 2005-03-04 (read in 2025).
// Invalid when the text is no such date.
QDate monthDayYear(const QString& text, const QDate& today = QDate::currentDate());

}  // namespace text
