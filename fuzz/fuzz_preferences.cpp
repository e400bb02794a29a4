// The preferences reader and writer. A set read from any text is written and
// read again unchanged, and writing it again gives the same text; a set of
// any texts the file can hold reads back as it was; the file's bytes, read
// in blocks, give what their text gives, also where records go beyond the
// bounds of what the tables hold or have texts cut to them; and a read that
// fails part way gives what the lines read whole before it give, and keeps
// the rest.
#include "app/preferences.h"
#include "failingdevice.h"
#include "fuzzcheck.h"
#include <QBuffer>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkReadWriteRead(QString::fromUtf8(bytes));
    checkWriteRead(bytes);
    checkFileReadsAsText(bytes, Preferences::kIDBounds);
    checkFileReadsAsText(bytes, { 2, 3 });
    checkFailedRead(bytes, { 2, 3 });
    return 0;
}
