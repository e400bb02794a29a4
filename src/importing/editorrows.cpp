/*
 * Moves a split file's text and line bounds into the store, then checks its rows.
 */
#include "importing/editorrows.h"

#include "controls/liststore.h"

#include <climits>
#include <stdexcept>

void fillEditorRows(ListStore& rows, CsvLines lines, char delimiter)
{
    // Tested before anything changes; the check column's extra one must still fit an int.
    if (lines.columns >= INT_MAX - 1 || lines.rowCount() >= INT_MAX)
        throw std::length_error("more rows or columns than a list can address");
    rows.setColumns(int(lines.columns) + 1);
    if (!rows.adoptLines(std::move(lines.text), std::move(lines.start), std::move(lines.end), delimiter, 1))
        throw std::length_error("the list cannot take the file's lines");
    rows.setAllChecks(true);
}
