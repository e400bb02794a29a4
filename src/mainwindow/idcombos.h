#pragma once
// The rows of the main window's user and site combo boxes.
class IDTable;
class QComboBox;

// Replaces the rows of `combo` with one row per ID of `table`, in table
// order, each reading "ID (description)". The combo box keeps the text it
// showed and chooses no row, and it reports no change on the way: only its
// list of offered rows is new. The rows are made aside and handed over in
// one step; when memory runs out, "Not supported" is shown, the combo box
// keeps the rows it had and false comes back.
bool fillIDRows(QComboBox* combo, const IDTable& table);
