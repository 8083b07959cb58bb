#include "session/OverheadTable.h"

std::array<std::array<QString, 4>, 21> gOverheadTable;

void resetOverheadTable()
{
    for (auto& row : gOverheadTable)
        for (QString& cell : row)
            cell.clear();
}
