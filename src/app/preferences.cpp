#include "app/preferences.h"
#include "app/numbers.h"
#include "app/wholefile.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <utility>

QString IDTable::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return column == 0 ? m_rows[row].description : m_rows[row].id;
}

void IDTable::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount())
        return;
    (column == 0 ? m_rows[row].description : m_rows[row].id) = text;
}

void IDTable::resize(int n)
{
    m_rows.resize(qMax(0, n));
}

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
    void apply(const QString& line)
    {
        const QStringList fields = line.split(kSeparator);
        const RecordKey key = recordKey(QStringView(fields[0]));
        switch (key) {
        case RecordKey::UserID:
        case RecordKey::SiteID:
            if (fields.size() >= 3)
                addRow(key, fields[1], fields[2]);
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

    // The most bytes a field of an ID record can take in UTF-8 and still be
    // held: every character takes at most three bytes (four for two UTF-16
    // code units, and an invalid byte becomes one character).
    qsizetype mostFieldBytes() const { return 3 * m_bounds.textLength; }

    // An ID record (of at least three fields) that is not taken: its table
    // is full, or a text of it is too long.
    void leaveOut(RecordKey key) { ++counts(key).seen; }

    // All lines are in: a table that got records has as many rows as it
    // took of them, and says whether it left any out.
    void finish()
    {
        finishTable(m_values.userIDs, m_users);
        finishTable(m_values.siteIDs, m_sites);
    }

private:
    struct Counts {
        int seen = 0; // the file's records of a table
        int taken = 0; // those in the table
    };

    Counts& counts(RecordKey key) { return key == RecordKey::UserID ? m_users : m_sites; }
    const Counts& counts(RecordKey key) const { return key == RecordKey::UserID ? m_users : m_sites; }

    void addRow(RecordKey key, const QString& description, const QString& id)
    {
        Counts& n = counts(key);
        if (n.taken >= m_bounds.rows || description.size() > m_bounds.textLength
            || id.size() > m_bounds.textLength) {
            leaveOut(key);
            return;
        }
        IDTable& table = key == RecordKey::UserID ? m_values.userIDs : m_values.siteIDs;
        table.resize(n.taken + 1);
        table.setCell(n.taken, 0, description);
        table.setCell(n.taken, 1, id);
        ++n.taken;
        ++n.seen;
    }

    static void finishTable(IDTable& table, const Counts& n)
    {
        // A file without records of the table leaves its rows as they were;
        // there is nothing of the file they could leave out.
        if (n.seen > 0)
            table.resize(n.taken);
        table.setExtent(n.taken < n.seen ? IDTable::Extent::Part : IDTable::Extent::Whole);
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
// over as it streams by, and a record's fields after the last one it uses
// are dropped. An ID record that its table cannot take (the table is full,
// or a field is longer than any text the table holds) is only counted as it
// streams by. Memory thus follows what is kept, not the size of the file.
class LineCollector {
public:
    explicit LineCollector(RecordReader& reader)
        : m_reader(reader)
    {
    }

    // The next part of the current line; `lineEnds` when the line ends
    // right after it (its line end already taken off).
    void add(const char* bytes, qsizetype n, bool lineEnds)
    {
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
        if (m_state == State::Keeping || (m_state == State::Skipping && m_cut)) {
            if (m_key == RecordKey::Precision || m_key == RecordKey::AntiAlias) {
                // A number record replaces what any earlier one of its key
                // set, so only the last one is applied, at the end; the
                // line's bytes change places with those of the one before.
                NumberRecord& last = m_lastNumber[m_key == RecordKey::Precision ? 0 : 1];
                std::swap(last.line, m_kept);
                last.seen = true;
            } else {
                m_reader.apply(QString::fromUtf8(m_kept));
            }
        }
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
    }

    // The file has ended: its last line ends, and the last number records
    // are applied.
    void finish()
    {
        endLine();
        for (const NumberRecord& record : m_lastNumber)
            if (record.seen)
                m_reader.apply(QString::fromUtf8(record.line));
    }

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

    // Drops what follows the last used field as soon as it shows, and turns
    // to counting when a field of an ID record grows too long to be held.
    void keep()
    {
        for (;;) {
            const qsizetype at = m_kept.indexOf(kSeparatorUtf8, m_searchFrom);
            if (at < 0) {
                m_searchFrom = std::max<qsizetype>(m_searchFrom, m_kept.size() - kSeparatorUtf8.size() + 1);
                break;
            }
            if (++m_separatorsSeen == m_separatorsWanted) {
                m_kept.truncate(at);
                m_cut = true;
                m_state = State::Skipping;
                return;
            }
            m_searchFrom = at + kSeparatorUtf8.size();
            m_fieldStart = m_searchFrom;
        }
        // The field's last bytes may be the start of a separator.
        if (isIDRecord()
            && m_kept.size() - m_fieldStart > m_reader.mostFieldBytes() + kSeparatorUtf8.size() - 1)
            m_state = State::Counting;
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
        m_reader.leaveOut(m_key);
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
};

// Copies the lines of one kind of record as they stream by, each ended by
// LF, holding no more of a line than its key: records of any length pass
// through in the parts they come in. Lines of other kinds are left out.
class RecordCopier {
public:
    RecordCopier(RecordKey kind, QIODevice& out)
        : m_kind(kind)
        , m_out(out)
    {
    }

    void add(const char* bytes, qsizetype n, bool lineEnds)
    {
        if (m_state == State::Deciding) {
            m_start.append(bytes, n);
            if (const std::optional<RecordKey> key = keyOfLine(m_start, lineEnds)) {
                m_state = *key == m_kind ? State::Copying : State::Skipping;
                if (m_state == State::Copying)
                    write(m_start.constData(), m_start.size());
                m_start.resize(0);
            }
        } else if (m_state == State::Copying) {
            write(bytes, n);
        }
        if (lineEnds)
            endLine();
    }

    void endLine()
    {
        if (m_state == State::Copying)
            write("\n", 1);
        m_state = State::Deciding;
        m_start.resize(0);
    }

    // The file has ended; false when a write failed.
    bool finish()
    {
        endLine();
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_out.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
        return m_ok;
    }

private:
    enum class State { Deciding, Copying, Skipping };

    // The device is unbuffered: lines go out gathered into blocks.
    void write(const char* bytes, qsizetype n)
    {
        if (!m_ok)
            return;
        m_buffer.append(bytes, n);
        if (m_buffer.size() >= kBlockBytes) {
            m_ok = m_out.write(m_buffer) == m_buffer.size();
            m_buffer.resize(0);
        }
    }

    RecordKey m_kind;
    QIODevice& m_out;
    QByteArray m_start; // the line's first bytes, until its key is known
    QByteArray m_buffer;
    State m_state = State::Deciding;
    bool m_ok = true;
};

// Reads the device from where it stands to its end, one block at a time,
// and hands each block's lines, cut at their line ends, to `lines`, so that
// every byte is read and looked at once however short the lines are. Lines
// end at LF, CR LF or a lone CR, so no field read keeps a CR that a write
// would turn into a line end of its own. False when the device failed to
// read.
template <class Lines> bool readLines(QIODevice& device, Lines& lines)
{
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    bool afterCr = false; // the last block ended with a CR that ended a line
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        const char* at = block.constData();
        const char* const end = at + n;
        // The LF of a CR LF split between two blocks belongs to the line
        // that has already ended.
        if (afterCr && *at == '\n')
            ++at;
        afterCr = false;
        while (at < end) {
            const char* const lineEnd = lineEndIn(at, end);
            const bool lineEnds = lineEnd < end;
            lines.add(at, lineEnd - at, lineEnds);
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
    }
}

// The two number lines.
QString numberLines(const PreferenceValues& values)
{
    const QString eol = QStringLiteral("\n");
    return QStringLiteral("Precision") + kSeparator + QString::number(values.detail) + eol
        + QStringLiteral("AntiAlias") + kSeparator + QString::number(values.antiAlias) + eol;
}

const char* keyText(RecordKey key)
{
    return key == RecordKey::UserID ? "User-ID" : "Site-ID";
}

// The lines of the rows of an ID table, `key` "User-ID" or "Site-ID".
QString rowLines(RecordKey key, const IDTable& table)
{
    QString text;
    const QString eol = QStringLiteral("\n");
    for (int r = 0; r < table.rowCount(); ++r)
        text += QLatin1StringView(keyText(key)) + kSeparator + table.cell(r, 0) + kSeparator
            + table.cell(r, 1) + eol;
    return text;
}

} // namespace

namespace Preferences {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/NuvekMesolyn");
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
    reader.finish();
}

QString render(const PreferenceValues& values)
{
    return numberLines(values) + rowLines(RecordKey::UserID, values.userIDs)
        + rowLines(RecordKey::SiteID, values.siteIDs);
}

void read(PreferenceValues& values, IDBounds bounds)
{
    // Anything but a regular file (a folder, a named pipe that would block
    // the open) is taken as no file: the values stay.
    QFile file(filePath());
    if (!openRegularFile(file))
        return;
    read(file, values, bounds);
}

void read(QIODevice& device, PreferenceValues& values, IDBounds bounds)
{
    RecordReader reader(values, bounds);
    LineCollector lines(reader);
    readLines(device, lines);
    lines.finish();
    reader.finish();
}

bool write(const PreferenceValues& values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A table that holds only part of the file's records takes them from
    // the file as it stands. Without a file there is nothing more to keep
    // than the rows; a file that is there but cannot be read is not
    // replaced.
    QFile file(path);
    const bool copying = (values.userIDs.extent() == IDTable::Extent::Part
                             || values.siteIDs.extent() == IDTable::Extent::Part)
        && QFileInfo::exists(path);
    if (copying && !openRegularFile(file))
        return false;
    return writeWholeFile(path, [&](QIODevice& out) {
        const QByteArray numbers = numberLines(values).toUtf8();
        if (out.write(numbers) != numbers.size())
            return false;
        const std::pair<RecordKey, const IDTable*> tables[] = {
            { RecordKey::UserID, &values.userIDs },
            { RecordKey::SiteID, &values.siteIDs },
        };
        for (const auto& [kind, table] : tables) {
            if (copying && table->extent() == IDTable::Extent::Part) {
                // The whole file is read, and must be: a read that ends
                // early, or a file that changes meanwhile, would lose
                // records.
                RecordCopier copier(kind, out);
                const qint64 size = file.size();
                if (!file.seek(0) || !readLines(file, copier) || !copier.finish() || file.pos() != size)
                    return false;
            } else {
                const QByteArray lines = rowLines(kind, *table).toUtf8();
                if (out.write(lines) != lines.size())
                    return false;
            }
        }
        return true;
    });
}

} // namespace Preferences
