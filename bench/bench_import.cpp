// Imports generated CSV files of 100,000 and 1,000,000 lines (a date/time
// and eight numbers each) into the main window through the program's own
// import, without its file and delimiter dialogs, and prints the time taken
// and the peak memory of the process; then unchecks and checks all rows
// through the Check / Uncheck box.
//
//   bench_import           both sizes, each in a fresh process
//   bench_import LINES     one file of LINES lines in this process

#include "benchsupport.h"
#include "app/app.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {


int benchOne(int lines)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!writeSample(path, lines)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const double fileMb = double(QFileInfo(path).size()) / 1e6;

    windowMain* window = windowMain::instance();
    window->show();
    QCoreApplication::processEvents();
    const long before = statusKb("VmHWM:");

    QElapsedTimer timer;
    timer.start();
    const bool imported = window->importCSVFile(path, QStringLiteral(";"));
    const qint64 importMs = timer.elapsed();
    QCoreApplication::processEvents(); // lay out and paint the new rows
    const qint64 shownMs = timer.elapsed();
    const long after = statusKb("VmHWM:");

    if (!imported || window->lstImport->rowCount() != lines || window->lstImport->columnCount() != 10
        || window->lstExport->rowCount() != lines) {
        std::fprintf(stderr, "unexpected result: %d rows, %d columns\n", window->lstImport->rowCount(),
            window->lstImport->columnCount());
        return 1;
    }
    // Unchecking every row through the Check / Uncheck box, then checking
    // them again: one pass over the selection and one recount each.
    window->lstImport->selectAll();
    QCoreApplication::processEvents();
    timer.restart();
    window->chkMarkUnmark_Action();
    const qint64 uncheckMs = timer.elapsed();
    const qint64 uncheckedCount = window->vChecked;
    timer.restart();
    window->chkMarkUnmark_Action();
    const qint64 checkMs = timer.elapsed();
    if (uncheckedCount != 0 || window->vChecked != lines) {
        std::fprintf(stderr, "unexpected counts: %lld after unchecking, %lld after checking\n",
            qlonglong(uncheckedCount), qlonglong(window->vChecked));
        return 1;
    }

    const double peakMb = double(after) * 1024.0 / 1e6;
    const double beforeMb = double(before) * 1024.0 / 1e6;
    std::printf("%8d lines, %5.1f MB: import %5lld ms (%5lld ms with the first paint); peak RSS %6.1f MB = "
                "%.2f x the file; before the import %5.1f MB, growth %.2f x the file\n",
        lines, fileMb, qlonglong(importMs), qlonglong(shownMs), peakMb, peakMb / fileMb, beforeMb,
        (peakMb - beforeMb) / fileMb);
    std::printf(
        "%8s  uncheck all %lld ms, check all %lld ms\n", "", qlonglong(uncheckMs), qlonglong(checkMs));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        QStandardPaths::setTestModeEnabled(true);
        App app(argc, argv);
        Seams::messageHook
            = [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
        return benchOne(std::atoi(argv[1]));
    }
    // Each size in a process of its own, so that each peak is its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* lines : { "100000", "1000000" }) {
        const int status = std::system((std::string("\"") + argv[0] + "\" " + lines).c_str());
        if (status != 0)
            return 1;
    }
    return 0;
}
