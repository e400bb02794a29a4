/*
 * Works out the geometry of a graph in pixels without painting anything, and keeps no state
 * between calls. A protocol name leads to its variables, and a variable's kind leads through
 * scaleOf() to the height of one unit and the grid lines, which therefore share one range.
 * buildSeries() turns row values into strokes and dots, given a sampling step, a zero line and a
 * pixel factor of the sort pointStep(), zeroLine() and pixelsPerUnit() return. The remaining
 * functions map pixels back to rows, move the two markers and place the text boxes near them.
 */
#include "analysis/graph.h"

#include "app/lingua.h"
#include "records/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Graph {

namespace {

bool same(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString kTemperature = QStringLiteral("Temperature");
// Units carry their own leading space, because gridLines() joins number and unit with nothing
// between them.
const QString kUnitCelsius = QString::fromUtf16(u" \u00B0C");

// Appends one variable per suffix, in the order given; all of them share kind and unit.
void addNumbered(QList<GraphVariable>& list, const QString& text, std::initializer_list<const char*> suffixes,
    const QString& kind, const QString& unit)
{
    for (const char* suffix : suffixes)
        list.append({ text + QLatin1String(suffix), kind, unit });
}

// x cut toward zero to a pixel, held inside the int range.
int pixel(double x)
{
    // The negated test also catches NaN, which ends up at the lower bound. Converting NaN or a
    // double outside the int range to int would be undefined behaviour.
    if (!(x > -2e9))
        return -2000000000;
    if (!(x < 2e9))
        return 2000000000;
    // Cutting goes toward zero on both sides: 12.9 gives 12 and -12.9 gives -12.
    return int(std::trunc(x));
}

} // namespace

// The protocol is matched without regard to case, and an unknown one gives an empty list. A kind
// set here has to match an entry in scaleOf() to get grid lines and a nonzero pixel factor.
QList<GraphVariable> graphVariables(QStringView protocol)
{
    const QString temperature = kTemperature;
    const QString pressure = QStringLiteral("Pressure");
    const QString percentage = QStringLiteral("Percentage");
    const QString speed = QStringLiteral("Speed");
    const QString direction = QStringLiteral("Direction");
    const QString amount = QStringLiteral("Amount");
    const QString rate = QStringLiteral("Rate");
    const QString moisture = QStringLiteral("Moisture");
    const QString pH = QStringLiteral("pH");
    const QString conductivity = QStringLiteral("Conductivity");
    const QString oxygen = QStringLiteral("Oxygen");
    const QString plain = QString::fromUtf16(kPlainNumberKind);
    const QString celsius = kUnitCelsius;
    const QString mbar = QStringLiteral(" mbar");
    const QString percent = QStringLiteral(" %");
    const QString none = QStringLiteral(" ");
    const QString mm = QStringLiteral(" mm");

    QList<GraphVariable> list;
    if (same(protocol, u"ATM")) {
        list = { { Lingua::kTemperatureAir(), temperature, celsius },
            { Lingua::kTemperatureMax(), temperature, celsius },
            { Lingua::kTemperatureMin(), temperature, celsius } };
    } else if (same(protocol, u"BP")) {
        list = { { Lingua::kPressure(), pressure, mbar } };
    } else if (same(protocol, u"CO")) {
        // The cloud and contrail-count fields hold texts or counts: they get
        // the plain scale without a unit, so none of them keeps the kind of
        // the variable chosen before.
        list = { { Lingua::kCloudCover(), plain, none }, { Lingua::kObscurations(), plain, none },
            { Lingua::kCloudType(), plain, none }, { Lingua::kContrailsNumOfShortLived(), plain, none },
            { Lingua::kContrailsNumOfPersistantSpreading(), plain, none },
            { Lingua::kContrailsNumOfPersistantNonSpreading(), plain, none },
            { Lingua::kContrailsCover(), percentage, percent } };
    } else if (same(protocol, u"DAVAD")) {
        list = { { Lingua::kTemperatureAir(), temperature, celsius },
            { Lingua::kRelativeHumidity(), percentage, percent },
            { Lingua::kWindSpeedAverage(), speed, QStringLiteral(" m/s") },
            { Lingua::kWindDirectionAverage(), direction, none },
            { Lingua::kWindSpeedMaximum(), speed, QStringLiteral(" m/s") },
            { Lingua::kRainfall(), amount, mm }, { Lingua::kRainfallRate(), rate, QStringLiteral(" mm/h") },
            { Lingua::kPressure(), pressure, mbar } };
    } else if (same(protocol, u"DAVSD")) {
        // The assignment replaces the whole list, so it has to come before the calls that append
        // to it.
        list = { { Lingua::kTemperatureAir(), temperature, celsius } };
        addNumbered(
            list, Lingua::kTemperatureSoil(), { " (5 cm)", " (10 cm)", " (50 cm)" }, temperature, celsius);
        addNumbered(list, Lingua::kSoilMoisture(), { " (10 cm)", " (30 cm)", " (60 cm)", " (90 cm)" },
            moisture, none);
    } else if (same(protocol, u"DLOG")) {
        // The channels are plotted as temperatures, which fits zeroLine() putting the zero of this
        // protocol at half height.
        addNumbered(list, Lingua::kChannel(), { " (1)", " (2)", " (3)", " (4)" }, temperature, celsius);
    } else if (same(protocol, u"PR")) {
        list = { { Lingua::kRainAmount(), amount, mm },
            { Lingua::kRainfall() + QLatin1String(" (pH)"), pH, none } };
    } else if (same(protocol, u"PS")) {
        addNumbered(list, Lingua::kNewSnow(), { " (1)", " (2)", " (3)" }, amount, mm);
        list.append({ Lingua::kDailyLiquidEquivalent(), amount, mm });
        list.append({ Lingua::kNewSnow() + QLatin1String(" (pH)"), pH, none });
        addNumbered(list, Lingua::kSnowPack(), { " (1)", " (2)", " (3)" }, amount, mm);
        list.append({ Lingua::kSnowpackRainEquivalent(), amount, mm });
        list.append({ Lingua::kSnowPack() + QLatin1String(" (pH)"), pH, none });
    } else if (same(protocol, u"RH")) {
        list = { { Lingua::kRelativeHumidity(), percentage, percent },
            { Lingua::kTemperatureDryBulb(), temperature, celsius },
            { Lingua::kTemperatureWetBulb(), temperature, celsius } };
    } else if (same(protocol, u"SWC")) {
        list = { { Lingua::kTemperatureWater(), temperature, celsius } };
        const QString microSiemens = QString::fromUtf16(u" \u00B5S/cm");
        addNumbered(list, Lingua::kConductivity(), { " (1)", " (2)", " (3)" }, conductivity, microSiemens);
        list.append({ Lingua::kConductivityStandard(), conductivity, microSiemens });
    } else if (same(protocol, u"SWDO")) {
        addNumbered(
            list, Lingua::kDissolvedOxygen(), { " (1)", " (2)", " (3)" }, oxygen, QStringLiteral(" mg/l"));
    } else if (same(protocol, u"SWT")) {
        addNumbered(list, Lingua::kTemperatureWater(), { " (1)", " (2)", " (3)" }, temperature, celsius);
    } else if (same(protocol, u"ST")) {
        addNumbered(list, Lingua::kTemperatureSoil(), { " (5 cm)", " (10 cm)" }, temperature, celsius);
    }
    return list;
}

std::optional<Scale> scaleOf(QStringView kind)
{
    struct Entry {
        const char16_t* kind;
        Scale scale;
    };
    // Each scale gives the step between grid lines, the span from top to bottom, and the value at
    // the top. Temperature has a span of 120 and a top of 60, so it reaches down to -60; for the
    // other kinds span and top are equal and the bottom is 0. zeroLine() relies on this, so a new
    // kind with negative values needs a change there too.
    static constexpr Entry table[] = {
        { u"Amount", { 10, 110, 110 } },
        { u"Conductivity", { 100, 1100, 1100 } },
        { u"Direction", { 22.5, 360, 360 } },
        { u"Moisture", { 10, 210, 210 } },
        { u"Oxygen", { 1, 21, 21 } },
        { u"Percentage", { 10, 110, 110 } },
        { u"pH", { 1, 15, 15 } },
        { u"Pressure", { 100, 1200, 1200 } },
        { u"Rate", { 10, 60, 60 } },
        { u"Speed", { 2, 12, 12 } },
        { u"Temperature", { 10, 120, 60 } },
    };
    for (const Entry& entry : table) {
        if (same(kind, QStringView(entry.kind)))
            return entry.scale;
    }
    return std::nullopt;
}

// Gives the pixel row of the value 0, counted downward from the top: the middle for temperatures,
// the bottom edge otherwise. A height of 301 gives 150 in the middle.
int zeroLine(QStringView kind, QStringView protocol, int height)
{
    if (same(kind, kTemperature) || same(protocol, u"DLOG"))
        return int(std::trunc(height * 0.5));
    return height;
}

double pixelsPerUnit(QStringView kind, int height)
{
    const std::optional<Scale> scale = scaleOf(kind);
    // A Temperature graph 480 pixels high gets 480 / 120 = 4 pixels per degree. An unknown kind
    // gives 0, which puts every finite value on the zero line.
    return scale ? double(height) / scale->range : 0.0;
}

QList<GridLine> gridLines(QStringView kind, QStringView unit, int height)
{
    QList<GridLine> lines;
    const std::optional<Scale> scale = scaleOf(kind);
    if (!scale)
        return lines;
    const double p = double(height) / scale->range;
    // Counted in whole steps, so no rounding drift drops the bottom line.
    const qint64 count = qint64(std::floor(scale->range / scale->step + 1e-9)) + 1;
    // Both ends get a line: Direction has 360 / 22.5 = 16 steps and so 17 lines. For Temperature
    // at height 480, k = 6 gives v = 60, hence y = 240 and the label value 0.
    for (qint64 k = 0; k < count; ++k) {
        const double v = double(k) * scale->step;
        lines.append({ v * p, Records::formatPlain(scale->top - v) + unit.toString() });
    }
    return lines;
}

double pointStep(qint64 detail, qint64 rows, qint64 screenWidth)
{
    const double d = double(std::clamp<qint64>(detail, 0, 100));
    const double s = double(std::max<qint64>(screenWidth, 1));
    // Full detail (100) takes every row; less detail widens the step with the number of rows per
    // screen pixel. Detail 50 with 10000 rows on 1000 pixels gives 5 * 10 = 50. The lower limit of
    // 1 is what buildSeries() requires of its step.
    return std::max(1.0, ((100.0 - d) / 10.0) * (double(std::max<qint64>(rows, 0)) / s));
}

namespace {

// Builds the strokes of the series column by column. Inside one pixel
// column every stroke is vertical, so the column is kept as the vertical
// spans its runs cover and drawn as their union; strokes between columns
// are drawn as they come.
class SeriesBuilder {
public:
    // The series is held by reference and filled as the calls come in. finish() has to be the last
    // call, or the strokes of the last column are lost.
    explicit SeriesBuilder(Series& series)
        : m_series(series)
    {
    }

