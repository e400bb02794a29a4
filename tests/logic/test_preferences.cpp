// The preferences file: reading its records, writing it, and the ID tables.
#include "app/preferences.h"
#include "app/writerlock.h"
#include "failingdevice.h"
#include "procstatus.h"
#include "testdata.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Bytes in memory that count what is read from them. Opened unbuffered, so
// every byte the reader asks for, and asks for again, is counted.
class CountingDevice : public QIODevice {
public:
    explicit CountingDevice(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        bytesRead += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

// A table's rows as "description|ID", a "*" after a row whose text was cut.
QStringList rowsOf(const IDTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << table.cell(r, 0) + QLatin1Char('|') + table.cell(r, 1)
                + (table.isCut(r) ? QStringLiteral("*") : QString());
    return rows;
}

bool leftOut(const IDTable& table)
{
    return table.extent() == IDTable::Extent::Part;
}

// Small bounds, so that a few short lines go beyond them.
constexpr IDBounds kSmall { 3, 4 };

// What another writer does to the file between a read and a save.
enum class OtherWriter {
    Touches, // writes nothing, the file's time changes
    ChangesTheSettings, // every line after them moves
    ChangesIDsNotHeld, // changes and adds records the tables leave out
    ChangesTheKeptRow, // in place, at the same size, its time put back
    AppendsASite, // to a table held whole
    PutsAUserFirst, // every listed user moves down a place
    ChangesTheEditedRow, // in place, at the same size, its time put back
    ChangesTheRemovedRow,
    RemovesEverySite,
    Deletes,
};

// What is at the lock file's path before a save.
enum class LockPath { LeftBehind, NamedPipe, Folder, LinkToNothing, LinkToAFile };

// `table`, a table as read, as a list shows it, with the text of cell
// (row, column) set to `text`: the edits of the ID dialog. Row -1 changes
// nothing.
IDTable editedCell(const IDTable& table, int row, int column, const QString& text)
{
    IDTable edited = IDTable::editsOf(table);
    for (int r = 0; r < table.rowCount(); ++r)
        edited.appendRow(r == row && column == 0 ? text : table.shownCell(r, 0),
            r == row && column == 1 ? text : table.shownCell(r, 1), table, r);
    return edited;
}

IDTable unedited(const IDTable& table)
{
    return editedCell(table, -1, 0, QString());
}

// Saves the values' tables, edits of tables read, as the ID dialog does.
Preferences::SaveResult saveIDs(PreferenceValues& values, IDBounds bounds = Preferences::kIDBounds)
{
    return Preferences::save(Preferences::Change::IDs, values, bounds);
}

// Sets the file's modification time `seconds` later, as a writer that
// writes nothing does.
bool touch(const QString& path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(seconds),
            QFileDevice::FileModificationTime);
}

// Restores the lock wait and the hook before the write of a save.
struct SaveHooks {
    ~SaveHooks()
    {
        Preferences::lockWaitMs = 5000;
        Preferences::beforeWriteHook = nullptr;
    }
};

} // namespace

