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

QString App::idTablesNotice() const
{
    if (aUserID.recordsNotHeld() < 0 || aSiteID.recordsNotHeld() < 0)
        return Lingua::kPreferencesNotReadWhole();
    if (holdsAllIDs())
        return QString();
    return Lingua::kIDsPartlyListed(aUserID.rowCount(), aUserID.rowCount() + aUserID.recordsNotHeld(),
        aSiteID.rowCount(), aSiteID.rowCount() + aSiteID.recordsNotHeld());
}

bool App::setPreferences()
{
    return setPreferences(aUserID, aSiteID);
}

bool App::setPreferences(IDTable users, IDTable sites)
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
    return writePreferences({ detail, antiAlias, std::move(users), std::move(sites) });
}

bool App::setPreferences(qint64 detail, qint64 antiAlias)
{
    return writePreferences({ detail, antiAlias, aUserID, aSiteID });
}

bool App::writePreferences(PreferenceValues values)
{
    // The tables come out of the write with their places in the new file,
    // and only then become the application's. What the write made aside is
    // gone before a refusal is shown.
    bool written = false;
    if (!Seams::withRoom([&] {
            PreferenceValues made = std::move(values);
            written = Preferences::write(made);
            if (written) {
                aUserID = std::move(made.userIDs);
                aSiteID = std::move(made.siteIDs);
            }
        }))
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
