#pragma once
// The preferences file "NuvekMesolyn": graph detail, anti-aliasing and the
// user and site ID tables. One record per line, fields joined by "<BREAK>",
// field 0 the key.
//
// The program holds at most kIDBounds of each ID table: a file may hold more
// (IDs by the million, a description of hundreds of megabytes), and reading
// it all would take minutes and gigabytes before the main window appears.
// Of each table the first records are held, their texts cut to the bound,
// and a read remembers where in the file each record it holds lies, and
// where those it leaves out begin.
//
// The file may have other writers (another run of the program, a sync
// tool). A save never writes what it holds over the file: under a lock, it
// reads the file as it then stands and applies to it only what its dialog
// changed (the settings, or the ID rows changed, removed or added), copying
// everything else from the file as it is, whoever wrote it. So no write
// holds fewer records than the file did unless the user deleted them, and
// no other writer's change is undone.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QFile;
class QIODevice;

// How much of an ID table the program holds.
struct IDBounds {
    int rows; // IDs in a table
    qsizetype textLength; // characters (UTF-16 code units) of a description or an ID
};

// Where a record lies in the file read, and what its line held: its first
// byte, its length without the line end, and a digest of all its bytes,
// however long, so that a later read tells whether the line is still the
// same.
struct RecordPlace {
    qint64 start = -1;
    qint64 length = 0;
    quint64 digest = 0;
};

// A table of IDs: rows of (description, ID), and what the preferences file
// they were read from holds beyond them.
//
// A table as read keeps, besides its rows, what the read found of its kind
// in the file (shared with every table of edits made from it): where each
// row's record lies, and where the records it leaves out begin. Each row
// says which record it is (its origin), which of its texts were cut to the
// bounds and which the user changed; a save applies just those changes to
// the file as it then stands.
class IDTable {
public:
    // How the rows stand to the records of their kind in the file.
    enum class Extent {
        // The rows are all the file's records of their kind (or the file
        // held none, and the rows are those the table had before).
        Whole,
        // The file holds records of this kind that the rows leave out
        // (beyond the bounds, or beyond where a read failed): a write keeps
        // them.
        Part,
    };

    // A table before the file was read: it holds no row and keeps every
    // record of the file, so that a write before a read succeeded loses
    // nothing.
    static IDTable unread();
    // A table for the edits of `read`, a table as read: no rows yet. The
    // rows appended from `read` (appendRow) are its rows, kept or changed;
    // those of `read` never appended are removed; rows appended from no row
    // are added.
    static IDTable editsOf(const IDTable& read);

    int rowCount() const { return int(m_rows.size()); }
    // column 0 the description, column 1 the ID, as held: a text longer
    // than the bounds is cut to them.
    QString cell(int row, int column) const;
    // The text as it is listed: a text held cut ends in "…" (within the
    // bounds still), so that the user sees it is not whole.
    QString shownCell(int row, int column) const;
    // A cell given a text is a changed field: it is written as it stands.
    // The row's other field, if the user did not change it, stays as the
    // file has it.
    void setCell(int row, int column, const QString& text);
    // Keeps the first rows, adds empty rows or drops rows from n on.
    void resize(int n);
    // Adds a row as a list shows it. A row listed from row `fromRow` of
    // `from` is that row: each of its texts that is still the one listed
    // (shownCell) is the field unchanged, whole in the file even when it
    // was cut; a text that differs is a changed field. Any other `fromRow`
    // adds a row.
    void appendRow(const QString& description, const QString& id, const IDTable& from, int fromRow);
    // The file the table was read from is gone (moved away or deleted), and
    // the user was told: the rows are what there is, each written as it is
    // held, a text held cut as far as it is held.
    void forgetFile();

