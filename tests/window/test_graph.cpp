// The graph: graph variables and value kinds, the scale, the sampled series
// and its gaps, marker rows and moves, the box and bubble places, and the
// canvas driven through the main window with mouse events.
#include "analysis/graph.h"
#include "app/lingua.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "records/numberformat.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A missing value travels through the series code as NaN. Because NaN compares unequal even to
// itself, the tests detect it with std::isnan and compare the resulting points and segments, not
// the values.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// The values climb from -10 to 29 and then start over: row 10 reads "0.000", row 39 "29.000" and
// row 40 "-10.000" again. The tests work out their expected minimum, maximum and mean from this
// pattern. The three decimals matter because prepare() compares the text of the cells exactly.
QStringList numbers(int count)
{
    QStringList cells;
    for (int r = 0; r < count; ++r)
        cells << QString::number(r % 40 - 10) + QStringLiteral(".000");
    return cells;
}

// The canvas painted into a picture of its own size.
QImage paintCanvas(windowMain* w)
{
    // The size is kept at 1 or more because a QImage with a zero side is null and cannot be
    // painted on. emptyRecordsOrNoWidthDrawTheFrameOnly paints a canvas 0 pixels wide through
    // here.
    QImage image(std::max(1, w->cnvPlot->width()), std::max(1, w->cnvPlot->height()), QImage::Format_ARGB32);
    // Magenta is neither a background nor a plot colour that the tests expect, so a pixel the
    // canvas leaves unpainted cannot pass for a painted one.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    w->cnvPlot_Paint(painter);
    // The painter lets go of the image before it is returned; otherwise it would still be active
    // on the picture being handed out.
    painter.end();
    return image;
}

// Draws a series as its strokes, 2 pixels wide, without anti-aliasing.
QImage drawStrokes(const std::vector<QLine>& segments, const std::vector<QPoint>& dots, QSize size)
{
    // Segments may run past the picture: the last one of a series ends beyond the right edge.
    // QPainter clips it to the image, so only the visible part takes part in a comparison.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    for (const QLine& line : segments)
        painter.drawLine(line);
    for (const QPoint& dot : dots)
        painter.drawPoint(dot);
    return image;
}

} // namespace

// One window serves all tests, so state such as ticks, protocol and markers outlives a test. The
// tests of the plain Graph functions take their input from data tables and need no records; those
// that paint or send mouse events to the canvas first call prepare() to bring the window to a
// known state.
class TestGraph : public WindowTest {
    Q_OBJECT

    // The window with an active ATM graph on a 600 x 400 canvas, in the
    // given marker mode: the records of checked editor rows whose air
    // temperature (record column 4) reads `cells`, row r with the time
    // stamp 2024-03-05 10:r.
    [[nodiscard]] bool prepare(
        const QStringList& cells, Graph::SelectionMode mode = Graph::SelectionMode::Cursor)
    {
        // An editor row is the tick, the time stamp and the value. The minute is r % 60 padded to
        // two digits, so row 7 is stamped 10:07 and row 60 is back at 10:00, which
        // sectionDragWithTheMouse relies on for its last record.
        QList<QStringList> rows;
        for (int r = 0; r < cells.size(); ++r)
            rows << QStringList { "1", QStringLiteral("2024030510%1").arg(r % 60, 2, 10, QLatin1Char('0')),
                cells[r] };
        if (!fillEditor(w, rows))
            return false;
        // The assignment, observer and site are filled in before the protocol is chosen, since the
        // records are counted and read right after chooseProtocol().
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        w->cmbUser->setEditText(QStringLiteral("observer"));
        w->cmbSite->setEditText(QStringLiteral("42"));
        w->chooseProtocol(Lingua::kProtocolATM());
        // A row that did not become a record would shift the rows behind it, and the pixel sums of
        // the tests would then point at the wrong values. It is better to stop here than to fail
        // later in a puzzling place.
        if (w->lstExport->rowCount() != cells.size())
            return false;
        for (int r = 0; r < cells.size(); ++r) {
            if (w->lstExport->cell(r, 4) != cells[r]) {
                qWarning("prepare: record %d reads %s, not %s", r, qPrintable(w->lstExport->cell(r, 4)),
                    qPrintable(cells[r]));
                return false;
            }
        }
        // The mode and the hover target are set after the protocol is chosen, so nothing done by
        // that step can replace them. Resetting the target to None keeps a marker grabbed in an
        // earlier test from steering the first drag of this one.
        w->vSelectionMode = qint64(mode);
        w->vCursorMode = qint64(Graph::Target::None);
        // The expected pixels depend on this size. The temperature scale covers 120 degrees, so at
        // 400 pixels 0 °C lies at y = 200 and a value v at 200 - v * 400 / 120.
        w->cnvPlot->resize(600, 400);
        // Ticks left by an earlier test would draw statistics lines into this test's picture.
        for (int row = 0; row < w->lstStats->rowCount(); ++row)
            w->lstStats->setCellCheck(row, 0, false);
        // themeColours switches this to dark in one of its rows, and the choice would otherwise
        // carry over to the tests after it.
        Seams::darkAppearanceOverride = false;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        // The canvas belongs to the graph page, so that page is made current once, before the
        // tests send mouse events to it.
        w->pnlMode->setCurrentIndex(int(ViewMode::Graph));
    }

    void init() { startTest(); }

    // Both settings live in the App instance and outlast a test. Qt Test runs cleanup() after each
    // data row, also when a check has failed and left the test early, so a test may change them
    // without restoring them itself.
    void cleanup()
    {
        App::instance()->vDetail = 50;
        App::instance()->vAntiAlias = 1;
    }

    // ---- Graph variables and value kinds ---------------------------------

