// Paints the graph canvas offscreen over 1,000,000 air-temperature records
// at detail 50 and 100 and reports the time of each paint.
//
// The first paint after the records change reads the viewed column once
// (the kept values); the paints after it only sample and draw.
//
//   bench_graph [width height]    canvas size, default 1600 x 800

#include "app/app.h"
#include "benchsupport.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 16;
constexpr int kRepeats = 10;

// Fills the export list with ATM records: header cells, a time stamp one
// minute after the previous one, and three readings like "12.345", every
// 97th one missing ("X").
void fillRecords(ListBox* list)
{
    list->removeAllRows();
    list->setColumnCount(kColumns);
    appendGeneratedRows(
        *list->store(), kRows, kColumns, 40, [](int row, QByteArrayView* cells, char* buffer) {
            const auto at = unsigned(row);
            const unsigned minute = at % 60;
            const unsigned hour = (at / 60) % 24;
            const unsigned day = (at / 1440) % 28 + 1;
            const unsigned month = (at / 40320) % 12 + 1;
            char* stamp = buffer;
            std::snprintf(stamp, 13, "2023%02u%02u%02u%02u", month, day, hour, minute);
            cells[0] = QByteArrayView("ATM");
            cells[1] = QByteArrayView("observer");
            cells[2] = QByteArrayView("SITE_ID:1234");
            cells[3] = QByteArrayView(stamp, 12);
            const QByteArrayView missing("X");
            for (int i = 0; i < 3; ++i) {
                char* number = buffer + 16 + 16 * i;
                const double value = 10.0 + 15.0 * std::sin(row / 5000.0 + i) + 4.0 * std::sin(row / 7.0);
                const int length = std::snprintf(number, 16, "%.3f", value);
                cells[4 + i] = (row + i) % 97 == 0 ? missing : QByteArrayView(number, length);
            }
            for (int c = 7; c < kColumns; ++c)
                cells[c] = missing;
        });
}

double paintMs(windowMain* w, QImage& image)
{
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&image);
    w->cnvPlot_Paint(painter);
    painter.end();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 1600;
    const int height = argc > 2 ? std::atoi(argv[2]) : 800;

    windowMain* w = windowMain::instance();
    // The graph variables first: choosing one assembles the (empty) editor
    // list, which would replace the records filled below.
    w->sActiveProtocol = QStringLiteral("ATM");
    w->initpopView();
    QElapsedTimer timer;
    timer.start();
    fillRecords(w->lstExport);
    std::printf("records %d x %d cells, filled in %lld ms\n", w->lstExport->rowCount(), kColumns,
        static_cast<long long>(timer.elapsed()));
    w->cnvPlot->resize(width, height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    std::printf(
        "canvas %d x %d, anti-aliasing %lld\n", width, height, static_cast<long long>(app.vAntiAlias));

    // One paint to load fonts and glyphs, which later paints find ready.
    paintMs(w, image);

    for (const qint64 detail : { 50, 100 }) {
        app.vDetail = detail;
        // Any change of the records makes the kept values stale.
        w->lstExport->setCell(0, 4, QString::number(detail) + QStringLiteral(".000"));
        const double first = paintMs(w, image);
        double total = 0.0;
        double slowest = 0.0;
        for (int i = 0; i < kRepeats; ++i) {
            const double ms = paintMs(w, image);
            total += ms;
            slowest = std::max(slowest, ms);
        }
        std::printf(
            "detail %3lld: first paint (reads the column) %7.1f ms, then %7.1f ms per paint (slowest %.1f)\n",
            static_cast<long long>(detail), first, total / kRepeats, slowest);
    }

    // The section mode with markers and all statistics lines, at full detail.
    for (int row = 4; row <= 10; ++row)
        w->lstStats->setCellCheck(row, 0, true);
    w->vSelectionMode = 1;
    w->bShowMarker = true;
    w->bShowStatistics = true;
    w->vMarkX1 = width / 4;
    w->vMarkX2 = width / 2;
    double total = 0.0;
    for (int i = 0; i < kRepeats; ++i)
        total += paintMs(w, image);
    std::printf("detail 100 with section and statistics lines: %7.1f ms per paint\n", total / kRepeats);
    return 0;
}
