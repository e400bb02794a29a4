#include "mainwindow/idcombos.h"
#include "app/preferences.h"
#include "app/seams.h"
#include <QComboBox>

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
    // The text stays what the user picked or typed before (empty at
    // start-up).
    putComboRows(combo, std::move(rows), -1, combo->currentText());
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
