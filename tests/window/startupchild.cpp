// Starts the program as it starts for the user, on a preferences file far
// beyond what it holds, under a limit on the process's address space just
// above what it uses before the start, and says what came of it:
//   users: N / sites: N   the rows of the user and site combo boxes
//   messages: ...         the messages shown, joined by "/"
//   file: unchanged       or "changed": the start must not write the file
//   start: N ms
// Crashing or aborting is the way to fail. The start-up test runs it as a
// process of its own.
//
//   startup_child users LINES MARGIN_MB         LINES user IDs
//   startup_child description MEGABYTES MARGIN_MB  one user ID with a description that long
#include "app/app.h"
#include "app/preferences.h"
#include "app/seams.h"
#include "mainwindow/windowmain.h"
#include "procstatus.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::printf("usage: startup_child users|description COUNT MARGIN_MB\n");
        return 3;
    }
    // One heap for all threads, so that the limit reaches every thread's
    // allocations alike.
    mallopt(M_ARENA_MAX, 1);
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
