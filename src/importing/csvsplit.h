#pragma once
// Splitting a whole CSV measurement file into rows, before anything in the
// window is touched. The file is read once into one UTF-8 buffer and every
// row is a span of it, so a million-line file needs no allocation per row or
// field and the caller can fill its list store straight from the spans.
#include <QByteArray>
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

// Reads the whole file at `path` into `bytes`. False, with `bytes` left as
// it was, when the file is no regular file, cannot be opened or read, is too
// large to index, or gives fewer bytes than it had when it was opened (it
// was cut short meanwhile).
bool readCsvFileBytes(const QString& path, QByteArray* bytes);

// Makes the bytes of a whole file ready to be cut at `delimiter`: brings
// them to UTF-8 (UTF-16 with a byte-order mark is decoded, text that is not
// valid UTF-8 is read as Latin-1) and sets `encoding` to what they were. The
// text to cut begins at `*textStart`: past a UTF-8 byte-order mark, which
// stays in the buffer to save a copy. False when `delimiter` cannot cut
// lines into fields (a line end, a byte outside ASCII, or "." which every
// "," in a field becomes) or the text is too large to index with 32-bit
// offsets.
bool prepareCsvText(QByteArray& bytes, char delimiter, qsizetype* textStart, CsvEncoding* encoding);

// The rows of a split file as the spans of their lines, without an index
// entry per field: filling the list cuts each line again as it stores its
// cells. Row r is the r-th non-empty line of the file; field i of a row
// (counted from 0) belongs in data column i + 1 of the editor list.
struct CsvLines {
    // UTF-8 text of the file; every "," inside a field is already a ".". A
    // UTF-8 byte-order mark may stay at its start; no row covers it.
    QByteArray text;
    // Where each row's line begins in `text`, and where it ends (its line
    // end excluded).
    std::vector<quint32> start;
    std::vector<quint32> end;
    // The largest number of fields of any row: the number of data columns.
    // A row read before a longer line widened the table has fewer fields;
    // its missing fields read as empty.
    qsizetype columns = 0;
    qint64 fields = 0; // the fields of all rows
    // Whether every row has `columns` fields.
    bool sameWidth = true;

    qsizetype rowCount() const { return qsizetype(start.size()); }
};

struct CsvLinesResult {
    CsvError error = CsvError::None;
    // For OutOfBounds: the number (from 1) of the short line in the file,
    // empty lines counted.
    qsizetype errorLine = 0;
    CsvEncoding encoding = CsvEncoding::Utf8;
    CsvLines lines; // filled only when error is None
};

// Splits the bytes of a whole file at `delimiter` ("," or ";"; any ASCII
// character but a line end or "." works). Lines end at LF, CR LF or a lone
// CR; a line end at the very end makes no further line, and lines that are
// wholly empty are passed over. There is no quoting and no trimming. Every
// "," in a field becomes "." (with "," as the delimiter no field holds one).
// A line with more fields than any before widens the table; a non-empty line
// with fewer fields fails with OutOfBounds.
//
// The text is cut in consecutive runs of whole lines of about `chunkBytes`
// bytes side by side on the processor's cores. The default suits big files;
// tests pass small runs to reach the borders between them.
inline constexpr qsizetype kCsvChunkBytes = qsizetype(1) << 20;
CsvLinesResult splitCsvLines(QByteArray bytes, char delimiter, qsizetype chunkBytes = kCsvChunkBytes);

// Reads the file at `path` whole (readCsvFileBytes) and splits it as
// splitCsvLines does; a file that cannot be read gives NotSupported.
CsvLinesResult readCsvFileLines(const QString& path, char delimiter);
