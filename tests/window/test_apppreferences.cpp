// The application's preferences: read at start, written by the dialogs, and a
// failed write reported; a file with more IDs than the program holds keeps
// them whoever writes it.
#include "app/app.h"
#include "app/lingua.h"
#include "app/preferences.h"
#include "controls/listbox.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "failingdevice.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace {

// The ways the file is written: each must keep the IDs it could not hold.
enum class Writer { App, PreferencesDialog, IDDialog };

// Reads of the preferences file fail at `failAt` bytes, or the file cannot
// be opened at all (-1), until the object goes.
struct ReadsFail {
    explicit ReadsFail(qint64 failAt)
    {
        Preferences::readDeviceHook = [failAt](QFile& file) -> std::unique_ptr<QIODevice> {
            if (failAt < 0)
                return nullptr;
            return std::make_unique<FailingDevice>(file, failAt);
        };
    }
    ~ReadsFail() { Preferences::readDeviceHook = nullptr; }
};

// `users` user IDs and `sites` site IDs, as a file of those numbers has them.
QByteArray idLines(int users, int sites)
{
    QByteArray lines;
    for (int n = 1; n <= users; ++n)
        lines += "User-ID<BREAK>User number " + QByteArray::number(n) + "<BREAK>U" + QByteArray::number(n)
            + '\n';
    for (int n = 1; n <= sites; ++n)
        lines += "Site-ID<BREAK>Site number " + QByteArray::number(n) + "<BREAK>S" + QByteArray::number(n)
            + '\n';
    return lines;
}

