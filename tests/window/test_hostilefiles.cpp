// Files that work against the program: saves that fail half way (a full disk,
// a file size limit) must leave the old file exactly as it was and keep the
// dialog open with "Not supported"; a named pipe where a file is read must
// be refused before it is opened, never block the program; a save whose
// path leads to anything but a regular file must leave it as it is.
#include "app/app.h"
#include "app/lingua.h"
#include "app/preferences.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "importing/windowimport.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Where a save fails.
enum class Fault {
    FileSizeLimit, // the process may not write files past a few bytes
    FullDisk, // the folder is a small file system with no room left
};

// The three ways the program writes a file, and their names in the test rows.
enum class Writer { PresetSaveAs, IDDialogOK, PreferencesOK };
constexpr std::pair<const char*, Writer> kWriters[] = {
    { "Presets > Save as", Writer::PresetSaveAs },
    { "ID dialog OK", Writer::IDDialogOK },
    { "Preferences OK", Writer::PreferencesOK },
};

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

// Watches a named pipe from a thread of its own. Whenever the program opens
// the pipe for reading, the watch opens it for writing and closes it again
// at once: the reader then sees an empty file instead of blocking forever,
// and the watch notes that the pipe was opened.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { run(); })
    {
    }
    ~PipeWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    void run()
    {
        while (!m_stop) {
            // Succeeds only while someone has the pipe open for reading.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    QByteArray m_path;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_opened { false };
    std::thread m_thread;
};

// What reads a file.
enum class Reader { CSVImport, PresetsOpen, PreferencesAtStart };

// What the path of a save leads to.
enum class Target {
    Pipe, // a named pipe
    LinkToPipe, // a link to a named pipe
    LinkToDevice, // a link to a character device (the null device, made in a folder of the test's own)
    LinkLoop, // a link that leads to itself
    LinkToFile, // a link to a regular file
    DanglingLink, // a link to a file that does not exist yet
};

// The type of what is at `path` itself, a link not followed; 0 for nothing.
mode_t typeAt(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

QString linkText(const QString& path)
{
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(text, int(n)));
}

const QByteArray kOldPreferences = "Precision<BREAK>60\nAntiAlias<BREAK>2\n"
                                   "User-ID<BREAK>Anna<BREAK>U1\nSite-ID<BREAK>Pond<BREAK>S1\n";
const QByteArray kOldPreset = "U1 (Anna)\r\nS1 (Pond)\r\n1\r\n14\r\n0\r\n2;\xC2\xB0"
                              "C\r\n";

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Target)

class TestHostileFiles : public WindowTest {
    Q_OBJECT
    QTemporaryDir dir;
    QPointer<windowID> m_idDialog;

    // Brings `writer` to the point where it writes: the dialog is open, or
    // the Save as dialog is answered with `presetPath`.
    void openWriter(Writer writer, const QString& presetPath)
    {
        if (writer == Writer::IDDialogOK) {
            m_idDialog = windowID::openDialog();
            QVERIFY(QTest::qWaitForWindowExposed(m_idDialog));
        } else if (writer == Writer::PreferencesOK) {
            windowPrefs::showDialog();
            windowPrefs::instance()->SliderDetail->setValue(65);
        } else {
            Seams::saveFileHook = [presetPath](const QString&, const QString&) { return presetPath; };
        }
    }

    void runWriter(Writer writer)
    {
        switch (writer) {
        case Writer::PresetSaveAs:
            w->_MenuMeasurementPresetsSaveAs_Action();
            break;
        case Writer::IDDialogOK:
            m_idDialog->buttonOK()->click();
            break;
        case Writer::PreferencesOK:
            windowPrefs::instance()->buttonOK->click();
            break;
        }
    }

