#pragma once
// The overhead slot table: rows 0 to 20 (1 to 19 used, one per introductory overhead), columns
// 0 preselection mark ("1"), 1 selected, 2 slide base name, 3 order number. The catalogue menus
// mark a row, the overheads chooser reads the marks and fills the other columns, the slide show
// reads those.

#include <QString>
#include <array>

extern std::array<std::array<QString, 4>, 21> gOverheadTable;
// Empties every cell (start-up state; tests).
void resetOverheadTable();
