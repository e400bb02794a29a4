#pragma once
// Records for the readers of the viewed column (its values, the value list
// and the statistics): sixteen columns of the missing-value marker "X", as
// the records start, with the given cells in one column and a time stamp in
// column 3 (row r at 2024-03-05 14:r unless `stamps` gives its own).
#include "controls/liststore.h"

#include <QStringList>

inline void fillRecordColumn(
    ListStore& records, int column, const QStringList& cells, const QStringList& stamps = {})
{
    records.setColumns(16);
    for (qsizetype r = 0; r < cells.size(); ++r) {
        QStringList row(16, QStringLiteral("X"));
        row[3] = r < stamps.size() ? stamps.at(r)
                                   : QStringLiteral("2024030514%1").arg(r % 60, 2, 10, QLatin1Char('0'));
        row[column] = cells.at(r);
        records.appendRow(row);
    }
}