    // Adds a point to the current run, or starts a run after a gap. The points (5,10), (5,30),
    // (5,20), (6,20) give one vertical stroke from 10 to 30 in column 5 and then a stroke from
    // (5,20) to (6,20).
    void vertex(int x, int y)
    {
        if (!m_columnOpen || x != m_x) {
            // The old column must be written out before m_x changes, since flushColumn() draws at
            // m_x.
            closeRunSpan();
            flushColumn();
            m_columnOpen = true;
            m_x = x;
            if (m_runOpen) {
                m_series.segments.emplace_back(m_last, QPoint(x, y));
                m_runMoved = true;
            }
            m_spanLow = m_spanHigh = y;
            m_spanOpen = true;
        } else if (m_spanOpen) {
            m_spanLow = std::min(m_spanLow, y);
            m_spanHigh = std::max(m_spanHigh, y);
        } else {
            // A new run begins in a column that an earlier run already touched. It gets its own
            // span, so the gap between the two stays open unless their spans meet.
            m_spanLow = m_spanHigh = y;
            m_spanOpen = true;
        }
        if (!m_runOpen)
            m_runMoved = false;
        m_runOpen = true;
        m_last = QPoint(x, y);
    }

    // Ends the current run at a missing value; further gaps in a row do nothing. The dot test has
    // to come before closeRunSpan(), which clears m_spanOpen.
    void gap()
    {
        if (!m_runOpen)
            return;
        // A run that never left its column and drew no span is a dot.
        if (!m_runMoved && m_spanOpen && m_spanLow == m_spanHigh)
            m_series.dots.push_back(m_last);
        closeRunSpan();
        m_runOpen = false;
    }

