// Files that work against the program: saves that fail half way (a full disk,
// a file size limit) must leave the old file exactly as it was and keep the
// dialog open with "Not supported".
#include "app/app.h"
#include "app/preferences.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Where a save fails.
enum class Fault {
    FileSizeLimit, // the process may not write files past a few bytes
    FullDisk, // the folder is a small file system with no room left
};

// The three ways the program writes a file.
enum class Writer { PresetSaveAs, IDDialogOK, PreferencesOK };

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

// While it lives, no file this process writes may grow past `bytes`: a
// write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// A small file system mounted on a folder, which takes the folder's old
// contents out of sight until it is unmounted. Needs the right to mount
// (root); `mounted()` says whether it worked.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder)
        : m_folder(folder.toLocal8Bit())
    {
        m_mounted = geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

    // Fills what room is left with a file of its own.
    void fill() const
    {
        QFile filler(QString::fromLocal8Bit(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) { }
        while (filler.write("x", 1) == 1) { }
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

const QByteArray kOldPreferences = "Precision<BREAK>60\nAntiAlias<BREAK>2\n"
                                   "User-ID<BREAK>Anna<BREAK>U1\nSite-ID<BREAK>Pond<BREAK>S1\n";
const QByteArray kOldPreset = "U1 (Anna)\r\nS1 (Pond)\r\n1\r\n14\r\n0\r\n2;\xC2\xB0"
                              "C\r\n";

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)

class TestHostileFiles : public QObject {
    Q_OBJECT
    windowMain* w = nullptr;
    QTemporaryDir dir;
    QPointer<windowID> m_idDialog;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        w = windowMain::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void init()
    {
        shownMessages().clear();
        Seams::saveFileHook = nullptr;
        Seams::openFileHook = nullptr;
        QFile::remove(Preferences::filePath());
        QDir().mkpath(QFileInfo(Preferences::filePath()).absolutePath());
    }

    void cleanup()
    {
        if (m_idDialog)
            m_idDialog->reject();
        if (windowPrefs::exists())
            windowPrefs::instance()->done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Fault>("fault");
        const std::pair<const char*, Writer> writers[] = {
            { "Presets > Save as", Writer::PresetSaveAs },
            { "ID dialog OK", Writer::IDDialogOK },
            { "Preferences OK", Writer::PreferencesOK },
        };
        for (const auto& [name, writer] : writers) {
            QTest::addRow("%s, file size limit", name) << writer << Fault::FileSizeLimit;
            QTest::addRow("%s, full disk", name) << writer << Fault::FullDisk;
        }
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(Writer, writer);
        QFETCH(Fault, fault);
        const bool preset = writer == Writer::PresetSaveAs;
        const QString folder = preset ? dir.filePath(QStringLiteral("presets"))
                                      : QFileInfo(Preferences::filePath()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const QString path = preset ? folder + QStringLiteral("/setup.cnf") : Preferences::filePath();
        const QByteArray old = preset ? kOldPreset : kOldPreferences;

        std::optional<SmallDisk> disk;
        if (fault == Fault::FullDisk) {
            disk.emplace(folder);
            if (!disk->mounted())
                QSKIP("a small file system cannot be mounted here (it needs root)");
        }
        QVERIFY(writeAll(path, old));

        // Each writer is brought to the point where the file is written.
        windowID* idDialog = nullptr;
        windowPrefs* prefsDialog = nullptr;
        if (writer == Writer::IDDialogOK) {
            idDialog = m_idDialog = windowID::openDialog();
            QVERIFY(QTest::qWaitForWindowExposed(idDialog));
        } else if (writer == Writer::PreferencesOK) {
            windowPrefs::showDialog();
            prefsDialog = windowPrefs::instance();
            prefsDialog->SliderDetail->setValue(65);
        } else {
            Seams::saveFileHook = [path](const QString&, const QString&) { return path; };
        }

        if (disk)
            disk->fill();
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        {
            std::optional<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit)
                limit.emplace(8);
            switch (writer) {
            case Writer::PresetSaveAs:
                w->_MenuMeasurementPresetsSaveAs_Action();
                break;
            case Writer::IDDialogOK:
                idDialog->buttonOK()->click();
                break;
            case Writer::PreferencesOK:
                prefsDialog->buttonOK->click();
                break;
            }
        }

        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(readAll(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
        if (idDialog) {
            QVERIFY(m_idDialog && idDialog->isVisible());
            QCOMPARE(windowID::instance(), idDialog);
        }
        if (prefsDialog) {
            QVERIFY(windowPrefs::exists());
            QVERIFY(prefsDialog->isVisible());
        }
    }
};

MESOLYN_TEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
