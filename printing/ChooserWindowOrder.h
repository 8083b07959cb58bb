#pragma once
// A chooser's table is kept in the order its batch runs; its window shows the same rows in another
// order, given by each row's place.

#include <algorithm>
#include <vector>

namespace printing {

// The rows of `table` ordered by `before`, which compares two rows.
template <typename Row, typename Before>
std::vector<const Row*> inWindowOrder(const std::vector<Row>& table, Before before)
{
    std::vector<const Row*> rows;
    rows.reserve(table.size());
    for (const Row& r : table)
        rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [&](const Row* a, const Row* b) { return before(*a, *b); });
    return rows;
}

}  // namespace printing
