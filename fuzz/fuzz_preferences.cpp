// The preferences reader and writer. A set read from any text is written and
// read again unchanged, and writing it again gives the same text; a set of
// any texts the file can hold reads back as it was; the file's bytes, read
// in blocks, give what their text gives, also where records go beyond the
// bounds of what the tables hold or have texts cut to them; and a read that
// fails part way gives what the lines read whole before it give, and keeps
// the rest. A file read, edited as the ID dialog edits, written and read
// back whole holds every record as it was but for the edits: the records
// beyond what the tables held, and a field held cut that was not changed,
// are copied from the file.
#include "app/preferences.h"
#include "app/wholefile.h"
#include "failingdevice.h"
#include "fuzzcheck.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <optional>

namespace {

void checkSameTable(const IDTable& actual, const IDTable& expected)
{
    FUZZ_CHECK_EQUAL(actual.rowCount(), expected.rowCount());
    for (int r = 0; r < actual.rowCount(); ++r) {
        FUZZ_CHECK_EQUAL(actual.cell(r, 0), expected.cell(r, 0));
        FUZZ_CHECK_EQUAL(actual.cell(r, 1), expected.cell(r, 1));
    }
    FUZZ_CHECK(actual.sameRows(expected));
}

void checkSame(const PreferenceValues& actual, const PreferenceValues& expected)
{
    FUZZ_CHECK_EQUAL(actual.detail, expected.detail);
    FUZZ_CHECK_EQUAL(actual.antiAlias, expected.antiAlias);
    checkSameTable(actual.userIDs, expected.userIDs);
    checkSameTable(actual.siteIDs, expected.siteIDs);
}

void checkReadWriteRead(const QString& text)
{
    PreferenceValues first;
    Preferences::apply(text, first);
    FUZZ_CHECK(first.detail >= 0 && first.detail <= 100);
    FUZZ_CHECK(first.antiAlias >= 0 && first.antiAlias <= 2);
    const QString written = Preferences::render(first);
    PreferenceValues second;
    Preferences::apply(written, second);
    checkSame(second, first);
    FUZZ_CHECK_EQUAL(Preferences::render(second), written);
}

// A set of the input's texts, cut at byte 0x01 into description and ID
// pairs, user rows before site rows as the input's second byte says.
void checkWriteRead(const QByteArray& bytes)
{
    if (bytes.size() < 3)
        return;
    PreferenceValues values;
    values.detail = uchar(bytes[0]) % 101;
    values.antiAlias = uchar(bytes[1]) % 3;
    const int userRows = uchar(bytes[2]) % 8;
    const QList<QByteArray> texts = bytes.sliced(3).split('\x01');
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        const QString description = QString::fromUtf8(texts[i]);
        const QString id = QString::fromUtf8(texts[i + 1]);
        // The file cannot hold a field separator or a line end in a text,
        // and the program holds no text beyond its bounds.
        for (const QString& t : { description, id }) {
            if (t.contains(QStringLiteral("<BREAK>")) || t.contains(u'\n') || t.contains(u'\r')
                || t.size() > Preferences::kIDBounds.textLength)
                return;
        }
        IDTable& table = i / 2 < userRows ? values.userIDs : values.siteIDs;
        const int row = table.rowCount();
        table.resize(row + 1);
        table.setCell(row, 0, description);
        table.setCell(row, 1, id);
    }
    PreferenceValues read;
    Preferences::apply(Preferences::render(values), read);
    checkSame(read, values);
}

// The bytes read as a file is read give the same set as their text, and
// the tables leave out the same records.
void checkFileReadsAsText(const QByteArray& bytes, IDBounds bounds)
{
    QBuffer file;
    file.setData(bytes);
    if (!file.open(QIODevice::ReadOnly))
        return;
    PreferenceValues read;
    Preferences::read(file, read, bounds);
    PreferenceValues applied;
    Preferences::apply(QString::fromUtf8(bytes), applied, bounds);
    checkSame(read, applied);
    FUZZ_CHECK(read.userIDs.extent() == applied.userIDs.extent());
    FUZZ_CHECK(read.siteIDs.extent() == applied.siteIDs.extent());
    FUZZ_CHECK_EQUAL(read.userIDs.recordsNotHeld(), applied.userIDs.recordsNotHeld());
    FUZZ_CHECK_EQUAL(read.siteIDs.recordsNotHeld(), applied.siteIDs.recordsNotHeld());
}

