#include "mainwindow/idcombos.h"
#include "app/preferences.h"
#include <QComboBox>
#include <QSignalBlocker>

void fillIDRows(QComboBox* combo, const IDTable& table)
{
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int r = 0; r < table.rowCount(); ++r)
        combo->addItem(table.cell(r, 1) + QStringLiteral(" (") + table.cell(r, 0) + QStringLiteral(")"));
    // Adding rows to an empty combo box would choose the first one; the text
    // stays what the user picked or typed before (empty at start-up).
    combo->setCurrentIndex(-1);
    combo->setEditText(shown);
}
