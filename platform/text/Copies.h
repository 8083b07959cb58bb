#pragma once
// Reading a number of copies typed into a box, as every copies box of the program takes it.

#include <QString>
#include <optional>

namespace text {

// A number from 1 to 999, blanks around it allowed; a fraction ("2.5") is taken to the nearest
// whole number, a half to the even one. Nothing for any other text.
std::optional<int> copiesFromText(const QString& text);

}  // namespace text
