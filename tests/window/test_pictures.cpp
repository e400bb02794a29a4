// Loading the program's pictures: once, kept, and tried again after a miss.
#include "app/pictures.h"
#include "testsupport.h"
#include <QTemporaryDir>

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before any accessor has loaded its picture.
    void missingFileIsTriedAgain()
    {
        QTemporaryDir dir;
        const QString original = Pictures::folder();
        Pictures::setFolder(dir.path());
        QVERIFY(icoSend().isNull());
        QVERIFY(icoSend().isNull());
        QVERIFY(QFile::copy(
            original + QStringLiteral("/icoSend.png"), dir.path() + QStringLiteral("/icoSend.png")));
        const QIcon loaded = icoSend();
        QVERIFY(!loaded.isNull());
        // From now on the kept picture is returned, even with the file gone.
        QFile::remove(dir.path() + QStringLiteral("/icoSend.png"));
        QCOMPARE(icoSend().cacheKey(), loaded.cacheKey());
        Pictures::setFolder(original);
    }

    void everyPictureLoads()
    {
        const QList<QIcon (*)()> all { icoImport, icoSend, icoAtmosphere, icoBiosphere, icoHydrosphere,
            icoPedosphere, icoEdit, icoGraph, icoPreview, icoCursor, icoSection, icoImportDarkMode,
            icoSendDarkMode, icoAtmosphereDarkMode, icoBiosphereDarkMode, icoHydrosphereDarkMode,
            icoPedosphereDarkMode, icoEditDarkMode, icoGraphDarkMode, icoPreviewDarkMode, icoCursorDarkMode,
            icoSectionDarkMode, LogoMesolyn };
        for (auto accessor : all)
            QVERIFY(!accessor().isNull());
        // Kept: a second call reads no file and gives the same picture.
        const int before = Pictures::filesRead();
        QCOMPARE(icoImport().cacheKey(), icoImport().cacheKey());
        QCOMPARE(Pictures::filesRead(), before);
    }

    void sizes()
    {
        // Three sizes for the toolbar icons, one for the cursor icons.
        const int before = Pictures::filesRead();
        QVERIFY(!Pictures::load(QStringLiteral("icoGraph"), true).isNull());
        QCOMPARE(Pictures::filesRead() - before, 3);
        QVERIFY(!Pictures::load(QStringLiteral("icoCursor"), false).isNull());
        QCOMPARE(Pictures::filesRead() - before, 4);
        const QIcon graph = Pictures::load(QStringLiteral("icoGraph"), true);
        QCOMPARE(graph.availableSizes().size(), 3);
    }

    // The program in PREFIX/bin: pictures beside it first (the build tree),
    // else in PREFIX/share/mesolyn (an installed tree).
    void folderBesideOrInstalled_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree") << QStringList { "bin/resources" } << QStringList() << "bin/resources";
        QTest::newRow("both: beside wins")
            << QStringList { "bin/resources", "share/mesolyn" } << QStringList() << "bin/resources";
        QTest::newRow("installed") << QStringList { "bin", "share/mesolyn" } << QStringList()
                                   << "share/mesolyn";
        QTest::newRow("resources is a file")
            << QStringList { "bin", "share/mesolyn" } << QStringList { "bin/resources" } << "share/mesolyn";
        QTest::newRow("neither") << QStringList { "bin" } << QStringList() << "share/mesolyn";
    }

    void folderBesideOrInstalled()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QDir root(prefix.path());
        for (const QString& folder : folders)
            QVERIFY(root.mkpath(folder));
        for (const QString& file : files) {
            QFile f(root.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(Pictures::findFolder(root.filePath(QStringLiteral("bin"))), root.filePath(expected));
    }
};

MESOLYN_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