    // Sets up `target` in `folder` and returns the path a save of `writer`
    // goes to, which leads to it: a preset in `folder`, or the preferences
    // file. Empty when the target cannot be made here.
    QString makeTarget(Writer writer, Target target, const QString& folder)
    {
        const QString path = writer == Writer::PresetSaveAs ? folder + QStringLiteral("/setup.cnf")
                                                            : Preferences::filePath();
        const QString pointee = folder + QStringLiteral("/target");
        const auto makeLink = [&path](const QString& to) {
            return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(path).constData()) == 0;
        };
        bool made = false;
        switch (target) {
        case Target::Pipe:
            made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
            break;
        case Target::LinkToPipe:
            made = ::mkfifo(QFile::encodeName(pointee).constData(), 0600) == 0 && makeLink(pointee);
            break;
        case Target::LinkToDevice:
            // A device node of the null device's numbers: what a save would
            // do to it, it would do to the real one. Only root can make it.
            made = ::mknod(QFile::encodeName(pointee).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0
                && makeLink(pointee);
            break;
        case Target::LinkLoop:
            made = makeLink(path);
            break;
        case Target::LinkToFile:
            made = writeAll(pointee, "old") && makeLink(pointee);
            break;
        case Target::DanglingLink:
            made = makeLink(pointee);
            break;
        }
        return made ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(openWindow());
    }

    void init()
    {
        startTest();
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
        for (const auto& [name, writer] : kWriters) {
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
        openWriter(writer, path);
        if (QTest::currentTestFailed())
            return;
        const QPointer<windowPrefs> prefsDialog
            = writer == Writer::PreferencesOK ? windowPrefs::instance() : nullptr;

        if (disk)
            disk->fill();
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        {
            std::optional<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit)
                limit.emplace(8);
            runWriter(writer);
        }

        // The preferences file says what could not be written.
        QCOMPARE(shownMessages(),
            QStringList { preset ? QStringLiteral("Not supported") : Lingua::kPreferencesUnwritable(path) });
        QCOMPARE(readAll(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
        if (writer == Writer::IDDialogOK) {
            QVERIFY(m_idDialog && m_idDialog->isVisible());
            QCOMPARE(windowID::instance(), m_idDialog.data());
        }
        if (writer == Writer::PreferencesOK) {
            QVERIFY(windowPrefs::exists());
            QVERIFY(prefsDialog && prefsDialog->isVisible());
        }
    }

    // A save refuses a path that leads to anything but a regular file, with
    // "Not supported", and changes nothing: the pipe stays a pipe, the
    // device a device, the link a link to it, and no file is added.
    void saveRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Target>("target");
        const std::pair<const char*, Target> targets[] = {
            { "named pipe", Target::Pipe },
            { "link to a named pipe", Target::LinkToPipe },
            { "link to a device", Target::LinkToDevice },
            { "link to itself", Target::LinkLoop },
        };
        for (const auto& [writerName, writer] : kWriters)
            for (const auto& [targetName, target] : targets)
                QTest::addRow("%s, %s", writerName, targetName) << writer << target;
    }
    void saveRefusesWhatIsNoFile()
    {
        QFETCH(Writer, writer);
        QFETCH(Target, target);
        const QTemporaryDir folder(dir.filePath(QStringLiteral("saveXXXXXX")));
        QVERIFY(folder.isValid());
        const QString path = makeTarget(writer, target, folder.path());
        if (path.isEmpty()) {
            QVERIFY(target == Target::LinkToDevice);
            QSKIP("a device cannot be made here (it needs root)");
        }
        const QString pointee = folder.filePath(QStringLiteral("target"));
        const mode_t pathType = typeAt(path);
        const mode_t pointeeType = typeAt(pointee);
        const QString link = linkText(path);
        const auto entries = [](const QString& in) {
            return QDir(in).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QString pathFolder = QFileInfo(path).absolutePath();
        const QStringList pathFolderBefore = entries(pathFolder);
        const QStringList folderBefore = entries(folder.path());

        openWriter(writer, path);
        if (QTest::currentTestFailed())
            return;
        runWriter(writer);

        QCOMPARE(shownMessages(),
            QStringList { writer == Writer::PresetSaveAs ? QStringLiteral("Not supported")
                                                         : Lingua::kPreferencesUnwritable(path) });
        QCOMPARE(typeAt(path), pathType);
        QCOMPARE(linkText(path), link);
        QCOMPARE(typeAt(pointee), pointeeType);
        QCOMPARE(entries(pathFolder), pathFolderBefore);
        QCOMPARE(entries(folder.path()), folderBefore);
        if (writer == Writer::IDDialogOK)
            QVERIFY(m_idDialog && m_idDialog->isVisible());
        if (writer == Writer::PreferencesOK)
            QVERIFY(windowPrefs::exists() && windowPrefs::instance()->isVisible());
        QFile::remove(path);
    }

    // A save through a link replaces the file the link names, or makes it
    // when it is not there yet; the link stays a link to it.
    void saveFollowsALinkToAFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Target>("target");
        QTest::newRow("Presets > Save as, link to a file") << Writer::PresetSaveAs << Target::LinkToFile;
        QTest::newRow("Presets > Save as, dangling link") << Writer::PresetSaveAs << Target::DanglingLink;
        QTest::newRow("Preferences OK, link to a file") << Writer::PreferencesOK << Target::LinkToFile;
        QTest::newRow("ID dialog OK, dangling link") << Writer::IDDialogOK << Target::DanglingLink;
    }
    void saveFollowsALinkToAFile()
    {
        QFETCH(Writer, writer);
        QFETCH(Target, target);
        const QTemporaryDir folder(dir.filePath(QStringLiteral("saveXXXXXX")));
        QVERIFY(folder.isValid());
        const QString path = makeTarget(writer, target, folder.path());
        QVERIFY(!path.isEmpty());
        const QString pointee = folder.filePath(QStringLiteral("target"));

        openWriter(writer, path);
        if (QTest::currentTestFailed())
            return;
        runWriter(writer);

        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(typeAt(path), mode_t(S_IFLNK));
        QCOMPARE(linkText(path), pointee);
        QCOMPARE(typeAt(pointee), mode_t(S_IFREG));
        const QByteArray saved = readAll(pointee);
        if (writer == Writer::PresetSaveAs)
            QVERIFY2(saved.endsWith("\r\n") && saved.count("\r\n") >= 5, saved.constData());
        else
            QVERIFY2(saved.startsWith("Precision<BREAK>"), saved.constData());
        QFile::remove(path);
    }

    void namedPipeIsRefusedUnopened_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("File > Import") << Reader::CSVImport << QStringList { "Not supported" };
        QTest::newRow("Presets > Open") << Reader::PresetsOpen << QStringList { "Not supported" };
        // At start an unusable file means the defaults, without a word.
        QTest::newRow("preferences at start") << Reader::PreferencesAtStart << QStringList();
    }
    void namedPipeIsRefusedUnopened()
    {
        QFETCH(Reader, reader);
        const QString pipe = reader == Reader::PreferencesAtStart ? Preferences::filePath()
                                                                  : dir.filePath(QStringLiteral("pipe"));
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(
            w->importCSVFile(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), QStringLiteral(";")));
        App* app = App::instance();
        app->vDetail = 50;
        app->vAntiAlias = 1;
        app->aUserID = IDTable();
        app->aSiteID = IDTable();

