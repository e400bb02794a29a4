#include "app/app.h"
#include "app/lingua.h"
#include "app/parallel.h"
#include "app/seams.h"
#include "appearance/readablestyle.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/menubar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QEvent>
#include <QSemaphore>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <memory>

namespace {

// Qt spreads large fills of a paint over its global thread pool and waits
// for them; a pool thread that cannot be started just then (the address
// space short) would leave the paint, and the program, waiting for ever.
// So the pool's threads, as many as the program's own work may use, are
// started now and kept: later paints only ever hand work to them.
void keepPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = Parallel::threadCount();
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1);
    // Each task waits until all are running, so that each has a thread of
    // its own. A thread that cannot be started is not waited for long; its
    // task runs whenever a thread is free.
    auto started = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) {
        pool->start([started, go] {
            started->release();
            go->acquire();
        });
    }
    started->tryAcquire(count, 2000);
    go->release(count);
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Mesolyn"));
    setApplicationVersion(QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion));
    // The style in use, with the marks a dark palette would hide kept visible.
    setStyle(new ReadableStyle(style()->name()));
    keepPoolThreads();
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
    App app(argc, argv);
    app.start();
    return app.exec();
}

void App::start()
{
    Event_Open();
    windowMain::instance()->show();
}

void App::Event_Open()
{
    getPreferences();
    // The message waits for the event loop, so that it shows over the main
    // window rather than before it.
    if (!holdsAllIDs())
        QTimer::singleShot(0, this, [] { Seams::showMessage(Lingua::kNotSupported()); });
}

void App::Event_AppearanceChanged()
{
    setAppearance();
}

bool App::getPreferences()
{
    PreferenceValues values { vDetail, vAntiAlias, aUserID, aSiteID };
    if (!Seams::withRoom([&values] { Preferences::read(values); }))
        return false;
    vDetail = values.detail;
    vAntiAlias = values.antiAlias;
    aUserID = std::move(values.userIDs);
    aSiteID = std::move(values.siteIDs);
    return true;
}

bool App::holdsAllIDs() const
{
    return aUserID.extent() == IDTable::Extent::Whole && aSiteID.extent() == IDTable::Extent::Whole;
}

bool App::setPreferences()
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
    return setPreferences(detail, antiAlias);
}

bool App::setPreferences(qint64 detail, qint64 antiAlias)
{
    // The file's text is made in proportion to the ID tables: without room
    // for it, the old file stays, as it does when it cannot be written.
    bool written = false;
    if (!Seams::withRoom([&] { written = Preferences::write({ detail, antiAlias, aUserID, aSiteID }); }))
        return false;
    if (!written)
        Seams::showMessage(Lingua::kNotSupported());
    return written;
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
