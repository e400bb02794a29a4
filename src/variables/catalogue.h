#pragma once
// Defaults of the variable catalogue: sixty rows, one per measurable variable
// of the thirteen protocols. Rows are addressed by index everywhere (protocol
// views, record builders, protocol menus, preset files), so the order is fixed.
#include "mainwindow/windowmain.h"

// Catalogue row indices that several parts of the program address by number.
namespace Catalogue {
constexpr int kRows = 60; // rows 0..59; row 60 of the table is never used
constexpr int kAirTemperature = 0;
constexpr int kDryBulb = 3;
}

// Writes the default texts of catalogue row `row` into all five columns.
// Rows outside 0..59 are left alone.
void restoreCatalogueRow(VariableTable& table, qint64 row);
