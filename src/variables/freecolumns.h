#pragma once
// Which data columns of the editor list (1 to columns - 1) the catalogue
// rows hold, and which are free for the column menu to offer: neither held
// by a catalogue row nor the time column. A row holds the column its column
// text names ("2", "02", "2.7"); "-", " " and the dry bulb's "(n)" hold
// none.
#include "variables/catalogue.h"
#include <vector>

// One flag a column of `columns` (0 to columns - 1), set for each that a
// catalogue row of `variables` holds; column 0 is never held.
std::vector<bool> heldColumns(const VariableTable& variables, int columns);

// The free data columns in ascending order, in one pass over the rows and
// one over the columns.
std::vector<int> freeColumns(const VariableTable& variables, int columns, qint64 timeColumn);

// Whether data column `column` is one of freeColumns(), found without
// listing them.
bool columnIsFree(const VariableTable& variables, int columns, qint64 timeColumn, qint64 column);
