#pragma once
// Reading the number a typed or stored text begins with, as the program's number boxes and
// settings always have: an optional sign, digits with an optional fraction and exponent; reading
// stops at the first character that cannot continue the number.

#include <QString>
#include <optional>

namespace text {

enum class Blanks {
    Leading,   // blanks before the number are skipped
    Anywhere,  // blanks anywhere are skipped (" 1 2" reads as 12)
};

// The number, or nothing when the text does not begin with one.
std::optional<double> leadingNumber(const QString& text, Blanks blanks = Blanks::Leading);

}  // namespace text
