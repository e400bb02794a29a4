#include "app/preferences.h"
#include "app/numbers.h"
#include "app/wholefile.h"
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <utility>

IDTable IDTable::unread()
{
    IDTable table;
    table.m_restFrom = 0;
    table.m_notHeld = -1;
    return table;
}

QString IDTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return column == 0 ? m_rows[row].description : m_rows[row].id;
}

QString IDTable::shownCell(int row, int column) const
{
    const QString text = cell(row, column);
    if (!isCut(row, column) || text.isEmpty())
        return text;
    // The last character makes room for the mark, so that the text shown
    // is no longer than the bounds.
    return Preferences::shortened(text, text.size() - 1) + QChar(0x2026);
}

void IDTable::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& changed = m_rows[row];
    const int field = column == 0 ? 0 : 1;
    (field == 0 ? changed.description : changed.id) = text;
    changed.cut[field] = false;
    changed.changed = true;
    // The line stays only for the other field, if it is held cut.
    if (!changed.cut[1 - field]) {
        changed.lineStart = -1;
        changed.lineLength = 0;
    }
}

void IDTable::resize(int n)
{
    m_rows.resize(qMax(0, n));
}

void IDTable::appendRow(const QString& description, const QString& id, const IDTable& from, int fromRow)
{
    if (fromRow < 0 || fromRow >= from.rowCount()) {
        m_rows.append(Row { description, id });
        return;
    }
    m_rows.append(from.m_rows[fromRow]);
    // Its line, if it has one, lies in the file `from` was read from.
    if (from.m_rows[fromRow].lineStart >= 0)
        m_stamp = from.m_stamp;
    const int row = rowCount() - 1;
    if (description != from.shownCell(fromRow, 0))
        setCell(row, 0, description);
    if (id != from.shownCell(fromRow, 1))
        setCell(row, 1, id);
}

void IDTable::keepRecordsNotHeld(const IDTable& from)
{
    m_restFrom = from.m_restFrom;
    m_notHeld = from.m_notHeld;
    m_stamp = from.m_stamp;
}

void IDTable::forgetFile()
{
    for (Row& row : m_rows) {
        row.origin = -1;
        row.lineStart = -1;
        row.lineLength = 0;
        row.cut[0] = row.cut[1] = false;
    }
    m_restFrom = -1;
    m_notHeld = 0;
    m_stamp = FileStamp();
}

bool IDTable::isCut(int row) const
{
    return isCut(row, 0) || isCut(row, 1);
}

bool IDTable::isCut(int row, int column) const
{
    return row >= 0 && row < rowCount() && m_rows[row].cut[column == 0 ? 0 : 1];
}

bool IDTable::sameRows(const IDTable& other) const
{
    if (rowCount() != other.rowCount())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        const Row& a = m_rows[r];
        const Row& b = other.m_rows[r];
        if (a.description != b.description || a.id != b.id || a.cut[0] != b.cut[0] || a.cut[1] != b.cut[1])
            return false;
    }
    return true;
}

bool IDTable::needsFile() const
{
    return m_restFrom >= 0
        || std::any_of(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.lineStart >= 0; });
}

// What the reader and the writer of the file see of a table: its rows'
// places in the file and the records it leaves out.
struct IDTableFile {
    using Row = IDTable::Row;

    static QList<Row>& rows(IDTable& table) { return table.m_rows; }
    static qint64& restFrom(IDTable& table) { return table.m_restFrom; }
    static int& notHeld(IDTable& table) { return table.m_notHeld; }
    static FileStamp& stamp(IDTable& table) { return table.m_stamp; }
    static const FileStamp& stamp(const IDTable& table) { return table.m_stamp; }

    // Whether what a write of the table takes from the file lies at places
    // of the file as it was read.
    static bool needsSameFile(const IDTable& table)
    {
        return table.m_restFrom > 0
            || std::any_of(
                table.m_rows.begin(), table.m_rows.end(), [](const Row& row) { return row.lineStart >= 0; });
    }
    // Whether the table is what a read of the file as it is at `now` gives:
    // read from that file, and holding none of the rows a read keeps from
    // before when the file has no records of the kind (those come from no
    // file).
    static bool isTheFilesAt(const IDTable& table, const FileStamp& now)
    {
        return table.m_stamp == now
            && std::all_of(
                table.m_rows.begin(), table.m_rows.end(), [](const Row& row) { return row.origin >= 0; });
    }
    // Whether a write of the table fits any file: it holds no row and
    // keeps all the file's records (as before a read succeeded).
    static bool fitsAnyFile(const IDTable& table) { return table.m_rows.isEmpty() && table.m_restFrom == 0; }
    // A table made from `read` (its rows' origins are rows of `read`) takes
    // its places in the file from `fresh`, a read of the file as it now
    // stands whose rows are those of `read`.
    static void rebase(IDTable& table, const IDTable& fresh)
    {
        for (Row& row : table.m_rows) {
            if (row.lineStart < 0 || row.origin < 0 || row.origin >= fresh.rowCount())
                continue;
            row.lineStart = fresh.m_rows[row.origin].lineStart;
            row.lineLength = fresh.m_rows[row.origin].lineLength;
        }
        table.m_restFrom = fresh.m_restFrom;
        table.m_notHeld = fresh.m_notHeld;
        table.m_stamp = fresh.m_stamp;
    }
};

