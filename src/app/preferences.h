#pragma once
// The preferences file "NuvekMesolyn": graph detail, anti-aliasing and the
// user and site ID tables. One record per line, fields joined by "<BREAK>",
// field 0 the key.
//
// The program holds at most kIDBounds of each ID table: a file may hold more
// (IDs by the million, a description of hundreds of megabytes), and reading
// it all would take minutes and gigabytes before the main window appears.
// Of each table the first records are held, their texts cut to the bound;
// the table remembers where in the file the records it holds in part lie
// (a record whose text was cut, those beyond the bound, those a read that
// failed part way never reached), and a write copies them from the file as
// it stands, so that no write holds fewer records than the file did unless
// the user deleted or changed them.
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

// Which file a table's places in the file are places in: the file as it was
// read (or written), told apart from any later change to it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: no file
    qint64 modified = 0; // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// A table of IDs: rows of (description, ID), and what the preferences file
// they were read from holds beyond them.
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
    // (shownCell) is the file's field unchanged, whole even when it was cut;
    // a text that differs is a changed field.
    void appendRow(const QString& description, const QString& id, const IDTable& from, int fromRow);
    // The records of the file that `from` leaves out are left out of this
    // table too, and kept by a write of it: the table is `from` as edited.
    void keepRecordsNotHeld(const IDTable& from);
    // The table no longer refers to a file (it was moved away or deleted):
    // its rows are what there is, written as they are held.
    void forgetFile();

    Extent extent() const { return m_notHeld == 0 ? Extent::Whole : Extent::Part; }
    // The file's records of this kind that the rows leave out; -1 when that
    // is not known (the file could not be read to its end).
    int recordsNotHeld() const { return m_notHeld; }
    // Whether a text of the row (either, or the one in `column`) was cut to
    // the bounds: the file holds it whole.
    bool isCut(int row) const;
    bool isCut(int row, int column) const;
    // The same rows with the same texts, cut alike, whatever they leave out.
    bool sameRows(const IDTable& other) const;
    // Whether a write of the table takes anything from the file: records it
    // leaves out, or a row's field held cut.
    bool needsFile() const;

private:
    friend struct IDTableFile;
    struct Row {
        QString description;
        QString id;
        // The row of the table as read from the file that this row is (-1
        // for a row added since): where its record stands among those of
        // its kind.
        int origin = -1;
        // Where the row's record lies in the file, for a row with a field
        // held cut (start -1 when none, or the file it lay in is gone).
        qint64 lineStart = -1;
        qint64 lineLength = 0;
        // Per field (description, ID): held cut and not changed since, so
        // that the file's whole text is the field's.
        bool cut[2] = { false, false };
        // A field was changed: the record is no longer the file's line as it
        // stands.
        bool changed = false;
    };
    QList<Row> m_rows;
    // Where the file's records of this kind that the rows leave out start:
    // every record of the kind from there on is theirs. -1 when the file
    // holds none, or there is no file to keep them in.
    qint64 m_restFrom = -1;
    int m_notHeld = 0;
    FileStamp m_stamp; // the file m_restFrom and the rows' lines lie in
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
    // Another program (or another run of this one) is writing the file and
    // did not finish in time: nothing was written.
    Busy,
    // The IDs the edits were made on are no longer those the file starts
    // with: another writer changed them since they were read. Nothing was
    // written, so that none of its changes are lost.
    Changed,
    // The file the tables were read from was moved away or deleted, and a
    // write of them would take records from it. Nothing was written; the
    // tables can forget the file (IDTable::forgetFile) to be written as
    // they are held.
    Gone,
    // The records a write keeps could not be read from the file: nothing
    // was written.
    Unreadable,
    // The new file could not be written (a full disk, a folder that cannot
    // be written): the file stays as it was.
    Unwritable,
};

// Which ID tables a save writes.
enum class IDsToSave {
    // Those the file holds as it is saved: a save that changes only the
    // settings keeps whatever another writer put there.
    AsInFile,
    // The values' tables, edits of tables read from the file: applied to the
    // file as it stands, when it still starts with the rows they were made
    // on.
    AsEdited,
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
// the tables refer to no file any more. A file that cannot be opened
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
// Saves `values` (see IDsToSave), one writer at a time: a lock file beside
// the preferences file is held around the check of the file and its write,
// and a save waits up to `lockWaitMs` for another writer to finish. For
// AsEdited, `usersRead` and `sitesRead` are the tables the values' tables
// were made from (their rows' origins), read with `bounds`. On success the
// values' tables are those of the new file; on any other result the file
// stays as it was.
SaveResult save(PreferenceValues& values, IDsToSave ids, const IDTable& usersRead = IDTable(),
    const IDTable& sitesRead = IDTable(), IDBounds bounds = kIDBounds);
// How long a save waits for another writer of the file.
extern int lockWaitMs;
// Replaces the file whole, without the lock of a save; false when it could
// not be written, and the file stays as it was. A table writes its rows (a
// field held cut and not changed copied whole from the file, an unchanged
// row's line copied as it stands), then the records of its kind that it
// leaves out, copied from the file as they stand. When the file is no
// longer the one the table was read from, or cannot be read to its end,
// the write is refused; with no file there, there is nothing to keep and
// the rows are written. On success the tables refer to the new file.
bool write(PreferenceValues& values);

// For tests: when set, the file is read through the device it returns for
// the opened file (at start, and when a write copies records from it), for
// example one that fails part way; nullptr stands for a file that cannot
// be opened.
extern std::function<std::unique_ptr<QIODevice>(QFile& file)> readDeviceHook;
// For tests: called by a save once it holds the lock and has checked the
// file, right before the file is written.
extern std::function<void()> beforeWriteHook;
} // namespace Preferences
