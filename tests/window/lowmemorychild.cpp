// Runs actions that allocate in proportion to the rows on a window with a
// large file, under a limit on the process's address space just above what
// it uses before the action, and says what came of each: "done" (no
// message, and no match row showing a text its cell no longer holds),
// "refused: <message>" (the window exactly as it was), or "FAULT" (a
// message and a changed window, more than one message, or a stale match). Crashing or
// aborting is the other way to fail. The low-memory test starts it as a
// process of its own.
//
//   lowmemory_child ROWS MARGIN_MB
//     every action once, MARGIN_MB above what the process uses; messages are
//     taken by the test hook, no box is shown.
//   lowmemory_child --sweep ROWS FROM_MB STEP_MB ACTION
//     the one action, named as in lowmemory.h, again and again with the
//     limit FROM_MB above what the process uses, then STEP_MB more each
//     time, until it goes through; refusals are shown in real message
//     boxes, which a timer closes as a user would.
#include "app/app.h"
#include "app/seams.h"
#include "lowmemory.h"
#include "mailcatcher.h"
#include "procstatus.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

enum class Outcome { Done, Refused, Fault };

// Runs `action` on a freshly prepared window under the limit `margin` bytes
// above what the process uses, and prints what came of it.
Outcome runLimited(
    windowMain* w, const QString& path, const LowMemory::Action& action, rlim_t margin, QStringList& messages)
{
    if (!LowMemory::prepare(w, path)) {
        std::printf("%s: could not prepare the window (%s)\n", action.name, qPrintable(messages.join('/')));
        std::exit(3);
    }
    QApplication::processEvents();
    const LowMemory::Picture before = LowMemory::picture(w, 200);
    messages.clear();
    messages.reserve(16);
    const long used = statusKb("VmSize:");
    if (used <= 0 || !limitAddressSpace(rlim_t(used) * 1024 + margin)) {
        std::printf("could not limit the address space\n");
        std::exit(3);
    }
    action.run(w);
    QApplication::processEvents();
    limitAddressSpace(RLIM_INFINITY);
    const LowMemory::Picture after = LowMemory::picture(w, 200);
    const bool unchanged = after == before;
    const QString stale = messages.isEmpty() ? LowMemory::staleMatch(w) : QString();
    const QString told = messages.join(QLatin1Char('/'));
    std::printf("[%lu MB] %s: ", static_cast<unsigned long>(margin >> 20), action.name);
    Outcome outcome = Outcome::Done;
    if (messages.isEmpty() && !stale.isEmpty()) {
        std::printf("FAULT: done, but the match list shows what is no longer there: %s\n", qPrintable(stale));
        outcome = Outcome::Fault;
    } else if (messages.isEmpty()) {
        std::printf("done\n");
    } else if (messages.size() > 1) {
        std::printf("FAULT: %lld messages for one action: %s\n", static_cast<long long>(messages.size()),
            qPrintable(told));
        outcome = Outcome::Fault;
    } else if (unchanged) {
        std::printf("refused: %s\n", qPrintable(told));
        outcome = Outcome::Refused;
    } else {
        std::printf("FAULT: %s, and the window changed: %s\n", qPrintable(told),
            qPrintable(LowMemory::firstDifference(before, after)));
        outcome = Outcome::Fault;
    }
    std::fflush(stdout);
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    const bool sweep = argc > 1 && std::strcmp(argv[1], "--sweep") == 0;
    if (sweep ? argc != 6 : argc > 3) {
        std::printf("usage: lowmemory_child ROWS MARGIN_MB | --sweep ROWS FROM_MB STEP_MB ACTION\n");
        return 3;
    }
    App app(argc, argv);
    QStringList messages;
    // A box the user would read and close: its text is taken and it is
    // closed as soon as it is up.
    QTimer closer;
    if (sweep) {
        QObject::connect(&closer, &QTimer::timeout, [&messages] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(5);
    } else {
        Seams::messageHook = [&messages](const QString& text) { messages.append(text); };
    }
    MailCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");

    const int first = sweep ? 2 : 1;
    const int rows = argc > first ? std::atoi(argv[first]) : 200000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readings.csv"));
    // The import action imports a file twice as large, which the memory the
    // first one left behind does not hold.
    LowMemory::fileToImport() = dir.filePath(QStringLiteral("more-readings.csv"));
    if (!LowMemory::writeFile(path, rows) || !LowMemory::writeFile(LowMemory::fileToImport(), 2 * rows)) {
        std::printf("could not write the files\n");
        return 3;
    }
    windowMain* w = windowMain::instance();
    w->resize(1000, 750);
    w->show();
    QApplication::processEvents();

    int faults = 0;
    if (sweep) {
        const rlim_t from = rlim_t(std::atoi(argv[3])) << 20;
        const rlim_t step = rlim_t(std::max(1, std::atoi(argv[4]))) << 20;
        const LowMemory::Action* action = nullptr;
        for (const LowMemory::Action& a : LowMemory::actions()) {
            if (std::strcmp(a.name, argv[5]) == 0)
                action = &a;
        }
        if (!action) {
            std::printf("no action \"%s\"\n", argv[5]);
            return 3;
        }
        // Up the limit until the action goes through; far beyond what it
        // needs, it must.
        bool through = false;
        for (rlim_t margin = from; margin <= from + 200 * step && !through; margin += step) {
            const Outcome outcome = runLimited(w, path, *action, margin, messages);
            faults += outcome == Outcome::Fault;
            through = outcome == Outcome::Done;
        }
        if (!through) {
            std::printf("FAULT: %s never went through\n", action->name);
            ++faults;
        }
    } else {
        const rlim_t margin = rlim_t(argc > 2 ? std::atoi(argv[2]) : 16) << 20;
        for (const LowMemory::Action& action : LowMemory::actions())
            faults += runLimited(w, path, action, margin, messages) == Outcome::Fault;
    }
    // With room again, everything works.
    messages.clear();
    if (!LowMemory::prepare(w, path) || !messages.isEmpty()) {
        std::printf("FAULT: the window does not work again with room (%s)\n", qPrintable(messages.join('/')));
        ++faults;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    return faults > 0 ? 1 : 0;
}
