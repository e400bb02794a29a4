/*
 * Parses the catalogue's column texts afresh on each call and keeps no state, so a changed
 * assignment counts from the next call on.
 */
#include "variables/freecolumns.h"
#include "variables/presetfile.h"
#include <algorithm>

namespace {

// The column that catalogue row `row` holds; 0 for none.
qint64 heldColumn(const VariableTable& variables, int row)
{
    // A number too large for 64 bits comes back empty and counts as none.
    return columnNumber(variables[size_t(row)][1]).value_or(0);
}

} // namespace

std::vector<bool> heldColumns(const VariableTable& variables, int columns)
{
    // Clamped first, as a negative count cast to size_t would be huge.
    std::vector<bool> held(size_t(std::max(columns, 1)), false);
    for (int row = 0; row < Catalogue::kRows; ++row) {
        const qint64 column = heldColumn(variables, row);
        // With 3 columns, "2.7" sets held[2]; "5" is skipped, as it would index past the flags.
        if (column >= 1 && column < columns)
            held[size_t(column)] = true;
    }
    return held;
}

std::vector<int> freeColumns(const VariableTable& variables, int columns, qint64 timeColumn)
{
    const std::vector<bool> held = heldColumns(variables, columns);
    std::vector<int> offered;
    offered.reserve(size_t(std::max(columns - 1, 0)));
    for (int column = 1; column < columns; ++column) {
        if (!held[size_t(column)] && column != timeColumn)
            offered.push_back(column);
    }
    return offered;
}

bool columnIsFree(const VariableTable& variables, int columns, qint64 timeColumn, qint64 column)
{
    // Column 0 must go before the rows are compared: heldColumn() gives 0 for a row holding none.
    if (column < 1 || column >= columns || column == timeColumn)
        return false;
    for (int row = 0; row < Catalogue::kRows; ++row) {
        if (heldColumn(variables, row) == column)
            return false;
    }
    return true;
}
