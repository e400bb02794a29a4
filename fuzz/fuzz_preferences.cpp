// The preferences reader and writer. A set read from any text is written and
// read again unchanged, and writing it again gives the same text; a set of
// any texts the file can hold reads back as it was; the file's bytes, read
// in blocks, give what their text gives, also where records go beyond the
// bounds of what the tables hold or have texts cut to them; and a read that
// fails part way gives what the lines read whole before it give, and keeps
// the rest. A save of a file read, edited as a dialog edits it and changed
// meanwhile by another writer, applies the edits to that writer's file, or
// is refused and leaves it as it is (see checkSave).
#include "app/preferences.h"
#include "app/wholefile.h"
#include "failingdevice.h"
#include "fuzzcheck.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <functional>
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
// Few rows and short texts held, so that short inputs go beyond them.
constexpr IDBounds kSmallBounds { 2, 3 };

// The input as a file: each byte 0x02 followed by a byte n stands for a
// run of nearly 64 KB (64 KB less 40, plus n % 80 bytes), so that fields,
// separators and lines cross the borders of the blocks the file is read
// and copied in, at places the input chooses.
QByteArray expanded(const QByteArray& bytes)
{
    QByteArray file;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x02' && i + 1 < bytes.size()) {
            file += QByteArray(64 * 1024 - 40 + uchar(bytes[i + 1]) % 80, 'w');
            ++i;
        } else {
            file += bytes[i];
        }
    }
    return file;
}

// A line of the file as the reader takes it, and what it is.
struct Line {
    QByteArray bytes; // without its line end
    int kind = -1; // 0 a user record, 1 a site record, -1 anything else
    QByteArray fields[2]; // of a record: the description's and the ID's bytes
};