    Extent extent() const { return recordsNotHeld() == 0 ? Extent::Whole : Extent::Part; }
    // The file's records of this kind that the rows leave out; -1 when that
    // is not known (the file could not be read to its end).
    int recordsNotHeld() const;
    // Whether a text of the row (either, or the one in `column`) was cut to
    // the bounds and is not changed: the file holds it whole.
    bool isCut(int row) const;
    bool isCut(int row, int column) const;
    // Whether a row holds a text of the file cut to the bounds.
    bool holdsCutTexts() const;
    // Whether a write of the rows alone, without the file they were read
    // from, would lose some of it: records the rows leave out, or the ends
    // of texts held cut.
    bool holdsPartOfAFile() const;
    // The same rows with the same texts, cut alike, whatever they leave out.
    bool sameRows(const IDTable& other) const;

private:
    friend struct IDTableFile;
    struct Row {
        QString description;
        QString id;
        // The row of the table as read that this row is, and so the record
        // of the file (-1 for a row added since).
        int origin = -1;
        // Per field (description, ID): held cut and not changed since, so
        // that the file's whole text is the field's.
        bool cut[2] = { false, false };
        // Per field: given a text since the read.
        bool changed[2] = { false, false };
    };
    // What a read found of the table's kind in the file.
    struct Source {
        // The records of the rows as read, in order: a row's origin is its
        // index here.
        QList<RecordPlace> records;
        // Where the file's records of this kind that the rows leave out
        // start: every record of the kind from there on is theirs. -1 when
        // the file holds none.
        qint64 restFrom = -1;
        int notHeld = 0;
        // Read from a file that was there and opened.
        bool inFile = false;
    };
    QList<Row> m_rows;
    // Nothing: the rows are of no file.
    std::shared_ptr<const Source> m_source;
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

// How a read of the file went.
enum class FileRead {
    Absent, // no file (or something that is not a regular file): nothing read
    Complete, // read to its end
    Incomplete, // there, but a read failed part way
    Unopened, // there, but it could not be opened: nothing read
};

// How a save of the file went.
enum class SaveResult {
    Saved,
    // Another program (or another run of this one) holds the lock of the
    // file and did not let go of it in time: nothing was written.
    Busy,
    // Something that is not a lock file this program can use is where the
    // lock file goes (lockFilePath): a folder, a link, a named pipe, or a
    // file it may not open. Nothing was written.
    LockInTheWay,
    // A row the edits changed or removed is no longer in the file with the
    // texts it was listed with: another writer changed it since it was
    // read. Nothing was written, so that none of its changes are lost.
    Changed,
    // The file the tables were read from was moved away or deleted, and a
    // write of what they hold would lose what they hold of it only in part
    // (IDTable::holdsPartOfAFile). Nothing was written; once the user is
    // told, the tables can forget the file (IDTable::forgetFile) to be
    // written as they are held.
    Gone,
    // The file is there but cannot be read to its end: nothing was written.
    Unreadable,
    // The new file could not be written (a full disk, a folder that cannot
    // be written): the file stays as it was.
    Unwritable,
};

// What a save changes in the file; everything else is written as the file
// holds it when it is saved, whoever wrote it since it was read.
enum class Change {
    // The graph detail and anti-aliasing (OK in Preferences): the values'
    // settings replace the file's; the file's IDs stay as they are.
    Settings,
    // The ID tables (OK in the ID dialog): the values' tables are edits of
    // tables read from the file (IDTable::editsOf), applied to it; the
    // file's settings stay, the values' standing in only for settings it
    // lacks.
    IDs,
};

// Full path of the preferences file in the per-user settings folder.
QString filePath();
// `text` cut to at most `longest` UTF-16 code units, never between the two
// halves of a character.
QString shortened(const QString& text, qsizetype longest);
// Applies the records of a file's text to `values`, as a read at start-up
// does: a record replaces only what it names; a short or malformed record is
// skipped. Of each table's records the first `bounds.rows` are taken, in
// file order, their texts cut to `bounds.textLength`; when any is left out,
// the table's extent is Part, otherwise Whole. The tables refer to no file.
void apply(const QString& text, PreferenceValues& values, IDBounds bounds = kIDBounds);
// The file's text for `values`, one record per line, each table's rows as
// they stand (cut texts as they are held, nothing of what they leave out).
QString render(const PreferenceValues& values);
// Reads the file into `values`, line by line, and says how it went.
// Anything but a regular file is taken as no file: the values stay, and
// the tables refer to no file any more (IDTable::forgetFile). A file that cannot be opened
// leaves each table unread (no row, every record kept); one that fails
// part way gives the records of the lines read whole before it, and each
// table keeps the file's records from there on. Holds no more of a line
// than a record it takes uses, so a file beyond the bounds costs the time
// to pass over it, not memory.
FileRead read(PreferenceValues& values, IDBounds bounds = kIDBounds);
// Reads the records of an open device, from where it stands to its end, as
// the file is read: in blocks, each byte once. Places in the file are taken
// from where the device stood.
FileRead read(QIODevice& device, PreferenceValues& values, IDBounds bounds = kIDBounds);
// Saves what `change` says of `values` into the file as it now stands, one
// writer at a time: under the lock (lockFilePath), the file is read again,
// the change is applied to what it holds, and the result replaces it. An
// edit or removal of an ID row is applied only when its row is still in the
// file with the line it was read from; rows added go after the rows the
// edits were made on, before the records those left out. Another writer
// that holds the lock is waited for up to `lockWaitMs`; `waiting` is
// called once, when the wait begins. With no file there, the values are
// written as they are held, unless that would lose part of the file they
// were read from (Gone). The file's tables are read with `bounds`, which
// must be those the edits' tables were read with. On success `values` are
// what a read of the new file gives; on any other result the file and
// `values` stay as they were.
SaveResult save(Change change, PreferenceValues& values, IDBounds bounds = kIDBounds,
    const std::function<void()>& waiting = {});
// How long a save waits for another writer of the file.
extern int lockWaitMs;
// The file a save writes: the preferences file with its links followed;
// the file's own path when what it leads to is not a file.
QString targetPath();
// The lock file of a save: beside the file it writes, so that programs that
// reach one file through links to it in other folders share one lock.
QString lockFilePath();

// For tests: when set, the file is read through the device it returns for
// the opened file (at start, and when a write copies records from it), for
// example one that fails part way; nullptr stands for a file that cannot
// be opened.
extern std::function<std::unique_ptr<QIODevice>(QFile& file)> readDeviceHook;
// For tests: called by a save once it holds the lock and has read and
// checked the file, right before the file is written.
extern std::function<void()> beforeWriteHook;
} // namespace Preferences
