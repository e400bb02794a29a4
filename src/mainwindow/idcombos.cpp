#include "mainwindow/idcombos.h"
#include "app/preferences.h"
#include "app/seams.h"
#include <QComboBox>

namespace {

QString rowText(const IDTable& table, int row)
{
    return table.shownCell(row, 1) + QStringLiteral(" (") + table.shownCell(row, 0) + QStringLiteral(")");
}

// Whether `rows` are the rows makeIDRows would make of `table`.
bool rowsShow(const QStringListModel& rows, const IDTable& table)
{
    if (rows.rowCount() != table.rowCount())
        return false;
    const QStringList& texts = rows.stringList();
    for (int r = 0; r < table.rowCount(); ++r) {
        if (texts[r] != rowText(table, r))
            return false;
    }
    return true;
}

} // namespace

IDRows makeIDRows(const IDTable& table)
{
    // A model of one text a row, rather than an item object a row added one
    // by one.
    QStringList texts;
    texts.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        texts.append(rowText(table, r));
    return std::make_unique<QStringListModel>(std::move(texts));
}

void renewIDRows(IDRows& rows, const IDTable& table)
{
    Seams::withRoom([&] { return rows && rowsShow(*rows, table) ? IDRows() : makeIDRows(table); },
        [&](IDRows& made) {
            if (made)
                rows = std::move(made);
        },
        Seams::Refusal::Quiet);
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
