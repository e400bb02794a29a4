#pragma once
// Defaults of the variable catalogue: sixty rows, one per measurable variable
// of the thirteen protocols. Rows are addressed by index everywhere (protocol
// views, record builders, protocol menus, preset files), so the order is fixed.
#include <QString>
#include <QtGlobal>
#include <array>

// The variable catalogue: 61 rows of 5 texts (rows 0 to 59 used).
// Columns: 0 display name, 1 assigned column, 2 attribute, 3 context key, 4 row index.
using VariableTable = std::array<std::array<QString, 5>, 61>;

// Catalogue row indices that several parts of the program address by number.
namespace Catalogue {
constexpr int kRows = 60; // rows 0..59; row 60 of the table is never used
constexpr int kAirTemperature = 0;
constexpr int kDryBulb = 3;
}

// Writes the default texts of catalogue row `row` into all five columns.
// Rows outside 0..59 are left alone.
void restoreCatalogueRow(VariableTable& table, qint64 row);