namespace {

const QString kSeparator = QStringLiteral("<BREAK>");
const QByteArray kSeparatorUtf8 = QByteArrayLiteral("<BREAK>");

// A number record: the whole-number part of the leading number, or the
// replacement when it lies outside the range (or outside 64 bits, or even
// outside a double).
qint64 rangedNumber(const QString& field, qint64 low, qint64 high, qint64 replacement)
{
    const std::optional<qint64> n = truncToInt64(leadingNumberOrInfinity(field));
    if (!n || *n < low || *n > high)
        return replacement;
    return *n;
}

// The keys of the records.
enum class RecordKey { None, UserID, SiteID, Precision, AntiAlias };

constexpr std::pair<const char*, RecordKey> kRecordKeys[] = {
    { "User-ID", RecordKey::UserID },
    { "Site-ID", RecordKey::SiteID },
    { "Precision", RecordKey::Precision },
    { "AntiAlias", RecordKey::AntiAlias },
};

// The record a line's key names, its letter case ignored (letters such as
// the Kelvin sign match an ASCII letter by case).
RecordKey recordKey(QStringView key)
{
    for (const auto& [name, record] : kRecordKeys) {
        if (key.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return record;
    }
    return RecordKey::None;
}

// The same for a key in UTF-8: a key of ASCII bytes is compared as it
// stands, without a decoded copy.
RecordKey recordKey(QByteArrayView key)
{
    if (!std::all_of(key.begin(), key.end(), [](char c) { return uchar(c) < 0x80; }))
        return recordKey(QString::fromUtf8(key));
    for (const auto& [name, record] : kRecordKeys) {
        if (QLatin1StringView(key.data(), key.size()).compare(QLatin1StringView(name), Qt::CaseInsensitive)
            == 0)
            return record;
    }
    return RecordKey::None;
}

// Where a line lies in the file: its first byte and its length without
// the line end. A line of a text (not a file) lies nowhere: start -1.
struct LineSpan {
    qint64 start = -1;
    qint64 length = 0;
};

// Applies records one line at a time, counting each table's records as it
// goes: those it takes and those it leaves out, being beyond the bounds.
class RecordReader {
public:
    RecordReader(PreferenceValues& values, IDBounds bounds)
        : m_values(values)
        , m_bounds(bounds)
    {
    }

    // One line, its line end already taken off.
    void apply(const QString& line, LineSpan span = {})
    {
        const QStringList fields = line.split(kSeparator);
        const RecordKey key = recordKey(QStringView(fields[0]));
        switch (key) {
        case RecordKey::UserID:
        case RecordKey::SiteID:
            if (fields.size() >= 3)
                addRow(key, fields[1], fields[2], span);
            break;
        case RecordKey::Precision:
            if (fields.size() >= 2)
                m_values.detail = rangedNumber(fields[1], 0, 100, 50);
            break;
        case RecordKey::AntiAlias:
            if (fields.size() >= 2)
                m_values.antiAlias = rangedNumber(fields[1], 0, 2, 1);
            break;
        case RecordKey::None:
            break;
        }
    }

    // Whether the table of an ID record's key can take another row.
    bool hasRoom(RecordKey key) const { return counts(key).taken < m_bounds.rows; }

    // The bytes of a field of an ID record that are kept: enough for more
    // characters than a text holds, so that the text they give, cut to the
    // bound, is that of the whole field, and a field longer than this is
    // known to be cut. A character takes at most three bytes in UTF-8 (four
    // for two UTF-16 code units; an invalid byte becomes one character),
    // and the last few characters of the bytes kept may read otherwise than
    // in the whole field, where a character was cut in two.
    qsizetype fieldBytes() const { return 4 * m_bounds.textLength + 16; }

    // An ID record (of at least three fields) that is not taken, its table
    // being full; the records from its line on are those left out.
    void leaveOut(RecordKey key, qint64 lineStart)
    {
        Counts& n = counts(key);
        if (n.seen == n.taken)
            n.firstLeftOut = lineStart;
        ++n.seen;
    }

    // All lines are in: a table that got records has as many rows as it
    // took of them, and says which records of the file it leaves out.
    // `failedAt`: where a read that failed part way stopped, the records of
    // every kind from there on unread. `stamp`: the file read, if any.
    void finish(std::optional<qint64> failedAt, const FileStamp& stamp)
    {
        finishTable(m_values.userIDs, m_users, failedAt, stamp);
        finishTable(m_values.siteIDs, m_sites, failedAt, stamp);
    }

private:
    struct Counts {
        int seen = 0; // the file's records of a table
        int taken = 0; // those in the table
        qint64 firstLeftOut = -1; // where the first record left out starts
    };

    Counts& counts(RecordKey key) { return key == RecordKey::UserID ? m_users : m_sites; }
    const Counts& counts(RecordKey key) const { return key == RecordKey::UserID ? m_users : m_sites; }

    void addRow(RecordKey key, const QString& description, const QString& id, LineSpan span)
    {
        Counts& n = counts(key);
        if (n.taken >= m_bounds.rows) {
            leaveOut(key, span.start);
            return;
        }
        IDTable& table = key == RecordKey::UserID ? m_values.userIDs : m_values.siteIDs;
        QList<IDTableFile::Row>& rows = IDTableFile::rows(table);
        // The first record of the file's replaces the rows the table had.
        if (n.taken == 0)
            rows.clear();
        IDTableFile::Row row { Preferences::shortened(description, m_bounds.textLength),
            Preferences::shortened(id, m_bounds.textLength), n.taken };
        row.cut[0] = description.size() > m_bounds.textLength;
        row.cut[1] = id.size() > m_bounds.textLength;
        if (row.cut[0] || row.cut[1]) {
            row.lineStart = span.start;
            row.lineLength = span.start >= 0 ? span.length : 0;
        }
        rows.append(std::move(row));
        ++n.taken;
        ++n.seen;
    }

    static void finishTable(
        IDTable& table, const Counts& n, std::optional<qint64> failedAt, const FileStamp& stamp)
    {
        QList<IDTableFile::Row>& rows = IDTableFile::rows(table);
        qint64& restFrom = IDTableFile::restFrom(table);
        int& notHeld = IDTableFile::notHeld(table);
        // Rows the file gave replace those the table had, also when it gave
        // none, or the read failed before any.
        if ((failedAt || n.seen > 0) && n.taken == 0)
            rows.clear();
        if (failedAt) {
            // The read stopped part way: the rows are the records before
            // it, and every record of the kind from there on is kept.
            restFrom = n.firstLeftOut >= 0 ? qMin(n.firstLeftOut, *failedAt) : *failedAt;
            notHeld = -1;
        } else if (n.seen > 0) {
            restFrom = n.firstLeftOut;
            notHeld = n.seen - n.taken;
        } else {
            // A file without records of the table leaves its rows as they
            // were; nothing of the file is theirs, so they are written as
            // they stand.
            table.forgetFile();
        }
        IDTableFile::stamp(table) = stamp;
    }

    PreferenceValues& m_values;
    IDBounds m_bounds;
    Counts m_users;
    Counts m_sites;
};

// The fields after the key that a record uses: 2 for an ID row, 1 for a
// number, 0 for a key that names no record.
int fieldsUsed(RecordKey key)
{
    switch (key) {
    case RecordKey::UserID:
    case RecordKey::SiteID:
        return 2;
    case RecordKey::Precision:
    case RecordKey::AntiAlias:
        return 1;
    case RecordKey::None:
        break;
    }
    return 0;
}

// The longest key in UTF-8: nine characters of at most three bytes each
// (letters such as the Kelvin sign match an ASCII letter by case).
constexpr qsizetype kMaxKeyBytes = 9 * 3;
constexpr qsizetype kMaxKeyAndSeparator = kMaxKeyBytes + 7;

// The file is read in blocks of this size.
constexpr qint64 kBlockBytes = 64 * 1024;

// Where the line that starts at `at` ends: at its LF or CR, or at `end`.
const char* lineEndIn(const char* at, const char* end)
{
    while (at < end && *at != '\n' && *at != '\r')
        ++at;
    return at;
}

// What a line's first bytes say of it: the record its key names (None for
// a line that is no record), or nothing yet while the key may still come.
// A key is no longer than kMaxKeyBytes and is followed by a separator.
std::optional<RecordKey> keyOfLine(const QByteArray& start, bool lineEnds)
{
    const qsizetype at = start.indexOf(kSeparatorUtf8);
    if (at >= 0 && at <= kMaxKeyBytes)
        return recordKey(start.first(at));
    // No record: its key would have shown by now, or the line has no field
    // after its key.
    if (at > kMaxKeyBytes || start.size() >= kMaxKeyAndSeparator || lineEnds)
        return RecordKey::None;
    return std::nullopt;
}

// Takes a file's lines as they come, in parts of any size. Of each line it
// holds only what a record uses: a line whose key names no record is passed
// over as it streams by, a record's fields after the last one it uses are
// dropped, and of a field of an ID record only its first bytes are kept
// (fieldBytes). An ID record that its table cannot take, the table being
// full, is only counted as it streams by. Memory thus follows what is kept,
// not the size of the file.
class LineCollector {
public:
    explicit LineCollector(RecordReader& reader)
        : m_reader(reader)
    {
    }

    // The next part of the current line, `offset` where it lies in the file;
    // `lineEnds` when the line ends right after it (its line end already
    // taken off).
    void add(const char* bytes, qsizetype n, bool lineEnds, qint64 offset)
    {
        if (!m_lineOpen) {
            m_lineOpen = true;
            m_lineStart = offset;
            m_lineLength = 0;
        }
        m_lineLength += n;
        m_end = offset + n;
        if (m_state != State::Skipping)
            m_kept.append(bytes, n);
        if (m_state == State::Deciding) {
            if (const std::optional<RecordKey> key = keyOfLine(m_kept, lineEnds)) {
                m_key = *key;
                const qsizetype at = m_kept.indexOf(kSeparatorUtf8);
                m_separatorsWanted = fieldsUsed(m_key);
                if (m_separatorsWanted > 0) {
                    m_state = isIDRecord() && !m_reader.hasRoom(m_key) ? State::Counting : State::Keeping;
                    m_separatorsSeen = 1;
                    m_searchFrom = at + kSeparatorUtf8.size();
                    m_fieldStart = m_searchFrom;
                    ++m_separatorsWanted;
                } else {
                    m_state = State::Skipping;
                }
            }
        }
        if (m_state == State::Keeping)
            keep();
        if (m_state == State::Counting)
            count();
        if (m_state == State::Skipping && !m_cut)
            m_kept.resize(0);
        if (lineEnds)
            endLine();
    }

    // The current line ends: a record it holds is applied.
    void endLine()
    {
        if (m_state == State::Keeping && isIDRecord())
            keepFieldStart(m_kept.size());
        if (m_state == State::Keeping || (m_state == State::Skipping && m_cut)) {
            if (m_key == RecordKey::Precision || m_key == RecordKey::AntiAlias) {
                // A number record replaces what any earlier one of its key
                // set, so only the last one is applied, at the end; the
                // line's bytes change places with those of the one before.
                NumberRecord& last = m_lastNumber[m_key == RecordKey::Precision ? 0 : 1];
                std::swap(last.line, m_kept);
                last.seen = true;
            } else {
                m_reader.apply(QString::fromUtf8(m_kept), { m_lineStart, m_lineLength });
            }
        }
        dropLine();
    }

    // The current line is let go, applied or not.
    void dropLine()
    {
        // The room of a short line is used again for the next one; that of
        // a long line is given back.
        if (m_kept.capacity() > kBlockBytes)
            m_kept = QByteArray();
        else
            m_kept.resize(0);
        m_state = State::Deciding;
        m_key = RecordKey::None;
        m_separatorsSeen = 0;
        m_searchFrom = 0;
        m_fieldStart = 0;
        m_cut = false;
        m_lineOpen = false;
    }

    // The file has ended, or its read failed (`complete` false): its last
    // line ends, or, cut short by the failure, is no record; and the last
    // number records are applied. Returns where a failed read stopped: the
    // start of the line it cut, or the end of the last line it read whole.
    std::optional<qint64> finish(bool complete)
    {
        std::optional<qint64> failedAt;
        if (complete) {
            endLine();
        } else {
            failedAt = m_lineOpen ? m_lineStart : m_end;
            dropLine();
        }
        for (const NumberRecord& record : m_lastNumber)
            if (record.seen)
                m_reader.apply(QString::fromUtf8(record.line));
        return failedAt;
    }

    // Where reading starts: a read that fails before any byte stops there.
    void startAt(qint64 offset) { m_end = offset; }

private:
    // Keeping: the line's bytes are kept up to the end of the last used
    // field. Counting: an ID record that is not taken; only its separators
    // are looked for, to tell whether it has the fields of a record.
    // Skipping: the rest of the line is passed over.
    enum class State { Deciding, Keeping, Counting, Skipping };
    struct NumberRecord {
        QByteArray line;
        bool seen = false;
    };

    bool isIDRecord() const { return m_key == RecordKey::UserID || m_key == RecordKey::SiteID; }

    // Of the field being kept, which ends at `end`, only its first bytes
    // stay; returns the bytes dropped.
    qsizetype keepFieldStart(qsizetype end)
    {
        const qsizetype from = m_fieldStart + m_reader.fieldBytes();
        if (end <= from)
            return 0;
        m_kept.remove(from, end - from);
        return end - from;
    }

    // Drops what follows the last used field as soon as it shows, and of a
    // field of an ID record all but its first bytes.
    void keep()
    {
        for (;;) {
            qsizetype at = m_kept.indexOf(kSeparatorUtf8, m_searchFrom);
            if (at < 0)
                break;
            if (isIDRecord())
                at -= keepFieldStart(at);
            if (++m_separatorsSeen == m_separatorsWanted) {
                m_kept.truncate(at);
                m_cut = true;
                m_state = State::Skipping;
                return;
            }
            m_searchFrom = at + kSeparatorUtf8.size();
            m_fieldStart = m_searchFrom;
        }
        m_searchFrom = std::max<qsizetype>(m_searchFrom, m_kept.size() - kSeparatorUtf8.size() + 1);
        // A field still open keeps its first bytes and its last few, which
        // may be the start of a separator.
        if (isIDRecord()) {
            const qsizetype tail = m_kept.size() - m_searchFrom;
            const qsizetype dropped = keepFieldStart(m_searchFrom);
            if (dropped > 0)
                m_searchFrom = m_kept.size() - tail;
        }
    }

    // An ID record left out is counted once its second field after the key
    // shows; until then only the bytes that may start a separator are kept.
    void count()
    {
        while (m_separatorsSeen < 2) {
            const qsizetype at = m_kept.indexOf(kSeparatorUtf8, m_searchFrom);
            if (at < 0) {
                m_kept.remove(
                    0, std::max<qsizetype>(m_searchFrom, m_kept.size() - kSeparatorUtf8.size() + 1));
                m_searchFrom = 0;
                return;
            }
            m_searchFrom = at + kSeparatorUtf8.size();
            ++m_separatorsSeen;
        }
        m_reader.leaveOut(m_key, m_lineStart);
        m_state = State::Skipping;
    }

    RecordReader& m_reader;
    QByteArray m_kept;
    NumberRecord m_lastNumber[2]; // the last "Precision" and "AntiAlias" records
    State m_state = State::Deciding;
    RecordKey m_key = RecordKey::None;
    int m_separatorsWanted = 0; // the separator that ends the last used field
    int m_separatorsSeen = 0;
    qsizetype m_searchFrom = 0;
    qsizetype m_fieldStart = 0; // where the field being kept starts
    bool m_cut = false; // fields were dropped from the line's end
    bool m_lineOpen = false; // bytes of the current line have come
    qint64 m_lineStart = 0; // where the current line lies in the file
    qint64 m_lineLength = 0;
    qint64 m_end = 0; // where the bytes that came last end
};

// The bytes of a new file, gathered into blocks (the file is unbuffered),
// counting where each lies. After a failed write it writes no more.
class Output {
public:
    explicit Output(QIODevice& out)
        : m_out(out)
    {
    }

    void write(const char* bytes, qsizetype n)
    {
        if (!m_ok)
            return;
        m_buffer.append(bytes, n);
        m_offset += n;
        if (m_buffer.size() >= kBlockBytes)
            flush();
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Where the next byte goes.
    qint64 offset() const { return m_offset; }
    bool ok() const { return m_ok; }
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_out.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
        return m_ok;
    }

private:
    QIODevice& m_out;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    bool m_ok = true;
};

// Copies the lines of one kind of record as they stream by, each ended by
// LF, holding no more of a line than its key: records of any length pass
// through in the parts they come in. Lines of other kinds are left out.
class RecordCopier {
public:
    RecordCopier(RecordKey kind, Output& out)
        : m_kind(kind)
        , m_out(out)
    {
    }

    void add(const char* bytes, qsizetype n, bool lineEnds, qint64)
    {
        if (m_state == State::Deciding) {
            m_start.append(bytes, n);
            if (const std::optional<RecordKey> key = keyOfLine(m_start, lineEnds)) {
                m_state = *key == m_kind ? State::Copying : State::Skipping;
                if (m_state == State::Copying)
                    m_out.write(m_start.constData(), m_start.size());
                m_start.resize(0);
            }
        } else if (m_state == State::Copying) {
            m_out.write(bytes, n);
        }
        if (lineEnds)
            endLine();
    }

    void endLine()
    {
        if (m_state == State::Copying)
            m_out.write("\n", 1);
        m_state = State::Deciding;
        m_start.resize(0);
    }

    // The file has ended; false when a write failed.
    bool finish()
    {
        endLine();
        return m_out.ok();
    }

private:
    enum class State { Deciding, Copying, Skipping };

    RecordKey m_kind;
    Output& m_out;
    QByteArray m_start; // the line's first bytes, until its key is known
    State m_state = State::Deciding;
};

// Reads the device from where it stands to its end, one block at a time,
// and hands each block's lines, cut at their line ends, to `lines`, with
// where they lie, so that every byte is read and looked at once however
// short the lines are. Lines end at LF, CR LF or a lone CR, so no field
// read keeps a CR that a write would turn into a line end of its own. False
// when the device failed to read.
template <class Lines> bool readLines(QIODevice& device, Lines& lines)
{
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 offset = device.isSequential() ? 0 : device.pos();
    bool afterCr = false; // the last block ended with a CR that ended a line
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        const char* const begin = block.constData();
        const char* at = begin;
        const char* const end = at + n;
        // The LF of a CR LF split between two blocks belongs to the line
        // that has already ended.
        if (afterCr && *at == '\n')
            ++at;
        afterCr = false;
        while (at < end) {
            const char* const lineEnd = lineEndIn(at, end);
            const bool lineEnds = lineEnd < end;
            lines.add(at, lineEnd - at, lineEnds, offset + (at - begin));
            if (!lineEnds)
                break;
            at = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (at == end)
                    afterCr = true;
                else if (*at == '\n')
                    ++at;
            }
        }
        offset += n;
    }
}

