#pragma once
// The overhead slot table: rows 0 to 20 (1 to 19 used, one per introductory overhead), columns
// 0 preselection mark ("1"), 1 selected, 2 slide base name, 3 order number. The catalogue menus
// mark a row, the overheads chooser reads the marks and fills the other columns, the slide show
// reads those.

#include <QString>
#include <array>

namespace session {

extern std::array<std::array<QString, 4>, 21> gOverheadTable;

// The overheads chooser's numbering by arrow clicks. It outlives one showing of the chooser and
// ends with Reset All or a show of the slides.
struct SlideNumbering {
    bool started = false;  // the first arrow click numbered the slides
    int count = 0;         // slides numbered; the next arrow click hands out count + 1
};
SlideNumbering& slideNumbering();

// Empties every cell and ends the numbering (start-up state; tests).
void resetOverheadTable();

}  // namespace session
