#pragma once
// Shared helpers of the benchmark programs.
#include "app/parallel.h"
#include "controls/liststore.h"
#include "procstatus.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <thread>
#include <vector>

// The machine's cores, the threads the run's work may use (the CPUs the
// process may run on, capped by MESOLYN_THREADS) and the cap.
inline void printThreads()
{
    const QByteArray cap = qgetenv("MESOLYN_THREADS");
    std::printf("%u cores, %d threads, MESOLYN_THREADS=%s\n", std::thread::hardware_concurrency(),
        Parallel::threadCount(), cap.isEmpty() ? "(not set)" : cap.constData());
}

// Writes a CSV sample of `lines` lines such as
// "2024.03.01 00:00;12,3;45;0,07;1013,4;120;7,5;-3,25;812": a date/time and
// eight readings with decimal commas, separated by ";".
inline bool writeSample(const QString& path, int lines)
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
            "2024.03.%02d %02d:%02d;%d,%d;%d;%d,%02d;1013,%d;%d;%d,5;-%d,25;%d\n", day, hour, minute,
            10 + i % 20, i % 10, 40 + i % 50, i % 7, i % 100, i % 10, i % 360, i % 30, i % 15, i % 1000);
        chunk.append(line, n);
        if (chunk.size() > (1 << 20) - 128) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size() && file.flush();
}

// The room each chunk of appendGeneratedRows() has for a row's texts.
inline constexpr size_t kRowBuffer = 512;

// Appends `rows` generated rows of `width` cells to `store` through its
// chunked path, chunks side by side, as the program fills its big lists:
// make(row, cells, buffer) sets the `width` cells of row `row`, as views
// into `buffer` (kRowBuffer bytes of the chunk's own) or into lasting text.
template <class Make>
void appendGeneratedRows(ListStore& store, int rows, int width, size_t bytesPerRow, Make make)
{
    const std::vector<Parallel::Chunk> chunks = Parallel::chunks(rows, Parallel::kMinimumChunkRows);
    std::vector<size_t> counts;
    for (const Parallel::Chunk& chunk : chunks)
        counts.push_back(size_t(chunk.end - chunk.begin));
    store.appendRows(
        counts, width,
        [&](size_t c, ListStore::RowWriter& writer) {
            std::vector<QByteArrayView> cells(static_cast<size_t>(width));
            char buffer[kRowBuffer];
            for (qint64 row = chunks[c].begin; row < chunks[c].end; ++row) {
                make(int(row), cells.data(), buffer);
                writer.append(cells.data());
            }
        },
        bytesPerRow);
}