    void graphVariablesPerProtocol_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("count");
        // The position is the zero-based index of the variable in the protocol's list, while count
        // is the length of the whole list. Two rows for one protocol, as for CO, show that its
        // variables can differ in kind and unit.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        const QString celsius = QString::fromUtf16(u" \u00B0C");
        QTest::newRow("ATM min") << "ATM" << 3 << 2 << "Minimum temperatur"
                                 << "Temperature" << celsius;
        // The code is given in lower case on purpose: the lookup must find the protocol whatever
        // the case of its letters.
        QTest::newRow("BP") << "bp" << 1 << 0 << "Barometric Pressure"
                            << "Pressure"
                            << " mbar";
        QTest::newRow("CO cloud cover") << "CO" << 7 << 0 << "Cloud cover"
                                        << "Moisture"
                                        << " ";
        QTest::newRow("CO contrail cover") << "CO" << 7 << 6 << "Contrail cover"
                                           << "Percentage"
                                           << " %";
        QTest::newRow("DAVAD direction") << "DAVAD" << 8 << 3 << "Average Wind Direction"
                                         << "Direction"
                                         << " ";
        QTest::newRow("DAVAD rate") << "DAVAD" << 8 << 6 << "Rainfall rate"
                                    << "Rate"
                                    << " mm/h";
        QTest::newRow("DAVSD moisture") << "DAVSD" << 8 << 7 << "Soil moisture (90 cm)"
                                        << "Moisture"
                                        << " ";
        QTest::newRow("DLOG") << "DLOG" << 4 << 3 << "Channel (4)"
                              << "Temperature" << celsius;
        QTest::newRow("PR pH") << "PR" << 2 << 1 << "Rainfall (pH)"
                               << "pH"
                               << " ";
        QTest::newRow("PS snowpack pH") << "PS" << 10 << 9 << "Snowpack (pH)"
                                        << "pH"
                                        << " ";
        QTest::newRow("RH wet bulb") << "RH" << 3 << 2 << "Wet bulb temperature"
                                     << "Temperature" << celsius;
        QTest::newRow("ST") << "ST" << 2 << 1 << "Soil temperature (10 cm)"
                            << "Temperature" << celsius;
        QTest::newRow("SWC water") << "SWC" << 5 << 0 << "Water temperature"
                                   << "Temperature" << celsius;
        QTest::newRow("SWC standard") << "SWC" << 5 << 4 << "Standard solution"
                                      << "Conductivity" << QString::fromUtf16(u" \u00B5S/cm");
        QTest::newRow("SWDO") << "SWDO" << 3 << 1 << "Dissolved oxygen (2)"
                              << "Oxygen"
                              << " mg/l";
        QTest::newRow("SWT") << "SWT" << 3 << 2 << "Water temperature (3)"
                             << "Temperature" << celsius;
    }

    void graphVariablesPerProtocol()
    {
        QFETCH(QString, protocol);
        QFETCH(int, count);
        QFETCH(int, position);
        const QList<Graph::GraphVariable> list = Graph::graphVariables(protocol);
        // The length is compared first because a failed QCOMPARE leaves the function. With a
        // shorter list the index below would otherwise reach past its end.
        QCOMPARE(list.size(), count);
        QTEST(list[position].text, "text");
        QTEST(list[position].kind, "kind");
        QTEST(list[position].unit, "unit");
    }

    void everyGraphVariableHasAKindWithAScale()
    {
        int total = 0;
        // The total checked below is the sum of the list lengths in the order of these codes: 3 +
        // 1 + 7 + 8 + 8 + 4 + 2 + 10 + 3 + 5 + 3 + 3 + 2 = 59. Adding or removing a graph variable
        // means changing that number and the count in graphVariablesPerProtocol_data.
        for (const char* code :
            { "ATM", "BP", "CO", "DAVAD", "DAVSD", "DLOG", "PR", "PS", "RH", "SWC", "SWDO", "SWT", "ST" }) {
            for (const Graph::GraphVariable& variable : Graph::graphVariables(QString::fromLatin1(code))) {
                // A kind without a scale would give no grid lines and 0 pixels per unit, as the
                // "no kind" row of scale_data shows, so its values could not be told apart on the
                // canvas.
                QVERIFY2(Graph::scaleOf(variable.kind).has_value(), qPrintable(variable.text));
                // Labels are made by putting the unit straight after the number, so the space has
                // to come with the unit: "1200" and " mbar" give "1200 mbar". A kind without a
                // printed unit still has the single space.
                QVERIFY(variable.unit.startsWith(QLatin1Char(' ')));
                ++total;
            }
        }
        QCOMPARE(total, 59);
        // An unknown code gives an empty list, not a failure.
        QVERIFY(Graph::graphVariables(u"XYZ").isEmpty());
    }

    void choosingAGraphVariableSetsItsKindAndHidesTheMarkers()
    {
        QVERIFY(prepare(numbers(10)));
        QCOMPARE(w->popView->count(), 3);
        QCOMPARE(w->popView->currentIndex(), 0);
        QCOMPARE(w->sSetMode, QStringLiteral("Temperature"));
        QVERIFY(w->popView->isEnabled());
        QVERIFY(w->chkMaximumDetails->isEnabled());

        // CO: each variable sets its own kind, none keeps the one before.
        w->sActiveProtocol = QStringLiteral("CO");
        // The protocol is set directly and only the list is refilled, so the records are still
        // those of ATM. That is enough here, because the test looks at the kind and unit that
        // follow from the chosen index.
        w->initpopView();
        w->popView->setCurrentIndex(6);
        QCOMPARE(w->sSetMode, QStringLiteral("Percentage"));
        QCOMPARE(w->sUnit, QStringLiteral(" %"));
        // A marker is set up by hand so that the next change of variable has something to clear.
        // Its value text would belong to the variable shown before, hence both the flag and the
        // position must go.
        w->vMarkX1 = 40;
        w->bShowMarker = true;
        w->popView->setCurrentIndex(3);
        QCOMPARE(w->sSetMode, QStringLiteral("Moisture"));
        QCOMPARE(w->sUnit, QStringLiteral(" "));
        QVERIFY(!w->bShowMarker);
        QCOMPARE(w->vMarkX1, 0);

        // A protocol without graph variables leaves the list empty and the
        // kind as it was.
        w->sActiveProtocol = QStringLiteral("NONE");
        w->initpopView();
        QCOMPARE(w->popView->count(), 0);
        QCOMPARE(w->sSetMode, QStringLiteral("Moisture"));
    }

    void fullDetailBoxRaisesAndRestoresTheDetail_data()
    {
        QTest::addColumn<qint64>("detail");
        // Two of the details are edge cases. With 100 the box has nothing to raise but must still
        // save and restore, and with 0 the saved value must not be mistaken for having saved
        // nothing.
        QTest::newRow("30") << qint64(30);
        QTest::newRow("100") << qint64(100);
        QTest::newRow("0") << qint64(0);
    }

    void fullDetailBoxRaisesAndRestoresTheDetail()
    {
        QFETCH(qint64, detail);
        App* app = App::instance();
        w->chkMaximumDetails->setEnabled(true);
        // The box is unticked before the detail is set. Unticking writes the saved detail back, as
        // the end of this test checks, and in the other order that could overwrite the value under
        // test.
        w->chkMaximumDetails->setChecked(false);
        app->vDetail = detail;
        QTest::mouseClick(w->chkMaximumDetails, Qt::LeftButton);
        QVERIFY(w->chkMaximumDetails->isChecked());
        QCOMPARE(app->vDetail, qint64(100));
        QCOMPARE(app->vTmpDetail, detail);
        QTest::mouseClick(w->chkMaximumDetails, Qt::LeftButton);
        QCOMPARE(app->vDetail, detail);
    }

    // ---- Scale ------------------------------------------------------------

    void scale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("height");
        // Zero is the y of the value 0, counted from the top. The line step is the distance in
        // pixels between two grid lines, and the first line is the top of the scale.
        QTest::addColumn<int>("zero");
        QTest::addColumn<double>("pixelsPerUnit");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("lineStep");
        QTest::addColumn<QString>("topLabel");
        QTest::addColumn<QString>("secondLabel");
        QTest::addColumn<QString>("bottomLabel");
        const QString celsius = QString::fromUtf16(u" \u00B0C");
        // Temperature runs from -60 to 60, so 300 pixels give 300 / 120 = 2.5 pixels per degree
        // and the zero line sits at half height. Thirteen lines make 12 gaps of 25 pixels, which
        // is 10 degrees each.
        QTest::newRow("temperature 300") << "Temperature" << celsius << 300 << 150 << 2.5 << 13 << 25.0
                                         << "60" + celsius << "50" + celsius << "-60" + celsius;
        // The odd height shows that the zero line is cut to a whole pixel, 301 / 2 = 150, while
        // the grid lines keep their fractions. The lower-case kind must find the same scale.
        QTest::newRow("temperature 301, any case")
            << "temperature" << celsius << 301 << 150 << 301.0 / 120 << 13 << 301.0 / 12 << "60" + celsius
            << "50" + celsius << "-60" + celsius;
        // Direction starts at 0, so its zero line is the bottom edge. Seventeen lines make 16 gaps
        // of 360 / 16 = 22.5 degrees, which is why the second label reads 337.5 and the lines are
        // 320 / 16 = 20 pixels apart.
        QTest::newRow("direction 320") << "Direction"
                                       << " " << 320 << 320 << 320.0 / 360 << 17 << 20.0 << "360 "
                                       << "337.5 "
                                       << "0 ";
        QTest::newRow("pressure 400")
            << "Pressure"
            << " mbar" << 400 << 400 << 400.0 / 1200 << 13 << 400.0 / 12 << "1200 mbar"
            << "1100 mbar"
            << "0 mbar";
        QTest::newRow("rate 600") << "Rate"
                                  << " mm/h" << 600 << 600 << 10.0 << 7 << 100.0 << "60 mm/h"
                                  << "50 mm/h"
                                  << "0 mm/h";
        // Oxygen has a line for each whole unit: 21 units on 210 pixels give 10 pixels per unit,
        // and 22 lines because both ends are drawn.
        QTest::newRow("oxygen 210") << "Oxygen"
                                    << " mg/l" << 210 << 210 << 10.0 << 22 << 10.0 << "21 mg/l"
                                    << "20 mg/l"
                                    << "0 mg/l";
        // Without a kind there is no range to divide by. The result is 0 pixels per unit, no grid
        // lines and a zero line at the bottom, and not an error.
        QTest::newRow("no kind") << ""
                                 << " " << 400 << 400 << 0.0 << 0 << 0.0 << ""
                                 << ""
                                 << "";
    }

    void scale()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unit);
        QFETCH(int, height);
        QFETCH(double, pixelsPerUnit);
        QFETCH(int, lines);
        QFETCH(double, lineStep);
        QTEST(Graph::zeroLine(kind, u"ATM", height), "zero");
        // qFuzzyCompare measures the difference relative to its arguments and so does not work
        // near 0. Adding 1 to both sides makes it usable for the 0.0 of the row without a kind
        // and, further down, for the first grid line at y = 0.
        QVERIFY(qFuzzyCompare(1 + Graph::pixelsPerUnit(kind, height), 1 + pixelsPerUnit));
        const QList<Graph::GridLine> grid = Graph::gridLines(kind, unit, height);
        QCOMPARE(grid.size(), lines);
        // The row without a kind ends here, since first(), last() and grid[1] need lines to look
        // at.
        if (lines == 0)
            return;
        for (int k = 0; k < lines; ++k)
            QVERIFY(qFuzzyCompare(1 + grid[k].y, 1 + k * lineStep));
        QCOMPARE(grid.last().y, double(height));
        QTEST(grid.first().label, "topLabel");
        QTEST(grid[1].label, "secondLabel");
        QTEST(grid.last().label, "bottomLabel");
    }

    // DLOG puts its zero line at half height whatever the kind, 401 / 2 cut to 200. The pair with
    // "Amount" proves it: the same kind lies at the bottom, 401, for PR but at 200 for DLOG, here
    // also written in lower case.
    void dlogDrawsOnTheHalfHeightZeroLine()
    {
        QCOMPARE(Graph::zeroLine(u"Temperature", u"DLOG", 401), 200);
        QCOMPARE(Graph::zeroLine(u"Amount", u"dlog", 401), 200);
        QCOMPARE(Graph::zeroLine(u"Amount", u"PR", 401), 401);
    }

    // ---- Series -------------------------------------------------------------

    void pointsPerDetail_data()
    {
        QTest::addColumn<qint64>("detail");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("screen");
        QTest::addColumn<double>("step");
        QTest::addColumn<qint64>("vertices");
        // These rows fit one vertex for each 10 - detail / 10 screen pixels. Detail 50 on 800
        // pixels gives 800 / 5 = 160 vertices and a step of 900 / 160 = 5.625 rows; detail 0 gives
        // 800 / 10 = 80 vertices and a step of 11.25.
        QTest::newRow("900 rows, detail 50")
            << qint64(50) << qint64(900) << qint64(800) << 5.625 << qint64(160);
        QTest::newRow("900 rows, detail 0") << qint64(0) << qint64(900) << qint64(800) << 11.25 << qint64(80);
        QTest::newRow("900 rows, detail 100")
            << qint64(100) << qint64(900) << qint64(800) << 1.0 << qint64(900);
        // Detail 0 would allow 80 vertices on this screen, more than the 50 rows there are. The
        // step does not fall below 1, so no row is drawn twice.
        QTest::newRow("few rows, detail 0") << qint64(0) << qint64(50) << qint64(800) << 1.0 << qint64(50);
        QTest::newRow("million rows, detail 50")
            << qint64(50) << qint64(1000000) << qint64(1600) << 3125.0 << qint64(320);
        QTest::newRow("million rows, detail 90")
            << qint64(90) << qint64(1000000) << qint64(1600) << 625.0 << qint64(1600);
        QTest::newRow("one row") << qint64(50) << qint64(1) << qint64(800) << 1.0 << qint64(1);
        // An empty list still gets a step of 1, not 0, so dividing or advancing by the step stays
        // possible, and the series comes out with no vertices.
        QTest::newRow("no rows") << qint64(50) << qint64(0) << qint64(800) << 1.0 << qint64(0);
        // A detail above 100 behaves like 100: all 900 rows are drawn.
        QTest::newRow("detail out of range")
            << qint64(140) << qint64(900) << qint64(800) << 1.0 << qint64(900);
    }

    void pointsPerDetail()
    {
        QFETCH(qint64, detail);
        QFETCH(qint64, rows);
        QFETCH(qint64, screen);
        QFETCH(double, step);
        QFETCH(qint64, vertices);
        QCOMPARE(Graph::pointStep(detail, rows, screen), step);
        const std::vector<double> values(size_t(rows), 1.0);
        const Graph::Series series = Graph::buildSeries(values, step, 600, 200, 2.0);
        // Samples and vertices agree here only because no value is missing. A sampled gap makes no
        // vertex: in missingValuesAreGaps six rows give three vertices.
        QCOMPARE(series.samples, vertices);
        QCOMPARE(series.vertices, vertices);
    }

    void sampledRowsAndTheirPlaces()
    {
        // Each row's value is its row number, so a vertex tells its row.
        std::vector<double> values(900);
        for (size_t r = 0; r < values.size(); ++r)
            values[r] = double(r);
        // Sample k reads row k * 5.625 cut to a whole number and lies at x = k * 600 / 160, also
        // cut. For k = 3 that is row 16 (16.875) at x = 11 (11.25). The x follows the sample
        // number, not the row, which would give 16 * 600 / 900 = 10.
        const Graph::Series series = Graph::buildSeries(values, 5.625, 600, 1000, 1.0);
        QCOMPARE(series.vertices, qint64(160));
        // One vertex per column here: consecutive segments chain the vertices.
        QList<QPoint> vertices { series.segments.front().p1() };
        for (const QLine& line : series.segments)
            vertices << line.p2();
        const QList<int> rows { 0, 5, 11, 16, 22, 28, 33, 39, 45 };
        const QList<int> xs { 0, 3, 7, 11, 15, 18, 22, 26, 30 };
        for (int k = 0; k < rows.size(); ++k)
            QCOMPARE(vertices[k], QPoint(xs[k], 1000 - rows[k]));
        // The last sampled row is 894 at x = 596; the line then goes on at its
        // height past the right edge.
        QCOMPARE(vertices[159], QPoint(596, 1000 - 894));
        QCOMPARE(vertices.last(), QPoint(600 + 596, 1000 - 894));
    }

    void missingValuesAreGaps()
    {
        // 1, X, 3, X, X, 6 on 600 pixels: row 0 stands alone (a dot), rows 2
        // and 5 are not joined across the gaps, and nothing lies on the zero
        // line where the "X" rows are.
        const std::vector<double> values { 1, kGap, 3, kGap, kGap, 6 };
        // Six rows on 600 pixels lie 100 apart, and y is 100 - 10 * value: 1 gives 90, 3 gives 70
        // and 6 gives 40. Row 5 also stands alone but is no dot, because the last row is drawn on
        // to x = 600 + 500.
        const Graph::Series series = Graph::buildSeries(values, 1.0, 600, 100, 10.0);
        QCOMPARE(series.vertices, qint64(3));
        QCOMPARE(series.dots, (std::vector<QPoint> { QPoint(0, 90), QPoint(200, 70) }));
        QCOMPARE(series.segments, (std::vector<QLine> { QLine(500, 40, 1100, 40) }));

        // A gap as the last sampled row ends the line there.
        const std::vector<double> tail { 2, 2, kGap };
        // Three rows on 300 pixels put the two numbers at x = 0 and 100, at y = 100 - 2 * 10 = 80.
        // The stroke past the right edge is left out, as it would claim a value for the missing
        // last row.
        const Graph::Series ending = Graph::buildSeries(tail, 1.0, 300, 100, 10.0);
        QCOMPARE(ending.segments, (std::vector<QLine> { QLine(0, 80, 100, 80) }));
        QVERIFY(ending.dots.empty());
    }

    void mergedColumnsDrawTheSamePicture_data()
    {
        QTest::addColumn<int>("rows");
        // Without short runs a row is missing by chance, about one in gapEvery; with short runs
        // exactly the last row of each group of gapEvery is missing. 0 stands for no gaps and must
        // not be combined with short runs, which divide by it.
        QTest::addColumn<int>("gapEvery");
        QTest::addColumn<bool>("shortRuns");
        // 6000 rows on 200 pixels put 30 rows into one column, which is where merging has the most
        // to do and where a mistake would show.
        QTest::newRow("dense, no gaps") << 6000 << 0 << false;
        QTest::newRow("dense, gaps") << 6000 << 7 << false;
        QTest::newRow("sparse gaps") << 2000 << 53 << false;
        QTest::newRow("fewer rows than pixels") << 150 << 5 << false;
        // Runs of three rows at one height each, between gaps: several
        // separate strokes in one pixel column, which must stay separate.
        QTest::newRow("short runs at many heights") << 6000 << 4 << true;
    }

    void mergedColumnsDrawTheSamePicture()
    {
        QFETCH(int, rows);
        QFETCH(int, gapEvery);
        QFETCH(bool, shortRuns);
        const int width = 200;
        const int height = 160;
        // The fixed seed gives the same values in every run, so a failure can be repeated.
        QRandomGenerator random(7);
        std::vector<double> values(static_cast<size_t>(rows));
        double base = 0;
        for (int r = 0; r < rows; ++r) {
            if (shortRuns) {
                // With a gap after every fourth row, rows 0 to 2 share a new base height, differ
                // by less than 2 units and are followed by a gap in row 3. A pixel column then
                // holds about seven such runs. One stroke from the lowest to the highest would
                // fill the space between them.
                if (r % gapEvery == 0)
                    base = random.bounded(120.0) - 60.0;
                values[size_t(r)] = r % gapEvery == gapEvery - 1 ? kGap : base + random.bounded(2.0);
            } else {
                // The values lie from -60 to just under 60, so with the zero line at 80 the line
                // stays between y = 20 and y = 140 of the 160 and nothing is cut off at the top or
                // bottom. Testing gapEvery first keeps bounded() from being called with 0.
                values[size_t(r)]
                    = gapEvery && random.bounded(gapEvery) == 0 ? kGap : random.bounded(120.0) - 60.0;
            }
        }
        const Graph::Series series = Graph::buildSeries(values, 1.0, width, 80, 1.0);

        // Reference: every vertex joined to the next within a run, nothing merged.
        std::vector<QLine> all;
        std::vector<QPoint> dots;
        // This is the width of a row in pixels. The reference has to cut x and y toward zero the
        // same way as buildSeries, or the two pictures would differ by a pixel here and there
        // without any fault in the merging.
        const double r = double(width) / rows;
        QPoint last;
        int run = 0;
        for (int i = 0; i < rows; ++i) {
            const double v = values[size_t(i)];
            if (std::isnan(v)) {
                // A gap after a single vertex leaves a run that no stroke has drawn, so it becomes
                // a dot. Longer runs are already covered by their strokes.
                if (run == 1)
                    dots.push_back(last);
                run = 0;
                continue;
            }
            const QPoint p(int(std::trunc(r * i)), int(std::trunc(80 - v)));
            if (run > 0)
                all.emplace_back(last, p);
            last = p;
            ++run;
        }
        // A run still open after the loop means that the last row has a value, so the line goes on
        // at its height past the right edge. This also draws a last row that stands alone, which
        // is why no dot is added for it.
        if (run > 0)
            all.emplace_back(last, QPoint(int(std::trunc(width + r * (rows - 1))), last.y()));

        // The pictures are compared, not the lists, because merged strokes differ in number from
        // the reference and only have to cover the same pixels.
        QCOMPARE(drawStrokes(series.segments, series.dots, QSize(width, height)),
            drawStrokes(all, dots, QSize(width, height)));
        // Merging must also pay off: with 30 or 10 rows to a column fewer than a quarter of the
        // strokes may remain. The check leaves out the case with fewer rows than pixels, where
        // there is little to merge, and the short runs, which have to stay separate.
        if (rows > width && !shortRuns)
            QVERIFY(series.segments.size() < all.size() / 4);
    }

    // ---- Markers --------------------------------------------------------------

    void rowUnderMarker_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<double>("position");
        QTest::newRow("left edge") << qint64(0) << qint64(30) << qint64(700) << 0.0;
        // The position is x / width * (rows - 1), so both edges name a real row: 350 / 700 * 29 =
        // 14.5. The x is first held within the canvas, which is why -20 and 900 give the first and
        // last row.
        QTest::newRow("middle") << qint64(350) << qint64(30) << qint64(700) << 14.5;
        QTest::newRow("right edge is the last row") << qint64(700) << qint64(30) << qint64(700) << 29.0;
        QTest::newRow("beyond the right edge") << qint64(900) << qint64(30) << qint64(700) << 29.0;
        QTest::newRow("left of the canvas") << qint64(-20) << qint64(30) << qint64(700) << 0.0;
        QTest::newRow("one row") << qint64(500) << qint64(1) << qint64(700) << 0.0;
        QTest::newRow("no rows") << qint64(500) << qint64(0) << qint64(700) << 0.0;
        // No width, like no rows, gives position 0 where the formula would have nothing to divide
        // by. Callers must therefore check for records themselves before reading row 0.
        QTest::newRow("no width") << qint64(5) << qint64(30) << qint64(0) << 0.0;
    }

    void rowUnderMarker()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, rows);
        QFETCH(qint64, width);
        QFETCH(double, position);
        const double found = Graph::rowPosition(x, rows, width);
        // This comparison of doubles allows a small tolerance, so 28.9999999999999 would pass for
        // 29 although its row is 28. The second check on the cut values is there to catch that.
        QTEST(found, "position");
        // The row is the position cut toward zero: a position just short of
        // a whole number would name the row before.
        QCOMPARE(qint64(found), qint64(position));
    }

    // Both rows belong to the section. With 61 rows on 600 pixels a row takes 10 pixels, so the
    // edges 100 and 300 give rows 10 and 30, in either order. Without rows the last row is -1,
    // before the first, so a loop over the range does not run.
    void sectionRowsCoverBothEdges()
    {
        QCOMPARE(Graph::sectionRows(100, 300, 61, 600), std::make_pair(qint64(10), qint64(30)));
        QCOMPARE(Graph::sectionRows(300, 100, 61, 600), std::make_pair(qint64(10), qint64(30)));
        QCOMPARE(Graph::sectionRows(0, 600, 1, 600), std::make_pair(qint64(0), qint64(0)));
        QCOMPARE(Graph::sectionRows(0, 600, 0, 600), std::make_pair(qint64(0), qint64(-1)));
    }

    void hoverTargets_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("x2");
        QTest::addColumn<Graph::Target>("target");
        // An edge can be grabbed from up to 4 pixels away; at 5 the pointer is outside and would
        // start a new section.
        QTest::newRow("4 left of marker 1")
            << qint64(96) << qint64(100) << qint64(300) << Graph::Target::Marker1;
        QTest::newRow("5 left of marker 1")
            << qint64(95) << qint64(100) << qint64(300) << Graph::Target::None;
        QTest::newRow("4 right of marker 2")
            << qint64(304) << qint64(100) << qint64(300) << Graph::Target::Marker2;
        QTest::newRow("inside") << qint64(200) << qint64(100) << qint64(300) << Graph::Target::Section;
        // Markers at the same place form no section, so even a pointer right on them finds nothing
        // and a press starts afresh.
        QTest::newRow("markers together") << qint64(100) << qint64(100) << qint64(100) << Graph::Target::None;
        // Both edges are in reach at 104, 4 from the first and 2 from the second, and the first
        // one wins even though it is farther away. At 105 only the second is left in reach.
        QTest::newRow("6 apart, near 1")
            << qint64(104) << qint64(100) << qint64(106) << Graph::Target::Marker1;
        QTest::newRow("6 apart, near 2")
            << qint64(105) << qint64(100) << qint64(106) << Graph::Target::Marker2;
        // In cursor mode the second marker is not used and rests at 0, yet it is still found near
        // the left edge. That is harmless because dragMarkers ignores the target in this mode, as
        // the "cursor follows" row of markerMoves_data shows.
        QTest::newRow("cursor mode, near the left edge")
            << qint64(3) << qint64(300) << qint64(0) << Graph::Target::Marker2;
    }

    void hoverTargets()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, x1);
        QFETCH(qint64, x2);
        QTEST(Graph::hoverTarget(x, x1, x2), "target");
    }

    void markerMoves_data()
    {
        QTest::addColumn<Graph::SelectionMode>("mode");
        QTest::addColumn<Graph::Target>("target");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("x2");
        QTest::newRow("cursor follows") << Graph::SelectionMode::Cursor << Graph::Target::Marker2
                                        << qint64(250) << qint64(250) << qint64(300);
        QTest::newRow("cursor held at the right edge") << Graph::SelectionMode::Cursor << Graph::Target::None
                                                       << qint64(900) << qint64(600) << qint64(300);
        // A new section keeps marker 1 where the button was pressed and moves marker 2, which is
        // held at 0 when the pointer leaves the canvas on the left.
        QTest::newRow("new section") << Graph::SelectionMode::Section << Graph::Target::None << qint64(-40)
                                     << qint64(100) << qint64(0);
        QTest::newRow("edge 1") << Graph::SelectionMode::Section << Graph::Target::Marker1 << qint64(150)
                                << qint64(150) << qint64(300);
        QTest::newRow("edge 2") << Graph::SelectionMode::Section << Graph::Target::Marker2 << qint64(350)
                                << qint64(100) << qint64(350);
        // The move started with the pointer 50 right of marker 1.
        QTest::newRow("section moved") << Graph::SelectionMode::Section << Graph::Target::Section
                                       << qint64(250) << qint64(200) << qint64(400);
        // The pointer at 20 less the grab distance of 50 would put marker 1 at -30. The section
        // stops at 0 instead and keeps its width of 200; clamping the two edges separately would
        // shrink it.
        QTest::newRow("section stops left") << Graph::SelectionMode::Section << Graph::Target::Section
                                            << qint64(20) << qint64(0) << qint64(200);
        QTest::newRow("section stops right") << Graph::SelectionMode::Section << Graph::Target::Section
                                             << qint64(580) << qint64(400) << qint64(600);
    }

    void markerMoves()
    {
        QFETCH(Graph::SelectionMode, mode);
        QFETCH(Graph::Target, target);
        QFETCH(qint64, x);
        // The fixed arguments describe the start of the drag: markers at 100 and 300, the pointer
        // 50 right of marker 1, a section 200 wide and a canvas of 600. "Section moved" then gives
        // 250 - 50 = 200 and 200 + 200 = 400.
        const Graph::MarkerDrag moved = Graph::dragMarkers(mode, target, x, 100, 300, 50, 200, 600);
        QTEST(moved.x1, "x1");
        QTEST(moved.x2, "x2");
    }

    void dateBoxes_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<double>("cursorLeft");
        QTest::addColumn<double>("sectionLeft");
        QTest::newRow("0") << qint64(0) << qint64(800) << 0.0 << 0.0;
        QTest::newRow("69") << qint64(69) << qint64(800) << 0.0 << 0.0;
        QTest::newRow("70") << qint64(70) << qint64(800) << 0.0 << 0.0;
        // The box is centred on the marker, 70 pixels to each side, and held inside the canvas:
        // its left side is x - 70, but at least 0 and at most 800 - 140 = 660. Between 70 and 71
        // it starts to move along.
        QTest::newRow("71") << qint64(71) << qint64(800) << 1.0 << 1.0;
        QTest::newRow("300") << qint64(300) << qint64(800) << 230.0 << 230.0;
        QTest::newRow("W - 70") << qint64(730) << qint64(800) << 660.0 << 660.0;
        QTest::newRow("W") << qint64(800) << qint64(800) << 660.0 << 660.0;
        // The canvas is narrower than the box, so both limits cannot hold. The cursor box gives
        // way on the left, at 100 - 140 = -40, while the section box stays at 0 and runs over the
        // right edge.
        QTest::newRow("narrow canvas") << qint64(50) << qint64(100) << -40.0 << 0.0;
    }

    void dateBoxes()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, width);
        QTEST(Graph::cursorDateBoxLeft(x, width), "cursorLeft");
        QTEST(Graph::sectionDateBoxLeft(x, width), "sectionLeft");
    }

    void valueBubbles_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QRectF>("bubble");
        // The bubble starts 25 pixels right of the marker and 7 above the value, and is 10 wider
        // than the 50 passed in. A fractional height is cut after the shift: 62.25 - 7 = 55.25
        // gives 55 in the "pressure" row.
        QTest::newRow("right of the line") << qint64(300) << 150.0 << qint64(400) << QRectF(325, 143, 60, 19);
        QTest::newRow("left near the edge")
            << qint64(700) << 150.0 << qint64(400) << QRectF(605, 143, 60, 19);
        // At y = -50 the bubble would start at -57; it is held at 21. At the other end 433.3 would
        // give 426, but the bubble stops at 378 and ends at 397 of 400.
        QTest::newRow("under the date box") << qint64(300) << -50.0 << qint64(400) << QRectF(325, 21, 60, 19);
        QTest::newRow("above the bottom") << qint64(300) << 433.3 << qint64(400) << QRectF(325, 378, 60, 19);
        QTest::newRow("pressure") << qint64(300) << 62.25 << qint64(400) << QRectF(325, 55, 60, 19);
    }

    void valueBubbles()
    {
        QFETCH(qint64, x);
        QFETCH(double, y);
        QFETCH(qint64, height);
        QTEST(Graph::valueBubble(x, y, 50, 800, height), "bubble");
    }

    // In cursor mode the lines cross the whole canvas and the flag is not asked. In section mode
    // they need the flag and run between the markers, or across the canvas when both markers are
    // at the same place, which means no section.
    void statisticsSpans()
    {
        using Span = std::optional<std::pair<qint64, qint64>>;
        QCOMPARE(Graph::statisticsSpan(Graph::SelectionMode::Cursor, false, 100, 300, 600),
            Span(std::make_pair(qint64(0), qint64(600))));
        QCOMPARE(Graph::statisticsSpan(Graph::SelectionMode::Section, false, 100, 300, 600), Span());
        QCOMPARE(Graph::statisticsSpan(Graph::SelectionMode::Section, true, 100, 300, 600),
            Span(std::make_pair(qint64(100), qint64(300))));
        QCOMPARE(Graph::statisticsSpan(Graph::SelectionMode::Section, true, 0, 0, 600),
            Span(std::make_pair(qint64(0), qint64(600))));
    }

    // ---- The canvas with the mouse ---------------------------------------------

    void sectionDragWithTheMouse()
    {
        QVERIFY(prepare(numbers(61), Graph::SelectionMode::Section));
        // A move comes before the press in these mouse tests because moving without a button is
        // what sets the target under the pointer, and the press then acts on that target.
        QTest::mouseMove(w->cnvPlot, QPoint(100, 200));
        QCOMPARE(w->cursorTarget(), Graph::Target::None);
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(100, 200));
        QVERIFY(w->bShowMarker);
        // Pressing hides the statistics until release, as those shown so far do not describe the
        // section being drawn.
        QVERIFY(!w->bShowStatistics);
        QTest::mouseMove(w->cnvPlot, QPoint(200, 210));
        QTest::mouseMove(w->cnvPlot, QPoint(300, 220));
        QCOMPARE(w->vMarkX2, qint64(300));
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(300, 220));

        QCOMPARE(w->vMarkX1, qint64(100));
        QCOMPARE(w->vMarkX2, qint64(300));
        QVERIFY(w->bShowMarker);
        QVERIFY(w->bShowStatistics);
        // 61 records on 600 pixels: rows 10 to 30.
        QCOMPARE(qint64(w->vListElement), qint64(10));
        QCOMPARE(qint64(w->vLastElement), qint64(30));
        QCOMPARE(w->sMarkX1Info, QStringLiteral("05. Mar. 2024, 10:10"));
        QCOMPARE(w->sMarkX2Info, QStringLiteral("05. Mar. 2024, 10:30"));
        // The statistics describe the section: rows 10 to 30 hold 0 to 20.
        QCOMPARE(w->vValues, qint64(21));
        QCOMPARE(w->vMin, 0.0);
        QCOMPARE(w->vMax, 20.0);
        QCOMPARE(w->vMean, 10.0);

        // Hovering now finds the edges and the inside.
        QTest::mouseMove(w->cnvPlot, QPoint(302, 100));
        QCOMPARE(w->cursorTarget(), Graph::Target::Marker2);
        QCOMPARE(w->cnvPlot->cursor().shape(), Qt::SplitHCursor);
        QTest::mouseMove(w->cnvPlot, QPoint(150, 100));
        QCOMPARE(w->cursorTarget(), Graph::Target::Section);
        QCOMPARE(w->cnvPlot->cursor().shape(), Qt::OpenHandCursor);

        // Moving the whole section against the right edge keeps its width.
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(150, 100));
        QCOMPARE(w->cnvPlot->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(w->cnvPlot, QPoint(590, 100));
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(590, 100));
        QCOMPARE(w->vMarkX1, qint64(400));
        QCOMPARE(w->vMarkX2, qint64(600));
        QCOMPARE(qint64(w->vLastElement), qint64(60));
        // The last record is row 60, whose minute has wrapped around to 00 in prepare(); the date
        // is right although it looks like that of row 0.
        QCOMPARE(w->sMarkX2Info, QStringLiteral("05. Mar. 2024, 10:00"));
        QTest::mouseMove(w->cnvPlot, QPoint(5, 100));
        QCOMPARE(w->cnvPlot->cursor().shape(), Qt::ArrowCursor);
    }

    void sectionDrawnLeftwardsIsOrderedOnRelease()
    {
        QVERIFY(prepare(numbers(61), Graph::SelectionMode::Section));
        QTest::mouseMove(w->cnvPlot, QPoint(400, 200));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(400, 200));
        QTest::mouseMove(w->cnvPlot, QPoint(250, 200));
        QTest::mouseMove(w->cnvPlot, QPoint(200, 200));
        // While the button is down the markers stay in the order in which they were drawn. Marker
        // 1 is the starting point, so it may lie right of marker 2, and code running during a drag
        // must allow for that.
        QCOMPARE(w->vMarkX1, qint64(400));
        QCOMPARE(w->vMarkX2, qint64(200));
        // This text belongs to x = 400. On release the markers trade places and their texts have
        // to go with them, so the same text must afterwards be found at marker 2.
        const QString rightValue = w->sMarkX1Value;
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(w->vMarkX1, qint64(200));
        QCOMPARE(w->vMarkX2, qint64(400));
        QCOMPARE(qint64(w->vListElement), qint64(20));
        QCOMPARE(qint64(w->vLastElement), qint64(40));
        QCOMPARE(w->sMarkX1Info, QStringLiteral("05. Mar. 2024, 10:20"));
        QCOMPARE(w->sMarkX2Value, rightValue);
    }

    // A resize drops a dragged section; its statistics go with it, and the
    // ticked lines then describe all rows, as they are drawn.
    void resizeDropsTheSectionsStatistics()
    {
        QVERIFY(prepare(numbers(61), Graph::SelectionMode::Section));
        QTest::mouseMove(w->cnvPlot, QPoint(100, 200));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(100, 200));
        QTest::mouseMove(w->cnvPlot, QPoint(300, 200));
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(w->vValues, qint64(21));
        QCOMPARE(w->lstValues->rowCount(), 21);

        w->resize(w->width() + 40, w->height() + 10);
        // The canvas learns of its new size only when the event loop delivers the resize, so the
        // check is repeated until the marker has gone.
        QTRY_VERIFY(!w->bShowMarker);
        QCOMPARE(w->vMarkX1, qint64(0));
        QCOMPARE(w->vMarkX2, qint64(0));
        QVERIFY(w->bShowStatistics);
        // All 61 rows: the values -10 to 29, then -10 to 10.
        QCOMPARE(w->vValues, qint64(61));
        QCOMPARE(w->lstValues->rowCount(), 61);
        QCOMPARE(w->vMin, -10.0);
        QCOMPARE(w->vMax, 29.0);
        // The statistics lines span the whole canvas again.
        QCOMPARE(Graph::statisticsSpan(
                     w->selectionMode(), w->bShowStatistics, w->vMarkX1, w->vMarkX2, w->cnvPlot->width()),
            std::optional(std::make_pair(qint64(0), qint64(w->cnvPlot->width()))));
        // The window is shared, so its size is put back for the tests that follow.
        w->resize(w->width() - 40, w->height() - 10);
    }

    void aClickWithoutDragHidesAZeroWidthSection()
    {
        QVERIFY(prepare(numbers(61), Graph::SelectionMode::Section));
        // The press and the release at x = 0 leave both markers at 0. Such an empty section is
        // hidden again, and the statistics hidden by the press come back.
        w->vMarkX1 = 0;
        w->vMarkX2 = 0;
        QTest::mouseMove(w->cnvPlot, QPoint(0, 200));
        QTest::mouseClick(w->cnvPlot, Qt::LeftButton, {}, QPoint(0, 200));
        QVERIFY(!w->bShowMarker);
        QVERIFY(w->bShowStatistics);
    }

    void cursorMarkerFollowsTheMouse()
    {
        QStringList cells = numbers(31);
        // With 31 records a row takes 600 / 30 = 20 pixels, so x = 300 is row 15, the one made
        // missing here, and x = 200 is row 10, whose value is 0.
        cells[15] = QStringLiteral("X");
        QVERIFY(prepare(cells, Graph::SelectionMode::Cursor));
        QTest::mouseMove(w->cnvPlot, QPoint(200, 100));
        // A click alone shows the marker with the row under it.
        QTest::mouseClick(w->cnvPlot, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(w->bShowMarker);
        QCOMPARE(w->vMarkX1, qint64(200));
        QCOMPARE(w->sMarkX1Info, QStringLiteral("05. Mar. 2024, 10:10"));
        QCOMPARE(w->sMarkX1Value, QString(QStringLiteral("0") + QString::fromUtf16(u" \u00B0C")));

        // Dragging onto the row without a value reads "X", not 0.
        QTest::mouseMove(w->cnvPlot, QPoint(201, 100));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(201, 100));
        QTest::mouseMove(w->cnvPlot, QPoint(300, 100));
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(w->vMarkX1, qint64(300));
        QCOMPARE(qint64(w->vListElement), qint64(15));
        QCOMPARE(w->sMarkX1Value, QStringLiteral("X"));
        QVERIFY(w->bShowMarker);
    }

    // The cursor marker dragged against either edge stays on the first or
    // last record, shown, with its row picked in the value list.
    void cursorMarkerDraggedToAnEdge_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<qint64>("markerX");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("date");
        QTest::newRow("onto the left edge") << 0 << qint64(0) << 0 << "05. Mar. 2024, 10:00";
        QTest::newRow("past the left edge") << -40 << qint64(0) << 0 << "05. Mar. 2024, 10:00";
        QTest::newRow("past the right edge") << 700 << qint64(600) << 30 << "05. Mar. 2024, 10:30";
    }
    void cursorMarkerDraggedToAnEdge()
    {
        QFETCH(int, x);
        QFETCH(qint64, markerX);
        QFETCH(int, row);
        QFETCH(QString, date);
        QVERIFY(prepare(numbers(31), Graph::SelectionMode::Cursor));
        // With marker 2 at 0, a cursor dragged to the left edge leaves both markers at 0. In
        // section mode that counts as empty and is hidden, but the cursor marker has to stay
        // visible.
        w->vMarkX1 = 0;
        w->vMarkX2 = 0;
        // This fills the value list with all 31 records, so that an index in the list equals the
        // record's row and can be compared with the expected one.
        w->getStats(0, 30);
        QTest::mouseMove(w->cnvPlot, QPoint(300, 100));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(300, 100));
        QTest::mouseMove(w->cnvPlot, QPoint(200, 100));
        QTest::mouseMove(w->cnvPlot, QPoint(x, 100));
        // The row is checked before and after the release, since the release must neither drop nor
        // shift the row picked during the drag.
        QCOMPARE(w->lstValues->listIndex(), row);
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(x, 100));
        QVERIFY(w->bShowMarker);
        QCOMPARE(w->vMarkX1, markerX);
        QCOMPARE(w->sMarkX1Info, date);
        QCOMPARE(w->lstValues->listIndex(), row);
    }

    void noProtocolTakesNoPress()
    {
        QVERIFY(prepare(numbers(10), Graph::SelectionMode::Cursor));
        // The records stay in the list, so it is the missing protocol alone that must make the
        // canvas ignore the press.
        w->sActiveProtocol.clear();
        w->vMarkX1 = 0;
        w->bShowMarker = false;
        QTest::mouseMove(w->cnvPlot, QPoint(200, 100));
        QTest::mouseClick(w->cnvPlot, Qt::LeftButton, {}, QPoint(200, 100));
        QCOMPARE(w->vMarkX1, qint64(0));
        QVERIFY(!w->bShowMarker);
    }

    // ---- The canvas painted ----------------------------------------------------

    void themeColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("plot");
        QTest::newRow("light") << false << QColor(0xFF, 0xFF, 0xFF) << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("dark") << true << QColor(0x1D, 0x1D, 0x1D) << QColor(0xF8, 0xBA, 0x00);
    }

    void themeColours()
    {
        QFETCH(bool, dark);
        QVERIFY(prepare(QStringList(4, QStringLiteral("20.000"))));
        // This must come after prepare(), which sets the appearance back to light.
        Seams::darkAppearanceOverride = dark;
        // Without anti-aliasing the pixels of a line carry the pure pen colour and can be compared
        // exactly.
        App::instance()->vAntiAlias = 0;
        const QImage image = paintCanvas(w);
        QTEST(w->cBack, "background");
        QTEST(w->cPlot, "plot");
        QTEST(image.pixelColor(300, 390), "background");
        // 20 °C lies at 200 - 20 * 400 / 120.
        QTEST(image.pixelColor(450, 133), "plot");
        // Without a scale nothing covers the top line.
        w->sSetMode.clear();
        QCOMPARE(paintCanvas(w).pixelColor(300, 0), QColor(0xAA, 0xAA, 0xAA));
    }

    void missingRecordValueLeavesAGapAtTheZeroLine()
    {
        // Three records: 10, X, 10. The line must not drop to the zero line
        // (y = 200) under the middle record.
        QVERIFY(prepare({ QStringLiteral("10.000"), QStringLiteral("X"), QStringLiteral("10.000") }));
        App::instance()->vAntiAlias = 0;
        const QImage gap = paintCanvas(w);
        // Record 1 of three lies at x = 200. The 10 degrees of its neighbours lie at y = 166, and
        // this range reaches from above that height to below the zero line at 200, so neither a
        // joining line nor a drop to zero would go unnoticed.
        for (int y = 150; y < 220; ++y)
            QVERIFY(gap.pixelColor(200, y) != w->cPlot);

        // This is the counter-check: a real 0 in the same record must reach the zero line at that
        // very column. It shows that the scan above looks at the right place.
        w->lstExport->setCell(1, 4, QStringLiteral("0.000"));
        const QImage zero = paintCanvas(w);
        QCOMPARE(zero.pixelColor(200, 200), w->cPlot);
    }

    void emptyRecordsOrNoWidthDrawTheFrameOnly()
    {
        QVERIFY(prepare({}));
        // All seven statistics are ticked and a marker is set up by hand, so there is plenty that
        // could be drawn. With no records the picture must still equal the one painted below
        // without ticks, marker and protocol.
        for (int row = 4; row <= 10; ++row)
            w->lstStats->setCellCheck(row, 0, true);
        w->vMean = 20;
        w->bShowMarker = true;
        w->vMarkX1 = 200;
        w->sMarkX1Info = QStringLiteral("05. Mar. 2024, 10:00");
        w->sMarkX1Value = QStringLiteral("20");
        const QImage withMarks = paintCanvas(w);

        for (int row = 4; row <= 10; ++row)
            w->lstStats->setCellCheck(row, 0, false);
        w->bShowMarker = false;
        w->sActiveProtocol.clear();
        QCOMPARE(withMarks, paintCanvas(w));

        // The mouse over an empty graph names no row and fails nothing.
        w->sActiveProtocol = QStringLiteral("ATM");
        w->vSelectionMode = qint64(Graph::SelectionMode::Section);
        QTest::mouseMove(w->cnvPlot, QPoint(100, 100));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w->cnvPlot, QPoint(300, 100));
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(w->sMarkX1Info, QString());
        QVERIFY(w->sMarkX2Value.isEmpty() || w->sMarkX2Value == QStringLiteral("X"));

        // A canvas without width: the same, with records.
        QVERIFY(prepare(numbers(20), Graph::SelectionMode::Section));
        w->cnvPlot->resize(0, 400);
        // The handlers are called directly, since a canvas 0 pixels wide has no point inside it
        // for a mouse event. The row must come out as 0 and not as the result of a division by the
        // width.
        w->cnvPlot_MouseMove(0, 10);
        QVERIFY(w->cnvPlot_MouseDown(0, 10));
        w->cnvPlot_MouseDrag(50, 10);
        w->cnvPlot_MouseUp(50, 10);
        QCOMPARE(w->vListElement, 0.0);
        paintCanvas(w);
        w->cnvPlot->resize(600, 400);
    }

    void statisticsLinesFollowTheTicks()
    {
        // The records lie at -50 °C, about y = 366, well away from the rows checked below, so plot
        // colour found there can only come from a statistics line.
        QVERIFY(prepare(QStringList(10, QStringLiteral("-50.000")), Graph::SelectionMode::Cursor));
        w->getStats(0, w->lstExport->rowCount() - 1);
        App::instance()->vAntiAlias = 0;
        // These values replace the computed ones and therefore have to come after getStats(). The
        // median of 30 would lie at 200 - 30 * 400 / 120 = 100, and since only the mean is ticked,
        // that row must stay free.
        w->vMean = 21.5;
        w->vMedian = 30;
        const QImage none = paintCanvas(w);
        // 21.5 °C at 200 - 21.5 * 400 / 120 = 128.33: the line fills row 128.
        QCOMPARE(none.pixelColor(300, 128), w->cBack);
        w->lstStats->setCellCheck(10, 0, true);
        const QImage mean = paintCanvas(w);
        QCOMPARE(mean.pixelColor(300, 128), w->cPlot);
        QVERIFY(mean.pixelColor(300, 100) != w->cPlot);

        // In section mode the lines stay inside a current section only.
        w->vSelectionMode = qint64(Graph::SelectionMode::Section);
        w->vMarkX1 = 100;
        w->vMarkX2 = 300;
        w->bShowStatistics = true;
        const QImage section = paintCanvas(w);
        QCOMPARE(section.pixelColor(200, 128), w->cPlot);
        QCOMPARE(section.pixelColor(400, 128), w->cBack);
        w->bShowStatistics = false;
        QCOMPARE(paintCanvas(w).pixelColor(200, 128), w->cBack);
    }

    // Two numbers give no statistics: a ticked line would read as a real
    // result at 0 °C, so no tick draws anything in either mode. Three
    // numbers draw again, and in cursor mode the lines stay while the
    // marker is dragged.
    void noStatisticsDrawNoLines()
    {
        App::instance()->vAntiAlias = 0;
        for (const Graph::SelectionMode mode :
            { Graph::SelectionMode::Cursor, Graph::SelectionMode::Section }) {
            // Three records with one missing leave two numbers, one short of what the statistics
            // need.
            QVERIFY(prepare({ QStringLiteral("5.000"), QStringLiteral("X"), QStringLiteral("7.000") }, mode));
            w->getStats(0, w->lstExport->rowCount() - 1);
            QVERIFY(!w->bShowStatistics);
            const QImage unticked = paintCanvas(w);
            for (int row = 4; row <= 10; ++row)
                w->lstStats->setCellCheck(row, 0, true);
            QCOMPARE(paintCanvas(w), unticked);
        }

        // Preparing again also removes the ticks set in the loop, so only the median ticked below
        // can draw a line.
        QVERIFY(prepare({ QStringLiteral("5.000"), QStringLiteral("6.000"), QStringLiteral("7.000") },
            Graph::SelectionMode::Cursor));
        w->getStats(0, w->lstExport->rowCount() - 1);
        w->lstStats->setCellCheck(9, 0, true);
        // The median 6 °C lies at 200 - 6 * 400 / 120 = 180.
        QCOMPARE(paintCanvas(w).pixelColor(300, 180), w->cPlot);
        QTest::mouseMove(w->cnvPlot, QPoint(100, 100));
        QTest::mousePress(w->cnvPlot, Qt::LeftButton, {}, QPoint(100, 100));
        // The picture is taken with the button still down. A press in section mode hides the
        // statistics, but in cursor mode they describe all rows and have to stay.
        QTest::mouseMove(w->cnvPlot, QPoint(150, 100));
        QCOMPARE(paintCanvas(w).pixelColor(300, 180), w->cPlot);
        QTest::mouseRelease(w->cnvPlot, Qt::LeftButton, {}, QPoint(150, 100));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the class it refers to; without it the test's slots would have no meta-object and the program
// would not link.
MESOLYN_TEST_MAIN(TestGraph)
#include "test_graph.moc"
