#pragma once
// The preferences file "NuvekMesolyn": graph detail, anti-aliasing and the
// user and site ID tables. One record per line, fields joined by "<BREAK>",
// field 0 the key.
//
// The program holds at most kIDBounds of each ID table: a file may hold more
// (IDs by the million, a description of hundreds of megabytes), and reading
// it all would take minutes and gigabytes before the main window appears.
// What lies beyond the bounds is not read into the table, and the table
// says so; a write then takes that table's records from the file as it
// stands, so the file never loses what the program could not hold.
#include <QList>
#include <QString>

class QIODevice;

// How much of an ID table the program holds.
struct IDBounds {
    int rows; // IDs in a table
    qsizetype textLength; // characters (UTF-16 code units) of a description or an ID
};

// A table of IDs: rows of (description, ID).
class IDTable {
public:
    // How the rows stand to the records of their kind in the preferences
    // file they were read from.
    enum class Extent {
        // The rows are all the file's records of their kind (or the file
        // held none, and the rows are those the table had before).
        Whole,
        // The file holds records beyond the bounds that the rows leave
        // out: a write keeps the file's records of this kind.
        Part,
    };

    int rowCount() const { return int(m_rows.size()); }
    // column 0 the description, column 1 the ID
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Keeps the first rows, adds empty rows or drops rows from n on.
    void resize(int n);
    Extent extent() const { return m_extent; }
    void setExtent(Extent extent) { m_extent = extent; }
    // The same rows with the same texts, whatever the extents.
    bool sameRows(const IDTable& other) const { return m_rows == other.m_rows; }
    bool operator==(const IDTable& other) const = default;

private:
    struct Row {
        QString description;
        QString id;
        bool operator==(const Row&) const = default;
    };
    QList<Row> m_rows;
    Extent m_extent = Extent::Whole;
};

struct PreferenceValues {
    qint64 detail = 50;
    qint64 antiAlias = 1;
    IDTable userIDs;
    IDTable siteIDs;
};

namespace Preferences {
// What the program holds of each ID table. Ten thousand IDs are far more
// than a drop-down list can usefully offer, and a thousand characters far
// more than an ID or its description needs; at these bounds a file reads,
// and the main window fills its lists, in well under a second, and the
// tables take a few megabytes at most.
constexpr IDBounds kIDBounds { 10000, 1000 };

// Full path of the preferences file in the per-user settings folder.
QString filePath();
// Applies the records of a file's text to `values`, as a read at start-up
// does: a record replaces only what it names; a short or malformed record is
// skipped. Of each table's records, those within `bounds` are taken, in
// file order (the first `bounds.rows` of those whose texts are short
// enough); when any is left out, the table's extent is Part, otherwise
// Whole.
void apply(const QString& text, PreferenceValues& values, IDBounds bounds = kIDBounds);
// The file's text for `values`, one record per line, each table's rows as
// they stand (whatever its extent).
QString render(const PreferenceValues& values);
// Reads the file into `values`, line by line; a missing or unreadable file,
// or anything but a regular file, changes nothing. Holds no more of a line
// than a record it takes uses, so a file beyond the bounds costs the time
// to pass over it, not memory.
void read(PreferenceValues& values, IDBounds bounds = kIDBounds);
// Reads the records of an open device, from where it stands to its end, as
// the file is read: in blocks, each byte once.
void read(QIODevice& device, PreferenceValues& values, IDBounds bounds = kIDBounds);
// Replaces the file whole; false when it could not be written. A table of
// extent Part is written as the records of its kind that the file now
// holds, copied line by line as they stand, so that none of them is lost;
// with no file there, its rows are written.
bool write(const PreferenceValues& values);
} // namespace Preferences
