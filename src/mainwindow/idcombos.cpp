#include "mainwindow/idcombos.h"
#include "app/preferences.h"
#include "app/seams.h"
#include <QComboBox>
#include <QSignalBlocker>

IDRows makeIDRows(const IDTable& table)
{
    // A model of one text a row, rather than an item object a row added one
    // by one.
    QStringList texts;
    texts.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        texts.append(
            table.shownCell(r, 1) + QStringLiteral(" (") + table.shownCell(r, 0) + QStringLiteral(")"));
    return std::make_unique<QStringListModel>(std::move(texts));
}

void putIDRows(QComboBox* combo, IDRows rows)
{
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    // The combo box owns its model and deletes the one it had.
    rows->setParent(combo);
    combo->setModel(rows.release());
    // A model with rows would choose the first one; the text stays what the
    // user picked or typed before (empty at start-up).
    combo->setCurrentIndex(-1);
    combo->setEditText(shown);
}

bool fillIDRows(QComboBox* userCombo, const IDTable& users, QComboBox* siteCombo, const IDTable& sites)
{
    struct Rows {
        IDRows users;
        IDRows sites;
    };
    return Seams::withRoom(
        [&] {
            return Rows { makeIDRows(users), makeIDRows(sites) };
        },
        [&](Rows& rows) {
            putIDRows(userCombo, std::move(rows.users));
            putIDRows(siteCombo, std::move(rows.sites));
        });
}