// What a reader of a line's blocks says after each: read on, stop (the
// rest of the line is not needed), or give up (the bytes are not what it
// looked for).
enum class LineBlock { More, Done, Bad };

// Reads the line that lies at `start` in `in`, `length` bytes without its
// line end, one block at a time, and hands each block to `take` with the
// bytes of the line left after it. False when the file does not hold a
// line of that length there, cannot be read, or `take` gives up.
template <class Take> bool readLineAt(QIODevice& in, qint64 start, qint64 length, Take&& take)
{
    if (!in.seek(start))
        return false;
    QByteArray block(qMin(length, kBlockBytes), Qt::Uninitialized);
    for (qint64 left = length; left > 0;) {
        const qint64 n = in.read(block.data(), qMin<qint64>(left, block.size()));
        if (n <= 0)
            return false;
        if (std::memchr(block.constData(), '\n', size_t(n))
            || std::memchr(block.constData(), '\r', size_t(n)))
            return false;
        left -= n;
        switch (take(block.constData(), qsizetype(n), left)) {
        case LineBlock::More:
            break;
        case LineBlock::Done:
            return true;
        case LineBlock::Bad:
            return false;
        }
    }
    return true;
}

// Copies the line of `kind` that lies at `start` in `in`, `length` bytes
// without its line end, and ends it with LF. False when the file does not
// hold such a line there, or cannot be read.
bool copyLine(QIODevice& in, qint64 start, qint64 length, RecordKey kind, Output& out)
{
    bool first = true;
    const bool copied = readLineAt(in, start, length, [&](const char* bytes, qsizetype n, qint64 left) {
        if (first && keyOfLine(QByteArray(bytes, n), left == 0) != kind)
            return LineBlock::Bad;
        first = false;
        out.write(bytes, n);
        return LineBlock::More;
    });
    if (!copied)
        return false;
    out.write("\n", 1);
    return out.ok();
}

