#include "app/app.h"
#include "app/lingua.h"
#include "app/parallel.h"
#include "app/seams.h"
#include "appearance/readablestyle.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/menubar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QSemaphore>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What the process says on stderr when memory runs out where nothing can
// show a message: during the start, or in something that has no way back.
constexpr char kNoMemoryText[] = "Mesolyn: not enough memory to run.\n";

// The address space the start needs, checked before it is used: many of
// the libraries under the window (the font configuration, parts of Qt)
// take a failed allocation for a success and crash, so the start must not
// run short inside them. Measured with room to spare: the platform and the
// application object take under 1 MB offscreen and 15 MB on X11; the
// style, its fonts, the kept message memory, the menu bar and the main
// window take 12 MB offscreen and 20 MB on X11, besides the pool threads'
// stacks and the window's picture.
constexpr size_t kRoomForThePlatform = size_t(32) << 20;
constexpr size_t kRoomForTheWindow = size_t(32) << 20;

// True when a thread of the global pool may have failed to start: the pool
// then counts it as busy for ever, and waiting for the pool at exit would
// never end.
bool s_poolMayNeverFinish = false;

// Ends the process at once with kNoMemoryText and kExitNoMemory. Nothing
// waits to be written: the preferences are written when a dialog is
// confirmed, never at the end. Nothing is freed or waited for either, which
// needs no memory and cannot hang on a half-built window.
[[noreturn]] void endForWantOfMemory()
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kNoMemoryText, sizeof kNoMemoryText - 1);
    _exit(App::kExitNoMemory);
}

// True when `bytes` more can be had now, in address space and in memory the
// system commits: they are mapped (never touched) and given back.
bool roomFor(size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    munmap(block, bytes);
    return true;
}

// The picture of the main window maximised on the largest screen, twice
// (while it grows, the old picture and the new one are both held).
size_t windowPictureBytes()
{
    qreal most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        most = std::max(most, qreal(size.width()) * qreal(size.height()));
    }
    return size_t(2 * 4 * most);
}

std::terminate_handler s_defaultTerminate = nullptr;

// Memory that runs out where no one catches it (building the window, a
// paint, a thread's start, the libraries' own set-up) ends the program with
// a message instead of an abort. Anything else goes to the C++ library's
// own handler.
[[noreturn]] void terminateForWantOfMemory()
{
    if (std::current_exception()) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            endForWantOfMemory();
        } catch (...) {
        }
    }
    if (s_defaultTerminate)
        s_defaultTerminate();
    std::abort();
}

// Set before anything else of the process runs, the libraries' own set-up
// included (Qt's allocates, and can run short): the C library calls the
// program's pre-initialisation functions first.
//
// One heap for all threads. Each thread that allocates would otherwise get
// a heap of its own, with 64 MB of address space reserved: on eight cores
// an action would need about twice the address space it needs on one. The
// import and the records, which spread their work over the cores, are no
// slower for sharing one.
void prepareProcess(int, char**, char**)
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    s_defaultTerminate = std::set_terminate(terminateForWantOfMemory);
}

#if defined(__GLIBC__) && defined(__ELF__)
[[gnu::section(".preinit_array"), gnu::used]] void (*const s_prepareProcess)(int, char**, char**)
    = prepareProcess;
#endif

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The rest of the start, checked for room before any of it runs.
    if (!roomFor(kRoomForTheWindow + size_t(Parallel::threadCount()) * Parallel::kPoolStackBytes
            + windowPictureBytes()))
        endForWantOfMemory();
    setApplicationName(QStringLiteral("Mesolyn"));
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion));
    // The style in use, with the marks a dark palette would hide kept visible.
    setStyle(new ReadableStyle(style()->name()));
    // Qt spreads large fills of a paint over the global thread pool and
    // waits for them: a pool thread that could not be started then would
    // leave the paint, and the program, waiting for ever. So the pool's
    // threads, as many as the program's own work may use, are started now
    // and kept. Without a single one, the first large paint would hang.
    const Parallel::PoolThreads pool
        = Parallel::keepPoolThreads(QThreadPool::globalInstance(), Parallel::threadCount());
    s_poolMayNeverFinish = pool.oneMayHaveFailed;
    if (pool.started == 0)
        endForWantOfMemory();
    Seams::keepMessageReserve();
    m_lastDark = Seams::isDarkAppearance();
    // The one menu bar is built now, before any window exists.
    MenuBar = MainMenuBar::instance();
}

