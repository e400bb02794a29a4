// The preferences file: reading its records, writing it, and the ID tables.
#include "app/app.h"
#include "app/preferences.h"
#include "testsupport.h"
#include <QFile>

// Covers Preferences alone, then App's getPreferences and setPreferences. The early slots work on
// text in memory; from writeAndReadBack on, the slots share the one file at
// Preferences::filePath(). Qt Test runs them in declaration order, so the last two clear that path
// before they start.
class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    // Each row gives numberRecords a text and the two numbers expected from it. A value is cut
    // toward zero, then checked for range: out of range gives 50 for Precision and 1 for
    // AntiAlias, while text that is no number gives 0.
    void numberRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("detail");
        QTest::addColumn<qint64>("antiAlias");
        // Start values are 70 and 2, so an untouched value shows.
        QTest::newRow("fraction cut") << "Precision<BREAK>100.9\nAntiAlias<BREAK>2.7" << qint64(100) << qint64(2);
        // -0.5 is cut to 0 before the range check and so counts as in range; checked first, it
        // would give 50.
        QTest::newRow("negative fraction") << "Precision<BREAK>-0.5" << qint64(0) << qint64(2);
        QTest::newRow("above range") << "Precision<BREAK>101\nAntiAlias<BREAK>3" << qint64(50) << qint64(1);
        QTest::newRow("below range") << "Precision<BREAK>-1\nAntiAlias<BREAK>-1" << qint64(50) << qint64(1);
        QTest::newRow("too large") << "Precision<BREAK>1e30" << qint64(50) << qint64(2);
        // Overflow must count as out of range, not as unreadable text, which would give 0.
        QTest::newRow("too large for a double") << "Precision<BREAK>1e400\nAntiAlias<BREAK>1e400" << qint64(50)
                                                << qint64(1);
        QTest::newRow("too small for a double") << "Precision<BREAK>-1e400\nAntiAlias<BREAK>-2e999" << qint64(50)
                                                << qint64(1);
        QTest::newRow("too close to 0 for a double") << "Precision<BREAK>1e-400" << qint64(0) << qint64(2);
        QTest::newRow("letters") << "Precision<BREAK>abc" << qint64(0) << qint64(2);
        QTest::newRow("empty value") << "Precision<BREAK>" << qint64(0) << qint64(2);
        // The words inf and nan are treated like letters and give 0, not the 50 and 1 that 1e400
        // gets.
        QTest::newRow("infinity") << "Precision<BREAK>inf\nAntiAlias<BREAK>nan" << qint64(0) << qint64(0);
        QTest::newRow("other case keys") << "precision<BREAK>10\nANTIALIAS<BREAK>0" << qint64(10) << qint64(0);
        // The key is not trimmed, so this record matches nothing and 70 stays.
        QTest::newRow("blank before key") << " Precision<BREAK>10" << qint64(70) << qint64(2);
        QTest::newRow("last one counts") << "Precision<BREAK>10\nPrecision<BREAK>20" << qint64(20) << qint64(2);
        QTest::newRow("short record skipped") << "Precision\nAntiAlias<BREAK>0" << qint64(70) << qint64(0);
        QTest::newRow("crlf line ends") << "Precision<BREAK>33\r\nAntiAlias<BREAK>0\r\n" << qint64(33) << qint64(0);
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

    // ID records fill rows in file order, the name in column 0 and the ID in column 1. Extra
    // fields are ignored, two empty fields still make a row, and a record with too few fields is
    // skipped, so three user records leave two rows.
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

    // A lone CR ends a record as LF and CR LF do, so no ID keeps a CR at its
    // end that the next write would turn into a line end (and the next read
    // then drop).
    void carriageReturnsEndRecords()
    {
        PreferenceValues v;
        Preferences::apply(QStringLiteral("User-ID<BREAK>Anna<BREAK>U1\r\r\n"
                                          "Site-ID<BREAK>Lake<BREAK>S2\rUser-ID<BREAK>Ben<BREAK>U2\r"),
            v);
        // After U1 the first CR ends the record and the CR LF ends an empty one, which adds no
        // row. The lone CR after S2 starts a new User-ID record, so Ben lands in row 1.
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
        // Characters outside ASCII show whether write and read agree on the encoding.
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

        // With no ID rows only the two number records are written, hence two line ends.
        PreferenceValues empty;
        QCOMPARE(Preferences::render(empty).count(QLatin1Char('\n')), 2);
    }

    void appReadsAndWrites()
    {
        App* app = App::instance();
        // writeAndReadBack leaves a file behind; with it gone, the 50 below has to come from the
        // App itself.
        QFile::remove(Preferences::filePath());
        app->getPreferences(); // no file: nothing changes
        QCOMPARE(app->vDetail, 50);
        app->vDetail = 80;
        app->vAntiAlias = 2;
        QVERIFY(app->setPreferences());
        // Values unlike the saved 80 and 2, so the last checks pass only if the file was read.
        app->vDetail = 10;
        app->vAntiAlias = 0;
        app->getPreferences();
        QCOMPARE(app->vDetail, 80);
        QCOMPARE(app->vAntiAlias, 2);
    }

    void unwritableFileIsReported()
    {
        // A folder where the file should be: the write must fail and say so.
        const QString path = Preferences::filePath();
        // mkpath cannot make a folder where a file already stands, and appReadsAndWrites left one.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        shownMessages().clear();
        QVERIFY(!App::instance()->setPreferences());
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        // A folder left at this path would make later writes fail too.
        QDir(path).removeRecursively();
    }
};

MESOLYN_TEST_MAIN(TestPreferences)
#include "test_preferences.moc"