// The ID records of a file's bytes, as "description|ID" lines, users then
// sites.
QStringList idRecords(const QByteArray& bytes)
{
    PreferenceValues values;
    Preferences::apply(QString::fromUtf8(bytes), values);
    QStringList records;
    for (const IDTable* table : { &values.userIDs, &values.siteIDs })
        for (int r = 0; r < table->rowCount(); ++r)
            records << table->cell(r, 0) + QLatin1Char('|') + table->cell(r, 1);
    return records;
}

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
        QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesUnwritable(path) });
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
            << QStringList { Lingua::kIDsPartlyListed(
                   Preferences::kIDBounds.rows, Preferences::kIDBounds.rows + 2, 1, 1) };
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
        QVERIFY(writePreferencesFile("Precision<BREAK>60\nAntiAlias<BREAK>2\n" + ids));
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

    // OK in Preferences changes no ID: it keeps the IDs as the file holds
    // them as it is written, whatever another writer put there since the
    // dialog read it, whether the tables were held whole or in part; a file
    // changed since the read never makes it fail.
    void preferencesOKKeepsAnotherWritersIDs_data()
    {
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QByteArray>("theirs"); // empty: the file is only touched
        const int many = Preferences::kIDBounds.rows + 500;
        QTest::newRow("tables held whole, another writer's IDs") << idLines(300, 300) << idLines(many, 3);
        QTest::newRow("tables held in part, another writer's IDs") << idLines(many, 3) << idLines(300, 300);
        QTest::newRow("tables held in part, touched") << idLines(many, 3) << QByteArray();
    }
    void preferencesOKKeepsAnotherWritersIDs()
    {
        QFETCH(QByteArray, ours);
        QFETCH(QByteArray, theirs);
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("Precision<BREAK>60\nAntiAlias<BREAK>2\n" + ours));
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        shownMessages().clear();
        if (theirs.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(10),
                QFileDevice::FileModificationTime));
            theirs = ours;
        } else {
            QVERIFY(writeAll(path, "Precision<BREAK>60\nAntiAlias<BREAK>2\n" + theirs));
        }
        dialog->SliderDetail->setValue(77);
        dialog->buttonOK->click();
        QVERIFY(!windowPrefs::exists());
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(readAll(path), "Precision<BREAK>77\nAntiAlias<BREAK>2\n" + theirs);
        QFile::remove(path);
    }

    // OK in Preferences while something that is not a lock file is where
    // the lock goes: told at once, with the path and what to do, never
    // waiting on it (a named pipe would hold the program for ever); the
    // file stays, and OK goes through once the path is cleared.
    void preferencesOKWithTheLockPathInTheWay_data()
    {
        QTest::addColumn<bool>("pipe"); // else a link to nothing
        QTest::newRow("a named pipe") << true;
        QTest::newRow("a link to nothing") << false;
    }
    void preferencesOKWithTheLockPathInTheWay()
    {
        QFETCH(bool, pipe);
        const QString path = Preferences::filePath();
        const QByteArray original = "Precision<BREAK>60\nAntiAlias<BREAK>2\n" + idLines(3, 1);
        QVERIFY(writePreferencesFile(original));
        const QString lock = Preferences::lockFilePath();
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
        else
            QVERIFY(QFile::link(path + QStringLiteral(".gone"), lock));
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        shownMessages().clear();
        dialog->SliderDetail->setValue(77);
        dialog->buttonOK->click();
        QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesLockInTheWay(lock) });
        QVERIFY(windowPrefs::exists());
        QCOMPARE(readAll(path), original);

        QVERIFY(QFile::remove(lock));
        dialog->buttonOK->click();
        QVERIFY(!windowPrefs::exists());
        QVERIFY(readAll(path).startsWith("Precision<BREAK>77\n"));
        QFile::remove(path);
    }

    // The file moved away while the program holds part of it: OK in
    // Preferences says what went with it in words of its own (it lists no
    // IDs) and where to press OK again; that OK saves the settings with the
    // IDs the program holds.
    void preferencesOKWithTheFileMovedAway()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile(
            "Precision<BREAK>60\nAntiAlias<BREAK>2\n" + idLines(Preferences::kIDBounds.rows + 2, 1)));
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        shownMessages().clear();
        const QString moved = path + QStringLiteral(".moved");
        QFile::remove(moved);
        QVERIFY(QFile::rename(path, moved));
        dialog->SliderDetail->setValue(77);
        dialog->buttonOK->click();
        const QString told
            = Lingua::kPreferencesGone(Lingua::GoneWith::UnlistedIDs, Lingua::SavedFrom::Preferences);
        QCOMPARE(shownMessages(), QStringList { told });
        QVERIFY(told.contains(QStringLiteral("click OK in Preferences again")));
        QVERIFY(!told.contains(QStringLiteral("listed")));
        QVERIFY(windowPrefs::exists());
        QVERIFY(!QFileInfo::exists(path));

        dialog->buttonOK->click();
        QVERIFY(!windowPrefs::exists());
        const QByteArray written = readAll(path);
        QVERIFY(written.startsWith("Precision<BREAK>77\nAntiAlias<BREAK>2\n"));
        QCOMPARE(idRecords(written).size(), Preferences::kIDBounds.rows + 1);
        QFile::remove(path);
        QFile::remove(moved);
    }

    // A read that finds no room changes nothing and says so.
    void readWithoutRoomChangesNothing()
    {
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("Precision<BREAK>10\nAntiAlias<BREAK>0\nUser-ID<BREAK>Anna<BREAK>U1\n"));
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

    // Memory that runs out late in a read: the rows read until then are let
    // go before the user is told, so that the message box has their memory.
    void readWithoutRoomLetsGoFirst()
    {
        const QString path = Preferences::filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // 10,000 users of 1,000-character descriptions: 20 MB of rows.
        const QByteArray description(Preferences::kIDBounds.textLength, 'd');
        QByteArray bytes;
        for (int n = 1; n <= Preferences::kIDBounds.rows; ++n)
            bytes += "User-ID<BREAK>" + description + "<BREAK>U" + QByteArray::number(n) + '\n';
        QVERIFY(writeAll(path, bytes));
        // A device that runs out of memory near the file's end.
        struct RunsOut : QIODevice {
            RunsOut(QIODevice& source, qint64 at)
                : source(source)
                , at(at)
            {
                open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            }
            qint64 readData(char* data, qint64 maxSize) override
            {
                if (pos() >= at)
                    throw std::bad_alloc();
                source.seek(pos());
                return source.read(data, qMin(maxSize, at - pos()));
            }
            qint64 writeData(const char*, qint64) override { return -1; }
            QIODevice& source;
            qint64 at;
        };
        const qint64 at = bytes.size() - bytes.size() / 20;
        Preferences::readDeviceHook
            = [at](QFile& file) -> std::unique_ptr<QIODevice> { return std::make_unique<RunsOut>(file, at); };
        App* app = App::instance();
        app->aUserID = IDTable();
        app->aSiteID = IDTable();
        const std::function<void(const QString&)> recordMessages = Seams::messageHook;
        size_t inUseAtMessage = 0;
        Seams::messageHook = [&](const QString& text) {
            inUseAtMessage = mallinfo2().uordblks;
            recordMessages(text);
        };
        shownMessages().clear();
        const size_t inUseBefore = mallinfo2().uordblks;
        const bool read = app->getPreferences();
        Seams::messageHook = recordMessages;
        Preferences::readDeviceHook = nullptr;
        QFile::remove(path);
        QVERIFY(!read);
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(app->aUserID.rowCount(), 0);
        const qint64 grown = qint64(inUseAtMessage) - qint64(inUseBefore);
        QVERIFY2(grown < 4 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes still held").arg(grown)));
    }

    // At start the user learns, once, what the tables leave out of the
    // file: nothing, IDs beyond what is held (how many of each kind are
    // listed), or a file that could not be read whole.
    void startSaysWhatIsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("ids");
        QTest::addColumn<qint64>("failAt"); // -2: reads do not fail
        QTest::addColumn<QStringList>("messages");
        const int held = Preferences::kIDBounds.rows;
        QTest::newRow("all held") << idLines(3, 2) << qint64(-2) << QStringList();
        // Only the kind of which some IDs are not listed is named.
        QTest::newRow("users beyond the bounds")
            << idLines(held + 500, 2) << qint64(-2)
            << QStringList { QStringLiteral("The preferences file holds more user IDs than can be "
                                            "listed: 10,000 of 10,500 are listed. The others are "
                                            "not shown; they stay in the file.") };
        QTest::newRow("sites beyond the bounds") << idLines(
            3, held + 1) << qint64(-2) << QStringList { Lingua::kIDsPartlyListed(3, 3, held, held + 1) };
        QTest::newRow("both beyond the bounds")
            << idLines(held + 1, held + 2) << qint64(-2)
            << QStringList { Lingua::kIDsPartlyListed(held, held + 1, held, held + 2) };
        QTest::newRow("a read error part way")
            << idLines(held + 500, 2) << qint64(1000) << QStringList { Lingua::kPreferencesNotReadWhole() };
        // Nothing was read, and nothing can be saved until it can be.
        QTest::newRow("a file that cannot be opened") << idLines(
            3, 2) << qint64(-1) << QStringList { Lingua::kPreferencesUnopened(Preferences::filePath()) };
    }
    void startSaysWhatIsLeftOut()
    {
        QFETCH(QByteArray, ids);
        QFETCH(qint64, failAt);
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile("Precision<BREAK>60\n" + ids));
        App* app = App::instance();
        app->aUserID = IDTable::unread();
        app->aSiteID = IDTable::unread();
        shownMessages().clear();
        {
            std::optional<ReadsFail> fails;
            if (failAt > -2)
                fails.emplace(failAt);
            app->Event_Open();
        }
        QVERIFY(shownMessages().isEmpty()); // not before the main window
        QCoreApplication::processEvents();
        QTEST(shownMessages(), "messages");
        QFile::remove(path);
    }

    // A read that did not give the whole file (a read error part way, as
    // in a file of 50,000 user and 50,000 site IDs that fails after 200 KB;
    // a file that cannot be read; no room to read it): no writer loses an
    // ID of it. A write that cannot read what it keeps is refused and the
    // file stays; once it can, every ID stays.
    void readNotWholeLosesNoID_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<qint64>("failAt"); // -1: cannot be opened, -2: no room
        for (const auto& [name, writer] : { std::pair { "App::setPreferences", Writer::App },
                 std::pair { "OK in Preferences", Writer::PreferencesDialog },
                 std::pair { "OK in the ID dialog", Writer::IDDialog } }) {
            QTest::addRow("%s, a read error after 200 KB", name) << writer << qint64(200 * 1024);
            QTest::addRow("%s, a file that cannot be read", name) << writer << qint64(-1);
            QTest::addRow("%s, no room to read it", name) << writer << qint64(-2);
        }
    }
    void readNotWholeLosesNoID()
    {
        QFETCH(Writer, writer);
        QFETCH(qint64, failAt);
        const QByteArray original = "Precision<BREAK>60\nAntiAlias<BREAK>2\n" + idLines(50000, 50000);
        const QString path = Preferences::filePath();
        QVERIFY(writePreferencesFile(original));
        App* app = App::instance();
        // As the program starts.
        app->aUserID = IDTable::unread();
        app->aSiteID = IDTable::unread();
        shownMessages().clear();
        std::optional<ReadsFail> fails;
        if (failAt == -2) {
            Seams::tableAllocationHook = [] { throw std::bad_alloc(); };
            QVERIFY(!app->getPreferences());
            Seams::tableAllocationHook = nullptr;
        } else {
            fails.emplace(failAt);
            QVERIFY(app->getPreferences());
        }
        // The lines read whole before the failure, but the two number lines.
        const int usersRead = failAt > 0 ? int(original.left(failAt).count('\n')) - 2 : 0;
        QCOMPARE(app->aUserID.rowCount(), usersRead);
        QCOMPARE(app->aSiteID.rowCount(), 0);
        QVERIFY(!app->holdsAllIDs());

        // Each writer; the dialogs read the file again as they open.
        const auto runWriter = [&] {
            switch (writer) {
            case Writer::App:
                return app->setPreferences();
            case Writer::PreferencesDialog: {
                windowPrefs::showDialog();
                windowPrefs* dialog = windowPrefs::instance();
                dialog->buttonOK->click();
                const bool closed = !windowPrefs::exists();
                if (!closed)
                    dialog->buttonCancel->click();
                return closed;
            }
            case Writer::IDDialog: {
                windowID* dialog = windowID::openDialog();
                dialog->buttonOK()->click();
                const bool closed = !dialog->isVisible();
                if (!closed)
                    dialog->reject();
                return closed;
            }
            }
            return false;
        };
        // While the file still cannot be read, a write is refused.
        if (fails) {
            shownMessages().clear();
            QVERIFY(!runWriter());
            QCOMPARE(shownMessages().last(), Lingua::kPreferencesUnreadable(path));
            QVERIFY(readAll(path) == original);
            fails.reset();
        }
        QVERIFY(runWriter());
        const QByteArray written = readAll(path);
        QVERIFY(written.startsWith("Precision<BREAK>60\nAntiAlias<BREAK>2\n"));
        QVERIFY(idRecords(written) == idRecords(original));
        QFile::remove(path);
    }
};

MESOLYN_TEST_MAIN(TestAppPreferences)
#include "test_apppreferences.moc"
