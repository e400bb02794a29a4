#pragma once
// Which protocols the toolbar's sphere menus offer for a set-up: a protocol
// is offered once a date/time column is named and the catalogue rows it
// needs are assigned to columns.
#include "variables/catalogue.h"
#include <QStringList>

struct SphereMenuItems {
    QStringList atmosphere;
    QStringList biosphere; // never offers a protocol
    QStringList hydrosphere;
    QStringList pedosphere;
};

// Whether catalogue row `row` is assigned: the number its column text begins
// with is above 0. On the dry-bulb row the first "(" is passed over first, so
// a reference to the air-temperature column counts when that column does.
bool catalogueRowAssigned(const VariableTable& table, int row);

// The protocol captions each sphere menu offers, in menu order. With no time
// column (below 1) every menu is empty.
SphereMenuItems sphereMenuItems(const VariableTable& table, qint64 timeColumn);
