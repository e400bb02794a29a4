// The preferences file: reading its records, writing it, and the ID tables.
#include "app/preferences.h"
#include "failingdevice.h"
#include "procstatus.h"
#include "testdata.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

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
    ChangesTheNumbers, // every line after them moves
    ChangesIDsNotHeld, // changes and adds records the tables leave out
    ChangesAHeldRow,
    AddsASite, // to a table held whole
    Deletes,
};

// `table` as a list shows it, with row `changed`'s ID set to `id`.
IDTable editedID(const IDTable& table, int changed, const QString& id)
{
    IDTable edited;
    for (int r = 0; r < table.rowCount(); ++r)
        edited.appendRow(table.shownCell(r, 0), r == changed ? id : table.shownCell(r, 1), table, r);
    edited.keepRecordsNotHeld(table);
    return edited;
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
        QVERIFY(Preferences::write(v));
        PreferenceValues back;
        Preferences::read(back);
        QCOMPARE(back.detail, 50);
        QCOMPARE(back.antiAlias, 1);
        QVERIFY(back.userIDs.sameRows(v.userIDs));
        QVERIFY(back.siteIDs.sameRows(v.siteIDs));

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

    // A write keeps the file's records that a table leaves out: those
    // beyond the bounds are copied as they stand, in file order, whatever
    // their length, key case or line ends, and a row whose text was cut is
    // copied whole; the other rows are written from their texts.
    void writeKeepsRecordsLeftOut()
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
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));

        // Users left out, one of them cut; sites all held and then changed.
        QVERIFY(writeAll(path, original));
        PreferenceValues v;
        QCOMPARE(Preferences::read(v, kSmall), Preferences::FileRead::Complete);
        QCOMPARE(rowsOf(v.userIDs), QStringList({ "u1|1", "u2|2", "xxxx|3*" }));
        QVERIFY(leftOut(v.userIDs));
        QCOMPARE(v.userIDs.recordsNotHeld(), 2);
        QVERIFY(!leftOut(v.siteIDs));
        v.detail = 70;
        v.siteIDs.resize(1);
        v.siteIDs.setCell(0, 0, QStringLiteral("s9"));
        v.siteIDs.setCell(0, 1, QStringLiteral("S9"));
        QVERIFY(Preferences::write(v));
        const QByteArray firstWrite = "Precision<BREAK>70\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"
                                      "User-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>"
            + longText + "<BREAK>3\n" + restOfUsers + "Site-ID<BREAK>s9<BREAK>S9\n";
        QCOMPARE(readAll(path), firstWrite);
        // The tables now refer to the file just written: writing them again
        // gives it again.
        QVERIFY(Preferences::write(v));
        QCOMPARE(readAll(path), firstWrite);

        // Both tables left out: both keep all their records.
        QVERIFY(writeAll(path, original));
        PreferenceValues both;
        Preferences::read(both, { 1, 100 });
        QVERIFY(leftOut(both.userIDs) && leftOut(both.siteIDs));
        QVERIFY(Preferences::write(both));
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

        // A file that is no longer the one the tables were read from: their
        // places in it mean nothing, and the write is refused.
        QVERIFY(!Preferences::write(v));
        QCOMPARE(readAll(path), written);

        // No file any more: there is nothing to keep but the rows.
        QVERIFY(QFile::remove(path));
        QVERIFY(Preferences::write(v));
        QCOMPARE(readAll(path),
            QByteArray("Precision<BREAK>70\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"
                       "User-ID<BREAK>u2<BREAK>2\nUser-ID<BREAK>xxxx<BREAK>3\nSite-ID<BREAK>s9<BREAK>S9\n"));
        QFile::remove(path);
    }

    // A table edited as the ID dialog does it: rows kept, changed, removed
    // and added. A kept row whose text was cut stays whole in the file, a
    // changed one is written as it now reads, and the records not held
    // follow the rows.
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
        IDTable edited;
        edited.appendRow(shown, QStringLiteral("2"), v.userIDs, 1);
        edited.appendRow(QStringLiteral("u3"), QStringLiteral("33"), v.userIDs, 2);
        edited.appendRow(shown, QStringLiteral("4"), v.userIDs, 3);
        edited.appendRow(QStringLiteral("new"), QStringLiteral("7"), v.userIDs, -1);
        edited.keepRecordsNotHeld(v.userIDs);
        QCOMPARE(rowsOf(edited), QStringList({ "xxxx|2*", "u3|33", "xxxx|4*", "new|7" }));
        v.userIDs = edited;
        QVERIFY(Preferences::write(v));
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
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray after = "User-ID<BREAK>u5<BREAK>5\n";
        QVERIFY(writeAll(path, "Precision<BREAK>50\r\n" + line + "\r\n" + after));
        PreferenceValues v;
        Preferences::read(v, { 1, 4 });
        QVERIFY(v.userIDs.isCut(0));
        IDTable edited;
        edited.appendRow(column == 0 ? typed : v.userIDs.shownCell(0, 0),
            column == 1 ? typed : v.userIDs.shownCell(0, 1), v.userIDs, 0);
        edited.keepRecordsNotHeld(v.userIDs);
        QCOMPARE(edited.isCut(0, column), false);
        v.userIDs = edited;
        QVERIFY(Preferences::write(v));
        QCOMPARE(readAll(path), "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + stored + "\n" + after);

        // Written again as it now stands, unchanged: the line stays.
        PreferenceValues again;
        Preferences::read(again, { 1, 4 });
        QVERIFY(Preferences::write(again));
        QCOMPARE(readAll(path), "Precision<BREAK>50\nAntiAlias<BREAK>1\n" + stored + "\n" + after);
        QFile::remove(path);
    }

    // Another writer changes the file between the read the edits were made
    // on and their save. Edits apply to the file as it now stands when it
    // still starts with the rows they were made on, and its other records
    // stay as that writer left them; otherwise nothing is written. A file
    // gone while a table held part of it is not written over in silence.
    void saveAfterAnotherWriter_data()
    {
        QTest::addColumn<OtherWriter>("other");
        QTest::addColumn<Preferences::SaveResult>("result");
        QTest::addColumn<QByteArray>("stored"); // the ID lines after the save
        const QByteArray ours = "User-ID<BREAK>u1<BREAK>10\nUser-ID<BREAK>xxxxxxxx<BREAK>2\n"
                                "User-ID<BREAK>u3<BREAK>3\n";
        QTest::newRow("touched") << OtherWriter::Touches << Preferences::SaveResult::Saved
                                 << ours + "User-ID<BREAK>u4<BREAK>4\nSite-ID<BREAK>s1<BREAK>S1\n";
        QTest::newRow("numbers changed") << OtherWriter::ChangesTheNumbers << Preferences::SaveResult::Saved
                                         << ours + "User-ID<BREAK>u4<BREAK>4\nSite-ID<BREAK>s1<BREAK>S1\n";
        QTest::newRow("IDs not held changed")
            << OtherWriter::ChangesIDsNotHeld << Preferences::SaveResult::Saved
            << ours + "User-ID<BREAK>u4x<BREAK>4\nUser-ID<BREAK>u5<BREAK>5\nSite-ID<BREAK>s1<BREAK>S1\n";
        QTest::newRow("a held row changed")
            << OtherWriter::ChangesAHeldRow << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("a site added to a whole table")
            << OtherWriter::AddsASite << Preferences::SaveResult::Changed << QByteArray();
        QTest::newRow("deleted") << OtherWriter::Deletes << Preferences::SaveResult::Gone << QByteArray();
    }
    void saveAfterAnotherWriter()
    {
        QFETCH(OtherWriter, other);
        QFETCH(Preferences::SaveResult, result);
        QFETCH(QByteArray, stored);
        const QString path = Preferences::filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray ids
            = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>xxxxxxxx<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\n"
              "User-ID<BREAK>u4<BREAK>4\nSite-ID<BREAK>s1<BREAK>S1\n";
        QVERIFY(writeAll(path, "Precision<BREAK>50\n" + ids));
        PreferenceValues v;
        QCOMPARE(Preferences::read(v, kSmall), Preferences::FileRead::Complete);
        QVERIFY(leftOut(v.userIDs) && v.userIDs.isCut(1));
        const PreferenceValues read = v;
        v.userIDs = editedID(read.userIDs, 0, QStringLiteral("10"));
        v.siteIDs = editedID(read.siteIDs, -1, QString());
        v.detail = 70;

        QByteArray theirs;
        switch (other) {
        case OtherWriter::Touches: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(10),
                QFileDevice::FileModificationTime));
            break;
        }
        case OtherWriter::ChangesTheNumbers:
            theirs = "Precision<BREAK>100\nAntiAlias<BREAK>2\n" + ids;
            break;
        case OtherWriter::ChangesIDsNotHeld:
            theirs = QByteArray(ids)
                         .replace("u4<", "u4x<")
                         .replace("Site-ID", "User-ID<BREAK>u5<BREAK>5\nSite-ID");
            break;
        case OtherWriter::ChangesAHeldRow:
            theirs = QByteArray(ids).replace("u3<", "u3x<");
            break;
        case OtherWriter::AddsASite:
            theirs = ids + "Site-ID<BREAK>s2<BREAK>S2\n";
            break;
        case OtherWriter::Deletes:
            QVERIFY(QFile::remove(path));
            break;
        }
        if (!theirs.isEmpty())
            QVERIFY(writeAll(path, theirs));
        const QByteArray before = readAll(path);

        QCOMPARE(Preferences::save(v, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs, kSmall),
            result);
        if (result != Preferences::SaveResult::Saved) {
            // Nothing written: the other writer's file stands, or none.
            QCOMPARE(readAll(path), before);
            QCOMPARE(QFileInfo::exists(path), other != OtherWriter::Deletes);
        } else {
            QCOMPARE(readAll(path), "Precision<BREAK>70\nAntiAlias<BREAK>1\n" + stored);
            // The tables now refer to the new file: saved again, nothing
            // changes.
            QVERIFY(Preferences::write(v));
            QCOMPARE(readAll(path), "Precision<BREAK>70\nAntiAlias<BREAK>1\n" + stored);
        }
        if (other == OtherWriter::Deletes) {
            // Told, the tables forget the file: what they hold is saved.
            v.userIDs.forgetFile();
            v.siteIDs.forgetFile();
            QCOMPARE(
                Preferences::save(v, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs, kSmall),
                Preferences::SaveResult::Saved);
            QCOMPARE(readAll(path),
                QByteArray(
                    "Precision<BREAK>70\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>10\n"
                    "User-ID<BREAK>xxxx<BREAK>2\nUser-ID<BREAK>u3<BREAK>3\nSite-ID<BREAK>s1<BREAK>S1\n"));
        }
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
        QCOMPARE(Preferences::save(v, Preferences::IDsToSave::AsInFile, IDTable(), IDTable(), kSmall),
            Preferences::SaveResult::Saved);
        QCOMPARE(readAll(path), "Precision<BREAK>90\nAntiAlias<BREAK>1\n" + theirs);
        QCOMPARE(v.userIDs.rowCount(), kSmall.rows);
        QCOMPARE(v.userIDs.recordsNotHeld(), 2);
        QCOMPARE(v.siteIDs.rowCount(), 0);

        // The file deleted: the part held is not written as if it were
        // the file until the tables, the user told, forget it.
        QVERIFY(QFile::remove(path));
        QCOMPARE(Preferences::save(v, Preferences::IDsToSave::AsInFile, IDTable(), IDTable(), kSmall),
            Preferences::SaveResult::Gone);
        QVERIFY(!QFileInfo::exists(path));
        v.userIDs.forgetFile();
        QCOMPARE(Preferences::save(v, Preferences::IDsToSave::AsInFile, IDTable(), IDTable(), kSmall),
            Preferences::SaveResult::Saved);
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
        QCOMPARE(Preferences::save(v, Preferences::IDsToSave::AsInFile), Preferences::SaveResult::Saved);
        QCOMPARE(
            readAll(path), QByteArray("Precision<BREAK>50\nAntiAlias<BREAK>1\nUser-ID<BREAK>u1<BREAK>1\n"));
        QFile::remove(path);
    }

    // Edits on a file changed since their read, which can no longer be
    // read to its end: what it now starts with is not known, so nothing is
    // written, and the user hears that the file cannot be read.
    void editsOnAChangedFileThatCannotBeRead()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("User-ID<BREAK>u1<BREAK>1\n"));
        PreferenceValues v;
        Preferences::read(v);
        const PreferenceValues read = v;
        v.userIDs = editedID(read.userIDs, 0, QStringLiteral("A"));
        const QByteArray theirs = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\n";
        QVERIFY(writeAll(path, theirs));
        Preferences::readDeviceHook = [](QFile& file) -> std::unique_ptr<QIODevice> {
            return std::make_unique<FailingDevice>(file, 10);
        };
        const Preferences::SaveResult result
            = Preferences::save(v, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs);
        Preferences::readDeviceHook = nullptr;
        QCOMPARE(result, Preferences::SaveResult::Unreadable);
        QCOMPARE(readAll(path), theirs);
        QFile::remove(path);
    }

    // Two writes never overlap: a save waits for the lock another writer
    // holds, and is told when it is not let go in time; a save started
    // while another is between its check of the file and its write is
    // kept out until that one is done.
    void savesNeverOverlap()
    {
        const SaveHooks restore;
        const QString path = Preferences::filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray original = "User-ID<BREAK>u1<BREAK>1\nUser-ID<BREAK>u2<BREAK>2\n";
        QVERIFY(writeAll(path, original));
        PreferenceValues v;
        Preferences::read(v);
        const PreferenceValues read = v;

        // Another writer holds the lock.
        Preferences::lockWaitMs = 100;
        {
            QLockFile theirs(path + QStringLiteral(".lock"));
            QVERIFY(theirs.tryLock(0));
            PreferenceValues edited = read;
            edited.userIDs = editedID(read.userIDs, 0, QStringLiteral("A"));
            QCOMPARE(Preferences::save(edited, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs),
                Preferences::SaveResult::Busy);
            QCOMPARE(readAll(path), original);
        }

        // A second save, of another edit of the same read, comes while the
        // first is about to write: it is kept out, and the first stands.
        std::optional<Preferences::SaveResult> second;
        Preferences::beforeWriteHook = [&] {
            Preferences::beforeWriteHook = nullptr;
            PreferenceValues edited = read;
            edited.userIDs = editedID(read.userIDs, 1, QStringLiteral("B"));
            second = Preferences::save(edited, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs);
        };
        PreferenceValues first = read;
        first.userIDs = editedID(read.userIDs, 0, QStringLiteral("A"));
        QCOMPARE(Preferences::save(first, Preferences::IDsToSave::AsEdited, read.userIDs, read.siteIDs),
            Preferences::SaveResult::Saved);
        QCOMPARE(second, Preferences::SaveResult::Busy);
        QVERIFY(readAll(path).contains("User-ID<BREAK>u1<BREAK>A\nUser-ID<BREAK>u2<BREAK>2\n"));

        // Two saves at once, each of another edit of the same read: one
        // waits for the other, then finds the rows it was made on changed.
        // Exactly one edit is saved, and the other save says so.
        Preferences::lockWaitMs = 10000;
        Preferences::beforeWriteHook = [] { QThread::msleep(50); };
        PreferenceValues again;
        Preferences::read(again);
        const PreferenceValues readAgain = again;
        Preferences::SaveResult results[2];
        QList<QThread*> threads;
        for (int t = 0; t < 2; ++t) {
            threads << QThread::create([&, t] {
                PreferenceValues edited = readAgain;
                edited.userIDs
                    = editedID(readAgain.userIDs, t, t == 0 ? QStringLiteral("X") : QStringLiteral("Y"));
                results[t] = Preferences::save(
                    edited, Preferences::IDsToSave::AsEdited, readAgain.userIDs, readAgain.siteIDs);
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(20000));
            delete thread;
        }
        QCOMPARE(std::count(std::begin(results), std::end(results), Preferences::SaveResult::Saved), 1);
        QCOMPARE(std::count(std::begin(results), std::end(results), Preferences::SaveResult::Changed), 1);
        const QByteArray after = readAll(path);
        QCOMPARE(after.contains("<BREAK>X\n") + after.contains("<BREAK>Y\n"), 1);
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
    // not be opened at all: a write takes the records not held from the
    // file, or, when it cannot read them either, is refused and the file
    // stays as it was.
    void writeAfterAReadThatFailed_data()
    {
        QTest::addColumn<qint64>("failAt"); // -1: the file cannot be opened
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<Preferences::FileRead>("read");
        QTest::newRow("a read error part way")
            << qint64(60) << QStringList { "u1|1" } << Preferences::FileRead::Incomplete;
        QTest::newRow("a file that cannot be opened")
            << qint64(-1) << QStringList() << Preferences::FileRead::Unopened;
    }
    void writeAfterAReadThatFailed()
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

        // Still failing: refused, the file as it was.
        v.detail = 10;
        const bool writtenWhileFailing = Preferences::write(v);
        Preferences::readDeviceHook = nullptr;
        QVERIFY(!writtenWhileFailing);
        QCOMPARE(readAll(path), original);

        // Readable again: every record stays.
        QVERIFY(Preferences::write(v));
        PreferenceValues fromOriginal;
        Preferences::apply(QString::fromUtf8(original), fromOriginal);
        PreferenceValues fromWritten;
        Preferences::apply(QString::fromUtf8(readAll(path)), fromWritten);
        QCOMPARE(fromWritten.detail, 10);
        QCOMPARE(rowsOf(fromWritten.userIDs), rowsOf(fromOriginal.userIDs));
        QCOMPARE(rowsOf(fromWritten.siteIDs), rowsOf(fromOriginal.siteIDs));
        QFile::remove(path);
    }
};

MESOLYN_CORE_TEST_MAIN(TestPreferences)
#include "test_preferences.moc"