const char* keyText(RecordKey key)
{
    return key == RecordKey::UserID ? "User-ID" : "Site-ID";
}

// Writes the record of `row`, a row of `kind` whose line lies in `in` and
// a field of which was changed: its key, then each field, a field held cut
// and not changed copied whole from the line as it streams by, the other
// its text. Fields after the ID are dropped, as in any row written from its
// texts. False when the file does not hold such a line there, or cannot be
// read.
bool copyFields(QIODevice& in, const IDTableFile::Row& row, RecordKey kind, Output& out)
{
    const QByteArray texts[2] = { row.cut[0] ? QByteArray() : row.description.toUtf8(),
        row.cut[1] ? QByteArray() : row.id.toUtf8() };
    out.write(keyText(kind), qstrlen(keyText(kind)));
    int field = 0; // the field the bytes that come belong to: 0 the key
    QByteArray key;
    // The bytes of a field, as they come: the key's are looked at, a cut
    // field's copied, the rest passed over.
    const auto takeField = [&](const char* bytes, qsizetype n) {
        if (field == 0) {
            if (key.size() + n <= kMaxKeyBytes)
                key.append(bytes, n);
            else
                key = QByteArray(kMaxKeyBytes + 1, ' ');
        } else if (field <= 2 && row.cut[field - 1]) {
            out.write(bytes, n);
        }
    };
    // A separator: the next field starts; false when the line's key is not
    // that of `kind`.
    const auto nextField = [&] {
        if (field == 0 && recordKey(QByteArrayView(key)) != kind)
            return false;
        ++field;
        if (field <= 2) {
            out.write(kSeparatorUtf8);
            out.write(texts[field - 1]);
        }
        return true;
    };
    QByteArray pending; // bytes not yet taken: the end of one may start a separator
    const bool read
        = readLineAt(in, row.lineStart, row.lineLength, [&](const char* bytes, qsizetype n, qint64 left) {
              pending.append(bytes, n);
              qsizetype from = 0;
              for (qsizetype at; (at = pending.indexOf(kSeparatorUtf8, from)) >= 0;) {
                  takeField(pending.constData() + from, at - from);
                  if (!nextField())
                      return LineBlock::Bad;
                  // The fields after the ID are not written.
                  if (field > 2)
                      return LineBlock::Done;
                  from = at + kSeparatorUtf8.size();
              }
              // Until the line ends, its last bytes may be the start of a
              // separator.
              const qsizetype keep = left > 0 ? qMin(kSeparatorUtf8.size() - 1, pending.size() - from) : 0;
              takeField(pending.constData() + from, pending.size() - from - keep);
              pending.remove(0, pending.size() - keep);
              return LineBlock::More;
          });
    if (!read)
        return false;
    // A record has its key, a description and an ID.
    if (field < 2)
        return false;
    out.write("\n", 1);
    return out.ok();
}

