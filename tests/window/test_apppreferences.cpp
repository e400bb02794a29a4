// The application's preferences: read at start, written by the dialogs, and a
// failed write reported; a file with more IDs than the program holds keeps
// them whoever writes it.
#include "app/app.h"
#include "app/preferences.h"
#include "controls/listbox.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <new>

namespace {

// The ways the file is written: each must keep the IDs it could not hold.
enum class Writer { App, PreferencesDialog, IDDialog };

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestAppPreferences : public QObject {
    Q_OBJECT
private slots:
    void appReadsAndWrites()
    {
        App* app = App::instance();
        QFile::remove(Preferences::filePath());
        app->getPreferences(); // no file: nothing changes
        QCOMPARE(app->vDetail, 50);
        app->vDetail = 80;
        app->vAntiAlias = 2;
        QVERIFY(app->setPreferences());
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
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        shownMessages().clear();
        QVERIFY(!App::instance()->setPreferences());
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QDir(path).removeRecursively();
    }

    // Two user IDs more than the program holds, and a site: whoever writes
    // the file without the user changing the IDs keeps every one of them.
    // The ID dialog, which lists only the IDs held, says so when it opens.
    void writersKeepIDsNotHeld_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QByteArray>("numbers");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("App::setPreferences")
            << Writer::App << QByteArray("Precision<BREAK>60\nAntiAlias<BREAK>2\n") << QStringList();
        QTest::newRow("OK in the Preferences dialog")
            << Writer::PreferencesDialog << QByteArray("Precision<BREAK>77\nAntiAlias<BREAK>2\n")
            << QStringList();
        QTest::newRow("OK in the ID dialog, the IDs as they were")
            << Writer::IDDialog << QByteArray("Precision<BREAK>60\nAntiAlias<BREAK>2\n")
            << QStringList { QStringLiteral("Not supported") };
    }
    void writersKeepIDsNotHeld()
    {
        QFETCH(Writer, writer);
        QFETCH(QByteArray, numbers);
        QFETCH(QStringList, messages);
        QByteArray ids;
        for (int n = 1; n <= Preferences::kIDBounds.rows + 2; ++n)
            ids += "User-ID<BREAK>User number " + QByteArray::number(n) + "<BREAK>U" + QByteArray::number(n)
                + '\n';
        ids += "Site-ID<BREAK>Pond<BREAK>S1\n";
        const QString path = Preferences::filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeAll(path, "Precision<BREAK>60\nAntiAlias<BREAK>2\n" + ids));
        App* app = App::instance();
        QVERIFY(app->getPreferences());
        QCOMPARE(app->aUserID.rowCount(), Preferences::kIDBounds.rows);
        QVERIFY(!app->holdsAllIDs());
        shownMessages().clear();

        switch (writer) {
        case Writer::App:
            QVERIFY(app->setPreferences());
            break;
        case Writer::PreferencesDialog: {
            windowPrefs* dialog = windowPrefs::instance();
            dialog->SliderDetail->setValue(77);
            dialog->buttonOK->click();
            QVERIFY(!windowPrefs::exists());
            break;
        }
        case Writer::IDDialog: {
            windowID* dialog = windowID::instance();
            QCOMPARE(dialog->tableUser()->rowCount(), Preferences::kIDBounds.rows);
            dialog->buttonOK()->click();
            QVERIFY(!dialog->isVisible());
            break;
        }
        }
        QCOMPARE(shownMessages(), messages);
        QCOMPARE(readAll(path), numbers + ids);
        QCOMPARE(app->aUserID.rowCount(), Preferences::kIDBounds.rows);
        QFile::remove(path);
    }

    // A read that finds no room changes nothing and says so.
    void readWithoutRoomChangesNothing()
    {
        const QString path = Preferences::filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeAll(path, "Precision<BREAK>10\nAntiAlias<BREAK>0\nUser-ID<BREAK>Anna<BREAK>U1\n"));
        App* app = App::instance();
        app->vDetail = 50;
        app->vAntiAlias = 1;
        app->aUserID = IDTable();
        shownMessages().clear();
        Seams::tableAllocationHook = [] { throw std::bad_alloc(); };
        const bool read = app->getPreferences();
        Seams::tableAllocationHook = nullptr;
        QVERIFY(!read);
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(app->vDetail, 50);
        QCOMPARE(app->vAntiAlias, 1);
        QCOMPARE(app->aUserID.rowCount(), 0);
        QFile::remove(path);
    }
};

MESOLYN_TEST_MAIN(TestAppPreferences)
#include "test_apppreferences.moc"
