// Runs each action that allocates in proportion to the rows on a window with
// a large file, under a limit on the process's address space just above what
// it uses before the action, and says what came of it: "done" (no message),
// "refused: <message>" (the window exactly as it was), or "FAULT" (a message
// and a changed window). Crashing or aborting is the other way to fail.
// The low-memory test starts it as a process of its own.
//
//   lowmemory_child [ROWS] [MARGIN_MB]
#include "app/app.h"
#include "app/seams.h"
#include "lowmemory.h"
#include "mailcatcher.h"
#include "procstatus.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {

// The soft limit on the address space; RLIM_INFINITY lifts it again (up to
// the hard limit, which is left alone).
bool limitAddressSpace(rlim_t bytes)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // One heap for all threads: otherwise each worker thread's heap keeps
    // address space of its own in reserve, which a limit set afterwards does
    // not reach.
    mallopt(M_ARENA_MAX, 1);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    QStringList messages;
    Seams::messageHook = [&messages](const QString& text) { messages.append(text); };
    MailCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");

    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const rlim_t margin = rlim_t(argc > 2 ? std::atoi(argv[2]) : 16) << 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readings.csv"));
    if (!LowMemory::writeFile(path, rows)) {
        std::printf("could not write %s\n", qPrintable(path));
        return 3;
    }
    windowMain* w = windowMain::instance();
    w->resize(1000, 750);
    w->show();
    QApplication::processEvents();

    int faults = 0;
    for (const LowMemory::Action& action : LowMemory::actions()) {
        if (!LowMemory::prepare(w, path)) {
            std::printf(
                "%s: could not prepare the window (%s)\n", action.name, qPrintable(messages.join('/')));
            return 3;
        }
        QApplication::processEvents();
        const LowMemory::Picture before = LowMemory::picture(w, 200);
        messages.clear();
        const long used = statusKb("VmSize:");
        if (used <= 0 || !limitAddressSpace(rlim_t(used) * 1024 + margin)) {
            std::printf("could not limit the address space\n");
            return 3;
        }
        action.run(w);
        QApplication::processEvents();
        limitAddressSpace(RLIM_INFINITY);
        const LowMemory::Picture after = LowMemory::picture(w, 200);
        const bool unchanged = LowMemory::samePicture(before, after, action);
        if (messages.isEmpty()) {
            std::printf("%s: done\n", action.name);
        } else if (unchanged) {
            std::printf("%s: refused: %s\n", action.name, qPrintable(messages.join(QLatin1Char('/'))));
        } else {
            std::printf("%s: FAULT: %s, and the window changed: %s\n", action.name,
                qPrintable(messages.join('/')), qPrintable(LowMemory::firstDifference(before, after)));
            ++faults;
        }
        std::fflush(stdout);
    }
    // With room again, everything works.
    messages.clear();
    if (!LowMemory::prepare(w, path) || !messages.isEmpty()) {
        std::printf("FAULT: the window does not work again with room (%s)\n", qPrintable(messages.join('/')));
        ++faults;
    }
    return faults > 0 ? 1 : 0;
}
