#include "app/preferences.h"
#include "app/numbers.h"
#include "app/wholefile.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

// Applies records one line at a time, counting the ID rows as it goes.
struct RecordReader {
    PreferenceValues& values;
    int users = 0;
    int sites = 0;

    // One line, its line end already taken off.
    void apply(const QString& line)
    {
        const QStringList fields = line.split(kSeparator);
        const QString& key = fields[0];
        if (key.compare(QLatin1String("User-ID"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 3)
                addRow(values.userIDs, users, fields);
        } else if (key.compare(QLatin1String("Site-ID"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 3)
                addRow(values.siteIDs, sites, fields);
        } else if (key.compare(QLatin1String("Precision"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 2)
                values.detail = rangedNumber(fields[1], 0, 100, 50);
        } else if (key.compare(QLatin1String("AntiAlias"), Qt::CaseInsensitive) == 0) {
            if (fields.size() >= 2)
                values.antiAlias = rangedNumber(fields[1], 0, 2, 1);
        }
    }
};

// The fields after the key that a record with key `key` uses: 2 for an ID
// row, 1 for a number, 0 for a key that names no record.
int fieldsUsed(const QString& key)
{
    for (const char* name : { "User-ID", "Site-ID" })
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return 2;
    for (const char* name : { "Precision", "AntiAlias" })
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return 1;
    return 0;
}

// The longest key in UTF-8: nine characters of at most three bytes each
// (letters such as the Kelvin sign match an ASCII letter by case).
constexpr qsizetype kMaxKeyBytes = 9 * 3;
constexpr qsizetype kMaxKeyAndSeparator = kMaxKeyBytes + 7;

// Reads the next piece of a line into `buffer`: up to the line's end, which
// is taken off, or as much as fits. Lines end at LF, CR LF or a lone CR, so
// no field read keeps a CR that a write would turn into a line end of its
// own. Returns the piece's length, -1 at the end of the file.
qint64 readPiece(QIODevice& file, QByteArray& buffer, bool& lineEnds)
{
    const qint64 n = file.peek(buffer.data(), buffer.size());
    if (n <= 0)
        return -1;
    const char* bytes = buffer.constData();
    qint64 length = 0;
    while (length < n && bytes[length] != '\n' && bytes[length] != '\r')
        ++length;
    lineEnds = length < n;
    file.skip(lineEnds ? length + 1 : n);
    if (lineEnds && bytes[length] == '\r') {
        char next = 0;
        if (file.peek(&next, 1) == 1 && next == '\n')
            file.skip(1);
    }
    return length;
}

// Reads the file's lines one piece at a time. Of each line it holds only
// what a record uses: a line whose key names no record is passed over as
// it streams by, and a record's fields after the last one it uses are
// dropped. Memory thus follows what is kept, not the size of the file.
void readRecords(QIODevice& file, RecordReader& reader)
{
    enum class State { Deciding, Keeping, Skipping };
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    QByteArray kept;
    State state = State::Deciding;
    int separatorsWanted = 0; // the separator that ends the last used field
    int separatorsSeen = 0;
    qsizetype searchFrom = 0;
    bool cut = false; // fields were dropped from the line's end

    const auto endLine = [&] {
        if (state == State::Keeping || state == State::Skipping) {
            if (state == State::Keeping || cut)
                reader.apply(QString::fromUtf8(kept));
        }
        kept.clear();
        state = State::Deciding;
        separatorsSeen = 0;
        searchFrom = 0;
        cut = false;
    };

    for (;;) {
        bool lineEnds = false;
        const qint64 n = readPiece(file, buffer, lineEnds);
        if (n < 0)
            break;
        if (state != State::Skipping)
            kept.append(buffer.constData(), n);
        if (state == State::Deciding) {
            const qsizetype at = kept.indexOf(kSeparatorUtf8);
            if (at >= 0 && at <= kMaxKeyBytes) {
                separatorsWanted = fieldsUsed(QString::fromUtf8(kept.first(at)));
                if (separatorsWanted > 0) {
                    state = State::Keeping;
                    separatorsSeen = 1;
                    searchFrom = at + kSeparatorUtf8.size();
                    ++separatorsWanted;
                } else {
                    state = State::Skipping;
                }
            } else if (at > kMaxKeyBytes || kept.size() >= kMaxKeyAndSeparator || lineEnds) {
                // No record: its key would have shown by now, or the line
                // has no field after its key.
                state = State::Skipping;
            }
        }
        if (state == State::Keeping) {
            // Drop what follows the last used field as soon as it shows.
            for (;;) {
                const qsizetype at = kept.indexOf(kSeparatorUtf8, searchFrom);
                if (at < 0) {
                    searchFrom = std::max<qsizetype>(searchFrom, kept.size() - kSeparatorUtf8.size() + 1);
                    break;
                }
                if (++separatorsSeen == separatorsWanted) {
                    kept.truncate(at);
                    cut = true;
                    state = State::Skipping;
                    break;
                }
                searchFrom = at + kSeparatorUtf8.size();
            }
        }
        if (state == State::Skipping && !cut)
            kept.clear();
        if (lineEnds)
            endLine();
    }
    endLine();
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
    RecordReader reader { values };
    readRecords(file, reader);
}

bool write(const PreferenceValues& values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeWholeFile(path, render(values).toUtf8());
}

} // namespace Preferences
