#include "app/preferences.h"
#include "app/numbers.h"
#include "app/wholefile.h"
#include "app/writerlock.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// A digest of a line's bytes, the same however they come in parts: every
// word of eight bytes is mixed in in turn, each step a one-to-one map of the
// state, so a line changed in one word (or in its length) never gives the
// digest it gave before, and one changed more gives it again only by a
// chance of one in 2^64. Not meant to stand against a writer who forges
// lines, only to tell a line from one another program put in its place.
class LineDigest {
public:
    void add(const char* bytes, qsizetype n)
    {
        m_length += quint64(n);
        if (m_pending > 0) {
            const qsizetype take = qMin<qsizetype>(n, 8 - m_pending);
            std::memcpy(m_tail + m_pending, bytes, size_t(take));
            m_pending += int(take);
            bytes += take;
            n -= take;
            if (m_pending < 8)
                return;
            mix(word(m_tail));
            m_pending = 0;
        }
        for (; n >= 8; bytes += 8, n -= 8)
            mix(word(bytes));
        std::memcpy(m_tail, bytes, size_t(n));
        m_pending = int(n);
    }
    quint64 value() const
    {
        LineDigest last = *this;
        std::memset(last.m_tail + last.m_pending, 0, size_t(8 - last.m_pending));
        last.mix(word(last.m_tail));
        last.mix(m_length);
        // The final steps of a well-known 64-bit mixer, so that every bit of
        // the state reaches every bit of the digest.
        quint64 z = last.m_state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    static quint64 word(const char* bytes)
    {
        quint64 w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }
    void mix(quint64 w)
    {
        m_state ^= w * 0x9e3779b97f4a7c15ULL;
        m_state = ((m_state << 29) | (m_state >> 35)) * 0xff51afd7ed558ccdULL + 1;
    }

    quint64 m_state = 0x243f6a8885a308d3ULL;
    quint64 m_length = 0;
    char m_tail[8] = {};
    int m_pending = 0;
};

} // namespace

IDTable IDTable::unread()
{
    // Nothing of the file is known: all its records are left out.
    IDTable table;
    auto source = std::make_shared<Source>();
    source->restFrom = 0;
    source->notHeld = -1;
    table.m_source = std::move(source);
    return table;
}

IDTable IDTable::editsOf(const IDTable& read)
{
    IDTable table;
    table.m_source = read.m_source;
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
    changed.changed[field] = true;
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
    const int row = rowCount() - 1;
    if (description != from.shownCell(fromRow, 0))
        setCell(row, 0, description);
    if (id != from.shownCell(fromRow, 1))
        setCell(row, 1, id);
}

void IDTable::forgetFile()
{
    for (Row& row : m_rows)
        row.origin = -1;
    m_source.reset();
}

int IDTable::recordsNotHeld() const
{
    return m_source ? m_source->notHeld : 0;
}

bool IDTable::isCut(int row) const
{
    return isCut(row, 0) || isCut(row, 1);
}

bool IDTable::isCut(int row, int column) const
{
    return row >= 0 && row < rowCount() && m_rows[row].cut[column == 0 ? 0 : 1];
}

bool IDTable::holdsCutTexts() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
        [](const Row& row) { return row.origin >= 0 && (row.cut[0] || row.cut[1]); });
}

