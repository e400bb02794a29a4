#pragma once
// The match list's rows of a search over the editor list, found side by side
// on the processor's cores.
#include "editing/findmatch.h"

class ListStore;

namespace Editing {

// Match list columns: the cell's text, then the editor row and column as
// whole numbers (number columns).
inline constexpr int kMatchText = 0;
inline constexpr int kMatchRow = 1;
inline constexpr int kMatchColumn = 2;
inline constexpr int kMatchColumns = 3;

// Appends to `matches` (a store of kMatchColumns columns whose number
// columns are kMatchRow and kMatchColumn, and without rows) a row for every
// cell of `editor` in the columns from `first` to `last` that `test`
// matches, in row order and in column order within a row. The matches share
// the editor's text instead of copying it (see ListStore::shareText). At
// most as many matches as an int counts are kept. Throws, with no row
// appended, when they do not fit in memory.
void appendMatches(ListStore& editor, int first, int last, const FindTest& test, ListStore& matches);

} // namespace Editing
