#include "mainwindow/idcombos.h"
#include "app/preferences.h"
#include "app/seams.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringListModel>
#include <memory>

bool fillIDRows(QComboBox* combo, const IDTable& table)
{
    // The rows' texts and the model that holds them are made first, and
    // the combo box learns of them only once they are complete: a model of
    // one text a row, rather than an item object a row added one by one.
    std::unique_ptr<QStringListModel> rows;
    const bool made = Seams::withRoom([&] {
        QStringList texts;
        texts.reserve(table.rowCount());
        for (int r = 0; r < table.rowCount(); ++r)
            texts.append(table.cell(r, 1) + QStringLiteral(" (") + table.cell(r, 0) + QStringLiteral(")"));
        rows = std::make_unique<QStringListModel>(std::move(texts));
    });
    if (!made)
        return false;
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    // The combo box owns its model and deletes the one it had.
    rows->setParent(combo);
    combo->setModel(rows.release());
    // A model with rows would choose the first one; the text stays what the
    // user picked or typed before (empty at start-up).
    combo->setCurrentIndex(-1);
    combo->setEditText(shown);
    return true;
}