bool IDTable::holdsPartOfAFile() const
{
    return m_source && m_source->inFile && (m_source->restFrom >= 0 || holdsCutTexts());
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

// What the reader and the writer of the file see of a table: its rows and
// what a read found of their kind in the file.
struct IDTableFile {
    using Row = IDTable::Row;
    using Source = IDTable::Source;

    static QList<Row>& rows(IDTable& table) { return table.m_rows; }
    static const QList<Row>& rows(const IDTable& table) { return table.m_rows; }
    static const Source* source(const IDTable& table) { return table.m_source.get(); }
    static void setSource(IDTable& table, std::shared_ptr<const Source> source)
    {
        table.m_source = std::move(source);
    }
    // The rows of the table as read that the edits were made on.
    static int rowsRead(const IDTable& edits)
    {
        return edits.m_source ? int(edits.m_source->records.size()) : 0;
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
    // An ASCII letter differs from its other case in one bit.
    const auto sameIgnoringCase = [](QByteArrayView a, const char* b) {
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char c = a[i];
            const char lower = char(c | 0x20);
            if (c != b[i] && !(lower >= 'a' && lower <= 'z' && (c ^ b[i]) == 0x20))
                return false;
        }
        return true;
    };
    for (const auto& [name, record] : kRecordKeys) {
        if (key.size() == qsizetype(std::char_traits<char>::length(name)) && sameIgnoringCase(key, name))
            return record;
    }
    return RecordKey::None;
}

// Applies records one line at a time, counting each table's records as it
// goes: those it takes and those it leaves out, being beyond the bounds.
class RecordReader {
public:
    // What is held of an ID record the tables take: its texts and its place
    // in the file, or (for a save, which copies the records it keeps from
    // the file) its place alone, its texts left empty.
    enum class Held { TextsAndPlaces, PlacesOnly };

    RecordReader(PreferenceValues& values, IDBounds bounds, Held held = Held::TextsAndPlaces)
        : m_values(values)
        , m_bounds(bounds)
        , m_held(held)
    {
    }

    bool holdsTexts() const { return m_held == Held::TextsAndPlaces; }

    // An ID record of at least three fields, held by its place alone.
    void addPlace(RecordKey key, RecordPlace span) { addRow(key, QString(), QString(), span); }

    // One line, its line end already taken off, and where it lies in the
    // file (nowhere, start -1, for a line of a text).
    void apply(const QString& line, RecordPlace span = {})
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
    // every kind from there on unread. `inFile`: the lines were a file's.
    void finish(std::optional<qint64> failedAt, bool inFile)
    {
        finishTable(m_values.userIDs, m_users, failedAt, inFile);
        finishTable(m_values.siteIDs, m_sites, failedAt, inFile);
    }

private:
    struct Counts {
        int seen = 0; // the file's records of a table
        int taken = 0; // those in the table
        qint64 firstLeftOut = -1; // where the first record left out starts
        QList<RecordPlace> places; // of those taken
    };

    Counts& counts(RecordKey key) { return key == RecordKey::UserID ? m_users : m_sites; }
    const Counts& counts(RecordKey key) const { return key == RecordKey::UserID ? m_users : m_sites; }

    void addRow(RecordKey key, const QString& description, const QString& id, RecordPlace span)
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
        rows.append(std::move(row));
        n.places.append(span);
        ++n.taken;
        ++n.seen;
    }

    static void finishTable(IDTable& table, Counts& n, std::optional<qint64> failedAt, bool inFile)
    {
        QList<IDTableFile::Row>& rows = IDTableFile::rows(table);
        // Rows the file gave replace those the table had, also when it gave
        // none, or the read failed before any.
        if ((failedAt || n.seen > 0) && n.taken == 0)
            rows.clear();
        if (!failedAt && n.seen == 0) {
            // A file without records of the table leaves its rows as they
            // were; nothing of the file is theirs, so they are written as
            // they stand.
            table.forgetFile();
            return;
        }
        auto source = std::make_shared<IDTableFile::Source>();
        source->records = std::move(n.places);
        source->inFile = inFile;
        if (failedAt) {
            // The read stopped part way: the rows are the records before
            // it, and every record of the kind from there on is kept.
            source->restFrom = n.firstLeftOut >= 0 ? qMin(n.firstLeftOut, *failedAt) : *failedAt;
            source->notHeld = -1;
        } else {
            source->restFrom = n.firstLeftOut;
            source->notHeld = n.seen - n.taken;
        }
        IDTableFile::setSource(table, std::move(source));
    }

    PreferenceValues& m_values;
    IDBounds m_bounds;
    Held m_held;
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
// Where in a block the next LF and the next CR lie, each looked for once
// however many lines the block holds (a file may end its lines with either).
class LineEnds {
public:
    explicit LineEnds(const char* end)
        : m_end(end)
    {
    }
    // Where the line that starts at `at` ends: at its LF or CR, or at the
    // block's end.
    const char* after(const char* at)
    {
        if (m_lf < at)
            m_lf = find(at, '\n');
        if (m_cr < at)
            m_cr = find(at, '\r');
        return std::min(m_lf, m_cr);
    }

private:
    const char* find(const char* at, char c) const
    {
        const void* found = std::memchr(at, c, size_t(m_end - at));
        return found ? static_cast<const char*>(found) : m_end;
    }
    const char* m_end;
    const char* m_lf = nullptr;
    const char* m_cr = nullptr;
};

// Where the first separator in `start` starts; -1 when none.
qsizetype separatorIn(QByteArrayView start)
{
    const char* const begin = start.data();
    const char* const end = begin + start.size();
    for (const char* at = begin; at + kSeparatorUtf8.size() <= end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
        if (!at || at + kSeparatorUtf8.size() > end)
            return -1;
        if (std::memcmp(at, kSeparatorUtf8.constData(), size_t(kSeparatorUtf8.size())) == 0)
            return at - begin;
    }
    return -1;
}

// What a line's first bytes say of it: the record its key names (None for
// a line that is no record), or nothing yet while the key may still come.
// A key is no longer than kMaxKeyBytes and is followed by a separator.
std::optional<RecordKey> keyOfLine(QByteArrayView start, bool lineEnds)
{
    const qsizetype at = separatorIn(start.first(qMin(start.size(), kMaxKeyAndSeparator)));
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
        // Most lines come whole, and most are passed over or only counted:
        // those are looked at where they are, without a copy.
        if (!m_lineOpen && lineEnds && passedOver(QByteArrayView(bytes, n), offset)) {
            m_end = offset + n;
            return;
        }
        if (!m_lineOpen) {
            m_lineOpen = true;
            m_lineStart = offset;
            m_lineLength = 0;
        }
        m_lineLength += n;
        m_end = offset + n;
        if (m_digesting)
            m_digest.add(bytes, n);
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
                // Of an ID record the table takes, every byte of the line
                // goes into its digest: so far all kept, from here on as
                // they come.
                if (m_state == State::Keeping && isIDRecord()) {
                    m_digesting = true;
                    m_digest = LineDigest();
                    m_digest.add(m_kept.constData(), m_kept.size());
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
                const RecordPlace span { m_lineStart, m_lineLength, m_digesting ? m_digest.value() : 0 };
                if (m_reader.holdsTexts())
                    m_reader.apply(QString::fromUtf8(m_kept), span);
                else if (m_separatorsSeen >= 2) // the fields of a record
                    m_reader.addPlace(m_key, span);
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
        m_digesting = false;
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

    // Takes a whole line, at `offset`, that is no record, or an ID record
    // its table has no room for (counted when it has the fields of one);
    // false for a line that is to be kept.
    bool passedOver(QByteArrayView line, qint64 offset)
    {
        const RecordKey key = keyOfLine(line, true).value_or(RecordKey::None);
        if (key == RecordKey::None)
            return true;
        if ((key != RecordKey::UserID && key != RecordKey::SiteID) || m_reader.hasRoom(key))
            return false;
        const qsizetype afterKey = separatorIn(line) + kSeparatorUtf8.size();
        if (separatorIn(line.sliced(afterKey)) >= 0)
            m_reader.leaveOut(key, offset);
        return true;
    }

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
    bool m_digesting = false; // the line's bytes go into m_digest
    LineDigest m_digest;
    qint64 m_lineStart = 0; // where the current line lies in the file
    qint64 m_lineLength = 0;
    qint64 m_end = 0; // where the bytes that came last end
};

// Cuts blocks of a file's bytes, as they come, into lines, and hands each
// block's lines to `lines`, with where they lie, so that every byte is
// looked at once however short the lines are. Lines end at LF, CR LF or a
// lone CR, so no field read keeps a CR that a write would turn into a line
// end of its own.
template <class Lines> class BlockLines {
public:
    explicit BlockLines(Lines& lines)
        : m_lines(lines)
    {
    }

    // The next block, `offset` where it lies in the file.
    void add(const char* begin, qsizetype n, qint64 offset)
    {
        const char* at = begin;
        const char* const end = begin + n;
        // The LF of a CR LF split between two blocks belongs to the line
        // that has already ended.
        if (m_afterCr && at < end && *at == '\n')
            ++at;
        m_afterCr = false;
        LineEnds ends(end);
        while (at < end) {
            const char* const lineEnd = ends.after(at);
            const bool lineEnds = lineEnd < end;
            m_lines.add(at, lineEnd - at, lineEnds, offset + (at - begin));
            if (!lineEnds)
                break;
            at = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (at == end)
                    m_afterCr = true;
                else if (*at == '\n')
                    ++at;
            }
        }
    }

private:
    Lines& m_lines;
    bool m_afterCr = false; // the last block ended with a CR that ended a line
};

// The bytes of a new file, gathered into blocks (the file is unbuffered),
// counting where each lies. After a failed write it writes no more. What
// the file takes is also read as it goes (`tee`), so that what a read of
// the new file gives is known without reading it again.
class Output {
public:
    Output(QIODevice& out, BlockLines<LineCollector>* tee = nullptr)
        : m_out(out)
        , m_tee(tee)
    {
    }

    void write(const char* bytes, qsizetype n)
    {
        while (m_ok && n > 0) {
            const qsizetype take = qMin<qsizetype>(n, kBlockBytes - m_filled);
            std::memcpy(m_buffer.data() + m_filled, bytes, size_t(take));
            m_filled += take;
            m_offset += take;
            bytes += take;
            n -= take;
            if (m_filled == kBlockBytes)
                flush();
        }
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Where the next byte goes.
    qint64 offset() const { return m_offset; }
    bool ok() const { return m_ok; }
    bool flush()
    {
        if (m_ok && m_filled > 0) {
            m_ok = m_out.write(m_buffer.constData(), m_filled) == m_filled;
            if (m_ok && m_tee)
                m_tee->add(m_buffer.constData(), m_filled, m_offset - m_filled);
        }
        m_filled = 0;
        return m_ok;
    }

private:
    QIODevice& m_out;
    BlockLines<LineCollector>* m_tee;
    QByteArray m_buffer { kBlockBytes, Qt::Uninitialized };
    qsizetype m_filled = 0;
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
            // A line's start that came whole is looked at where it is.
            if (!m_start.isEmpty())
                m_start.append(bytes, n);
            const QByteArrayView start
                = m_start.isEmpty() ? QByteArrayView(bytes, n) : QByteArrayView(m_start);
            if (const std::optional<RecordKey> key = keyOfLine(start, lineEnds)) {
                m_state = *key == m_kind ? State::Copying : State::Skipping;
                if (m_state == State::Copying)
                    m_out.write(start.data(), start.size());
                m_start.resize(0);
            } else if (m_start.isEmpty()) {
                m_start.append(bytes, n);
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
// and hands each block's lines to `lines` (see BlockLines). False when the
// device failed to read.
template <class Lines> bool readLines(QIODevice& device, Lines& lines)
{
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 offset = device.isSequential() ? 0 : device.pos();
    BlockLines<Lines> blocks(lines);
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        blocks.add(block.constData(), qsizetype(n), offset);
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
        if (first && keyOfLine(QByteArrayView(bytes, n), left == 0) != kind)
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

// Writes the record of `row`, a row of `kind` whose line lies at `place` in
// `in` and a field of which was changed: its key, then each field, one not
// changed copied whole from the line as it streams by, a changed one its
// text. Fields after the ID are dropped, as in any row written from its
// texts. False when the file does not hold such a line there, or cannot be
// read.
bool copyFields(
    QIODevice& in, const RecordPlace& place, const IDTableFile::Row& row, RecordKey kind, Output& out)
{
    const bool fromLine[2] = { !row.changed[0], !row.changed[1] };
    const QByteArray texts[2] = { fromLine[0] ? QByteArray() : row.description.toUtf8(),
        fromLine[1] ? QByteArray() : row.id.toUtf8() };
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
        } else if (field <= 2 && fromLine[field - 1]) {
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
        = readLineAt(in, place.start, place.length, [&](const char* bytes, qsizetype n, qint64 left) {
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

// Opens the file for reading: the device to read it through (the file, or
// what the test hook gives for it), or nullptr when it cannot be opened.
QIODevice* openForReading(QFile& file, std::unique_ptr<QIODevice>& through)
{
    if (!openRegularFile(file, ReadBuffer::Unbuffered))
        return nullptr;
    if (!Preferences::readDeviceHook)
        return &file;
    through = Preferences::readDeviceHook(file);
    return through.get();
}

// The records of a device; `inFile` when it reads a file.
Preferences::FileRead readRecords(QIODevice& device, PreferenceValues& values, IDBounds bounds, bool inFile,
    RecordReader::Held held = RecordReader::Held::TextsAndPlaces)
{
    RecordReader reader(values, bounds, held);
    LineCollector lines(reader);
    lines.startAt(device.isSequential() ? 0 : device.pos());
    const bool complete = readLines(device, lines);
    reader.finish(lines.finish(complete), inFile);
    return complete ? Preferences::FileRead::Complete : Preferences::FileRead::Incomplete;
}

// The two number lines.
QString numberLines(qint64 detail, qint64 antiAlias)
{
    const QString eol = QStringLiteral("\n");
    return QStringLiteral("Precision") + kSeparator + QString::number(detail) + eol
        + QStringLiteral("AntiAlias") + kSeparator + QString::number(antiAlias) + eol;
}

// The line of a row of an ID table, `key` "User-ID" or "Site-ID".
QString rowLine(RecordKey key, const IDTable& table, int row)
{
    return QLatin1StringView(keyText(key)) + kSeparator + table.cell(row, 0) + kSeparator + table.cell(row, 1)
        + QLatin1Char('\n');
}

// Reads the file at `path` into `values`; see Preferences::read.
Preferences::FileRead readFile(const QString& path, PreferenceValues& values, IDBounds bounds)
{
    // Anything but a regular file (a folder, a named pipe that would block
    // the open) is taken as no file: the values stay, and nothing of a file
    // is theirs.
    if (!isRegularFile(path)) {
        RecordReader(values, bounds).finish(std::nullopt, false);
        return Preferences::FileRead::Absent;
    }
    QFile file(path);
    std::unique_ptr<QIODevice> through;
    QIODevice* device = openForReading(file, through);
    if (!device) {
        // Nothing of it is known: a write keeps all it holds.
        values.userIDs = IDTable::unread();
        values.siteIDs = IDTable::unread();
        return Preferences::FileRead::Unopened;
    }
    return readRecords(*device, values, bounds, true);
}

// The edits of a table, by the rows of the table as read that they were
// made on.
struct EditsByRow {
    // For each row read, the edited row that is it; -1 for one removed.
    QList<int> edited;
    // The edited rows that are of no row read, in order: rows added.
    QList<int> added;
};

EditsByRow editsByRow(const IDTable& edits)
{
    EditsByRow by;
    by.edited.fill(-1, IDTableFile::rowsRead(edits));
    const QList<IDTableFile::Row>& rows = IDTableFile::rows(edits);
    for (int r = 0; r < rows.size(); ++r) {
        const int origin = rows[r].origin;
        // A row read twice over stands for itself once; the other is added.
        if (origin >= 0 && origin < by.edited.size() && by.edited[origin] < 0)
            by.edited[origin] = r;
        else
            by.added.append(r);
    }
    return by;
}

bool isChanged(const IDTableFile::Row& row)
{
    return row.changed[0] || row.changed[1];
}

// Whether every row the edits change or remove is still in the file, as
// `now` read it, with the line it was read from: at the same place among
// the records of its kind, with the same bytes.
bool editsStillApply(const IDTable& edits, const EditsByRow& by, const IDTable& now)
{
    const IDTableFile::Source* read = IDTableFile::source(edits);
    const IDTableFile::Source* found = IDTableFile::source(now);
    for (int origin = 0; origin < by.edited.size(); ++origin) {
        const int r = by.edited[origin];
        if (r >= 0 && !isChanged(IDTableFile::rows(edits)[r]))
            continue;
        if (!found || origin >= found->records.size()
            || found->records[origin].digest != read->records[origin].digest)
            return false;
    }
    return true;
}

// What a save writes of one kind of ID record.
struct KindToWrite {
    KindToWrite(RecordKey kind, const IDTable* now, const IDTable* edits)
        : kind(kind)
        , now(now)
        , edits(edits)
        , by(edits ? editsByRow(*edits) : EditsByRow())
    {
    }
    RecordKey kind;
    // The file's records of the kind as they now stand, their places in
    // the file being read; nullptr when there is no file.
    const IDTable* now;
    // The edits to apply to them; with no file, the rows written as they
    // are held. nullptr: the file's records stay as they are.
    const IDTable* edits;
    // The edits by the rows they were made on.
    EditsByRow by;
};

// Writes the records of one kind: those of the file as it now stands with
// the edits applied, rows added after those the edits were made on, and
// then the records the file's table leaves out, copied as they stand. False
// when the file could not be read or the new one written.
bool writeKind(const KindToWrite& kind, QIODevice* in, Output& out)
{
    if (!kind.now || !in) {
        if (kind.edits)
            for (int r = 0; r < kind.edits->rowCount(); ++r)
                out.write(rowLine(kind.kind, *kind.edits, r).toUtf8());
        return out.ok();
    }
    const EditsByRow& by = kind.by;
    const auto writeAdded = [&] {
        for (int r : by.added)
            out.write(rowLine(kind.kind, *kind.edits, r).toUtf8());
    };
    const IDTableFile::Source* now = IDTableFile::source(*kind.now);
    const int rows = now ? int(now->records.size()) : 0;
    for (int i = 0; i < rows; ++i) {
        if (i == by.edited.size())
            writeAdded();
        const RecordPlace& place = now->records[i];
        const IDTableFile::Row* edited = nullptr;
        if (i < by.edited.size()) {
            if (by.edited[i] < 0)
                continue; // removed
            edited = &IDTableFile::rows(*kind.edits)[by.edited[i]];
        }
        const bool copied = edited && isChanged(*edited)
            ? copyFields(*in, place, *edited, kind.kind, out)
            : copyLine(*in, place.start, place.length, kind.kind, out);
        if (!copied)
            return false;
    }
    if (by.edited.size() >= rows)
        writeAdded();
    if (!now || now->restFrom < 0)
        return out.ok();
    // The whole file is read from there, and must be: a read that ends
    // early would lose records.
    RecordCopier copier(kind.kind, out);
    const qint64 size = in->size();
    return in->seek(now->restFrom) && readLines(*in, copier) && copier.finish() && in->pos() == size;
}

// The lock file of a save that writes `target`.
QString lockPathOf(const QString& target)
{
    return target + QStringLiteral(".lock");
}

// The save, under the lock: see Preferences::save.
Preferences::SaveResult saveUnderLock(
    const QString& target, Preferences::Change change, PreferenceValues& values, IDBounds bounds)
{
    using Preferences::SaveResult;
    // The file as it stands now: where its records lie, and what their
    // lines hold (their texts are copied from it, not read). Settings it
    // lacks are the values'.
    PreferenceValues now { values.detail, values.antiAlias, IDTable(), IDTable() };
    QFile file(target);
    std::unique_ptr<QIODevice> through;
    QIODevice* in = nullptr;
    if (isRegularFile(target)) {
        in = openForReading(file, through);
        if (!in
            || readRecords(*in, now, bounds, true, RecordReader::Held::PlacesOnly)
                != Preferences::FileRead::Complete)
            return SaveResult::Unreadable;
    } else if (values.userIDs.holdsPartOfAFile() || values.siteIDs.holdsPartOfAFile()) {
        return SaveResult::Gone;
    }

    const bool idsChange = change == Preferences::Change::IDs;
    const KindToWrite kinds[] = {
        { RecordKey::UserID, in ? &now.userIDs : nullptr, idsChange || !in ? &values.userIDs : nullptr },
        { RecordKey::SiteID, in ? &now.siteIDs : nullptr, idsChange || !in ? &values.siteIDs : nullptr },
    };
    if (in && idsChange) {
        for (const KindToWrite& kind : kinds)
            if (!editsStillApply(*kind.edits, kind.by, *kind.now))
                return SaveResult::Changed;
    }
    const qint64 detail = idsChange ? now.detail : values.detail;
    const qint64 antiAlias = idsChange ? now.antiAlias : values.antiAlias;
    if (Preferences::beforeWriteHook)
        Preferences::beforeWriteHook();

    // What a read of the new file gives is read from the bytes as they go.
    PreferenceValues written;
    RecordReader reader(written, bounds);
    LineCollector lines(reader);
    BlockLines<LineCollector> tee(lines);
    // Why the bytes gave up: what the file held could not be read, or the
    // new file could not be written.
    SaveResult failure = SaveResult::Unwritable;
    const bool ok = writeWholeFile(target, [&](QIODevice& device) {
        Output out(device, &tee);
        out.write(numberLines(detail, antiAlias).toUtf8());
        for (const KindToWrite& kind : kinds) {
            if (!writeKind(kind, in, out)) {
                // A copy from the file that failed while the new file still
                // took every byte: the file could not be read.
                failure = out.ok() ? SaveResult::Unreadable : SaveResult::Unwritable;
                return false;
            }
        }
        return out.flush();
    });
    if (!ok)
        return failure;
    reader.finish(lines.finish(true), true);
    values = std::move(written);
    return SaveResult::Saved;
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
    reader.finish(std::nullopt, false);
}

QString render(const PreferenceValues& values)
{
    QString text = numberLines(values.detail, values.antiAlias);
    for (int r = 0; r < values.userIDs.rowCount(); ++r)
        text += rowLine(RecordKey::UserID, values.userIDs, r);
    for (int r = 0; r < values.siteIDs.rowCount(); ++r)
        text += rowLine(RecordKey::SiteID, values.siteIDs, r);
    return text;
}

FileRead read(PreferenceValues& values, IDBounds bounds)
{
    return readFile(filePath(), values, bounds);
}

FileRead read(QIODevice& device, PreferenceValues& values, IDBounds bounds)
{
    return readRecords(device, values, bounds, true);
}

int lockWaitMs = 5000;
std::function<void()> beforeWriteHook;

QString targetPath()
{
    const QString path = filePath();
    return saveTarget(path).value_or(path);
}

QString lockFilePath()
{
    return lockPathOf(targetPath());
}

SaveResult save(
    Change change, PreferenceValues& values, IDBounds bounds, const std::function<void()>& waiting)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file written is the one the path leads to; anything there that
    // is not a regular file is not replaced.
    const std::optional<QString> target = saveTarget(path);
    if (!target)
        return SaveResult::Unwritable;
    // One writer at a time: the file is read, checked and written under the
    // lock, so that no other writer's change falls in between.
    WriterLock lock(lockPathOf(*target));
    switch (lock.acquire(lockWaitMs, waiting)) {
    case WriterLock::Outcome::Held:
        break;
    case WriterLock::Outcome::Busy:
        return SaveResult::Busy;
    case WriterLock::Outcome::InTheWay:
        return SaveResult::LockInTheWay;
    case WriterLock::Outcome::Unwritable:
        return SaveResult::Unwritable;
    }
    return saveUnderLock(*target, change, values, bounds);
}

} // namespace Preferences