    // Carries the line on from its last vertex to (x, its height).
    void extendTo(int x)
    {
        if (m_runOpen) {
            m_series.segments.emplace_back(m_last, QPoint(x, m_last.y()));
            // Marks the run as drawn, so that a later gap() would not add a dot for it.
            m_runMoved = true;
        }
    }

    void finish()
    {
        closeRunSpan();
        flushColumn();
    }

private:
    void closeRunSpan()
    {
        // A span of a single height is dropped: strokes to other columns or the dot from gap()
        // already show that point.
        if (m_spanOpen && m_spanHigh > m_spanLow)
            m_spans.emplace_back(m_spanLow, m_spanHigh);
        m_spanOpen = false;
    }

    void flushColumn()
    {
        if (!m_columnOpen)
            return;
        m_columnOpen = false;
        if (m_spans.empty())
            return;
        // Sorted by upper end, the spans can be merged in one pass. (10,20), (15,30) and (40,50)
        // become 10 to 30 and 40 to 50; spans that merely touch are joined as well.
        std::sort(m_spans.begin(), m_spans.end());
        int low = m_spans.front().first;
        int high = m_spans.front().second;
        for (size_t k = 1; k < m_spans.size(); ++k) {
            if (m_spans[k].first <= high) {
                high = std::max(high, m_spans[k].second);
                continue;
            }
            m_series.segments.emplace_back(m_x, low, m_x, high);
            low = m_spans[k].first;
            high = m_spans[k].second;
        }
        m_series.segments.emplace_back(m_x, low, m_x, high);
        m_spans.clear();
    }

