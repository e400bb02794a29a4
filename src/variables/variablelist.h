#pragma once
// Helpers of the variable list: filling it from the catalogue and deciding
// which of its cells carry the pop-up indicator.
#include "variables/catalogue.h"
#include <QStringView>
#include <span>

class ListBox;

// Appends one list row per catalogue row, in the order given; each list row
// holds the catalogue row's five columns as its cells 0 to 4.
void appendCatalogueRows(ListBox* list, const VariableTable& table, std::span<const int> rows);

// Whether a Column or Attribute cell with this text opens a choice menu and
// so shows the pop-up indicator. A single blank and the fixed units "°",
// "%", "mg/l", "µS/cm" and "d " open none; texts are compared whole and
// without regard to case, nothing trimmed.
bool showsPopupIndicator(QStringView cellText);
