// Starts the program in a process of its own, for the start-up test.
//
//   startup_child users LINES MARGIN_MB         LINES user IDs
//   startup_child description MEGABYTES MARGIN_MB  one user ID with a description that long
//     the start on a preferences file far beyond what the program holds,
//     under a limit on the process's address space just above what it uses
//     before the start, and what came of it:
//       users: N / sites: N   the rows of the user and site combo boxes
//       messages: ...         the messages shown, joined by "/"
//       file: unchanged       or "changed": the start must not write the file
//       start: N ms
//     Crashing or aborting is the way to fail.
//
//   startup_child run
//     the program's own start and run (App::run), under whatever limits the
//     process was started with; once the main window has been painted, it
//     prints "painted: VmSize N kB, VmPeak N kB" and chooses File > Exit, as
//     a user would. The exit code is the program's.
//
//   startup_child pool COUNT MARGIN_KB
//     keeps COUNT threads in the global pool under a limit MARGIN_KB above
//     the address space the process uses, prints "started: N" and
//     "maximum: N", hands the pool one more task with the limit lifted
//     ("task: ran" once it ran) and ends, which waits for the pool.
#include "app/app.h"
#include "app/parallel.h"
#include "app/preferences.h"
#include "app/seams.h"
#include "mainwindow/windowmain.h"
#include "procstatus.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

bool writeFile(const QString& path, const QByteArray& shape, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    const auto flush = [&file, &chunk](qsizetype atLeast) {
        if (chunk.size() < atLeast)
            return true;
        const bool written = file.write(chunk) == chunk.size();
        chunk.resize(0);
        return written;
    };
    if (shape == "users") {
        for (qint64 n = 1; n <= count; ++n) {
            const QByteArray number = QByteArray::number(n);
            chunk += "User-ID<BREAK>User number " + number + "<BREAK>U" + number + '\n';
            if (!flush(1 << 20))
                return false;
        }
    } else {
        chunk = "Precision<BREAK>70\nUser-ID<BREAK>";
        const QByteArray block(1 << 20, 'd');
        for (qint64 mb = 0; mb < count; ++mb) {
            chunk += block;
            if (!flush(1 << 20))
                return false;
        }
        chunk += "<BREAK>U1\n";
    }
    return flush(0) && file.flush();
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// Set for "run": the main window's first paint ends the run.
bool s_exitOncePainted = false;

// Watches every event for the first paint of a widget of the main window;
// once that paint (all of the window's widgets are painted together) is
// over, File > Exit is chosen.
class ExitOncePainted : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && windowMain::exists()) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == windowMain::instance()) {
                m_done = true;
                QTimer::singleShot(0, [] {
                    std::printf(
                        "painted: VmSize %ld kB, VmPeak %ld kB\n", statusKb("VmSize:"), statusKb("VmPeak:"));
                    std::fflush(stdout);
                    windowMain::instance()->MenuQuit()->trigger();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

void watchForThePaint()
{
    if (s_exitOncePainted)
        qApp->installEventFilter(new ExitOncePainted(qApp));
}

int keepPool(int argc, char** argv, int count, rlim_t margin)
{
    QCoreApplication app(argc, argv);
    const long used = statusKb("VmSize:");
    if (used <= 0 || !limitAddressSpace(rlim_t(used) * 1024 + margin)) {
        std::printf("could not limit the address space\n");
        return 3;
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    const Parallel::PoolThreads kept = Parallel::keepPoolThreads(pool, count);
    limitAddressSpace(RLIM_INFINITY);
    std::printf("started: %d\nmaximum: %d\n", kept.started, pool->maxThreadCount());
    std::fflush(stdout);
    if (kept.started > 0) {
        QSemaphore ran;
        pool->start([&ran] { ran.release(); });
        if (ran.tryAcquire(1, 10000))
            std::printf("task: ran\n");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForThePaint)

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "run") == 0) {
        s_exitOncePainted = true;
        return App::run(argc, argv);
    }
    if (argc == 4 && std::strcmp(argv[1], "pool") == 0)
        return keepPool(argc, argv, std::atoi(argv[2]), rlim_t(std::atoi(argv[3])) << 10);
    if (argc < 4) {
        std::printf("usage: startup_child users|description COUNT MARGIN_MB | run | pool COUNT MARGIN_KB\n");
        return 3;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    QStringList messages;
    Seams::messageHook = [&messages](const QString& text) { messages.append(text); };

    const QString path = Preferences::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFile(path, QByteArray(argv[1]), std::atoll(argv[2]))) {
        std::printf("could not write %s\n", qPrintable(path));
        return 3;
    }
    const QByteArray hash = fileHash(path);
    const long used = statusKb("VmSize:");
    if (used <= 0 || !limitAddressSpace(rlim_t(used) * 1024 + (rlim_t(std::atoi(argv[3])) << 20))) {
        std::printf("could not limit the address space\n");
        return 3;
    }

    QElapsedTimer timer;
    timer.start();
    app.start();
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    limitAddressSpace(RLIM_INFINITY);

    const windowMain* w = windowMain::instance();
    std::printf("users: %d\nsites: %d\nmessages: %s\nfile: %s\nstart: %lld ms\n", w->cmbUser->count(),
        w->cmbSite->count(), qPrintable(messages.join(QLatin1Char('/'))),
        fileHash(path) == hash ? "unchanged" : "changed", static_cast<long long>(ms));
    return 0;
}