// The lines of a file, cut as the reader cuts them: at LF, CR LF or a lone
// CR; each ID record told by what a read of the line alone gives.
QList<Line> linesOf(const QByteArray& file)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= file.size(); ++i) {
        const bool end = i == file.size();
        if (!end && file[i] != '\n' && file[i] != '\r')
            continue;
        if (end && start == file.size())
            break;
        Line line;
        line.bytes = file.sliced(start, i - start);
        PreferenceValues one;
        Preferences::apply(QString::fromUtf8(line.bytes), one, kWhole);
        line.kind = one.userIDs.rowCount() == 1 ? 0 : one.siteIDs.rowCount() == 1 ? 1 : -1;
        if (line.kind >= 0) {
            // The description and the ID are the bytes between the first
            // three separators.
            const qsizetype first = line.bytes.indexOf("<BREAK>");
            const qsizetype second = line.bytes.indexOf("<BREAK>", first + 7);
            qsizetype third = line.bytes.indexOf("<BREAK>", second + 7);
            if (third < 0)
                third = line.bytes.size();
            line.fields[0] = line.bytes.sliced(first + 7, second - first - 7);
            line.fields[1] = line.bytes.sliced(second + 7, third - second - 7);
        }
        lines << line;
        if (!end && file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

QList<Line> recordsOf(const QList<Line>& lines, int kind)
{
    QList<Line> records;
    for (const Line& line : lines)
        if (line.kind == kind)
            records << line;
    return records;
}

// The edit of a held row, as the input's bytes choose it.
enum class Edit { Keep, Description, ID, Both, Remove };

// What another writer does to the file between the read and the save.
enum class OtherWriter {
    None,
    Touches, // writes the same bytes again
    Settings, // new settings before every line
    HeldRow, // a byte of a held user record changed, at the same size
    RowNotHeld, // the same for a user record beyond the bounds
    Appends, // a user record after the last line
    RemovesKind, // every user record
    Deletes,
    Count,
};

// The line with one byte after its key changed, at the same size: a byte
// of its fields (where a separator's, the record may no longer be one),
// never a line end.
QByteArray withAByteChanged(const QByteArray& line, quint32 choice)
{
    QByteArray changed = line;
    const qsizetype from = qMax<qsizetype>(0, line.indexOf("<BREAK>") + 7);
    if (from >= changed.size())
        return changed;
    const qsizetype at = from + qsizetype(choice % quint32(changed.size() - from));
    changed[at] = changed[at] == 'Z' ? 'Y' : 'Z';
    return changed;
}

// The file another writer leaves, or nothing when it deletes it.
std::optional<QByteArray> theirFile(const QByteArray& file, OtherWriter other, quint32 choice)
{
    const QList<Line> lines = linesOf(file);
    // Rebuilt from its lines, each ended by LF, as another writer would.
    const auto rebuilt = [&](const std::function<QByteArray(int, const Line&)>& lineOf) {
        QByteArray bytes;
        int users = 0;
        for (const Line& line : lines) {
            const int user = line.kind == 0 ? users++ : -1;
            bytes += lineOf(user, line);
        }
        return bytes;
    };
    const auto changedUser = [&](int wanted) {
        return rebuilt([&](int user, const Line& line) {
            return (user == wanted ? withAByteChanged(line.bytes, choice) : line.bytes) + '\n';
        });
    };
    switch (other) {
    case OtherWriter::None:
    case OtherWriter::Touches:
    case OtherWriter::Count:
        return file;
    case OtherWriter::Settings:
        return "Precision<BREAK>77\nAntiAlias<BREAK>2\n" + file;
    case OtherWriter::HeldRow:
        return changedUser(int(choice % quint32(kSmallBounds.rows)));
    case OtherWriter::RowNotHeld:
        return changedUser(kSmallBounds.rows + int(choice % 3));
    case OtherWriter::Appends:
        return file + "\nUser-ID<BREAK>appended<BREAK>A\n";
    case OtherWriter::RemovesKind:
        return rebuilt(
            [](int user, const Line& line) { return user >= 0 ? QByteArray() : line.bytes + '\n'; });
    case OtherWriter::Deletes:
        break;
    }
    return std::nullopt;
}

// A kind's edits as the dialog makes them: the table of edits, and for the
// model what became of each row read and which rows were added.
struct KindEdits {
    IDTable table;
    QList<Edit> edits; // per row read
    QList<QString> texts[2]; // per row read: the texts listed after the edit
    bool added = false; // a row added at the end
};

KindEdits editRows(const IDTable& read, quint32& choices)
{
    KindEdits made { IDTable::editsOf(read) };
    for (int r = 0; r < read.rowCount(); ++r) {
        const Edit edit = Edit(choices % 5);
        choices /= 5;
        const QString description = edit == Edit::Description || edit == Edit::Both
            ? QStringLiteral("d%1").arg(r)
            : read.shownCell(r, 0);
        const QString id
            = edit == Edit::ID || edit == Edit::Both ? QStringLiteral("i%1").arg(r) : read.shownCell(r, 1);
        made.edits << edit;
        made.texts[0] << description;
        made.texts[1] << id;
        if (edit != Edit::Remove)
            made.table.appendRow(description, id, read, r);
    }
    made.added = choices % 2;
    if (made.added)
        made.table.appendRow(QStringLiteral("added"), QStringLiteral("A"), read, -1);
    choices /= 2;
    return made;
}

// Reads the input as the preferences file with small bounds, edits the
// rows held as the ID dialog does (keeping a row, changing either field or
// both, removing it, adding one at the end) or changes the settings as the
// Preferences dialog does, lets another writer change the file, and saves.
// The file is then exactly the other writer's with the edits applied:
// every line not edited copied as it stood, a changed row's field that was
// not changed copied whole, rows added after those listed; or, when that
// writer changed or removed a row that was edited, it is the other
// writer's, untouched. A file deleted is not written over with what was
// held in part, until the tables forget it; then what they hold is
// written, never a mark that shows a text cut. What the save hands back is
// what a read of the new file gives.
void checkSave(const QByteArray& bytes)
{
    if (bytes.size() < 3 || !useOwnSettingsFolder())
        return;
    const QString path = Preferences::filePath();
    const QByteArray file = expanded(bytes);
    if (!writeWholeFile(path, file))
        return;
    PreferenceValues values;
    values.detail = 30;
    values.antiAlias = 0;
    if (Preferences::read(values, kSmallBounds) != Preferences::FileRead::Complete)
        return;
    const quint8 control = uchar(bytes[bytes.size() - 1]);
    const auto other = OtherWriter(control % int(OtherWriter::Count));
    const auto change
        = (control / int(OtherWriter::Count)) % 2 ? Preferences::Change::Settings : Preferences::Change::IDs;
    quint32 choices = quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8;
    const IDTable* read[] = { &values.userIDs, &values.siteIDs };
    KindEdits edits[] = { editRows(*read[0], choices), editRows(*read[1], choices) };
    const QList<Line> ours = linesOf(file);

    PreferenceValues toSave;
    toSave.detail = change == Preferences::Change::Settings ? 88 : values.detail;
    toSave.antiAlias = change == Preferences::Change::Settings ? 2 : values.antiAlias;
    toSave.userIDs = change == Preferences::Change::IDs ? edits[0].table : values.userIDs;
    toSave.siteIDs = change == Preferences::Change::IDs ? edits[1].table : values.siteIDs;

    const std::optional<QByteArray> theirs = theirFile(file, other, quint32(uchar(bytes[2])));
    if (!theirs)
        FUZZ_CHECK(QFile::remove(path));
    else if (other != OtherWriter::None)
        FUZZ_CHECK(writeWholeFile(path, *theirs));

    const PreferenceValues before = toSave;
    const Preferences::SaveResult result = Preferences::save(change, toSave, kSmallBounds);
    FUZZ_CHECK(!QFileInfo::exists(Preferences::lockFilePath()));

    const QByteArray key[] = { "User-ID", "Site-ID" };
    const auto numbers = [](qint64 detail, qint64 antiAlias) {
        return "Precision<BREAK>" + QByteArray::number(detail) + "\nAntiAlias<BREAK>"
            + QByteArray::number(antiAlias) + '\n';
    };
    QByteArray expected;
    if (!theirs) {
        // Gone: refused while a table holds part of the file read.
        bool part = false;
        for (int t = 0; t < 2; ++t) {
            const QList<Line> records = recordsOf(ours, t);
            part = part || records.size() > read[t]->rowCount();
            for (int r = 0; r < read[t]->rowCount(); ++r) {
                const bool kept
                    = change == Preferences::Change::Settings || edits[t].edits[r] != Edit::Remove;
                for (int f = 0; f < 2; ++f) {
                    const bool typed = change == Preferences::Change::IDs
                        && edits[t].texts[f][r] != read[t]->shownCell(r, f);
                    part = part || (kept && !typed && read[t]->isCut(r, f));
                }
            }
        }
        if (part) {
            FUZZ_CHECK(result == Preferences::SaveResult::Gone);
            FUZZ_CHECK(!QFileInfo::exists(path));
            toSave.userIDs.forgetFile();
            toSave.siteIDs.forgetFile();
            FUZZ_CHECK(Preferences::save(change, toSave, kSmallBounds) == Preferences::SaveResult::Saved);
        } else {
            FUZZ_CHECK(result == Preferences::SaveResult::Saved);
        }
        // What the tables hold, each text as far as it is held.
        expected = numbers(before.detail, before.antiAlias);
        for (int t = 0; t < 2; ++t) {
            const IDTable& held = t == 0 ? before.userIDs : before.siteIDs;
            for (int r = 0; r < held.rowCount(); ++r)
                expected += key[t] + "<BREAK>" + held.cell(r, 0).toUtf8() + "<BREAK>"
                    + held.cell(r, 1).toUtf8() + '\n';
        }
    } else {
        const QList<Line> now = linesOf(*theirs);
        PreferenceValues settings;
        settings.detail = before.detail;
        settings.antiAlias = before.antiAlias;
        Preferences::apply(QString::fromUtf8(*theirs), settings, kWhole);
        bool changed = false;
        expected = change == Preferences::Change::Settings ? numbers(before.detail, before.antiAlias)
                                                           : numbers(settings.detail, settings.antiAlias);
        for (int t = 0; t < 2; ++t) {
            const QList<Line> was = recordsOf(ours, t);
            const QList<Line> records = recordsOf(now, t);
            const int listed = change == Preferences::Change::IDs ? read[t]->rowCount() : 0;
            const auto typed = [&](int r, int f) { return edits[t].texts[f][r] != read[t]->shownCell(r, f); };
            const auto added = [&] {
                if (change == Preferences::Change::IDs && edits[t].added)
                    expected += key[t] + "<BREAK>added<BREAK>A\n";
            };
            for (int i = 0; i < records.size(); ++i) {
                if (i == listed)
                    added();
                if (i >= listed) {
                    expected += records[i].bytes + '\n';
                    continue;
                }
                const Edit edit = edits[t].edits[i];
                const bool edited = typed(i, 0) || typed(i, 1);
                if (edit == Edit::Remove || edited)
                    changed = changed || records[i].bytes != was[i].bytes;
                if (edit == Edit::Remove)
                    continue;
                if (!edited) {
                    expected += records[i].bytes + '\n';
                    continue;
                }
                expected += key[t];
                for (int f = 0; f < 2; ++f)
                    expected
                        += "<BREAK>" + (typed(i, f) ? edits[t].texts[f][i].toUtf8() : records[i].fields[f]);
                expected += '\n';
            }
            if (listed >= records.size()) {
                // The edited or removed rows that are no longer there.
                for (int i = records.size(); i < listed; ++i)
                    if (edits[t].edits[i] == Edit::Remove || typed(i, 0) || typed(i, 1))
                        changed = true;
                added();
            }
        }
        if (changed) {
            FUZZ_CHECK(result == Preferences::SaveResult::Changed);
            expected = *theirs;
        } else {
            FUZZ_CHECK(result == Preferences::SaveResult::Saved);
        }
    }
    QFile written(path);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    FUZZ_CHECK_EQUAL(written.readAll(), expected);
    written.close();

    // What the save handed back is what a read of the new file gives.
    if (result == Preferences::SaveResult::Saved) {
        PreferenceValues again;
        FUZZ_CHECK(Preferences::read(again, kSmallBounds) == Preferences::FileRead::Complete);
        checkSame(toSave, again);
        FUZZ_CHECK_EQUAL(toSave.userIDs.recordsNotHeld(), again.userIDs.recordsNotHeld());
        FUZZ_CHECK_EQUAL(toSave.siteIDs.recordsNotHeld(), again.siteIDs.recordsNotHeld());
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
    checkSave(bytes);
    return 0;
}
