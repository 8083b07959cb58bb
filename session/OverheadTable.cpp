/*
 * Holds the overhead table and the arrow-click numbering as process-wide state, reset together so
 * that no order number outlasts its count.
 */
#include "session/OverheadTable.h"

namespace session {

std::array<std::array<QString, 4>, 21> gOverheadTable;

SlideNumbering& slideNumbering()
{
    static SlideNumbering numbering;
    return numbering;
}

void resetOverheadTable()
{
    slideNumbering() = SlideNumbering();
    for (auto& row : gOverheadTable)
        for (QString& cell : row)
            cell.clear();
}

}  // namespace session
