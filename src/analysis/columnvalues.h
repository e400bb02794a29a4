#pragma once
// The values of the viewed column of the records, for the graph, the value
// list and the statistics, read side by side on the processor's cores.
#include <QByteArrayView>
#include <QStringList>
#include <vector>

class ListStore;

namespace Analysis {

// The value of every record from `first` to `last` in column `column` of
// `records`: the number a cell holds, or with `compass` the degrees of its
// compass text (`compassTable` names the directions); NaN where a cell has
// no value, and for every record when the column is not one of the list's.
std::vector<double> columnValues(const ListStore& records, int column, bool compass,
    const QStringList& compassTable, qint64 first, qint64 last);

// Appends the value list's rows for the records from `first` to `last` to
// `list` (two columns): the date label of the record's time stamp (column
// 3), and its cell in `column` (none for -1) with `unit` after it where
// the cell is a number. `values` are the records' values as columnValues()
// gives them, read for the number test of a column that is not `compass`.
void appendValueRows(ListStore& list, const ListStore& records, qint64 first, qint64 last, int column,
    bool compass, const std::vector<double>& values, QByteArrayView unit, const QStringList& months);

} // namespace Analysis
