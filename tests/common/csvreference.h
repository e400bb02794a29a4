#pragma once
// A second CSV splitter, for the tests and fuzz targets to check the
// program's splitter (splitCsvLines) against. It follows the same rules
// in the plainest way: one loop over the bytes, an index entry per field. It
// shares with the program only what comes before the cut: reading the file
// and bringing its text to UTF-8 (readCsvFileBytes, prepareCsvText).
#include "importing/csvsplit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

// The file as rows of fields. Row r is the r-th non-empty line of the file;
// field i of a row (counted from 0) belongs in data column i + 1 of the
// editor list. A row read before a longer line widened the table has fewer
// fields than columnCount(); its missing fields read as empty.
struct CsvTable {
    // UTF-8 text of the file; every "," inside a field is already a ".". A
    // UTF-8 byte-order mark may stay at its start; no field covers it.
    QByteArray text;
    // Byte offset into `text` of every field, row after row.
    std::vector<quint32> fieldStart;
    // Index into fieldStart of each row's first field, plus one final entry
    // equal to fieldStart.size(): row r has fields rowFirstField[r] to
    // rowFirstField[r + 1] - 1.
    std::vector<quint32> rowFirstField;
    // Byte offset into `text` where each row's line ends (its line end
    // excluded).
    std::vector<quint32> rowEnd;
    // The largest number of fields of any row: the number of data columns.
    qsizetype columns = 0;

    qsizetype rowCount() const { return qsizetype(rowEnd.size()); }
    qsizetype columnCount() const { return columns; }
    qsizetype fieldCount(qsizetype row) const;
    // Field `index` of `row` as UTF-8 bytes; empty past the row's last field.
    QByteArrayView field(qsizetype row, qsizetype index) const;
    QString fieldText(qsizetype row, qsizetype index) const;
};

struct CsvSplitResult {
    CsvError error = CsvError::None;
    // For OutOfBounds: the number (from 1) of the short line in the file,
    // empty lines counted.
    qsizetype errorLine = 0;
    CsvEncoding encoding = CsvEncoding::Utf8;
    // Filled only when error is None.
    CsvTable table;
};

// Splits the bytes of a whole file at `delimiter` by the rules of
// splitCsvLines: lines end at LF, CR LF or a lone CR; a line end at the very
// end makes no further line, and lines that are wholly empty are passed
// over. There is no quoting and no trimming. Every "," in a field becomes "."
// (with "," as the delimiter no field holds one). A line with more fields
// than any before widens the table; a non-empty line with fewer fields fails
// with OutOfBounds. A delimiter or text that prepareCsvText refuses gives
// NotSupported.
CsvSplitResult splitCsv(QByteArray bytes, char delimiter);

// Reads the file at `path` whole (readCsvFileBytes) and splits it as
// splitCsv does; a file that cannot be read gives NotSupported.
CsvSplitResult readCsvFile(const QString& path, char delimiter);
