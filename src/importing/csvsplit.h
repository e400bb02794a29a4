#pragma once
// Splitting a whole CSV measurement file into rows of fields, before anything
// in the window is touched. The file is read once into one UTF-8 buffer and
// every field is a view into it, so a million-line file needs no allocation
// per field and the caller can fill its list store straight from the views.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

enum class CsvError {
    None,
    OutOfBounds, // a non-empty line with fewer fields than the lines before it
    NotSupported, // the file cannot be opened or read, or is too large to index
};

// How the file's bytes were understood.
enum class CsvEncoding {
    Utf8, // UTF-8 (with or without a byte-order mark), ASCII included
    Utf16, // UTF-16 with a byte-order mark, turned into UTF-8
    Latin1, // not valid UTF-8: read as Latin-1 and turned into UTF-8
};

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

// Splits the bytes of a whole file at `delimiter` ("," or ";"; any ASCII
// character but a line end works). Lines end at LF, CR LF or a lone CR; a
// line end at the very end makes no further line, and lines that are wholly
// empty are passed over. There is no quoting and no trimming. After the cut,
// every "," in a field becomes "." (with "," as the delimiter no field holds
// one). A line with more fields than any before widens the table; a
// non-empty line with fewer fields fails with OutOfBounds.
CsvSplitResult splitCsv(QByteArray bytes, char delimiter);

// Reads the file at `path` whole and splits it as splitCsv does; a file that
// cannot be opened or read, or that gives fewer bytes than it had when it
// was opened (it was cut short meanwhile), gives NotSupported.
CsvSplitResult readCsvFile(const QString& path, char delimiter);

// The rows of a split file as the spans of their lines only, without an
// index entry per field: what filling a list needs, which cuts each line
// again as it stores its cells.
struct CsvLines {
    // As CsvTable::text.
    QByteArray text;
    // Where each row's line begins in `text`, and where it ends (its line
    // end excluded); rows as in CsvTable.
    std::vector<quint32> start;
    std::vector<quint32> end;
    qsizetype columns = 0; // as CsvTable::columns
    qint64 fields = 0; // the fields of all rows
    // Whether every row has `columns` fields.
    bool sameWidth = true;

    qsizetype rowCount() const { return qsizetype(start.size()); }
};

struct CsvLinesResult {
    CsvError error = CsvError::None;
    qsizetype errorLine = 0; // as CsvSplitResult::errorLine
    CsvEncoding encoding = CsvEncoding::Utf8;
    CsvLines lines; // filled only when error is None
};

// Splits as splitCsv does, with the same rows, errors and line numbers, in
// consecutive runs of whole lines of about `chunkBytes` bytes side by side
// on the processor's cores. The default suits big files; tests pass small
// runs to reach the borders between them.
inline constexpr qsizetype kCsvChunkBytes = qsizetype(1) << 20;
CsvLinesResult splitCsvLines(QByteArray bytes, char delimiter, qsizetype chunkBytes = kCsvChunkBytes);

// Reads the file at `path` whole and splits it as splitCsvLines does; a file
// that cannot be opened or read, or that is cut short while it is read,
// gives NotSupported.
CsvLinesResult readCsvFileLines(const QString& path, char delimiter);