        {
            const PipeWatch watch(pipe);
            Seams::openFileHook = [pipe](const QString&, const QString&) { return pipe; };
            // Should the delimiter dialog come up, it is answered with OK.
            windowImport::showHook = [](windowImport* dialog) {
                dialog->open();
                dialog->buttonOK()->click();
            };
            switch (reader) {
            case Reader::CSVImport:
                w->importCSV();
                break;
            case Reader::PresetsOpen:
                w->_MenuMeasurementPresetsOpen_Action();
                break;
            case Reader::PreferencesAtStart:
                app->Event_Open();
                break;
            }
            windowImport::showHook = nullptr;
            QVERIFY2(!watch.opened(), "the named pipe was opened");
        }
        QFile::remove(pipe);

        QTEST(shownMessages(), "messages");
        // Nothing changed: the imported rows stay, the values keep their defaults.
        QCOMPARE(w->windowTitle(), QStringLiteral("csv_semicolon_widen.csv"));
        QCOMPARE(w->lstImport->rowCount(), 3);
        QCOMPARE(app->vDetail, qint64(50));
        QCOMPARE(app->vAntiAlias, qint64(1));
        QCOMPARE(app->aUserID.rowCount(), 0);
        QCOMPARE(app->aSiteID.rowCount(), 0);
    }
};

MESOLYN_TEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