    Series& m_series;
    std::vector<std::pair<int, int>> m_spans; // vertical spans of the current column
    // While this is false, m_x holds no usable column.
    bool m_columnOpen = false;
    int m_x = 0;
    bool m_spanOpen = false; // the current run has a span in the current column
    int m_spanLow = 0;
    int m_spanHigh = 0;
    // True from a run's first vertex until the next gap; m_last is read only in that time.
    bool m_runOpen = false;
    bool m_runMoved = false; // the current run reached another column
    QPoint m_last;
};

} // namespace

Series buildSeries(std::span<const double> values, double step, int width, int zero, double pixelsPerUnit)
{
    Series series;
    const qint64 n = qint64(values.size());
    // Written as a negation so that a NaN step is refused too. A step below 1 would sample rows
    // twice, and 0 would loop forever.
    if (n == 0 || !(step >= 1.0))
        return series;
    // Row i lies at width * i / n, so the last row falls short of the right edge: 4 rows on 800
    // pixels lie at 0, 200, 400 and 600.
    const double r = double(width) / double(n);
    SeriesBuilder builder(series);
    double a = 0.0;
    bool lastHasValue = false;
    // The step may be fractional: 2.5 samples rows 0, 2, 5 and 7. The index is cut to a whole row,
    // while the x position uses the uncut i.
    for (double i = 0; i <= double(n - 1); i += step) {
        // Samples count missing values too; vertices count just the rows that have a value.
        ++series.samples;
        const double v = values[size_t(qint64(i))];
        lastHasValue = !std::isnan(v);
        if (!lastHasValue) {
            builder.gap();
            continue;
        }
        ++series.vertices;
        a = r * i;
        builder.vertex(pixel(a), pixel(double(zero) - v * pixelsPerUnit));
    }
    // The line goes on at the last sampled value to beyond the right edge.
    if (lastHasValue)
        builder.extendTo(pixel(double(width) + a));
    builder.finish();
    return series;
}

// Maps a pixel to a fractional row, with x = width on the last row: of 101 rows on 800 pixels, x =
// 400 gives 50. Positions outside the graph are held at the first or last row.
double rowPosition(qint64 x, qint64 rows, qint64 width)
{
    if (rows <= 1 || width <= 0)
        return 0.0;
    const double position = double(x) * double(rows - 1) / double(width);
    return std::clamp(position, 0.0, double(rows - 1));
}

// The markers may come in either order, and both rows returned are inclusive. With 101 rows on 800
// pixels, 600 and 200 give rows 25 to 75. Without rows the pair { 0, -1 } stands for an empty
// range, as last - first + 1 is then 0.
std::pair<qint64, qint64> sectionRows(qint64 x1, qint64 x2, qint64 rows, qint64 width)
{
    if (rows <= 0)
        return { 0, -1 };
    const qint64 first = qint64(rowPosition(std::min(x1, x2), rows, width));
    const qint64 last = qint64(rowPosition(std::max(x1, x2), rows, width));
    return { first, last };
}

// A marker is hit up to 4 pixels to either side, and marker 1 wins where both are in reach. Equal
// markers hit nothing, and the section is found only when x1 is left of x2.
Target hoverTarget(qint64 x, qint64 x1, qint64 x2)
{
    if (x1 != x2 && x1 - 5 < x && x < x1 + 5)
        return Target::Marker1;
    if (x1 != x2 && x2 - 5 < x && x < x2 + 5)
        return Target::Marker2;
    if (x1 < x && x < x2)
        return Target::Section;
    return Target::None;
}

MarkerDrag dragMarkers(SelectionMode mode, Target target, qint64 x, qint64 x1, qint64 x2, qint64 distance,
    qint64 sectionWidth, qint64 width)
{
    const qint64 cx = std::clamp<qint64>(x, 0, std::max<qint64>(width, 0));
    if (mode == SelectionMode::Cursor)
        return { cx, x2 };
    switch (target) {
    case Target::Marker1:
        return { cx, x2 };
    case Target::Section: {
        // The distance is that from marker 1 to the pointer. The unclamped x is used, and at an
        // edge both markers shift together, so the section keeps its width: width 800, section
        // 200, distance 50 and x = 700 give 650 to 850, moved back to 600 to 800.
        qint64 m1 = x - distance;
        qint64 m2 = m1 + sectionWidth;
        if (m1 < 0) {
            m1 = 0;
            m2 = sectionWidth;
        } else if (m2 > width) {
            m2 = width;
            m1 = width - sectionWidth;
        }
        return { m1, m2 };
    }
    default: // None draws a new section from the press point, Marker2 moves marker 2
        return { x1, cx };
    }
}

// A cursor marks something wherever it stands; a section with both markers on one pixel is empty.
bool markersMarkSomething(SelectionMode mode, qint64 x1, qint64 x2)
{
    return mode == SelectionMode::Cursor || x1 != x2;
}

// Centres a box 140 pixels wide on x and holds it inside the graph: at width 800, x = 400 gives
// 330 and x = 750 gives 660. The right edge is tested last, so it decides when the graph is too
// narrow for both rules.
double cursorDateBoxLeft(qint64 x, qint64 width)
{
    double left = x > 69 ? double(x - 70) : 0.0;
    if (x > width - 70)
        left = double(width - 140);
    return left;
}

// Agrees with cursorDateBoxLeft() from a width of 140 up. In a narrower graph the left edge is
// tested first and wins.
double sectionDateBoxLeft(qint64 x, qint64 width)
{
    if (x < 70)
        return 0.0;
    if (x > width - 70)
        return double(width - 140);
    return double(x - 70);
}

QRectF valueBubble(qint64 x, double y, double textWidth, qint64 width, qint64 height)
{
    const double bubbleWidth = std::trunc(textWidth + 10);
    double top = std::trunc(y - 7);
    // A NaN would pass both comparisons below and remain as the position, so a height that is not
    // finite goes to the top limit.
    if (!std::isfinite(top))
        top = 21;
    if (top < 21)
        top = 21;
    else if (top > double(height - 22))
        top = double(height - 22);
    // The bubble stands right of x while it ends at least 50 pixels before the edge, and otherwise
    // left of x. At width 800 with a 70 pixel bubble, x = 600 gives 625, but x = 700 gives 700 -
    // 35 - 70 = 595.
    const double left
        = double(x + 25) <= double(width - 50) - bubbleWidth ? double(x + 25) : double(x - 35) - bubbleWidth;
    return QRectF(left, top, bubbleWidth, 19);
}

// Returns the pixel span to evaluate, left end first. A cursor, or a section with equal markers,
// stands for the full width. Nothing is returned for a section while statisticsCurrent is false, a
// flag that cursor mode ignores.
std::optional<std::pair<qint64, qint64>> statisticsSpan(
    SelectionMode mode, bool statisticsCurrent, qint64 x1, qint64 x2, qint64 width)
{
    if (mode == SelectionMode::Cursor)
        return std::make_pair(qint64(0), width);
    if (!statisticsCurrent)
        return std::nullopt;
    if (x1 == x2)
        return std::make_pair(qint64(0), width);
    return std::make_pair(std::min(x1, x2), std::max(x1, x2));
}

} // namespace Graph