// The bytes read until a failure part way (where the input's first byte
// says) give the records of the lines that ended before it, as their text
// gives them, and no more: the line the failure cut is no record. Both
// tables then leave out an unknown number of the file's records.
void checkFailedRead(const QByteArray& bytes, IDBounds bounds)
{
    if (bytes.isEmpty())
        return;
    const qint64 failAt = qint64(uchar(bytes[0])) * bytes.size() / 256;
    QBuffer file;
    file.setData(bytes);
    if (!file.open(QIODevice::ReadOnly))
        return;
    FailingDevice device(file, failAt);
    PreferenceValues read;
    FUZZ_CHECK(Preferences::read(device, read, bounds) == Preferences::FileRead::Incomplete);
    qsizetype lineEnd = -1;
    for (qsizetype i = 0; i < failAt; ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r')
            lineEnd = i;
    PreferenceValues applied;
    Preferences::apply(QString::fromUtf8(bytes.first(lineEnd + 1)), applied, bounds);
    checkSame(read, applied);
    for (const IDTable* table : { &read.userIDs, &read.siteIDs }) {
        FUZZ_CHECK(table->extent() == IDTable::Extent::Part);
        FUZZ_CHECK_EQUAL(table->recordsNotHeld(), -1);
    }
}

// The preferences file lives in a folder of the fuzzer's own, in memory
// where there is such a file system, so that its writes cost no disk.
bool useOwnSettingsFolder()
{
    static std::optional<QTemporaryDir> folder;
    if (!folder) {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/mesolyn-fuzz-XXXXXX")
            : QDir::tempPath() + "/mesolyn-fuzz-XXXXXX";
        folder.emplace(base);
        qputenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit());
    }
    return folder->isValid();
}

// Every record of the file's text, whatever its length.
constexpr IDBounds kWhole { INT_MAX, INT_MAX / 8 };

// The edit of a held row, as the input's bytes choose it.
enum class Edit { Keep, Description, ID, Both, Remove };

// Reads the input as the preferences file with small bounds, edits the
// rows held (keeping, changing a field, removing, adding one at the end),
// writes it and reads it back whole: the records are those of the file
// with the edits applied, held rows first, then those not held.
void checkEditWriteRead(const QByteArray& bytes, IDBounds bounds)
{
    if (bytes.size() < 2 || !useOwnSettingsFolder())
        return;
    const QString path = Preferences::filePath();
    if (!writeWholeFile(path, bytes))
        return;
    PreferenceValues values;
    if (Preferences::read(values, bounds) != Preferences::FileRead::Complete)
        return;
    PreferenceValues whole;
    Preferences::apply(QString::fromUtf8(bytes), whole, kWhole);

    // The edits, two bits a row from the input's first bytes.
    quint32 choices = quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8;
    PreferenceValues expected;
    expected.detail = values.detail;
    expected.antiAlias = values.antiAlias;
    IDTable* tables[] = { &values.userIDs, &values.siteIDs };
    const IDTable* wholeTables[] = { &whole.userIDs, &whole.siteIDs };
    IDTable* expectedTables[] = { &expected.userIDs, &expected.siteIDs };
    for (int t = 0; t < 2; ++t) {
        const IDTable& read = *tables[t];
        IDTable edited;
        const auto expect = [&](const QString& description, const QString& id) {
            IDTable& e = *expectedTables[t];
            e.resize(e.rowCount() + 1);
            e.setCell(e.rowCount() - 1, 0, description);
            e.setCell(e.rowCount() - 1, 1, id);
        };
        for (int r = 0; r < read.rowCount(); ++r) {
            const Edit edit = Edit(choices % 5);
            choices /= 5;
            const QString description = edit == Edit::Description || edit == Edit::Both
                ? QStringLiteral("d%1").arg(r)
                : read.shownCell(r, 0);
            const QString id = edit == Edit::ID || edit == Edit::Both ? QStringLiteral("i%1").arg(r)
                                                                      : read.shownCell(r, 1);
            if (edit == Edit::Remove)
                continue;
            edited.appendRow(description, id, read, r);
            expect(edit == Edit::Description || edit == Edit::Both ? description : wholeTables[t]->cell(r, 0),
                edit == Edit::ID || edit == Edit::Both ? id : wholeTables[t]->cell(r, 1));
        }
        if (choices % 2) {
            edited.appendRow(QStringLiteral("added"), QStringLiteral("A"), read, -1);
            expect(QStringLiteral("added"), QStringLiteral("A"));
        }
        choices /= 2;
        edited.keepRecordsNotHeld(read);
        // The file's records of the kind that the table left out follow.
        for (int r = read.rowCount(); r < wholeTables[t]->rowCount(); ++r)
            expect(wholeTables[t]->cell(r, 0), wholeTables[t]->cell(r, 1));
        *tables[t] = std::move(edited);
    }
    FUZZ_CHECK(Preferences::write(values));
    QFile written(path);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    PreferenceValues back;
    Preferences::apply(QString::fromUtf8(written.readAll()), back, kWhole);
    checkSame(back, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkReadWriteRead(QString::fromUtf8(bytes));
    checkWriteRead(bytes);
    checkFileReadsAsText(bytes, Preferences::kIDBounds);
    checkFileReadsAsText(bytes, { 2, 3 });
    checkFailedRead(bytes, { 2, 3 });
    checkEditWriteRead(bytes, { 2, 3 });
    return 0;
}
