#include "controls/comborows.h"
#include <QComboBox>
#include <QSignalBlocker>

void putComboRows(QComboBox* combo, ComboRows rows, int chosen, const QString& text)
{
    const QSignalBlocker quiet(combo);
    // The combo box deletes the model it had.
    rows->setParent(combo);
    combo->setModel(rows.release());
    // A model with rows would choose the first one.
    combo->setCurrentIndex(chosen);
    if (chosen < 0)
        combo->setEditText(text);
}
