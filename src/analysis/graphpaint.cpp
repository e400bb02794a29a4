// The paint of the graph canvas, drawn whole on every paint: background and
// top line, the scale of the value kind, the series of the viewed column,
// the ticked statistics lines, then the cursor marker or the section.
#include "analysis/graph.h"
#include "analysis/statistics.h"
#include "app/app.h"
#include "app/numbers.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// Opacity of the painter for a transparency in percent (0 opaque).
double opacity(double transparency)
{
    return 1.0 - transparency / 100.0;
}

// Width of the first screen in pixels, which bounds how many rows the
// series samples.
int screenWidth(int fallback)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty() || !screens.first())
        return std::max(fallback, 1);
    return std::max(screens.first()->geometry().width(), 1);
}

} // namespace

void windowMain::cnvPlot_Paint(QPainter& g)
{
    const int W = cnvPlot->width();
    const int H = cnvPlot->height();
    const qint64 n = lstExport->rowCount();
    App* app = App::instance();

    // Anti-aliasing: 0 none, 1 shapes, 2 shapes, text and scaled pictures.
    switch (app ? app->vAntiAlias : 1) {
    case 0:
        g.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
        break;
    case 1:
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
        break;
    case 2:
        g.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, true);
        break;
    default:
        break;
    }
    // A 1-pixel line at whole coordinates lies on pixel centres once shifted
    // by half a pixel, so anti-aliasing does not smear it over two rows.
    const double half = g.testRenderHint(QPainter::Antialiasing) ? 0.5 : 0.0;
    const auto hairline = [&](double xa, double ya, double xb, double yb, const QColor& colour) {
        g.setPen(QPen(colour, 1));
        g.drawLine(QLineF(xa + half, ya + half, xb + half, yb + half));
    };
    const auto text = [&](double x, double baseline, const QString& s, const QColor& colour) {
        g.setPen(colour);
        g.drawText(QPointF(x, baseline), s);
    };

    // Theme colours of the light or dark appearance.
    const bool dark = Seams::isDarkAppearance();
    cFill = dark ? QColor(0x00, 0x00, 0x00) : QColor(0x2D, 0x2D, 0x2D);
    cBack = dark ? QColor(0x1D, 0x1D, 0x1D) : QColor(0xFF, 0xFF, 0xFF);
    cDraw = dark ? QColor(0x22, 0x22, 0x22) : QColor(0xBB, 0xBB, 0xBB);
    cPlot = dark ? QColor(0xF8, 0xBA, 0x00) : QColor(0xFF, 0x00, 0x00);
    colorSpot = dark ? QColor(0xF8, 0xBA, 0x00) : QColor(0xAA, 0xAA, 0xAA);
    colorText = dark ? QColor(0x88, 0x88, 0x88) : QColor(0xBB, 0xBB, 0xBB);

    // Background and the one frame line along the top.
    g.setOpacity(1.0);
    g.fillRect(QRectF(0, 0, W, H), cBack);
    hairline(0, 0, W, 0, QColor(0xAA, 0xAA, 0xAA));

    // The scale of the value kind with its grid lines and labels at both ends.
    const int zero = Graph::zeroLine(sSetMode, sActiveProtocol, H);
    const double p = Graph::pixelsPerUnit(sSetMode, H);
    const QFontMetricsF labelMetrics(g.font());
    for (const Graph::GridLine& line : Graph::gridLines(sSetMode, sUnit, H)) {
        hairline(0, line.y, W, line.y, cDraw);
        text(5, line.y - 5, line.label, colorText);
        text(W - labelMetrics.horizontalAdvance(line.label) - 5, line.y - 5, line.label, colorText);
    }

    // Without records or without room there is nothing to plot or mark.
    if (n == 0 || W <= 0)
        return;

    // The series of the viewed column, sampled by the graph detail.
    if (!sActiveProtocol.isEmpty()) {
        const std::vector<double>& values = graphSeriesValues();
        const double step = Graph::pointStep(app ? app->vDetail : 50, n, screenWidth(W));
        const Graph::Series series = Graph::buildSeries(values, step, W, zero, p);
        g.setPen(QPen(cPlot, 2));
        g.setBrush(Qt::NoBrush);
        // The strokes are drawn as separate segments: stroking a long
        // zig-zag polyline as one outline costs far more and draws the same.
        if (!series.segments.empty())
            g.drawLines(series.segments.data(), int(series.segments.size()));
        for (const QPoint& dot : series.dots)
            g.drawPoint(dot);
    }

    // The ticked statistics lines and the interquartile band. A range of
    // fewer than three values has no statistics (their properties hold 0),
    // and a line at 0 would read as a result: then nothing is drawn in
    // either mode. The count stays through a cursor drag, so the lines do.
    const bool haveStatistics = vValues >= Analysis::kMinimumStatisticsValues;
    const auto span = haveStatistics
        ? Graph::statisticsSpan(selectionMode(), bShowStatistics, vMarkX1, vMarkX2, W)
        : std::nullopt;
    if (span) {
        const double left = double(span->first);
        const double right = double(span->second);
        for (int row = 4; row <= 10 && row < lstStats->rowCount(); ++row) {
            if (!lstStats->cellCheck(row, 0))
                continue;
            if (row == 8) {
                g.setOpacity(opacity(80));
                g.fillRect(QRectF(left + 1, zero - vUpperQuartile * p, right - 1 - left,
                               (vUpperQuartile - vLowerQuartile) * p),
                    cPlot);
                continue;
            }
            const double value = row == 4 ? vMin
                : row == 5                ? vMax
                : row == 6                ? vLowerQuartile
                : row == 7                ? vUpperQuartile
                : row == 9                ? vMedian
                                          : vMean;
            g.setOpacity(1.0);
            const double y = zero - value * p;
            hairline(left + 1, y, right - 1, y, cPlot);
        }
    }

    // From here on every text is bold.
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);
    const QFontMetricsF metrics(bold);
    const qint64 x1 = vMarkX1;
    const qint64 x2 = vMarkX2;
    const bool markers = !sActiveProtocol.isEmpty() && bShowMarker;

    if (markers && selectionMode() == Graph::SelectionMode::Cursor) {
        // The cursor marker: spot at the value, line, date box, value bubble.
        double v = 0.0;
        const bool hasValue = scanLeadingNumber(sMarkX1Value, &v) > 0;
        const bool halfHeight = sSetMode.compare(QLatin1String("Temperature"), Qt::CaseInsensitive) == 0
            || sActiveProtocol.compare(QLatin1String("DLOG"), Qt::CaseInsensitive) == 0;
        const double origin = halfHeight ? H * 0.5 : double(H);
        const double y = origin - v * p;
        if (hasValue) {
            g.setOpacity(opacity(50));
            g.setPen(Qt::NoPen);
            g.setBrush(colorSpot);
            g.drawEllipse(QRectF(x1 - 5, y - 5, 11, 11));
            g.setOpacity(1.0);
            g.setPen(QPen(cFill, 1));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(QRectF(x1 - 5 + half, y - 5 + half, 10, 10));
            hairline(x1, 20, x1, y - 5, cFill);
            hairline(x1, y + 5, x1, H, cFill);
        } else {
            // A row without a value has no spot: the line runs unbroken.
            g.setOpacity(1.0);
            hairline(x1, 20, x1, H, cFill);
        }

        const double boxLeft = Graph::cursorDateBoxLeft(x1, W);
        g.fillRect(QRectF(boxLeft, 1, 140, 20), cFill);
        text(boxLeft + 70 - metrics.horizontalAdvance(sMarkX1Info) * 0.5, 15, sMarkX1Info, colorText);

        const QRectF bubble = Graph::valueBubble(x1, y, metrics.horizontalAdvance(sMarkX1Value), W, H);
        g.setOpacity(opacity(5));
        g.setPen(Qt::NoPen);
        g.setBrush(cFill);
        g.drawRoundedRect(bubble, 5, 5);
        g.setBrush(Qt::NoBrush);
        g.setOpacity(1.0);
        text(bubble.left() + 5, bubble.top() + 14, sMarkX1Value, colorText);
    }

    if (markers && selectionMode() == Graph::SelectionMode::Section) {
        // The section: the outside veiled, both edges drawn, each edge with
        // its date box (the left edge's at the top, the right edge's at the
        // bottom).
        const qint64 left = std::min(x1, x2);
        const qint64 right = std::max(x1, x2);
        g.setOpacity(opacity(75));
        g.fillRect(QRectF(0, 0, double(left), H), cFill);
        g.fillRect(QRectF(double(right), 0, double(W - right), H), cFill);
        g.setOpacity(1.0);
        hairline(double(x1), -2, double(x1), H + 1, cFill);
        hairline(double(x2), -2, double(x2), H + 1, cFill);

        const auto dateBox = [&](qint64 x, double top, const QString& info) {
            const double boxLeft = Graph::sectionDateBoxLeft(x, W);
            g.fillRect(QRectF(boxLeft, top, 140, 20), cFill);
            text(boxLeft + 70 - metrics.horizontalAdvance(info) / 2, top + 14, info, colorText);
        };
        dateBox(x1, x2 >= x1 ? 1 : H - 20, sMarkX1Info);
        dateBox(x2, x2 >= x1 ? H - 20 : 1, sMarkX2Info);
    }
}
