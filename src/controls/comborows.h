#pragma once
// A combo box's rows made aside, as one model of texts rather than an item
// object a row, and handed to the box in one step once they are complete:
// a box of many rows is then built where memory may run out without
// touching the box.
#include <QStringListModel>
#include <memory>

class QComboBox;

using ComboRows = std::unique_ptr<QStringListModel>;

// Gives `combo` the rows in place of its own and chooses row `chosen` (-1
// for none); with none chosen, an editable box shows `text` in its field.
// The box owns the rows from now on, and it reports no change on the way.
void putComboRows(QComboBox* combo, ComboRows rows, int chosen, const QString& text = QString());
