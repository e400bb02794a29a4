#pragma once
// The rows of the main window's user and site combo boxes.
class IDTable;
class QComboBox;

// Replaces the rows of `combo` with one row per ID of `table`, in table
// order, each reading "ID (description)". The combo box keeps the text it
// showed and chooses no row, and it reports no change on the way: only its
// list of offered rows is new.
void fillIDRows(QComboBox* combo, const IDTable& table);
