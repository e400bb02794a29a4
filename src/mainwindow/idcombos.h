#pragma once
// The rows of the main window's user and site combo boxes.
#include "controls/comborows.h"

class IDTable;
class QComboBox;

// A combo box's rows, made aside.
using IDRows = ComboRows;

// One row per ID of `table`, in table order, each reading "ID (description)",
// a text held cut ending in "…".
// Throws std::bad_alloc when memory runs out.
IDRows makeIDRows(const IDTable& table);
// Gives `combo` the rows: the combo box keeps the text it showed and
// chooses no row, and it reports no change on the way: only its list of
// offered rows is new.
void putIDRows(QComboBox* combo, IDRows rows);
// Makes `rows` those of `table` unless they already are: rows made before a
// save stand for the table the save gave back when it holds the same texts,
// and also when memory runs out (nothing is told then).
void renewIDRows(IDRows& rows, const IDTable& table);
// Both for the user and the site combo boxes at once: the rows of both are
// made first; when memory runs out, "Not supported" is shown, both keep the
// rows they had and false comes back.
bool fillIDRows(QComboBox* userCombo, const IDTable& users, QComboBox* siteCombo, const IDTable& sites);
