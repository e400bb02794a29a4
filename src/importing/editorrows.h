#pragma once
// The editor list's rows of an imported file.
#include "importing/csvsplit.h"

class ListStore;

// Fills `rows`, a store without rows, with the rows of a split file: an
// empty check column 0, then a column for each of the file's fields, every
// row checked. The store keeps the file's text as it is and decides how to
// hold the rows (see ListStore::adoptLines). Throws std::bad_alloc or
// std::length_error when they do not fit; `rows` may then have its new
// columns but no row.
void fillEditorRows(ListStore& rows, CsvLines lines, char delimiter);