App::~App()
{
    // A bar that no window shows any more is freed with the application.
    if (MenuBar && !MenuBar->parent())
        delete MenuBar;
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

int App::run(int argc, char* argv[])
{
    // Where the C library runs no pre-initialisation functions.
    prepareProcess(argc, argv, nullptr);
    if (!roomFor(kRoomForThePlatform))
        endForWantOfMemory();
    App app(argc, argv);
    app.start();
    const int code = app.exec();
    // The application object waits for the pool's threads at its end, which
    // never comes for one that failed to start. The event loop is over and
    // nothing is pending, so the program leaves without it then.
    if (s_poolMayNeverFinish) {
        std::fflush(nullptr);
        _exit(code);
    }
    return code;
}

void App::start()
{
    Event_Open();
    windowMain::instance()->show();
}

void App::Event_Open()
{
    // Memory running out has been reported already.
    if (!getPreferences())
        return;
    // The message waits for the event loop, so that it shows over the main
    // window rather than before it.
    const QString notice = idTablesNotice();
    if (!notice.isEmpty())
        QTimer::singleShot(0, this, [notice] { Seams::showMessage(notice); });
}

void App::Event_AppearanceChanged()
{
    setAppearance();
}

bool App::getPreferences()
{
    // What a read that ran short made is gone before the user is told.
    Preferences::FileRead read = Preferences::FileRead::Absent;
    return Seams::withRoom(
        [&] {
            PreferenceValues values { vDetail, vAntiAlias, aUserID, aSiteID };
            read = Preferences::read(values);
            return values;
        },
        [&](PreferenceValues& values) {
            vDetail = values.detail;
            vAntiAlias = values.antiAlias;
            aUserID = std::move(values.userIDs);
            aSiteID = std::move(values.siteIDs);
            preferencesRead = read;
        });
}

bool App::holdsAllIDs() const
{
    return aUserID.extent() == IDTable::Extent::Whole && aSiteID.extent() == IDTable::Extent::Whole;
}

QString App::idTablesNotice() const
{
    if (preferencesRead == Preferences::FileRead::Unopened)
        return Lingua::kPreferencesUnopened(Preferences::filePath());
    if (aUserID.recordsNotHeld() < 0 || aSiteID.recordsNotHeld() < 0)
        return Lingua::kPreferencesNotReadWhole();
    if (holdsAllIDs())
        return QString();
    return Lingua::kIDsPartlyListed(aUserID.rowCount(), aUserID.rowCount() + aUserID.recordsNotHeld(),
        aSiteID.rowCount(), aSiteID.rowCount() + aSiteID.recordsNotHeld());
}

std::pair<qint64, qint64> App::confirmedSettings() const
{
    // The file keeps the detail and anti-aliasing last confirmed. While the
    // Preferences dialog is open, the graph shows its unconfirmed preview:
    // the confirmed values are those the dialog found when it opened, which
    // its Cancel puts back. While the graph's full-detail box holds the
    // detail at 100, the user's own detail is the saved copy.
    qint64 detail = vDetail;
    qint64 antiAlias = vAntiAlias;
    if (windowPrefs::exists()) {
        const windowPrefs* prefs = windowPrefs::instance();
        detail = prefs->openingDetail();
        antiAlias = prefs->openingAntiAlias();
    } else if (windowMain::exists()) {
        const QCheckBox* box = windowMain::instance()->chkMaximumDetails;
        if (box && box->isChecked())
            detail = vTmpDetail;
    }
    return { detail, antiAlias };
}

bool App::setPreferences()
{
    const auto [detail, antiAlias] = confirmedSettings();
    return setPreferences(detail, antiAlias);
}

bool App::setPreferences(qint64 detail, qint64 antiAlias)
{
    const SaveOutcome outcome
        = savePreferences({ detail, antiAlias, aUserID, aSiteID }, Preferences::Change::Settings);
    if (outcome.saved())
        return true;
    Seams::showMessage(saveRefusal(outcome, Lingua::SavedFrom::Preferences));
    return false;
}

App::SaveOutcome App::saveIDTables(IDTable users, IDTable sites)
{
    // The settings stand in only for those the file lacks.
    const auto [detail, antiAlias] = confirmedSettings();
    return savePreferences(
        { detail, antiAlias, std::move(users), std::move(sites) }, Preferences::Change::IDs);
}

QString App::saveRefusal(const SaveOutcome& outcome, Lingua::SavedFrom from)
{
    if (!outcome.result)
        return Lingua::kNotSupported();
    switch (*outcome.result) {
    case Preferences::SaveResult::Saved:
        break;
    case Preferences::SaveResult::Busy:
        return Lingua::kPreferencesBusy();
    case Preferences::SaveResult::LockInTheWay:
        return Lingua::kPreferencesLockInTheWay(Preferences::lockFilePath());
    case Preferences::SaveResult::Changed:
        return Lingua::kPreferencesChanged();
    case Preferences::SaveResult::Gone:
        return Lingua::kPreferencesGone(outcome.gone, from);
    case Preferences::SaveResult::Unreadable:
        return Lingua::kPreferencesUnreadable(Preferences::targetPath());
    case Preferences::SaveResult::Unwritable:
        return Lingua::kPreferencesUnwritable(Preferences::targetPath());
    }
    return QString();
}

namespace {

// What of the file the tables were read from would go with it.
Lingua::GoneWith goneWith(const IDTable& users, const IDTable& sites)
{
    const bool unlisted = users.recordsNotHeld() != 0 || sites.recordsNotHeld() != 0;
    const bool cut = users.holdsCutTexts() || sites.holdsCutTexts();
    if (unlisted && cut)
        return Lingua::GoneWith::Both;
    return unlisted ? Lingua::GoneWith::UnlistedIDs : Lingua::GoneWith::CutTextEnds;
}

// While a save waits for another writer of the file, the program shows
// that it is busy: the wait cursor, shown at once.
class BusyWhileWaiting {
public:
    ~BusyWhileWaiting()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    void show()
    {
        if (m_shown)
            return;
        m_shown = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The cursor reaches the screen now, not after the wait; no input
        // is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    bool m_shown = false;
};

} // namespace

App::SaveOutcome App::savePreferences(PreferenceValues values, Preferences::Change change)
{
    // The tables come out of the save as the new file has them, and only
    // then become the application's. What the save made aside is gone
    // before a refusal is told.
    SaveOutcome outcome;
    outcome.gone = goneWith(values.userIDs, values.siteIDs);
    Preferences::SaveResult result = Preferences::SaveResult::Unwritable;
    BusyWhileWaiting busy;
    const bool ran = Seams::withRoom(
        [&] {
            PreferenceValues made = std::move(values);
            result = Preferences::save(change, made, Preferences::kIDBounds, [&busy] { busy.show(); });
            return made;
        },
        [&](PreferenceValues& made) {
            if (result == Preferences::SaveResult::Saved) {
                aUserID = std::move(made.userIDs);
                aSiteID = std::move(made.siteIDs);
            } else if (result == Preferences::SaveResult::Gone) {
                // The user is told what went with the file; the next save
                // writes the tables as they are held.
                aUserID.forgetFile();
                aSiteID.forgetFile();
            }
        },
        Seams::Refusal::Quiet);
    if (ran)
        outcome.result = result;
    return outcome;
}

bool App::event(QEvent* e)
{
    if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::ThemeChange) {
        const bool dark = Seams::isDarkAppearance();
        if (dark != m_lastDark) {
            m_lastDark = dark;
            Event_AppearanceChanged();
        }
    }
    return QApplication::event(e);
}
