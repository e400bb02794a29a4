// The preferences file: reading its records, writing it, and the ID tables.
#include "app/preferences.h"
#include "testdata.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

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

} // namespace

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
        QVERIFY(back.userIDs == v.userIDs);
        QVERIFY(back.siteIDs == v.siteIDs);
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
        QVERIFY(back.userIDs == v.userIDs);
        QVERIFY(back.siteIDs == v.siteIDs);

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
        QVERIFY(read.userIDs == applied.userIDs);
        QVERIFY(read.siteIDs == applied.siteIDs);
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
        QVERIFY(read.userIDs == applied.userIDs);
    }
};

MESOLYN_CORE_TEST_MAIN(TestPreferences)
#include "test_preferences.moc"
