#pragma once
// The graph of the Graph view as plain computations: the graph variables of
// each protocol, the vertical scale of a value kind, the sampled series with
// its vertices, the row under a marker, the pointer's target and the marker
// moves of the mouse handlers, and where the boxes of the markers go. The
// main window's paint and mouse handlers call these; nothing here draws.
#include <QByteArrayView>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Graph {

// ---- Graph variables --------------------------------------------------------

// One entry of the graph-variable list: its text and the value kind and unit
// text that choosing it sets.
struct GraphVariable {
    QString text;
    QString kind;
    QString unit;
};

// The value kind of the CO graph variables that hold counts or texts (cloud
// cover, obscurations, cloud type and the three contrail counts): the plain
// number scale 0 to 210 without a unit or suffix.
inline constexpr char16_t kPlainNumberKind[] = u"Moisture";

// The graph variables of a protocol (code compared ignoring letter case), in
// list order, each text made from the current translation; an empty list for
// a code that is none of the thirteen.
QList<GraphVariable> graphVariables(QStringView protocol);

// ---- Scale ------------------------------------------------------------------

// The vertical scale of a value kind: grid step, scale range (the values the
// canvas height shows) and the value at the top edge.
struct Scale {
    double step;
    double range;
    double top;
};

// The scale of a value kind, compared ignoring letter case; none for the
// empty kind or a text that is no kind.
std::optional<Scale> scaleOf(QStringView kind);

// The canvas y of the value 0: half the height, cut to a whole pixel, for
// "Temperature" and for every DLOG graph, the full height otherwise.
int zeroLine(QStringView kind, QStringView protocol, int height);

// Pixels per unit: height / range of the kind's scale, 0 without a scale.
double pixelsPerUnit(QStringView kind, int height);

// One grid line: its canvas y and its label (the value in plain number form
// followed by the unit text).
struct GridLine {
    double y;
    QString label;
};

// The grid lines of a kind's scale from the top edge down to the bottom
// edge; none without a scale.
QList<GridLine> gridLines(QStringView kind, QStringView unit, int height);

// ---- Series -----------------------------------------------------------------

// The distance in export rows between two plotted rows:
// max(1, ((100 - detail) / 10) * (rows / screenWidth)). The detail is held
// to 0..100; a screen width below 1 counts as 1.
double pointStep(qint64 detail, qint64 rows, qint64 screenWidth);

// The drawn series: a line through the sampled rows, left to right. The
// rows sampled are 0, then the rows under a counter that grows by the point
// step (unrounded), each the counter cut to a whole number, while the
// counter is at most rows - 1. A row without a value (a gap) breaks the
// line; a row with a value between two gaps is a dot. Where several sampled
// rows fall on one pixel column, their vertical strokes in that column are
// merged into the spans they cover, which draws the same picture with a few
// segments per column however many rows there are. The line goes on at the
// last sampled row's height to the right of the canvas when that row has a
// value.
struct Series {
    std::vector<QLine> segments; // the strokes to draw, 2 pixels wide
    std::vector<QPoint> dots; // single vertices between gaps
    qint64 samples = 0; // sampled rows, with or without a value
    qint64 vertices = 0; // sampled rows with a value: the data vertices
};

// The series of `values` (one per export row, NaN for a row without a value)
// on a canvas `width` pixels wide: the sampled row under counter i at
// x = (width / rows) * i and y = zero - value * pixelsPerUnit, both cut
// toward zero.
Series buildSeries(std::span<const double> values, double step, int width, int zero, double pixelsPerUnit);

// ---- Markers ----------------------------------------------------------------

// How the markers mark rows: one cursor marker, or a section between two.
enum class SelectionMode : qint64 { Cursor = 0, Section = 1 };

// What a press on the canvas moves: nothing (a press starts a new section),
// marker 1, marker 2, or the whole section between them.
enum class Target : qint64 { None = 0, Marker1 = 1, Marker2 = 2, Section = 3 };

// The row position under canvas x on `rows` export rows and a canvas `width`
// pixels wide: x * (rows - 1) / width, held to the rows that exist (0 to
// rows - 1); 0 when there are no rows or the canvas has no width. The
// product comes first, so the right edge is exactly the last row.
double rowPosition(qint64 x, qint64 rows, qint64 width);

// The first and last export row of the statistics for a section between
// canvas x1 and x2 (in either order): the rows under its two edges. With no
// rows, an empty range (0, -1).
std::pair<qint64, qint64> sectionRows(qint64 x1, qint64 x2, qint64 rows, qint64 width);

// What a press at pointer x would move, from the stored markers: marker 1
// or marker 2 within 4 pixels (marker 1 first, only while the markers
// differ), the whole section strictly between them, else nothing.
Target hoverTarget(qint64 x, qint64 x1, qint64 x2);

// The markers after one drag step. `target` is the hover target of the
// gesture; `distance` and
// `sectionWidth` what the press kept for a section move.
struct MarkerDrag {
    qint64 x1;
    qint64 x2;
};
MarkerDrag dragMarkers(SelectionMode mode, Target target, qint64 x, qint64 x1, qint64 x2, qint64 distance,
    qint64 sectionWidth, qint64 width);

// Whether the markers mark anything: the cursor marker always, wherever it
// stands (cursor mode keeps no second marker, so the first record's x, where
// marker 2 rests, is a place like any other); a section while its two edges
// differ.
bool markersMarkSomething(SelectionMode mode, qint64 x1, qint64 x2);

// Left edge of the cursor marker's date box (140 pixels, centred on the
// marker, kept inside the canvas; the right edge wins on a narrow canvas).
double cursorDateBoxLeft(qint64 x, qint64 width);
// Left edge of a section edge's date box (the left edge wins on a narrow
// canvas).
double sectionDateBoxLeft(qint64 x, qint64 width);

// The value bubble of the cursor marker at canvas x, the value's height y,
// for a value text `textWidth` pixels wide: right of the marker line while
// it stays 50 pixels inside the canvas, else left of it; its top held below
// the date box and 3 pixels above the bottom edge.
QRectF valueBubble(qint64 x, double y, double textWidth, qint64 width, qint64 height);

// The span (left, right) of the statistics lines: the whole canvas in cursor
// mode, the section in section mode while its statistics are current (the
// whole canvas when its edges meet), none in section mode otherwise.
std::optional<std::pair<qint64, qint64>> statisticsSpan(
    SelectionMode mode, bool statisticsCurrent, qint64 x1, qint64 x2, qint64 width);

} // namespace Graph
