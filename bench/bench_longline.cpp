// Imports a file of many one-field lines and one long line of empty fields
// (by default 20,000 lines of "1" and one of 20,000 ";", about 60 KB)
// through the program's own import, paints the editor list, and prints the
// time and the peak memory of the process. The list keeps each row's own
// cells, so the peak follows the file's cells; target under 150 MB.
//
//   bench_longline [short lines] [delimiters in the long line]
//   scripts/peak-memory runs it under /usr/bin/time -v.

#include "app/app.h"
#include "benchsupport.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int delimiters = argc > 2 ? std::atoi(argv[2]) : 20000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "1\n";
    text += QByteArray(delimiters, ';') + '\n';
    if (file.write(text) != text.size())
        return 1;
    file.close();

    windowMain* w = windowMain::instance();
    w->show();
    QApplication::processEvents();
    const long before = statusKb("VmHWM:");
    QElapsedTimer timer;
    timer.start();
    if (!w->importCSVFile(path, QStringLiteral(";")))
        return 1;
    QApplication::processEvents();
    std::printf(
        "%d lines and one of %d \";\" (%.0f KB): %d rows x %d columns imported and painted in %lld ms; "
        "peak RSS %.0f MB (before the import %.0f MB), list store %.2f MB; target peak under 150 MB\n",
        lines, delimiters, double(text.size()) / 1024.0, w->lstImport->rowCount(),
        w->lstImport->columnCount(), static_cast<long long>(timer.elapsed()), statusKb("VmHWM:") / 1024.0,
        before / 1024.0, double(w->lstImport->store()->memoryBytes()) / 1e6);
    return 0;
}
