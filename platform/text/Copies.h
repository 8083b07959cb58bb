#pragma once
// Reading a number of copies typed into a box, as every copies box of the program takes it.

#include <QString>
#include <optional>

namespace text {

// A whole number from 1 to 999, blanks around it allowed; nothing for any other text.
std::optional<int> copiesFromText(const QString& text);

}  // namespace text