// The stamp of an open file; no file for any other device.
// The stamp of a file's status.
FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

FileStamp stampOf(QIODevice& device)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    struct stat status;
    if (!file || file->handle() < 0 || ::fstat(file->handle(), &status) != 0)
        return FileStamp();
    return stampOf(status);
}

// Opens the file for reading: the device to read it through (the file, or
// what the test hook gives for it), or nullptr when it cannot be opened.
QIODevice* openForReading(QFile& file, std::unique_ptr<QIODevice>& through)
{
    if (!openRegularFile(file))
        return nullptr;
    if (!Preferences::readDeviceHook)
        return &file;
    through = Preferences::readDeviceHook(file);
    return through.get();
}

// The records of a device, with the stamp of the file it reads.
Preferences::FileRead readRecords(
    QIODevice& device, PreferenceValues& values, IDBounds bounds, const FileStamp& stamp)
{
    RecordReader reader(values, bounds);
    LineCollector lines(reader);
    lines.startAt(device.isSequential() ? 0 : device.pos());
    const bool complete = readLines(device, lines);
    reader.finish(lines.finish(complete), stamp);
    return complete ? Preferences::FileRead::Complete : Preferences::FileRead::Incomplete;
}

// The two number lines.
QString numberLines(const PreferenceValues& values)
{
    const QString eol = QStringLiteral("\n");
    return QStringLiteral("Precision") + kSeparator + QString::number(values.detail) + eol
        + QStringLiteral("AntiAlias") + kSeparator + QString::number(values.antiAlias) + eol;
}

