#include "app/preferences.h"
#include "app/numbers.h"
#include "app/wholefile.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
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

void addRow(IDTable& table, int& counter, const QStringList& fields)
{
    table.resize(counter + 1);
    table.setCell(counter, 0, fields[1]);
    table.setCell(counter, 1, fields[2]);
    ++counter;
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

// Applies records one line at a time, counting the ID rows as it goes.
struct RecordReader {
    PreferenceValues& values;
    int users = 0;
    int sites = 0;

    // One line, its line end already taken off.
    void apply(const QString& line)
    {
        const QStringList fields = line.split(kSeparator);
        switch (recordKey(QStringView(fields[0]))) {
        case RecordKey::UserID:
            if (fields.size() >= 3)
                addRow(values.userIDs, users, fields);
            break;
        case RecordKey::SiteID:
            if (fields.size() >= 3)
                addRow(values.siteIDs, sites, fields);
            break;
        case RecordKey::Precision:
            if (fields.size() >= 2)
                values.detail = rangedNumber(fields[1], 0, 100, 50);
            break;
        case RecordKey::AntiAlias:
            if (fields.size() >= 2)
                values.antiAlias = rangedNumber(fields[1], 0, 2, 1);
            break;
        case RecordKey::None:
            break;
        }
    }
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

// Takes a file's lines as they come, in parts of any size. Of each line it
// holds only what a record uses: a line whose key names no record is passed
// over as it streams by, and a record's fields after the last one it uses
// are dropped. Memory thus follows what is kept, not the size of the file.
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
            const qsizetype at = m_kept.indexOf(kSeparatorUtf8);
            if (at >= 0 && at <= kMaxKeyBytes) {
                m_key = recordKey(m_kept.first(at));
                m_separatorsWanted = fieldsUsed(m_key);
                if (m_separatorsWanted > 0) {
                    m_state = State::Keeping;
                    m_separatorsSeen = 1;
                    m_searchFrom = at + kSeparatorUtf8.size();
                    ++m_separatorsWanted;
                } else {
                    m_state = State::Skipping;
                }
            } else if (at > kMaxKeyBytes || m_kept.size() >= kMaxKeyAndSeparator || lineEnds) {
                // No record: its key would have shown by now, or the line
                // has no field after its key.
                m_state = State::Skipping;
            }
        }
        if (m_state == State::Keeping) {
            // Drop what follows the last used field as soon as it shows.
            for (;;) {
                const qsizetype at = m_kept.indexOf(kSeparatorUtf8, m_searchFrom);
                if (at < 0) {
                    m_searchFrom
                        = std::max<qsizetype>(m_searchFrom, m_kept.size() - kSeparatorUtf8.size() + 1);
                    break;
                }
                if (++m_separatorsSeen == m_separatorsWanted) {
                    m_kept.truncate(at);
                    m_cut = true;
                    m_state = State::Skipping;
                    break;
                }
                m_searchFrom = at + kSeparatorUtf8.size();
            }
        }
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
    enum class State { Deciding, Keeping, Skipping };
    struct NumberRecord {
        QByteArray line;
        bool seen = false;
    };
    RecordReader& m_reader;
    QByteArray m_kept;
    NumberRecord m_lastNumber[2]; // the last "Precision" and "AntiAlias" records
    State m_state = State::Deciding;
    RecordKey m_key = RecordKey::None;
    int m_separatorsWanted = 0; // the separator that ends the last used field
    int m_separatorsSeen = 0;
    qsizetype m_searchFrom = 0;
    bool m_cut = false; // fields were dropped from the line's end
};

// Reads the device from where it stands to its end, one block at a time,
// and cuts each block at its line ends, so that every byte is read and
// looked at once however short the lines are. Lines end at LF, CR LF or a
// lone CR, so no field read keeps a CR that a write would turn into a line
// end of its own.
void readRecords(QIODevice& device, RecordReader& reader)
{
    LineCollector lines(reader);
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    bool afterCr = false; // the last block ended with a CR that ended a line
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n <= 0)
            break;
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
    lines.finish();
}

} // namespace

namespace Preferences {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/NuvekMesolyn");
}

void apply(const QString& text, PreferenceValues& values)
{
    RecordReader reader { values };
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
}

QString render(const PreferenceValues& values)
{
    QString text;
    const QString eol = QStringLiteral("\n");
    text += QStringLiteral("Precision") + kSeparator + QString::number(values.detail) + eol;
    text += QStringLiteral("AntiAlias") + kSeparator + QString::number(values.antiAlias) + eol;
    for (int r = 0; r < values.userIDs.rowCount(); ++r)
        text += QStringLiteral("User-ID") + kSeparator + values.userIDs.cell(r, 0) + kSeparator
            + values.userIDs.cell(r, 1) + eol;
    for (int r = 0; r < values.siteIDs.rowCount(); ++r)
        text += QStringLiteral("Site-ID") + kSeparator + values.siteIDs.cell(r, 0) + kSeparator
            + values.siteIDs.cell(r, 1) + eol;
    return text;
}

void read(PreferenceValues& values)
{
    // Anything but a regular file (a folder, a named pipe that would block
    // the open) is taken as no file: the values stay.
    QFile file(filePath());
    if (!openRegularFile(file))
        return;
    read(file, values);
}

void read(QIODevice& device, PreferenceValues& values)
{
    RecordReader reader { values };
    readRecords(device, reader);
}

bool write(const PreferenceValues& values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeWholeFile(path, render(values).toUtf8());
}

} // namespace Preferences
