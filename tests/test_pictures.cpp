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
        QVERIFY(QFile::copy(original + QStringLiteral("/icoSend.png"), dir.path() + QStringLiteral("/icoSend.png")));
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

};

MESOLYN_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