// The line of a row of an ID table, `key` "User-ID" or "Site-ID".
QString rowLine(RecordKey key, const IDTable& table, int row)
{
    return QLatin1StringView(keyText(key)) + kSeparator + table.cell(row, 0) + kSeparator + table.cell(row, 1)
        + QLatin1Char('\n');
}

} // namespace

namespace Preferences {

std::function<std::unique_ptr<QIODevice>(QFile& file)> readDeviceHook;

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/NuvekMesolyn");
}

QString shortened(const QString& text, qsizetype longest)
{
    if (text.size() <= longest)
        return text;
    if (longest <= 0)
        return QString();
    return text.left(text.at(longest - 1).isHighSurrogate() ? longest - 1 : longest);
}

void apply(const QString& text, PreferenceValues& values, IDBounds bounds)
{
    RecordReader reader(values, bounds);
    // Lines end at LF, CR LF or a lone CR, as the file reader takes them.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const bool crLf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        reader.apply(text.sliced(start, end - start));
        start = end + (crLf ? 2 : 1);
    }
    reader.finish(std::nullopt, FileStamp());
}

QString render(const PreferenceValues& values)
{
    QString text = numberLines(values);
    for (int r = 0; r < values.userIDs.rowCount(); ++r)
        text += rowLine(RecordKey::UserID, values.userIDs, r);
    for (int r = 0; r < values.siteIDs.rowCount(); ++r)
        text += rowLine(RecordKey::SiteID, values.siteIDs, r);
    return text;
}

