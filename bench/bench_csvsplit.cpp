// Times reading and splitting a CSV file of 1,000,000 lines, each a date/time
// and eight numbers, into lines as the import does (on all cores, or as many
// as MESOLYN_THREADS allows), and prints the threads it ran on, the time and
// the peak memory of the process.
#include "benchsupport.h"
#include "importing/csvsplit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    printThreads();
    constexpr int kLines = 1000000;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!writeSample(path, kLines)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const qint64 bytes = QFileInfo(path).size();
    std::printf("file: %d lines, %.1f MB; peak RSS before reading: %s\n", kLines, double(bytes) / 1e6,
        QByteArray::number(statusKb("VmHWM:")).append(" kB").constData());

    QElapsedTimer timer;
    timer.start();
    const CsvLinesResult lines = readCsvFileLines(path, ';');
    const qint64 linesMs = timer.elapsed();
    if (lines.error != CsvError::None || lines.lines.rowCount() != kLines || lines.lines.columns != 9) {
        std::fprintf(stderr, "unexpected line split: error %d, %lld rows\n", int(lines.error),
            qlonglong(lines.lines.rowCount()));
        return 1;
    }
    std::printf("read + split into lines: %lld ms; peak RSS: %s\n", qlonglong(linesMs),
        QByteArray::number(statusKb("VmHWM:")).append(" kB").constData());
    return 0;
}