Q_DECLARE_METATYPE(OtherWriter)
Q_DECLARE_METATYPE(LockPath)
Q_DECLARE_METATYPE(Preferences::SaveResult)
Q_DECLARE_METATYPE(Preferences::FileRead)

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void numberRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("detail");
        QTest::addColumn<qint64>("antiAlias");
        // Start values are 70 and 2, so an untouched value shows.
        QTest::newRow("fraction cut")
            << "Precision<BREAK>100.9\nAntiAlias<BREAK>2.7" << qint64(100) << qint64(2);
        QTest::newRow("negative fraction") << "Precision<BREAK>-0.5" << qint64(0) << qint64(2);
        QTest::newRow("above range") << "Precision<BREAK>101\nAntiAlias<BREAK>3" << qint64(50) << qint64(1);
        QTest::newRow("below range") << "Precision<BREAK>-1\nAntiAlias<BREAK>-1" << qint64(50) << qint64(1);
        QTest::newRow("too large") << "Precision<BREAK>1e30" << qint64(50) << qint64(2);
        QTest::newRow("too large for a double")
            << "Precision<BREAK>1e400\nAntiAlias<BREAK>1e400" << qint64(50) << qint64(1);
        QTest::newRow("too small for a double")
            << "Precision<BREAK>-1e400\nAntiAlias<BREAK>-2e999" << qint64(50) << qint64(1);
        QTest::newRow("too close to 0 for a double") << "Precision<BREAK>1e-400" << qint64(0) << qint64(2);
        QTest::newRow("letters") << "Precision<BREAK>abc" << qint64(0) << qint64(2);
        QTest::newRow("empty value") << "Precision<BREAK>" << qint64(0) << qint64(2);
        QTest::newRow("infinity") << "Precision<BREAK>inf\nAntiAlias<BREAK>nan" << qint64(0) << qint64(0);
        QTest::newRow("other case keys")
            << "precision<BREAK>10\nANTIALIAS<BREAK>0" << qint64(10) << qint64(0);
        QTest::newRow("blank before key") << " Precision<BREAK>10" << qint64(70) << qint64(2);
        QTest::newRow("last one counts")
            << "Precision<BREAK>10\nPrecision<BREAK>20" << qint64(20) << qint64(2);
        QTest::newRow("short record skipped") << "Precision\nAntiAlias<BREAK>0" << qint64(70) << qint64(0);
        QTest::newRow("crlf line ends") << "Precision<BREAK>33\r\nAntiAlias<BREAK>0\r\n"
                                        << qint64(33) << qint64(0);
    }
    void numberRecords()
    {
        QFETCH(QString, text);
        PreferenceValues v;
        v.detail = 70;
        v.antiAlias = 2;
        Preferences::apply(text, v);
        QTEST(v.detail, "detail");
        QTEST(v.antiAlias, "antiAlias");
    }

    void idRecords()
    {
        PreferenceValues v;
        v.siteIDs.resize(2);
        v.siteIDs.setCell(0, 1, QStringLiteral("S-old"));
        Preferences::apply(QStringLiteral("User-ID<BREAK>Anna<BREAK>U1<BREAK>extra\n"
                                          "user-id<BREAK><BREAK>\n"
                                          "User-ID<BREAK>only two fields\n"
                                          "\n"),
            v);
        QCOMPARE(v.userIDs.rowCount(), 2);
        QCOMPARE(v.userIDs.cell(0, 0), QStringLiteral("Anna"));
        QCOMPARE(v.userIDs.cell(0, 1), QStringLiteral("U1"));
        QCOMPARE(v.userIDs.cell(1, 0), QString());
        QCOMPARE(v.userIDs.cell(1, 1), QString());
        // No site records: the site rows stay as they were.
        QCOMPARE(v.siteIDs.rowCount(), 2);
        QCOMPARE(v.siteIDs.cell(0, 1), QStringLiteral("S-old"));
    }

    // A file written on another system: no CR may stay at the end of an ID.
    void idRecordsWithCrLfLineEnds()
    {
        QFile file(Preferences::filePath());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Precision<BREAK>40\r\nUser-ID<BREAK>Anna<BREAK>U1\r\nSite-ID<BREAK>Lake<BREAK>S2\r\n"
                   "Site-ID<BREAK>Garden<BREAK>\r\n");
        file.close();
        PreferenceValues v;
        Preferences::read(v);
        QCOMPARE(v.detail, 40);
        QCOMPARE(v.userIDs.rowCount(), 1);
        QCOMPARE(v.userIDs.cell(0, 0), QStringLiteral("Anna"));
        QCOMPARE(v.userIDs.cell(0, 1), QStringLiteral("U1"));
        QCOMPARE(v.siteIDs.rowCount(), 2);
        QCOMPARE(v.siteIDs.cell(0, 1), QStringLiteral("S2"));
        QCOMPARE(v.siteIDs.cell(1, 0), QStringLiteral("Garden"));
        QCOMPARE(v.siteIDs.cell(1, 1), QString());
        QFile::remove(Preferences::filePath());
    }

    // A lone CR ends a record as LF and CR LF do, so no ID keeps a CR at its
    // end that the next write would turn into a line end (and the next read
    // then drop). The file reader and the text reader take line ends alike.
    void carriageReturnsEndRecords_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("text") << false;
        QTest::newRow("file") << true;
    }

    void carriageReturnsEndRecords()
    {
        QFETCH(bool, fromFile);
        const QByteArray text("User-ID<BREAK>Anna<BREAK>U1\r\r\n"
                              "Site-ID<BREAK>Lake<BREAK>S2\rUser-ID<BREAK>Ben<BREAK>U2\r");
        PreferenceValues v;
        if (fromFile) {
            QFile file(Preferences::filePath());
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            file.close();
            Preferences::read(v);
            QFile::remove(Preferences::filePath());
        } else {
            Preferences::apply(QString::fromUtf8(text), v);
        }
        QCOMPARE(v.userIDs.rowCount(), 2);
        QCOMPARE(v.userIDs.cell(0, 1), QStringLiteral("U1"));
        QCOMPARE(v.userIDs.cell(1, 0), QStringLiteral("Ben"));
        QCOMPARE(v.userIDs.cell(1, 1), QStringLiteral("U2"));
        QCOMPARE(v.siteIDs.rowCount(), 1);
        QCOMPARE(v.siteIDs.cell(0, 1), QStringLiteral("S2"));

        PreferenceValues back;
        Preferences::apply(Preferences::render(v), back);
        QVERIFY(back.userIDs.sameRows(v.userIDs));
        QVERIFY(back.siteIDs.sameRows(v.siteIDs));
    }

    void writeAndReadBack()
    {
        PreferenceValues v;
        v.detail = 50;
        v.antiAlias = 1;
        v.userIDs.resize(1);
        v.userIDs.setCell(0, 0, QStringLiteral("Anna"));
        v.userIDs.setCell(0, 1, QStringLiteral("U1"));
        v.siteIDs.resize(2);
        v.siteIDs.setCell(0, 0, QStringLiteral("Garden"));
        v.siteIDs.setCell(0, 1, QStringLiteral("S1"));
        v.siteIDs.setCell(1, 0, QStringLiteral("Lake °C µ"));
        v.siteIDs.setCell(1, 1, QStringLiteral("S2"));
        QCOMPARE(Preferences::render(v),
            QStringLiteral("Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>Anna<BREAK>U1\n"
                           "Site-ID<BREAK>Garden<BREAK>S1\nSite-ID<BREAK>Lake °C µ<BREAK>S2\n"));
        // With no file, the rows are written as they are held.
        QFile::remove(Preferences::filePath());
        PreferenceValues saved = v;
        QCOMPARE(saveIDs(saved), Preferences::SaveResult::Saved);
        PreferenceValues back;
        Preferences::read(back);
        QCOMPARE(back.detail, 50);
        QCOMPARE(back.antiAlias, 1);
        QVERIFY(back.userIDs.sameRows(v.userIDs));
        QVERIFY(back.siteIDs.sameRows(v.siteIDs));
        QFile::remove(Preferences::filePath());

        PreferenceValues empty;
        QCOMPARE(Preferences::render(empty).count(QLatin1Char('\n')), 2);
    }

    // The file is read block by block and line by line, holding only what a
    // record uses; it must give what its whole text gives. Lines longer than
    // a block, separators and line ends across block boundaries, dropped
    // fields and lines that name no record are the places that could differ.
    void fileReadsAsItsText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray wide(200 * 1024, 'w');
        const auto at = [](qsizetype offset, const QByteArray& line) {
            // `line` placed so that it starts `offset` bytes into the file.
            return QByteArray(offset - 1, 'z') + '\n' + line;
        };
        QTest::newRow("records, CR LF, no last line end")
            << QByteArray("Precision<BREAK>70\r\nuser-id<BREAK>Anna<BREAK>U1\r\nAntiAlias<BREAK>0");
        QTest::newRow("fields past the used ones") << QByteArray(
            "User-ID<BREAK>a<BREAK>b\r<BREAK>c\nSite-ID<BREAK>s<BREAK>\r\nPrecision<BREAK>9<BREAK>x\n");
        QTest::newRow("too few fields, empty fields")
            << QByteArray("User-ID<BREAK>a\nSite-ID\nPrecision<BREAK>\nAntiAlias\n\n<BREAK>\n");
        QTest::newRow("keys not quite")
            << QByteArray(" Precision<BREAK>5\nPrecision \r<BREAK>5\nUser-IDs<BREAK>a<BREAK>b\n"
                          "\xC5\xBFite-ID<BREAK>long s<BREAK>S\n");
        QTest::newRow("long lines kept and passed over") << "Junk<BREAK>" + wide + "\nUser-ID<BREAK>" + wide
                + "<BREAK>" + wide + "<BREAK>" + wide + "\n" + wide + "<BREAK>x\nPrecision<BREAK>0000" + wide
                + "\n";
        QTest::newRow("a separator across a block boundary")
            << at(64 * 1024 - 20, "User-ID<BREAK>" + QByteArray(3, 'd') + "<BREAK>id<BREAK>rest\n");
        QTest::newRow("a key across a block boundary") << at(64 * 1024 - 4, "Site-ID<BREAK>d<BREAK>s\n");
        QTest::newRow("a line end right at a block boundary")
            << at(64 * 1024 - 17, "Precision<BREAK>7\nAntiAlias<BREAK>2\n");
        QTest::newRow("a CR LF split between blocks")
            << at(64 * 1024 - 18, "Precision<BREAK>7\r\nAntiAlias<BREAK>2\r\n");
        QTest::newRow("a lone CR at a block's end")
            << at(64 * 1024 - 18, "Precision<BREAK>7\rAntiAlias<BREAK>2\r");
        QTest::newRow("invalid UTF-8 and NUL bytes")
            << QByteArray("User-ID<BREAK>\xFF\x00\xC3<BREAK>\xE2\x82\nSite-ID<BREAK>\xC3\xA9<BREAK>x\n", 52);
    }
    void fileReadsAsItsText()
    {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(QFileInfo(Preferences::filePath()).absolutePath());
        QFile file(Preferences::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        PreferenceValues read;
        read.userIDs.resize(1);
        Preferences::read(read);
        PreferenceValues applied;
        applied.userIDs.resize(1);
        Preferences::apply(QString::fromUtf8(bytes), applied);
        QCOMPARE(read.detail, applied.detail);
        QCOMPARE(read.antiAlias, applied.antiAlias);
        QVERIFY(read.userIDs.sameRows(applied.userIDs));
        QVERIFY(read.siteIDs.sameRows(applied.siteIDs));
        QFile::remove(Preferences::filePath());
    }

    // A file of many short lines is read once, byte for byte: the time to
    // start follows the file's size, not its lines times a block.
    void shortLinesAreReadOnce()
    {
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes += i % 3 == 0 ? "Precision<BREAK>" + QByteArray::number(i % 101) + "\r\n"
                : i % 3 == 1    ? QByteArray("x\r")
                                : "AntiAlias<BREAK>" + QByteArray::number(i % 3) + "\n";
        bytes += "User-ID<BREAK>Anna<BREAK>U1";
        CountingDevice device(bytes);
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));

        PreferenceValues read;
        Preferences::read(device, read);
        QCOMPARE(device.bytesRead, bytes.size());
        PreferenceValues applied;
        Preferences::apply(QString::fromUtf8(bytes), applied);
        QCOMPARE(read.detail, applied.detail);
        QCOMPARE(read.antiAlias, applied.antiAlias);
        QCOMPARE(read.userIDs.rowCount(), 1);
        QVERIFY(read.userIDs.sameRows(applied.userIDs));
    }

    // Of each table's records the first ones are taken in file order, their
    // texts cut to the bound, and the table says whether it left any out.
    // The file's bytes read in blocks must give what their text gives, also
    // where a field too long to keep whole streams by and is cut, perhaps
    // inside a character. Both tables start with a row of their own, as
    // tables not yet read, so that a table the file holds no record of
    // shows that it stays.
    void idRecordsWithinTheBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<bool>("usersLeftOut");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<bool>("sitesLeftOut");
        const QStringList old { "old|O" };
        const QByteArray longText(100, 'x');
        const QByteArray acrossBlocks(200 * 1024, 'x');
        QTest::newRow("texts of four UTF-16 code units")
            << QByteArray("User-ID<BREAK>abcd<BREAK>\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\n"
                          "User-ID<BREAK>\xF0\x9F\x98\x80\xF0\x9F\x98\x80<BREAK>\n"
                          "site-id<BREAK>s<BREAK>S\nUser-ID<BREAK><BREAK>x\n")
            << QStringList { QStringLiteral("abcd|\u00e9\u00e9\u20ac\u20ac"),
                   QStringLiteral("\U0001F600\U0001F600|"), "|x" }
            << false << QStringList { "s|S" } << false;
        QTest::newRow("more records than a table holds")
            << QByteArray("User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"
                          "User-ID<BREAK>u4<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\n")
            << QStringList { "u1|1", "u2|2", "u3|3" } << true << old << false;
        QTest::newRow("a full table, then a record too long to keep")
            << "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\nUser-ID<BREAK>"
                + longText + "<BREAK>" + longText + "\n"
            << QStringList { "u1|1", "u2|2", "u3|3" } << true << old << false;
        QTest::newRow("texts one too long") << QByteArray(
            "User-ID<BREAK>abcde<BREAK>1\nUser-ID<BREAK>b<BREAK>2\n"
            "User-ID<BREAK>c<BREAK>\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\nUser-ID<BREAK>d<BREAK>4\n")
                                            << QStringList { "abcd|1*", "b|2",
                                                   QStringLiteral("c|\u00e9\u00e9\u00e9\u00e9*") }
                                            << true << old << false;
        QTest::newRow("fields far too long to keep whole")
            << "User-ID<BREAK>" + longText + "<BREAK>1\nUser-ID<BREAK>y<BREAK>" + longText
                + "\nUser-ID<BREAK>" + acrossBlocks + "<BREAK>2\nUser-ID<BREAK>z<BREAK>3\n"
            << QStringList { "xxxx|1*", "y|xxxx*", "xxxx|2*" } << true << old << false;
        QTest::newRow("cut inside a character, or just before one")
            << "User-ID<BREAK>abc\xF0\x9F\x98\x80<BREAK>1\nUser-ID<BREAK>ab\xF0\x9F\x98\x80"
               "cd<BREAK>2\n"
               "User-ID<BREAK>"
                + QByteArray(50, 'a') + "\xC3\xA9\xFF\xE2\x82" + QByteArray(50, 'b') + "<BREAK>\xC3"
                + QByteArray(80, '\xA9') + "\n"
            << QStringList { "abc|1*", QStringLiteral("ab\U0001F600|2*"),
                   QStringLiteral("aaaa|\u00e9\uFFFD\uFFFD\uFFFD*") }
            << false << old << false;
        QTest::newRow("lines that are no ID records")
            << "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"
               "User-ID<BREAK>only two fields\nUser-ID<BREAK>"
                + longText + "\nUser-IDs<BREAK>a<BREAK>b\n" + longText + "<BREAK>a<BREAK>b\n"
            << QStringList { "u1|1", "u2|2", "u3|3" } << false << old << false;
        QTest::newRow("fields after the used ones") << "User-ID<BREAK>a<BREAK>b<BREAK>" + longText + "\n"
                                                    << QStringList { "a|b" } << false << old << false;
        QTest::newRow("every text of a table too long")
            << QByteArray("Site-ID<BREAK>toolong<BREAK>S\nSite-ID<BREAK>s<BREAK>S12345\n") << old << false
            << QStringList { "tool|S*", "s|S123*" } << false;
    }
    void idRecordsWithinTheBounds()
    {
        QFETCH(QByteArray, bytes);
        for (const bool fromFile : { false, true }) {
            PreferenceValues v;
            for (IDTable* table : { &v.userIDs, &v.siteIDs }) {
                *table = IDTable::unread();
                table->resize(1);
                table->setCell(0, 0, QStringLiteral("old"));
                table->setCell(0, 1, QStringLiteral("O"));
            }
            if (fromFile) {
                QBuffer file(&bytes);
                QVERIFY(file.open(QIODevice::ReadOnly));
                Preferences::read(file, v, kSmall);
            } else {
                Preferences::apply(QString::fromUtf8(bytes), v, kSmall);
            }
            const char* const from = fromFile ? "read as a file" : "applied as text";
            QFETCH(QStringList, users);
            QFETCH(bool, usersLeftOut);
            QFETCH(QStringList, sites);
            QFETCH(bool, sitesLeftOut);
            QVERIFY2(
                rowsOf(v.userIDs) == users, (rowsOf(v.userIDs).join('/') + " " + from).toUtf8().constData());
            QVERIFY2(leftOut(v.userIDs) == usersLeftOut, from);
            QVERIFY2(rowsOf(v.siteIDs) == sites, qPrintable(rowsOf(v.siteIDs).join('/') + " " + from));
            QVERIFY2(leftOut(v.siteIDs) == sitesLeftOut, from);
        }
    }

    // A record too long to hold costs no memory in proportion to its
    // length: the reader keeps what its cut text needs as it streams by.
    void recordTooLongIsNotHeld()
    {
        QByteArray bytes
            = "User-ID<BREAK>" + QByteArray(64 << 20, 'd') + "<BREAK>U1\nUser-ID<BREAK>a<BREAK>U2\n";
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1 || !peak.flush())
            QSKIP("the peak resident size cannot be reset here");
        const long before = statusKb("VmRSS:");
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        PreferenceValues v;
        Preferences::read(file, v);
        const long grownKb = statusKb("VmHWM:") - before;
        const QString cut(Preferences::kIDBounds.textLength, QLatin1Char('d'));
        QCOMPARE(rowsOf(v.userIDs), QStringList({ cut + "|U1*", "a|U2" }));
        QVERIFY(!leftOut(v.userIDs));
        QVERIFY2(grownKb < 8 * 1024, qPrintable(QStringLiteral("%1 kB more at the peak").arg(grownKb)));
    }

    // A save keeps the file's records that a table leaves out: those beyond
    // the bounds are copied as they stand, in file order, whatever their
    // length, key case or line ends, and so are the rows the user did not
    // change, a text cut on screen whole. The file's settings stay.
    void saveKeepsRecordsLeftOut()
    {
        const QByteArray longText(100, 'x');
        const QByteArray original = "Precision<BREAK>10\r\nUser-ID<BREAK>u1<BREAK>1\n"
                                    "user-id<BREAK>u2<BREAK>2<BREAK>extra\r\nSite-ID<BREAK>s1<BREAK>S1\n"
                                    "User-ID<BREAK>"
            + longText
            + "<BREAK>3\rNotes<BREAK>n\nUSER-ID<BREAK>u4<BREAK>4\nSite-ID<BREAK>s2<BREAK>S2\n"
              "User-ID<BREAK>u5<BREAK>5";
        const QByteArray restOfUsers = "USER-ID<BREAK>u4<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\n";
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile(original));

        // Users left out, one of them cut; sites all held, one changed and
        // one removed.
        PreferenceValues v;
        QCOMPARE(Preferences::read(v, kSmall), Preferences::FileRead::Complete);
        QCOMPARE(rowsOf(v.userIDs), QStringList({ "u1|1", "u2|2", "xxxx|3*" }));
        QVERIFY(leftOut(v.userIDs));
        QCOMPARE(v.userIDs.recordsNotHeld(), 2);
        QVERIFY(!leftOut(v.siteIDs));
        v.detail = 70; // the file has its own
        v.antiAlias = 2; // the file has none
        v.siteIDs.resize(1);
        v.siteIDs.setCell(0, 0, QStringLiteral("s9"));
        v.siteIDs.setCell(0, 1, QStringLiteral("S9"));
        QCOMPARE(saveIDs(v, kSmall), Preferences::SaveResult::Saved);
        const QByteArray firstSave = "Precision<BREAK>10\nAntiAlias<BREAK>2\nUser-ID<BREAK>u1<BREAK>1\n"
                                     "user-id<BREAK>u2<BREAK>2<BREAK>extra\nUser-ID<BREAK>"
            + longText + "<BREAK>3\n" + restOfUsers + "Site-ID<BREAK>s9<BREAK>S9\n";
        QCOMPARE(readAll(path), firstSave);
        // The values are now those of the file saved: saving them again
        // gives it again.
        QCOMPARE(rowsOf(v.siteIDs), QStringList { "s9|S9" });
        QCOMPARE(v.userIDs.recordsNotHeld(), 2);
        QCOMPARE(saveIDs(v, kSmall), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path), firstSave);

        // Both tables left out: both keep all their records.
        QVERIFY(writeAll(path, original));
        PreferenceValues both;
        Preferences::read(both, { 1, 100 });
        QVERIFY(leftOut(both.userIDs) && leftOut(both.siteIDs));
        QCOMPARE(saveIDs(both, { 1, 100 }), Preferences::SaveResult::Saved);
        const QByteArray written = readAll(path);
        QCOMPARE(written,
            "Precision<BREAK>10\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"
            "user-id<BREAK>u2<BREAK>2<BREAK>extra\nUser-ID<BREAK>"
                + longText + "<BREAK>3\n" + restOfUsers
                + "Site-ID<BREAK>s1<BREAK>S1\nSite-ID<BREAK>s2<BREAK>S2\n");
        PreferenceValues fromOriginal;
        Preferences::apply(QString::fromUtf8(original), fromOriginal);
        PreferenceValues fromWritten;
        Preferences::apply(QString::fromUtf8(written), fromWritten);
        QVERIFY(fromWritten.userIDs.sameRows(fromOriginal.userIDs));
        QVERIFY(fromWritten.siteIDs.sameRows(fromOriginal.siteIDs));
        QFile::remove(path);
    }

    // A table edited as the ID dialog does it: rows kept, changed, removed
    // and added. A kept row whose text was cut stays whole in the file, a
    // changed one is written as it now reads, a row added follows the rows
    // listed, and the records not held follow it.
    void editedTableKeepsWhatIsNotHeld()
    {
        const QByteArray longText(100, 'x');
        const QByteArray original = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>" + longText
            + "<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\nUser-ID<BREAK>" + longText
            + "<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\nUser-ID<BREAK>u6<BREAK>6\n";
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile(original));
        PreferenceValues v;
        Preferences::read(v, { 4, 4 });
        QCOMPARE(rowsOf(v.userIDs), QStringList({ "u1|1", "xxxx|2*", "u3|3", "xxxx|4*" }));
        // Listed cut, and saying so, within the bounds.
        const QString shown = QStringLiteral("xxx\u2026");
        QCOMPARE(v.userIDs.shownCell(1, 0), shown);
        QCOMPARE(v.userIDs.shownCell(1, 1), QStringLiteral("2"));

        // Row 0 removed, row 1 kept, row 2 changed, row 3 given its own
        // texts back, a row added.
        IDTable edited = IDTable::editsOf(v.userIDs);
        edited.appendRow(shown, QStringLiteral("2"), v.userIDs, 1);
        edited.appendRow(QStringLiteral("u3"), QStringLiteral("33"), v.userIDs, 2);
        edited.appendRow(shown, QStringLiteral("4"), v.userIDs, 3);
        edited.appendRow(QStringLiteral("new"), QStringLiteral("7"), v.userIDs, -1);
        QCOMPARE(rowsOf(edited), QStringList({ "xxxx|2*", "u3|33", "xxxx|4*", "new|7" }));
        v.userIDs = edited;
        QCOMPARE(saveIDs(v, { 4, 4 }), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path),
            "Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>" + longText
                + "<BREAK>2\nUser-ID<BREAK>u3<BREAK>33\nUser-ID<BREAK>" + longText
                + "<BREAK>4\nUser-ID<BREAK>new<BREAK>7\nUser-ID<BREAK>u5<BREAK>5\nUser-ID<BREAK>u6<BREAK>"
                  "6\n");
        QFile::remove(path);
    }

    // A row of which one field was held cut and the other changed: the
    // field the user did not change is copied whole from the file, however
    // long, wherever the separator after it falls among the blocks the line
    // is read in; the changed one is written as it now reads. Fields after
    // the ID go, as with any row written from its texts.
    void changedRowKeepsItsOtherFieldWhole_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        const QByteArray d(100, 'd');
        const QByteArray i(100, '9');
        QTest::newRow("long description, ID changed") << "User-ID<BREAK>" + d + "<BREAK>2" << 1 << "22"
                                                      << "User-ID<BREAK>" + d + "<BREAK>22";
        QTest::newRow("long ID, description changed") << "User-ID<BREAK>u<BREAK>" + i << 0 << "v"
                                                      << "User-ID<BREAK>v<BREAK>" + i;
        QTest::newRow("both long, ID changed") << "User-ID<BREAK>" + d + "<BREAK>" + i << 1 << "22"
                                               << "User-ID<BREAK>" + d + "<BREAK>22";
        QTest::newRow("both long, description changed") << "User-ID<BREAK>" + d + "<BREAK>" + i << 0 << ""
                                                        << "User-ID<BREAK><BREAK>" + i;
        // The separator after the description starts three bytes before
        // the line's second block of 64 KB.
        const QByteArray wide(64 * 1024 - 14 - 3, 'w');
        QTest::newRow("a separator across two blocks") << "User-ID<BREAK>" + wide + "<BREAK>2" << 1 << "22"
                                                       << "User-ID<BREAK>" + wide + "<BREAK>22";
        const QByteArray wider(300 * 1024, 'w');
        QTest::newRow("a description of several blocks") << "User-ID<BREAK>" + wider + "<BREAK>2" << 1 << "22"
                                                         << "User-ID<BREAK>" + wider + "<BREAK>22";
        QTest::newRow("fields after the ID, key in other case")
            << "user-id<BREAK>" + d + "<BREAK>2<BREAK>more" << 1 << "22"
            << "User-ID<BREAK>" + d + "<BREAK>22";
    }
    void changedRowKeepsItsOtherFieldWhole()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        const QString path = Preferences::filePath();
        const QByteArray after = "User-ID<BREAK>u5<BREAK>5\n";
        QVERIFY(writePreferencesFile("Precision<BREAK>50\r\n" + line + "\r\n" + after));
        PreferenceValues v;
        Preferences::read(v, { 1, 4 });
        QVERIFY(v.userIDs.isCut(0));
        IDTable edited = IDTable::editsOf(v.userIDs);
        edited.appendRow(column == 0 ? typed : v.userIDs.shownCell(0, 0),
            column == 1 ? typed : v.userIDs.shownCell(0, 1), v.userIDs, 0);
        QCOMPARE(edited.isCut(0, column), false);
        v.userIDs = edited;
        QCOMPARE(saveIDs(v, { 1, 4 }), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path), "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + stored + "\n" + after);

        // Saved again as it now stands, unchanged: the line stays.
        PreferenceValues again;
        Preferences::read(again, { 1, 4 });
        QCOMPARE(saveIDs(again, { 1, 4 }), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path), "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + stored + "\n" + after);
        QFile::remove(path);
    }

    // Another writer changes the file between the read the edits were made
    // on and their save. The save applies the edits to the file as it now
    // stands, and everything else stays as that writer left it, settings
    // included; an edit or removal of a row that writer changed (even in
    // place, at the same size, its time put back) or removed is refused,
    // and nothing is written. A file gone while a table held part of it is
    // not written over in silence.
    void saveAfterAnotherWriter_data()
    {
        QTest::addColumn<OtherWriter>("other");
        QTest::addColumn<Preferences::SaveResult>("result");
        QTest::addColumn<QByteArray>("stored"); // after the save
        // The edits: user row 0's ID changed, row 1 (cut) kept, row 2
        // removed, a user added; the site's description changed.
        const QByteArray numbers = "Precision<BREAK>50\nAntiAlias<BREAK>1\n";
        const QByteArray users = "User-ID<BREAK>u1<BREAK>10\nUser-ID<BREAK>xxxxxxxx<BREAK>2\n"
                                 "User-ID<BREAK>new<BREAK>N\n";
        const QByteArray rest = "User-ID<BREAK>u4<BREAK>4\n";
        const QByteArray site = "Site-ID<BREAK>s1x<BREAK>S1\n";
        const QByteArray ours = numbers + users + rest + site;
        QTest::newRow("touched") << OtherWriter::Touches << Preferences::SaveResult::Saved << ours;
        QTest::newRow("settings changed") << OtherWriter::ChangesTheSettings << Preferences::SaveResult::Saved
                                          << "Precision<BREAK>77\nAntiAlias<BREAK>2\n" + users + rest + site;
        QTest::newRow("IDs not held changed")
            << OtherWriter::ChangesIDsNotHeld << Preferences::SaveResult::Saved
            << numbers + users + "User-ID<BREAK>u4x<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\n" + site;
        QTest::newRow("a kept row changed in place")
            << OtherWriter::ChangesTheKeptRow << Preferences::SaveResult::Saved
            << QByteArray(ours).replace("xxxxxxxx", "yyyyyyyy");
        QTest::newRow("a site appended to a table held whole")
            << OtherWriter::AppendsASite << Preferences::SaveResult::Saved
            << ours + "Site-ID<BREAK>s2<BREAK>S2\n";
        QTest::newRow("a user put before the listed ones")
            << OtherWriter::PutsAUserFirst << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("the edited row changed in place")
            << OtherWriter::ChangesTheEditedRow << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("the removed row changed")
            << OtherWriter::ChangesTheRemovedRow << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("every site removed")
            << OtherWriter::RemovesEverySite << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("deleted") << OtherWriter::Deletes << Preferences::SaveResult::Gone << QByteArray();
    }
    void saveAfterAnotherWriter()
    {
        QFETCH(OtherWriter, other);
        QFETCH(Preferences::SaveResult, result);
        QFETCH(QByteArray, stored);
        const QString path = Preferences::filePath();
        const QByteArray ids
            = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>xxxxxxxx<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"
              "User-ID<BREAK>u4<BREAK>4\nSite-ID<BREAK>s1<BREAK>S1\n";
        QVERIFY(writePreferencesFile("Precision<BREAK>50\n" + ids));
        PreferenceValues v;
        QCOMPARE(Preferences::read(v, kSmall), Preferences::FileRead::Complete);
        QVERIFY(leftOut(v.userIDs) && v.userIDs.isCut(1));
        const PreferenceValues read = v;
        IDTable users = IDTable::editsOf(read.userIDs);
        users.appendRow(QStringLiteral("u1"), QStringLiteral("10"), read.userIDs, 0);
        users.appendRow(read.userIDs.shownCell(1, 0), QStringLiteral("2"), read.userIDs, 1);
        users.appendRow(QStringLiteral("new"), QStringLiteral("N"), read.userIDs, -1);
        v.userIDs = users;
        v.siteIDs = editedCell(read.siteIDs, 0, 0, QStringLiteral("s1x"));
        v.detail = 70; // stands in only for a file without settings

        QByteArray theirs;
        switch (other) {
        case OtherWriter::Touches:
            QVERIFY(touch(path, 10));
            break;
        case OtherWriter::ChangesTheSettings:
            theirs = "Precision<BREAK>77\nAntiAlias<BREAK>2\n" + ids;
            break;
        case OtherWriter::ChangesIDsNotHeld:
            theirs = QByteArray(ids)
                         .replace("u4<", "u4x<")
                         .replace("Site-ID", "User-ID<BREAK>u5<BREAK>5\nSite-ID");
            break;
        case OtherWriter::ChangesTheKeptRow:
            QVERIFY(changeInPlace(path, "xxxxxxxx", "yyyyyyyy"));
            break;
        case OtherWriter::AppendsASite:
            theirs = ids + "Site-ID<BREAK>s2<BREAK>S2\n";
            break;
        case OtherWriter::PutsAUserFirst:
            theirs = "User-ID<BREAK>u0<BREAK>0\n" + ids;
            break;
        case OtherWriter::ChangesTheEditedRow:
            QVERIFY(changeInPlace(path, "u1<BREAK>1", "v1<BREAK>1"));
            break;
        case OtherWriter::ChangesTheRemovedRow:
            theirs = QByteArray(ids).replace("u3<", "w3<");
            break;
        case OtherWriter::RemovesEverySite:
            theirs = QByteArray(ids).replace("Site-ID<BREAK>s1<BREAK>S1\n", "");
            break;
        case OtherWriter::Deletes:
            QVERIFY(QFile::remove(path));
            break;
        }
        if (!theirs.isEmpty())
            QVERIFY(writeAll(path, "Precision<BREAK>50\n" + theirs));
        const QByteArray before = readAll(path);

        QCOMPARE(saveIDs(v, kSmall), result);
        if (result != Preferences::SaveResult::Saved) {
            // Nothing written: the other writer's file stands, or none.
            QCOMPARE(readAll(path), before);
            QCOMPARE(QFileInfo::exists(path), other != OtherWriter::Deletes);
        } else {
            QCOMPARE(readAll(path), stored);
            // The values are now those of the new file: saved again,
            // nothing changes.
            QCOMPARE(saveIDs(v, kSmall), Preferences::SaveResult::Saved);
            QCOMPARE(readAll(path), stored);
        }
        if (other == OtherWriter::Deletes) {
            // Told, the tables forget the file: what they hold is saved,
            // a text cut as far as it is held, without the mark that shows
            // it cut.
            v.userIDs.forgetFile();
            v.siteIDs.forgetFile();
            QCOMPARE(saveIDs(v, kSmall), Preferences::SaveResult::Saved);
            QCOMPARE(readAll(path),
                QByteArray(
                    "Precision<BREAK>70\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>10\n"
                    "User-ID<BREAK>xxxx<BREAK>2\nUser-ID<BREAK>new<BREAK>N\nSite-ID<BREAK>s1x<BREAK>S1\n"));
        }
        QFile::remove(path);
    }

    // A save of tables read and not edited writes the file as it stands
    // when saved: whatever another writer changed since the read stays,
    // also when it removed every ID of a kind.
    void saveWithoutEditsKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::newRow("every user removed, 300 held") << QByteArray("Site-ID<BREAK>s1<BREAK>S1\n");
        QTest::newRow("some users removed")
            << QByteArray("User-ID<BREAK>u2<BREAK>2\nSite-ID<BREAK>s1<BREAK>S1\n");
        QTest::newRow("every ID removed") << QByteArray();
        QTest::newRow("users changed and added")
            << QByteArray("User-ID<BREAK>a<BREAK>A\nUser-ID<BREAK>b<BREAK>B\nSite-ID<BREAK>s1<BREAK>S1\n"
                          "User-ID<BREAK>c<BREAK>C\n");
    }
    void saveWithoutEditsKeepsTheFile()
    {
        QFETCH(QByteArray, theirs);
        const QString path = Preferences::filePath();
        QByteArray ids;
        for (int n = 1; n <= 300; ++n)
            ids += "User-ID<BREAK>u" + QByteArray::number(n) + "<BREAK>" + QByteArray::number(n) + '\n';
        QVERIFY(writePreferencesFile(
            "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + ids + "Site-ID<BREAK>s1<BREAK>S1\n"));
        PreferenceValues v;
        Preferences::read(v);
        QCOMPARE(v.userIDs.rowCount(), 300);
        v.userIDs = unedited(v.userIDs);
        v.siteIDs = unedited(v.siteIDs);
        QVERIFY(writeAll(path, "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + theirs));
        QCOMPARE(saveIDs(v), Preferences::SaveResult::Saved);
        PreferenceValues expected;
        Preferences::apply(QString::fromUtf8(theirs), expected);
        PreferenceValues back;
        Preferences::apply(QString::fromUtf8(readAll(path)), back);
        QCOMPARE(rowsOf(back.userIDs), rowsOf(expected.userIDs));
        QCOMPARE(rowsOf(back.siteIDs), rowsOf(expected.siteIDs));
        QFile::remove(path);
    }

    // A save of the settings alone writes the IDs as the file holds them
    // as it is saved: another writer's IDs since the read stay, also when
    // the tables were read whole, and a file changed since never makes the
    // save fail. A file gone is not written over with the part of it held.
    void settingsSaveKeepsTheFileIDs()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("User-ID<BREAK>u1<BREAK>1\nSite-ID<BREAK>s1<BREAK>S1\n"));
        PreferenceValues v;
        Preferences::read(v, kSmall);
        QVERIFY(!leftOut(v.userIDs));
        const QByteArray theirs
            = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"
              "User-ID<BREAK>u4<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\n";
        QVERIFY(writeAll(path, "Precision<BREAK>20\n" + theirs));
        v.detail = 90;
        QCOMPARE(Preferences::save(Preferences::Change::Settings, v, kSmall), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path), "Precision<BREAK>90\nAntiAlias<BREAK>1\n" + theirs);
        QCOMPARE(v.userIDs.rowCount(), kSmall.rows);
        QCOMPARE(v.userIDs.recordsNotHeld(), 2);
        QCOMPARE(v.siteIDs.rowCount(), 0);

        // The file deleted: the part held is not written as if it were
        // the file until the tables, the user told, forget it.
        QVERIFY(QFile::remove(path));
        QCOMPARE(Preferences::save(Preferences::Change::Settings, v, kSmall), Preferences::SaveResult::Gone);
        QVERIFY(!QFileInfo::exists(path));
        v.userIDs.forgetFile();
        QCOMPARE(Preferences::save(Preferences::Change::Settings, v, kSmall), Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path),
            QByteArray("Precision<BREAK>90\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"
                       "User-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"));
        QFile::remove(path);
    }

    // The tables a settings save keeps as they are, the file being the one
    // they were read from, are only the file's: rows a read kept from
    // before, the file holding no records of their kind, are not written.
    void settingsSaveWritesNoRowOfNoFile()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("User-ID<BREAK>u1<BREAK>1\n"));
        PreferenceValues v;
        v.siteIDs.resize(1);
        v.siteIDs.setCell(0, 1, QStringLiteral("S9"));
        Preferences::read(v);
        QCOMPARE(v.siteIDs.rowCount(), 1);
        QCOMPARE(Preferences::save(Preferences::Change::Settings, v), Preferences::SaveResult::Saved);
        QCOMPARE(
            readAll(path), QByteArray("Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"));
        QFile::remove(path);
    }

    // Edits on a file that can no longer be read to its end: what it now
    // holds is not known, so nothing is written, and the user hears that
    // the file cannot be read.
    void editsOnAFileThatCannotBeRead()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\n"));
        PreferenceValues v;
        Preferences::read(v);
        v.userIDs = editedCell(v.userIDs, 0, 1, QStringLiteral("A"));
        const QByteArray before = readAll(path);
        Preferences::readDeviceHook = [](QFile& file) -> std::unique_ptr<QIODevice> {
            return std::make_unique<FailingDevice>(file, 10);
        };
        const Preferences::SaveResult result = saveIDs(v);
        Preferences::readDeviceHook = nullptr;
        QCOMPARE(result, Preferences::SaveResult::Unreadable);
        QCOMPARE(readAll(path), before);
        QFile::remove(path);
    }

    // Two writes never overlap: a save waits for the lock another writer
    // holds, and is told when it is not let go in time; a save started
    // while another is between its read of the file and its write is kept
    // out until that one is done. Two saves at once of edits of one read
    // both go through when they changed other rows; of the same row, one
    // goes through and the other finds it changed.
    void savesNeverOverlap()
    {
        const SaveHooks restore;
        const QString path = Preferences::filePath();
        const QByteArray original = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\n";
        QVERIFY(writePreferencesFile(original));
        PreferenceValues read;
        Preferences::read(read);

        // Another writer holds the lock.
        Preferences::lockWaitMs = 100;
        {
            WriterLock theirs(Preferences::lockFilePath());
            QCOMPARE(theirs.acquire(0), WriterLock::Outcome::Held);
            PreferenceValues edited = read;
            edited.userIDs = editedCell(read.userIDs, 0, 1, QStringLiteral("A"));
            QCOMPARE(saveIDs(edited), Preferences::SaveResult::Busy);
            QCOMPARE(readAll(path), original);
        }

        // A second save, of another edit of the same read, comes while the
        // first is about to write: it is kept out, and the first stands.
        std::optional<Preferences::SaveResult> second;
        Preferences::beforeWriteHook = [&] {
            Preferences::beforeWriteHook = nullptr;
            PreferenceValues edited = read;
            edited.userIDs = editedCell(read.userIDs, 1, 1, QStringLiteral("B"));
            second = saveIDs(edited);
        };
        PreferenceValues first = read;
        first.userIDs = editedCell(read.userIDs, 0, 1, QStringLiteral("A"));
        QCOMPARE(saveIDs(first), Preferences::SaveResult::Saved);
        QCOMPARE(second, Preferences::SaveResult::Busy);
        QVERIFY(readAll(path).contains("User-ID<BREAK>u1<BREAK>A\nUser-ID<BREAK>u2<BREAK>2\n"));

        Preferences::lockWaitMs = 10000;
        Preferences::beforeWriteHook = [] { QThread::msleep(50); };
        for (const bool sameRow : { false, true }) {
            QVERIFY(writeAll(path, original));
            PreferenceValues again;
            Preferences::read(again);
            Preferences::SaveResult results[2];
            QList<QThread*> threads;
            for (int t = 0; t < 2; ++t) {
                threads << QThread::create([&, t] {
                    PreferenceValues edited = again;
                    edited.userIDs = editedCell(again.userIDs, sameRow ? 0 : t, 1,
                        t == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
                    results[t] = saveIDs(edited);
                });
                threads.last()->start();
            }
            for (QThread* thread : threads) {
                QVERIFY(thread->wait(20000));
                delete thread;
            }
            const QByteArray after = readAll(path);
            const auto saved
                = std::count(std::begin(results), std::end(results), Preferences::SaveResult::Saved);
            if (sameRow) {
                QCOMPARE(saved, 1);
                QCOMPARE(
                    std::count(std::begin(results), std::end(results), Preferences::SaveResult::Changed), 1);
                QCOMPARE(after.contains("<BREAK>X\n") + after.contains("<BREAK>Y\n"), 1);
            } else {
                QCOMPARE(saved, 2);
                QVERIFY(after.contains("User-ID<BREAK>u1<BREAK>X\nUser-ID<BREAK>u2<BREAK>Y\n"));
            }
        }
        QFile::remove(path);
    }

    // While a save waits for another writer, it says so once, and only
    // then; once the lock is let go, it goes through.
    void saveTellsWhenItWaits()
    {
        const SaveHooks restore;
        QVERIFY(writePreferencesFile("User-ID<BREAK>u1<BREAK>1\n"));
        PreferenceValues v;
        Preferences::read(v);
        int waits = 0;
        QCOMPARE(
            Preferences::save(Preferences::Change::Settings, v, Preferences::kIDBounds, [&] { ++waits; }),
            Preferences::SaveResult::Saved);
        QCOMPARE(waits, 0);

        auto theirs = std::make_unique<WriterLock>(Preferences::lockFilePath());
        QCOMPARE(theirs->acquire(0), WriterLock::Outcome::Held);
        std::unique_ptr<QThread> letGo(QThread::create([&] {
            QThread::msleep(200);
            theirs->release();
        }));
        letGo->start();
        Preferences::lockWaitMs = 10000;
        QCOMPARE(
            Preferences::save(Preferences::Change::Settings, v, Preferences::kIDBounds, [&] { ++waits; }),
            Preferences::SaveResult::Saved);
        QVERIFY(letGo->wait(10000));
        QCOMPARE(waits, 1);
        QFile::remove(Preferences::filePath());
    }

    // What is at the lock's path decides, at once and without opening
    // what could block: a plain file no one holds (left by a writer that
    // was killed) is taken over and removed with the save; anything else
    // is in the way, named, and the file stays as it was.
    void lockPathInTheWay_data()
    {
        QTest::addColumn<LockPath>("what");
        QTest::addColumn<Preferences::SaveResult>("result");
        QTest::newRow("left by a writer that ended")
            << LockPath::LeftBehind << Preferences::SaveResult::Saved;
        QTest::newRow("a named pipe") << LockPath::NamedPipe << Preferences::SaveResult::LockInTheWay;
        QTest::newRow("a folder") << LockPath::Folder << Preferences::SaveResult::LockInTheWay;
        QTest::newRow("a link to nothing")
            << LockPath::LinkToNothing << Preferences::SaveResult::LockInTheWay;
        QTest::newRow("a link to a file") << LockPath::LinkToAFile << Preferences::SaveResult::LockInTheWay;
    }
    void lockPathInTheWay()
    {
        QFETCH(LockPath, what);
        QFETCH(Preferences::SaveResult, result);
        const SaveHooks restore;
        Preferences::lockWaitMs = 60000; // a wait would show as a test that does not end
        const QString path = Preferences::filePath();
        const QByteArray original = "Precision<BREAK>20\nUser-ID<BREAK>u1<BREAK>1\n";
        QVERIFY(writePreferencesFile(original));
        const QString lock = Preferences::lockFilePath();
        QCOMPARE(lock, path + QStringLiteral(".lock"));
        const QByteArray lockName = QFile::encodeName(lock);
        const QString elsewhere = path + QStringLiteral(".elsewhere");
        QVERIFY(writeAll(elsewhere, "not a lock"));
        switch (what) {
        case LockPath::LeftBehind:
            QVERIFY(writeAll(lock, "12345\nmesolyn\nhost\n"));
            break;
        case LockPath::NamedPipe:
            QCOMPARE(::mkfifo(lockName.constData(), 0644), 0);
            break;
        case LockPath::Folder:
            QVERIFY(QDir().mkpath(lock));
            break;
        case LockPath::LinkToNothing:
            QVERIFY(QFile::link(path + QStringLiteral(".nowhere"), lock));
            break;
        case LockPath::LinkToAFile:
            QVERIFY(QFile::link(elsewhere, lock));
            break;
        }
        PreferenceValues v;
        Preferences::read(v);
        v.detail = 90;
        QCOMPARE(Preferences::save(Preferences::Change::Settings, v), result);
        if (result == Preferences::SaveResult::Saved) {
            QVERIFY(readAll(path).startsWith("Precision<BREAK>90\n"));
            QVERIFY(!QFileInfo::exists(lock));
        } else {
            QCOMPARE(readAll(path), original);
            // Nothing at the lock's path was changed or followed.
            QVERIFY(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock));
            QCOMPARE(readAll(elsewhere), QByteArray("not a lock"));
        }
        if (QFileInfo(lock).isDir())
            QDir(lock).removeRecursively();
        else
            QFile::remove(lock);
        QFile::remove(elsewhere);
        QFile::remove(path);
    }

    // The file reached through a link from the settings folder (as a
    // dotfile manager links it, maybe from the settings folders of several
    // users or machines): the save writes the file the link leads to,
    // keeps the link, and takes its lock beside that file, so that writers
    // through every link to it wait for one another.
    void lockBesideTheFileWritten()
    {
        const SaveHooks restore;
        const QString path = Preferences::filePath();
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QString target = shared.filePath(QStringLiteral("prefs"));
        QVERIFY(writeAll(target, "User-ID<BREAK>u1<BREAK>1\n"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QVERIFY(QFile::link(target, path));
        QCOMPARE(Preferences::targetPath(), target);
        QCOMPARE(Preferences::lockFilePath(), target + QStringLiteral(".lock"));

        PreferenceValues v;
        Preferences::read(v);
        v.userIDs = editedCell(v.userIDs, 0, 1, QStringLiteral("A"));
        Preferences::lockWaitMs = 100;
        {
            // A writer through another link holds the lock beside the file.
            WriterLock theirs(target + QStringLiteral(".lock"));
            QCOMPARE(theirs.acquire(0), WriterLock::Outcome::Held);
            QCOMPARE(saveIDs(v), Preferences::SaveResult::Busy);
        }
        QCOMPARE(saveIDs(v), Preferences::SaveResult::Saved);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(
            readAll(target), QByteArray("Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>A\n"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".lock")));
        QFile::remove(path);
    }

    // A read that fails part way: the lines read whole give their records,
    // the line the failure cut gives none (not even one whose cut end would
    // still read as a record), and both tables keep the file's records from
    // there on. A device that fails before its first byte gives nothing.
    void readThatFailsPartWay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<qint64>("detail");
        const QByteArray file = "Precision<BREAK>100\nUser-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>22\n"
                                "Site-ID<BREAK>s1<BREAK>S1\n";
        const auto at = [&file](const char* after) { return qint64(file.indexOf(after) + qstrlen(after)); };
        QTest::newRow("inside an ID, the line a record without it")
            << file << at("u2<BREAK>2") << QStringList { "u1|1" } << qint64(100);
        QTest::newRow("right after a separator")
            << file << at("u2<BREAK>") << QStringList { "u1|1" } << qint64(100);
        QTest::newRow("at a line's end") << file << at("22") << QStringList { "u1|1" } << qint64(100);
        QTest::newRow("after a line end")
            << file << at("22\n") << QStringList { "u1|1", "u2|22" } << qint64(100);
        QTest::newRow("inside a number") << file << at("Precision<BREAK>1") << QStringList() << qint64(70);
        QTest::newRow("at once") << file << qint64(0) << QStringList() << qint64(70);
        const QByteArray wide(200 * 1024, 'w');
        QTest::newRow("in a later block, in a long field")
            << "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>" + wide + "<BREAK>2\n"
            << qint64(150 * 1024) << QStringList { "u1|1" } << qint64(70);
    }
    void readThatFailsPartWay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, failAt);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        FailingDevice device(buffer, failAt);
        PreferenceValues v;
        v.detail = 70;
        v.siteIDs.resize(1);
        QCOMPARE(Preferences::read(device, v), Preferences::FileRead::Incomplete);
        QTEST(rowsOf(v.userIDs), "users");
        QTEST(v.detail, "detail");
        QCOMPARE(v.siteIDs.rowCount(), 0);
        for (const IDTable* table : { &v.userIDs, &v.siteIDs }) {
            QVERIFY(leftOut(*table));
            QCOMPARE(table->recordsNotHeld(), -1);
        }
    }

    // A file read in part, because a read failed part way or the file could
    // not be opened at all: a save takes the records not held from the
    // file, or, when it cannot read them either, is refused and the file
    // stays as it was.
    void saveAfterAReadThatFailed_data()
    {
        QTest::addColumn<qint64>("failAt"); // -1: the file cannot be opened
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<Preferences::FileRead>("read");
        QTest::newRow("a read error part way")
            << qint64(60) << QStringList { "u1|1" } << Preferences::FileRead::Incomplete;
        QTest::newRow("a file that cannot be opened")
            << qint64(-1) << QStringList() << Preferences::FileRead::Unopened;
    }
    void saveAfterAReadThatFailed()
    {
        QFETCH(qint64, failAt);
        QByteArray original = "Precision<BREAK>60\nUser-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\n";
        for (int n = 1; n <= 5; ++n)
            original += "Site-ID<BREAK>s" + QByteArray::number(n) + "<BREAK>S\nUser-ID<BREAK>v"
                + QByteArray::number(n) + "<BREAK>V\n";
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile(original));
        Preferences::readDeviceHook = [failAt](QFile& file) -> std::unique_ptr<QIODevice> {
            if (failAt < 0)
                return nullptr;
            return std::make_unique<FailingDevice>(file, failAt);
        };
        PreferenceValues v;
        QTEST(Preferences::read(v), "read");
        QTEST(rowsOf(v.userIDs), "users");
        QVERIFY(leftOut(v.userIDs) && leftOut(v.siteIDs));
        v.userIDs = unedited(v.userIDs);
        v.siteIDs = unedited(v.siteIDs);

        // Still failing: refused, the file as it was.
        v.detail = 10;
        const Preferences::SaveResult whileFailing = saveIDs(v);
        Preferences::readDeviceHook = nullptr;
        QCOMPARE(whileFailing, Preferences::SaveResult::Unreadable);
        QCOMPARE(readAll(path), original);

        // Readable again: every record stays.
        QCOMPARE(saveIDs(v), Preferences::SaveResult::Saved);
        PreferenceValues fromOriginal;
        Preferences::apply(QString::fromUtf8(original), fromOriginal);
        PreferenceValues fromWritten;
        Preferences::apply(QString::fromUtf8(readAll(path)), fromWritten);
        QCOMPARE(fromWritten.detail, 60);
        QCOMPARE(rowsOf(fromWritten.userIDs), rowsOf(fromOriginal.userIDs));
        QCOMPARE(rowsOf(fromWritten.siteIDs), rowsOf(fromOriginal.siteIDs));
        QFile::remove(path);
    }
};

MESOLYN_CORE_TEST_MAIN(TestPreferences)
#include "test_preferences.moc"
