// The start of the program with a large preferences file: the time to read
// it and to show the main window, and the peak memory.
//
//   bench_preferences [megabytes] [shape] [lines]
//
// Shapes of the file:
//   records  lines that the reader passes over or that overwrite each other
//            (number records, unknown keys, ID records with long extra fields)
//   line     one line of an unknown key, as long as the whole file
//   ids      user and site ID records, all of which are kept
//   short    short number records ("Precision<BREAK>50"), one after another,
//            so that the lines are many and the work per line shows
//   users    user ID records "User-ID<BREAK>User number N<BREAK>UN", N from
//            1 up; with [lines], exactly that many whatever the size
//   description  one user ID record whose description fills the file
//   full     as many user and site IDs as the program holds, each text as
//            long as it holds: the most a start has to show ([megabytes] is
//            not used)
// After the start, the ID dialog is opened (it reads the file again and
// lists the IDs) and cancelled, and its time is shown too; then the saves:
// the settings as OK in Preferences saves them (the IDs read again from the
// file under the lock, and the file written), and OK in the ID dialog with
// nothing changed and with one ID changed (the dialog's opening not
// counted).
// Run under /usr/bin/time -v for the peak resident size as the system sees it.
#include "app/app.h"
#include "app/preferences.h"
#include "app/seams.h"
#include "benchsupport.h"
#include "controls/listbox.h"
#include "dialogs/windowid.h"
#include "mainwindow/windowmain.h"
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

bool writePreferences(const QString& path, qint64 bytes, const QByteArray& shape, qint64 lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    chunk.reserve(1 << 20);
    qint64 written = 0;
    qint64 line = 0;
    if (shape == "line")
        chunk = "Notes<BREAK>";
    else if (shape == "description")
        chunk = "Precision<BREAK>50\nUser-ID<BREAK>";
    if (shape == "full") {
        const IDBounds most = Preferences::kIDBounds;
        lines = 2 * qint64(most.rows);
        bytes = 0;
    }
    while (lines > 0 ? line < lines : written < bytes) {
        if (shape == "line" || shape == "description") {
            chunk.append(QByteArray(1 << 20, 'x'));
        } else if (shape == "short") {
            chunk.append("Precision<BREAK>50\n");
        } else if (shape == "full") {
            const qsizetype length = Preferences::kIDBounds.textLength;
            const QByteArray n = QByteArray::number(line);
            chunk.append(line % 2 ? "User-ID<BREAK>" : "Site-ID<BREAK>");
            chunk.append(n + QByteArray(length - n.size(), 'd') + "<BREAK>" + n
                + QByteArray(length - n.size(), 'i') + '\n');
        } else if (shape == "users") {
            const QByteArray n = QByteArray::number(line + 1);
            chunk.append("User-ID<BREAK>User number " + n + "<BREAK>U" + n + '\n');
        } else if (shape == "ids") {
            chunk.append(line % 2 ? "User-ID<BREAK>Observer " : "Site-ID<BREAK>Station ");
            chunk.append(QByteArray::number(line));
            chunk.append(line % 2 ? "<BREAK>U" : "<BREAK>S");
            chunk.append(QByteArray::number(line));
            chunk.append('\n');
        } else {
            switch (line % 4) {
            case 0:
                chunk.append("Precision<BREAK>" + QByteArray::number(line % 101) + "\n");
                break;
            case 1:
                chunk.append("AntiAlias<BREAK>" + QByteArray::number(line % 3) + "<BREAK>"
                    + QByteArray(200, 'a') + "\n");
                break;
            case 2:
                chunk.append("Comment<BREAK>" + QByteArray(300, 'c') + "\n");
                break;
            default:
                chunk.append("Window<BREAK>" + QByteArray::number(line) + "<BREAK>"
                    + QByteArray::number(line * 7) + "\n");
                break;
            }
        }
        ++line;
        if (chunk.size() >= (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    if (shape == "line")
        chunk.append('\n');
    else if (shape == "description")
        chunk.append("<BREAK>U1\n");
    return file.write(chunk) == chunk.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    const QByteArray shape = argc > 2 ? QByteArray(argv[2]) : QByteArray("records");
    const qint64 lines = argc > 3 && shape == "users" ? std::atoll(argv[3]) : 0;
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    // A message is printed, not shown in a box that waits for a click.
    Seams::messageHook = [](const QString& text) { std::printf("message: %s\n", qPrintable(text)); };

    const QString path = Preferences::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writePreferences(path, megabytes << 20, shape, lines)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const long before = statusKb("VmRSS:");

    QElapsedTimer timer;
    timer.start();
    app.Event_Open();
    const qint64 readMs = timer.elapsed();
    windowMain::instance()->show();
    QCoreApplication::processEvents();
    const qint64 startMs = timer.elapsed();
    const int users = app.aUserID.rowCount();
    const int sites = app.aSiteID.rowCount();
    const long startPeak = statusKb("VmHWM:");

    timer.restart();
    windowID* dialog = windowID::instance();
    const int listed = dialog->tableUser()->rowCount() + dialog->tableSite()->rowCount();
    dialog->reject();
    QCoreApplication::processEvents();
    const qint64 dialogMs = timer.elapsed();

    timer.restart();
    const bool settingsSaved = app.setPreferences(app.vDetail, app.vAntiAlias);
    const qint64 settingsMs = timer.elapsed();
    windowID* again = windowID::instance();
    timer.restart();
    again->buttonOK()->click();
    QCoreApplication::processEvents();
    const qint64 idOkMs = timer.elapsed();
    // The same with the first ID listed changed.
    windowID* edited = windowID::instance();
    ListBox* list = edited->tableUser()->rowCount() > 0 ? edited->tableUser() : edited->tableSite();
    if (list->rowCount() > 0)
        list->setCell(0, 1, QStringLiteral("changed"));
    timer.restart();
    edited->buttonOK()->click();
    QCoreApplication::processEvents();
    const qint64 idEditMs = timer.elapsed();

    std::printf("preferences file: %lld MB (%s), %d user and %d site IDs kept\n",
        static_cast<long long>(QFileInfo(path).size() >> 20), shape.constData(), users, sites);
    std::printf("read: %lld ms, start with the window shown: %lld ms\n", static_cast<long long>(readMs),
        static_cast<long long>(startMs));
    std::printf(
        "ID dialog opened with %d IDs and cancelled: %lld ms\n", listed, static_cast<long long>(dialogMs));
    std::printf("settings saved as OK in Preferences does: %s, %lld ms; ID dialog OK, nothing changed: %lld "
                "ms, one ID changed: %lld ms\n",
        settingsSaved ? "yes" : "no", static_cast<long long>(settingsMs), static_cast<long long>(idOkMs),
        static_cast<long long>(idEditMs));
    std::printf(
        "resident before the read: %ld MB, peak after the start: %ld MB, after the ID dialog: %ld MB\n",
        before / 1024, startPeak / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}
