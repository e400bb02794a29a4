// Fills a list with 1,000,000 rows of nine cells through the bulk path and
// reports the time taken and the memory it needed.
//
//   bench_listbox                 reserves room first, as an import of a file of known size does
//   bench_listbox --no-reserve    lets the store grow as the rows come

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

// The cells of row `row`: a date/time text one minute after the previous
// row's, and eight readings like "12.345" or "7.021".
struct RowMaker {
    char date[20];
    char numbers[8][8];
    QByteArrayView cells[kColumns];

    void make(int row)
    {
        const int minute = row % 60;
        const int hour = (row / 60) % 24;
        const int day = (row / 1440) % 28 + 1;
        const int month = (row / 40320) % 12 + 1;
        std::memcpy(date, "2023-01-01 00:00:00", 19);
        twoDigits(date + 5, month);
        twoDigits(date + 8, day);
        twoDigits(date + 11, hour);
        twoDigits(date + 14, minute);
        cells[0] = QByteArrayView(date, 19);
        for (int i = 0; i < 8; ++i) {
            const unsigned value = (unsigned(row) * 7919u + unsigned(i) * 104729u) % 100000u;
            char* out = numbers[i];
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
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool reserve = !(argc > 1 && std::strcmp(argv[1], "--no-reserve") == 0);

    // The text alone, and the time it takes to make it.
    RowMaker maker;
    QElapsedTimer timer;
    timer.start();
    size_t textBytes = 0;
    for (int row = 0; row < kRows; ++row) {
        maker.make(row);
        for (const QByteArrayView& cell : maker.cells)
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
    ListBoxModel* store = list.store();
    store->beginBulk();
    if (reserve)
        store->reserveRows(kRows, int(fileBytes));
    for (int row = 0; row < kRows; ++row) {
        maker.make(row);
        store->appendRowUtf8(maker.cells, kColumns);
    }
    const qint64 appendMs = timer.elapsed();
    store->endBulk();
    const qint64 fillMs = timer.elapsed();
    list.setScrollPosition(kRows / 2);
    QApplication::processEvents();
    const qint64 shownMs = timer.elapsed();

    const long hwmAfter = statusKb("VmHWM:");
    const long rssAfter = statusKb("VmRSS:");
    const double textMb = double(textBytes) / (1024.0 * 1024.0);
    const double growthMb = double(hwmAfter - hwmBefore) / 1024.0;

    std::printf("rows %d x %d cells, %s\n", list.rowCount(), list.columnCount(),
        reserve ? "room reserved for the file's size" : "no reservation");
    std::printf(
        "cell text         %10.1f MB (file as CSV %.1f MB)\n", textMb, double(fileBytes) / (1024.0 * 1024.0));
    std::printf("making the text   %10lld ms (included below)\n", static_cast<long long>(makeMs));
    std::printf("appending rows    %10lld ms\n", static_cast<long long>(appendMs));
    std::printf("endBulk           %10lld ms\n", static_cast<long long>(fillMs - appendMs));
    std::printf("scroll and paint  %10lld ms\n", static_cast<long long>(shownMs - fillMs));
    std::printf("VmHWM before      %10.1f MB, after %.1f MB\n", hwmBefore / 1024.0, hwmAfter / 1024.0);
    std::printf("VmRSS before      %10.1f MB, after %.1f MB\n", rssBefore / 1024.0, rssAfter / 1024.0);
    std::printf("peak growth       %10.1f MB = %.2f x the cell text\n", growthMb, growthMb / textMb);
    std::printf("store memoryBytes %10.1f MB = %.2f x the cell text\n",
        double(store->memoryBytes()) / (1024.0 * 1024.0), double(store->memoryBytes()) / double(textBytes));

    // Sanity: the text reads back.
    maker.make(kRows - 1);
    if (store->cellUtf8(kRows - 1, 0) != maker.cells[0] || store->cellUtf8(kRows - 1, 8) != maker.cells[8]) {
        std::printf("read-back FAILED\n");
        return 1;
    }
    timer.restart();
    list.removeAllRows();
    std::printf("removeAllRows     %10lld ms\n", static_cast<long long>(timer.elapsed()));
    return 0;
}
