// Times reading and splitting a CSV file of 1,000,000 lines, each a date/time
// and eight numbers, and prints the time and the peak memory of the process.
#include "importing/csvsplit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "unknown";
    // /proc files report no size, so read them whole rather than test atEnd.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed();
    }
    return "unknown";
}

bool writeSample(const QString& path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    chunk.reserve(1 << 20);
    char line[128];
    for (int i = 0; i < lines; ++i) {
        const int minute = i % 60, hour = (i / 60) % 24, day = 1 + (i / 1440) % 28;
        const int n = std::snprintf(line, sizeof line,
                                    "2024.03.%02d %02d:%02d;%d,%d;%d;%d,%02d;1013,%d;%d;%d,5;-%d,25;%d\n",
                                    day, hour, minute, 10 + i % 20, i % 10, 40 + i % 50, i % 7,
                                    i % 100, i % 10, i % 360, i % 30, i % 15, i % 1000);
        chunk.append(line, n);
        if (chunk.size() > (1 << 20) - 128) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    std::printf("file: %d lines, %.1f MB; peak RSS before reading: %s\n", kLines,
                double(bytes) / 1e6, peakRss().constData());

    QElapsedTimer timer;
    timer.start();
    const CsvSplitResult result = readCsvFile(path, ';');
    const qint64 ms = timer.elapsed();

    if (result.error != CsvError::None || result.table.rowCount() != kLines
        || result.table.columnCount() != 9) {
        std::fprintf(stderr, "unexpected result: error %d, %lld rows, %lld columns\n",
                     int(result.error), qlonglong(result.table.rowCount()),
                     qlonglong(result.table.columnCount()));
        return 1;
    }
    std::printf("read + split: %lld ms; peak RSS: %s\n", qlonglong(ms), peakRss().constData());
    return 0;
}
