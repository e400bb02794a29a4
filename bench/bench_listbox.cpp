// Fills a list with 1,000,000 rows of nine cells through the store's chunked
// path (chunks side by side, as the program fills its big lists) and reports
// the time taken and the memory it needed.
//
//   bench_listbox

#include "benchsupport.h"
#include "controls/listbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 9;

void twoDigits(char* out, int value)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

// The cells of row `row`, as views into `buffer`: a date/time text one
// minute after the previous row's, and eight readings like "12.345" or
// "7.021".
void makeRow(int row, QByteArrayView* cells, char* buffer)
{
    const int minute = row % 60;
    const int hour = (row / 60) % 24;
    const int day = (row / 1440) % 28 + 1;
    const int month = (row / 40320) % 12 + 1;
    char* date = buffer;
    std::memcpy(date, "2023-01-01 00:00:00", 19);
    twoDigits(date + 5, month);
    twoDigits(date + 8, day);
    twoDigits(date + 11, hour);
    twoDigits(date + 14, minute);
    cells[0] = QByteArrayView(date, 19);
    for (int i = 0; i < 8; ++i) {
        const unsigned value = (unsigned(row) * 7919u + unsigned(i) * 104729u) % 100000u;
        char* out = buffer + 32 + 8 * i;
        int length = 0;
        if (value >= 10000)
            out[length++] = char('0' + value / 10000);
        out[length++] = char('0' + value / 1000 % 10);
        out[length++] = '.';
        out[length++] = char('0' + value / 100 % 10);
        out[length++] = char('0' + value / 10 % 10);
        out[length++] = char('0' + value % 10);
        cells[i + 1] = QByteArrayView(out, length);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The text alone, and the time it takes to make it.
    QByteArrayView cells[kColumns];
    char buffer[kRowBuffer];
    QElapsedTimer timer;
    timer.start();
    size_t textBytes = 0;
    for (int row = 0; row < kRows; ++row) {
        makeRow(row, cells, buffer);
        for (const QByteArrayView& cell : cells)
            textBytes += size_t(cell.size());
    }
    const qint64 makeMs = timer.elapsed();
    // The size of the same table as a CSV file: a delimiter or line end per cell.
    const size_t fileBytes = textBytes + size_t(kRows) * kColumns;

    ListBox list;
    list.setColumnCount(kColumns);
    list.setColumnWidths(QStringLiteral("*,*,*,*,*,*,*,*,*"));
    list.resize(900, 600);
    list.show();
    QApplication::processEvents();

    const long hwmBefore = statusKb("VmHWM:");
    const long rssBefore = statusKb("VmRSS:");

    timer.restart();
    ListStore* store = list.store();
    appendGeneratedRows(*store, kRows, kColumns, fileBytes / kRows + 1, makeRow);
    const qint64 fillMs = timer.elapsed();
    list.setScrollPosition(kRows / 2);
    QApplication::processEvents();
    const qint64 shownMs = timer.elapsed();

    const long hwmAfter = statusKb("VmHWM:");
    const long rssAfter = statusKb("VmRSS:");
    const double textMb = double(textBytes) / (1024.0 * 1024.0);
    const double growthMb = double(hwmAfter - hwmBefore) / 1024.0;

    std::printf("rows %d x %d cells\n", list.rowCount(), list.columnCount());
    printThreads();
    std::printf(
        "cell text         %10.1f MB (file as CSV %.1f MB)\n", textMb, double(fileBytes) / (1024.0 * 1024.0));
    std::printf("making the text   %10lld ms (included below)\n", static_cast<long long>(makeMs));
    std::printf("appending rows    %10lld ms\n", static_cast<long long>(fillMs));
    std::printf("scroll and paint  %10lld ms\n", static_cast<long long>(shownMs - fillMs));
    std::printf("VmHWM before      %10.1f MB, after %.1f MB\n", hwmBefore / 1024.0, hwmAfter / 1024.0);
    std::printf("VmRSS before      %10.1f MB, after %.1f MB\n", rssBefore / 1024.0, rssAfter / 1024.0);
    std::printf("peak growth       %10.1f MB = %.2f x the cell text\n", growthMb, growthMb / textMb);
    std::printf("store memoryBytes %10.1f MB = %.2f x the cell text\n",
        double(store->memoryBytes()) / (1024.0 * 1024.0), double(store->memoryBytes()) / double(textBytes));

    // Sanity: the text reads back.
    makeRow(kRows - 1, cells, buffer);
    if (store->cellUtf8(kRows - 1, 0) != cells[0] || store->cellUtf8(kRows - 1, 8) != cells[8]) {
        std::printf("read-back FAILED\n");
        return 1;
    }
    timer.restart();
    list.removeAllRows();
    std::printf("removeAllRows     %10lld ms\n", static_cast<long long>(timer.elapsed()));
    return 0;
}