FileRead read(PreferenceValues& values, IDBounds bounds)
{
    // Anything but a regular file (a folder, a named pipe that would block
    // the open) is taken as no file: the values stay, and nothing of a file
    // is theirs.
    const QString path = filePath();
    if (!isRegularFile(path)) {
        RecordReader(values, bounds).finish(std::nullopt, FileStamp());
        return FileRead::Absent;
    }
    QFile file(path);
    std::unique_ptr<QIODevice> through;
    QIODevice* device = openForReading(file, through);
    if (!device) {
        // Nothing of it is known: a write keeps all it holds.
        values.userIDs = IDTable::unread();
        values.siteIDs = IDTable::unread();
        return FileRead::Unopened;
    }
    return readRecords(*device, values, bounds, stampOf(file));
}

FileRead read(QIODevice& device, PreferenceValues& values, IDBounds bounds)
{
    return readRecords(device, values, bounds, stampOf(device));
}

namespace {

// The stamp of the file at `path` as it is now (its links followed); no
// file when there is none, or what is there is not a regular file.
FileStamp stampOfPath(const QString& path)
{
    // The file's status, not an open: a file there that cannot be read is
    // still there, and must not be taken for one gone.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileStamp();
    return stampOf(status);
}

// Writes the file for `values`; see Preferences::write.
SaveResult writeFile(PreferenceValues& values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    IDTable* const tables[] = { &values.userIDs, &values.siteIDs };
    constexpr RecordKey kinds[] = { RecordKey::UserID, RecordKey::SiteID };

    // Records the tables hold in part are taken from the file as it stands,
    // which must be the file they were read from. Without a file there is
    // nothing to keep but the rows.
    QFile file(path);
    std::unique_ptr<QIODevice> through;
    QIODevice* in = nullptr;
    if (std::any_of(std::begin(tables), std::end(tables), [](IDTable* t) { return t->needsFile(); })
        && QFileInfo::exists(path)) {
        in = openForReading(file, through);
        if (!in)
            return SaveResult::Unreadable;
        const FileStamp now = stampOf(file);
        for (IDTable* table : tables) {
            if (IDTableFile::needsSameFile(*table) && !(IDTableFile::stamp(*table) == now))
                return SaveResult::Changed;
        }
    }

    // The tables as they stand once the file is written, made before it is:
    // only their places in the file change as it is written.
    IDTable after[] = { *tables[0], *tables[1] };
    for (IDTable& table : after)
        IDTableFile::rows(table).detach();
    FileStamp written;
    // Why the bytes gave up: what the file held could not be read, or the
    // new file could not be written.
    SaveResult failure = SaveResult::Unwritable;
    const bool ok = writeWholeFile(path, [&](QIODevice& out) {
        Output bytes(out);
        // A copy from the file that failed while the new file still took
        // every byte: the file could not be read.
        const auto copyFailed = [&] {
            failure = bytes.ok() ? SaveResult::Unreadable : SaveResult::Unwritable;
            return false;
        };
        bytes.write(numberLines(values).toUtf8());
        for (int t = 0; t < 2; ++t) {
            IDTable& table = after[t];
            QList<IDTableFile::Row>& rows = IDTableFile::rows(table);
            for (int r = 0; r < table.rowCount(); ++r) {
                IDTableFile::Row& row = rows[r];
                const qint64 at = bytes.offset();
                if (in && row.lineStart >= 0) {
                    // A field held cut is copied whole from the file: the
                    // whole line when the row is as the file has it.
                    if (row.changed ? !copyFields(*in, row, kinds[t], bytes)
                                    : !copyLine(*in, row.lineStart, row.lineLength, kinds[t], bytes))
                        return copyFailed();
                    row.lineStart = at;
                    row.lineLength = bytes.offset() - at - 1;
                } else {
                    bytes.write(rowLine(kinds[t], table, r).toUtf8());
                    row.lineStart = -1;
                    row.lineLength = 0;
                    row.cut[0] = row.cut[1] = false;
                }
                row.origin = r;
                row.changed = false;
            }
            qint64& restFrom = IDTableFile::restFrom(table);
            if (in && restFrom >= 0) {
                // The whole file is read from there, and must be: a read
                // that ends early would lose records.
                const qint64 at = bytes.offset();
                RecordCopier copier(kinds[t], bytes);
                const qint64 size = in->size();
                if (!in->seek(restFrom) || !readLines(*in, copier) || !copier.finish() || in->pos() != size)
                    return copyFailed();
                restFrom = at;
            } else {
                restFrom = -1;
                IDTableFile::notHeld(table) = 0;
            }
        }
        if (!bytes.flush())
            return false;
        written = stampOf(out);
        return true;
    });
    if (!ok)
        return failure;
    for (int t = 0; t < 2; ++t) {
        IDTableFile::stamp(after[t]) = written;
        *tables[t] = std::move(after[t]);
    }
    return SaveResult::Saved;
}

// Whether a write of `table` would take records from a file that it was
// read from.
bool heldFromAFile(const IDTable& table)
{
    return IDTableFile::stamp(table).size >= 0 && table.needsFile();
}

// The values take the ID tables the file holds as it is now (`now`), for
// a save that changes no ID. With no file, their own tables are written,
// unless they were read from a file and hold part of it: that file is
// gone.
std::optional<SaveResult> takeTheFileIDs(PreferenceValues& values, const FileStamp& now, IDBounds bounds)
{
    if (now.size < 0) {
        if (heldFromAFile(values.userIDs) || heldFromAFile(values.siteIDs))
            return SaveResult::Gone;
        return std::nullopt;
    }
    // Tables read from the file as it is now are what a read would give
    // again.
    if (IDTableFile::isTheFilesAt(values.userIDs, now) && IDTableFile::isTheFilesAt(values.siteIDs, now))
        return std::nullopt;
    PreferenceValues fresh;
    Preferences::read(fresh, bounds);
    values.userIDs = std::move(fresh.userIDs);
    values.siteIDs = std::move(fresh.siteIDs);
    return std::nullopt;
}

// The values' tables, edits of `usersRead` and `sitesRead`, take their
// places in the file as it is now (`now`). A table is written as it is on
// the file it was read from, or on any file when it holds no row and keeps
// all the file's records. When another writer wrote the file since, the
// edits apply to it as it stands only when it still starts with the rows
// they were made on (Changed otherwise); the rest of it is kept as it now
// is. A file gone, of which a table holds part, is not written over.
std::optional<SaveResult> placeTheEdits(PreferenceValues& values, const IDTable& usersRead,
    const IDTable& sitesRead, const FileStamp& now, IDBounds bounds)
{
    IDTable* const tables[] = { &values.userIDs, &values.siteIDs };
    const IDTable* const read[] = { &usersRead, &sitesRead };
    bool current[2];
    for (int t = 0; t < 2; ++t)
        current[t] = IDTableFile::fitsAnyFile(*tables[t]) || IDTableFile::stamp(*tables[t]) == now;
    if (current[0] && current[1])
        return std::nullopt;
    if (now.size < 0) {
        if (heldFromAFile(values.userIDs) || heldFromAFile(values.siteIDs))
            return SaveResult::Gone;
        return std::nullopt;
    }
    PreferenceValues fresh;
    fresh.userIDs = usersRead;
    fresh.siteIDs = sitesRead;
    // What the file now starts with is known only from a whole read.
    if (Preferences::read(fresh, bounds) != FileRead::Complete)
        return SaveResult::Unreadable;
    const IDTable* const freshTables[] = { &fresh.userIDs, &fresh.siteIDs };
    for (int t = 0; t < 2; ++t) {
        if (!current[t] && !freshTables[t]->sameRows(*read[t]))
            return SaveResult::Changed;
    }
    for (int t = 0; t < 2; ++t) {
        if (!current[t])
            IDTableFile::rebase(*tables[t], *freshTables[t]);
    }
    return std::nullopt;
}

// A lock file older than this is taken as left behind by a writer that
// ended without removing it (one on this machine is known gone at once).
constexpr int kStaleLockMs = 60 * 1000;

} // namespace

int lockWaitMs = 5000;
std::function<void()> beforeWriteHook;

bool write(PreferenceValues& values)
{
    return writeFile(values) == SaveResult::Saved;
}

SaveResult save(PreferenceValues& values, IDsToSave ids, const IDTable& usersRead, const IDTable& sitesRead,
    IDBounds bounds)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // One writer at a time: the file is checked and written under the lock,
    // so that no other writer's change falls between the two.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(lockWaitMs))
        return lock.error() == QLockFile::LockFailedError ? SaveResult::Busy : SaveResult::Unwritable;

    const FileStamp now = stampOfPath(path);
    const std::optional<SaveResult> refused = ids == IDsToSave::AsInFile
        ? takeTheFileIDs(values, now, bounds)
        : placeTheEdits(values, usersRead, sitesRead, now, bounds);
    if (refused)
        return *refused;
    if (beforeWriteHook)
        beforeWriteHook();
    return writeFile(values);
}

} // namespace Preferences
