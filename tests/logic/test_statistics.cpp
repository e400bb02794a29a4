/*
 * Checks the statistics computed over a list of values, and the lookup that tells which record
 * column a chosen variable is shown from. Values go straight into computeStatistics or, through
 * columnStatistics, first into a record store and out again as the list would read them, which
 * also tests how missing cells and compass texts are treated. The result is empty when fewer than
 * three usable values remain, so the tests check that it exists before they look inside. Expected
 * numbers come from fixed tables, from a sorted copy or from plain formulas written out here.
 * Where the last digit matters, numbers are compared as text with 17 digits.
 */
#include <QtTest>

#include "analysis/columnvalues.h"
#include "analysis/statistics.h"
#include "controls/liststore.h"
#include "englishtables.h"
#include "recordcolumn.h"
#include "statisticscases.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace Analysis;

namespace {

// The statistics of records whose viewed column (the wind direction's in
// DAVAD) holds `cells`, read as the statistics list reads them: the
// column's values, a record without one left out.
std::optional<Statistics> columnStatistics(const QStringList& cells, bool compass = false)
{
    constexpr int column = 7;
    ListStore records;
    fillRecordColumn(records, column, cells);
    // The compass flag decides how a cell is read: as a direction turned into degrees, or as a
    // number. Rows 0 to rows() - 1 cover the whole store.
    const std::vector<double> values
        = columnValues(records, column, compass, englishCompass(), 0, records.rows() - 1);
    // The copy keeps the record order, which the start and end values depend on.
    return computeStatistics(QList<double>(values.begin(), values.end()));
}

} // namespace

// Makes the list type known to QVariant, which carries the test data. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<double>)

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void dataSets_data();
    void dataSets();
    void quartileRanks_data();
    void quartileRanks();
    void tooFewValues_data();
    void tooFewValues();
    void missingCellsAreLeftOut();
    void startAndEndSkipMissingCells();
    void nonFiniteValuesAreLeftOut();
    void directionColumn();
    void sumIsCompensated();
    void matchesASortedReference();
    void millionValues();
    void extremeValuesGiveFiniteStatistics_data();
    void extremeValuesGiveFiniteStatistics();
    void ordinaryValuesKeepEveryBit();
    void viewedColumn_data();
    void viewedColumn();
};

void TestStatistics::dataSets_data()
{
    // The values, the formatted texts and the variance with 17 digits are streamed in this order
    // for each shared example.
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("exactVariance");
    for (const StatisticsCase& c : statisticsCases())
        QTest::newRow(c.name) << c.values << c.texts << c.exactVariance;
}

void TestStatistics::dataSets()
{
    QFETCH(QList<double>, values);
    QFETCH(QStringList, texts);
    QFETCH(QString, exactVariance);
    const auto s = computeStatistics(values);
    QVERIFY(s);
    // Texts, not doubles: QCOMPARE of doubles is fuzzy and would pass a
    // variance taken another way; the last one to every digit.
    QCOMPARE(Analysis::statisticsTexts(*s), texts);
    QCOMPARE(QString::number(s->variance, 'g', 17), exactVariance);
}

void TestStatistics::quartileRanks_data()
{
    // The lower quartile has the index (n + 3) / 4 and the upper (3n + 3) / 4, counted from 0 and
    // cut to whole numbers. No value is interpolated, except that the median of an even count is
    // the mean of the middle two.
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("upper");
    // Sorted value i is i * 10; the columns give the sorted ranks.
    QTest::newRow("4") << 4 << 10.0 << 15.0 << 30.0;
    // For n = 5 the lower index is 8 / 4 = 2 and the upper 18 / 4 = 4, giving 20 and 40. The
    // median is also index 2, so it equals the lower quartile.
    QTest::newRow("5") << 5 << 20.0 << 20.0 << 40.0;
    QTest::newRow("6") << 6 << 20.0 << 25.0 << 50.0;
    QTest::newRow("7") << 7 << 20.0 << 30.0 << 60.0;
    QTest::newRow("8") << 8 << 20.0 << 35.0 << 60.0;
    QTest::newRow("9") << 9 << 30.0 << 40.0 << 70.0;
    // For n = 10 the indices are 13 / 4 = 3 and 33 / 4 = 8, and the median is (40 + 50) / 2 = 45.
    QTest::newRow("10") << 10 << 30.0 << 45.0 << 80.0;
}

void TestStatistics::quartileRanks()
{
    QFETCH(int, n);
    QFETCH(double, lower);
    QFETCH(double, median);
    QFETCH(double, upper);
    QList<double> values;
    for (int i = n - 1; i >= 0; --i) // descending, so sorting matters
        values << i * 10.0;
    const auto s = computeStatistics(values);
    QVERIFY(s);
    QCOMPARE(s->lowerQuartile, lower);
    QCOMPARE(s->median, median);
    QCOMPARE(s->upperQuartile, upper);
    QCOMPARE(s->minimum, 0.0);
    QCOMPARE(s->maximum, (n - 1) * 10.0);
}

void TestStatistics::tooFewValues_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("none") << QStringList();
    QTest::newRow("one") << QStringList { "1.000" };
    QTest::newRow("two") << QStringList { "1.000", "2.000" };
    // Six cells, but just two numbers: the minimum of three applies to what is left after the
    // missing cells are dropped.
    QTest::newRow("two numbers among missing cells") << QStringList { "X", "1.000", "X", "", "2.000", "n/a" };
}

void TestStatistics::tooFewValues()
{
    QFETCH(QStringList, cells);
    QVERIFY(!columnStatistics(cells).has_value());
}

void TestStatistics::missingCellsAreLeftOut()
{
    // The four numbers of the first example with missing and unusable cells
    // between them give the same statistics: a gap is not a reading of 0.
    const auto s = columnStatistics({ "4.000", "X", "1.000", "", "3.000", "n/a", "2.000", "X" });
    // Counted as zeros, the gaps would raise the count from 4 to 8 and pull the minimum from 1
    // down to 0.
    QVERIFY(s);
    QCOMPARE(statisticsTexts(*s), statisticsCases().first().texts);
}

void TestStatistics::startAndEndSkipMissingCells()
{
    const auto s = columnStatistics({ "X", "-5.500", "6.000", "7.250", "X" });
    QVERIFY(s);
    // Start and end are the first and last usable values in record order. Taking the outer cells
    // themselves would find X on both sides.
    QCOMPARE(s->startValue, -5.5);
    QCOMPARE(s->endValue, 7.25);
    QCOMPARE(s->minimum, -5.5);
}

void TestStatistics::nonFiniteValuesAreLeftOut()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN would spoil the sum and has no place in a sort order, as its comparisons are false.
    // The values 1, 2 and 3 remain, so the start is 1 although the list begins with NaN.
    const auto s = computeStatistics({ nan, 1, inf, 2, -inf, 3, nan });
    QVERIFY(s);
    QCOMPARE(s->count, qint64(3));
    QCOMPARE(s->startValue, 1.0);
    QCOMPARE(s->endValue, 3.0);
    QCOMPARE(s->mean, 2.0);
    // Four entries are given, but two of them are finite, which is below the minimum of three.
    QVERIFY(!computeStatistics({ nan, 1, inf, 2 }).has_value());
}

void TestStatistics::directionColumn()
{
    // Compass texts count as their degrees, north as 0; "X", other texts
    // and numbers are left out instead of counting as north.
    const QStringList cells = { "NNE", "X", "n", "e", "", "12.000", "NNW" };
    const auto s = columnStatistics(cells, true);
    QVERIFY(s);
    // NNE, n, e and NNW count, in either letter case, as 22.5, 0, 90 and 337.5, which add up to
    // 450. The number 12.000 is no direction and is left out.
    QCOMPARE(s->count, qint64(4));
    QCOMPARE(s->startValue, 22.5);
    QCOMPARE(s->endValue, 337.5);
    QCOMPARE(s->minimum, 0.0);
    QCOMPARE(s->maximum, 337.5);
    QCOMPARE(s->total, 450.0);
    // Read as numbers, the same cells hold one value: no statistics.
    QVERIFY(!columnStatistics(cells).has_value());
}

void TestStatistics::sumIsCompensated()
{
    // Adding 0.1 ten times one after the other gives 0.9999999999999999.
    const auto s = columnStatistics(QStringList(10, QStringLiteral("0.100")));
    QVERIFY(s);
    // With 17 digits two different doubles never give the same text, so this tells 1 from
    // 0.9999999999999999, which a fuzzy QCOMPARE would let pass.
    QCOMPARE(QString::number(s->total, 'g', 17), QStringLiteral("1"));
    QCOMPARE(QString::number(s->mean, 'g', 17), QStringLiteral("0.10000000000000001"));
    // The fuzzy comparison scales its tolerance with the smaller value, so against 0.0 it passes
    // for an exact zero and nothing else.
    QCOMPARE(s->standardDeviation, 0.0);
}

void TestStatistics::matchesASortedReference()
{
    // Ranks taken straight from a sorted copy, over many sizes and data with
    // many repeated values, where a selection that looks in the wrong part
    // of the values would go astray.
    QRandomGenerator random(20240305);
    // The sizes start at 3, the fewest values that give statistics. The fixed seed above repeats
    // the same data on each run.
    for (int n = 3; n <= 60; ++n) {
        for (int round = 0; round < 20; ++round) {
            QList<double> values;
            // Just eleven whole numbers, -5 to 5, can occur, so lists longer than eleven must
            // contain repeats.
            for (int i = 0; i < n; ++i)
                values << double(random.bounded(-5, 6));
            // Sorting works on a copy because the start and end values are compared with the
            // original order below.
            QList<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            // At n = 3 the formula gives 12 / 4 = 3, one past the last index 2, so it is held to n
            // - 1. From n = 4 on it stays within the list by itself.
            const qsizetype upper = std::min<qsizetype>((3 * n + 3) / 4, n - 1);
            const double median = n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) * 0.5;

            const auto s = computeStatistics(values);
            QVERIFY(s);
            // The lower index needs no such limit: at n = 3 it is 6 / 4 = 1, the middle value.
            QCOMPARE(s->lowerQuartile, sorted.at((n + 3) / 4));
            QCOMPARE(s->median, median);
            QCOMPARE(s->upperQuartile, sorted.at(upper));
            QCOMPARE(s->minimum, sorted.first());
            QCOMPARE(s->maximum, sorted.last());
            QCOMPARE(s->startValue, values.first());
            QCOMPARE(s->endValue, values.last());
        }
    }
}

void TestStatistics::millionValues()
{
    const qsizetype n = 1000000;
    QList<double> values(n);
    // Sorted, each value equals its own index, so the expected quartiles below are the ranks
    // themselves.
    std::iota(values.begin(), values.end(), 0.0);
    std::shuffle(values.begin(), values.end(), *QRandomGenerator::global());
    // The shuffle differs from run to run, so the expected start and end are taken from the list
    // after it.
    const double first = values.first();
    const double last = values.last();

    const auto s = computeStatistics(values);

    QVERIFY(s);
    QCOMPARE(s->count, qint64(n));
    QCOMPARE(s->startValue, first);
    QCOMPARE(s->endValue, last);
    QCOMPARE(s->minimum, 0.0);
    QCOMPARE(s->maximum, double(n - 1));
    // The sum is 499999500000, far below 2^53, so it is held exactly and the mean carries no
    // rounding error.
    QCOMPARE(s->mean, 499999.5);
    QCOMPARE(s->median, 499999.5);
    // The index is 1000003 / 4 = 250000, and for the upper quartile 3000003 / 4 = 750000.
    QCOMPARE(s->lowerQuartile, 250000.0);
    QCOMPARE(s->upperQuartile, 750000.0);
}

void TestStatistics::extremeValuesGiveFiniteStatistics_data()
{
    QTest::addColumn<QList<double>>("values");
    const double M = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    QTest::newRow("three largest") << QList<double> { M, M, M };
    // An even count adds the middle pair for the median. M + M overflows to infinity, and halving
    // it afterwards does not bring it back.
    QTest::newRow("four largest") << QList<double> { M, M, M, M };
    QTest::newRow("four lowest") << QList<double> { -M, -M, -M, -M };
    // The mean is 0 and each deviation is M. Its square overflows, yet the standard deviation is M
    // itself and can be held.
    QTest::newRow("largest of both signs, alternating") << QList<double> { M, -M, M, -M };
    QTest::newRow("largest of both signs and 0") << QList<double> { M, -M, 0, M, -M, M };
    // The mean is 0.6 M, so -M lies 1.6 M away, more than a double holds. The average deviation,
    // 0.64 M, and the standard deviation, 0.8 M, still fit.
    QTest::newRow("one lowest among the largest") << QList<double> { M, M, M, -M, M };
    QTest::newRow("largest and the smallest above 0") << QList<double> { M, tiny, M, tiny };
    // Half of the smallest value cannot be stored and rounds to 0. The median of 0 and tiny is
    // therefore 0, which still lies between the extremes.
    QTest::newRow("the smallest above 0") << QList<double> { tiny, 0, tiny, -tiny };
    // The sum of the first two values already overflows, while the true mean is about 0.997 M.
    QList<double> many(1001, M * 0.999);
    many[500] = -M;
    QTest::newRow("a thousand near the largest, one lowest") << many;
}

void TestStatistics::extremeValuesGiveFiniteStatistics()
{
    // Whatever their sum, the range or the variance, the mean, the median,
    // the quartiles and the spread of finite values are finite, and the
    // mean and the median lie between the extremes.
    QFETCH(QList<double>, values);
    const auto s = computeStatistics(values);
    QVERIFY(s);
    for (const double v :
        { s->mean, s->median, s->lowerQuartile, s->upperQuartile, s->averageDeviation, s->standardDeviation })
        QVERIFY2(std::isfinite(v), qPrintable(statisticsTexts(*s).join(QLatin1String(", "))));
    for (const double v : { s->mean, s->median }) {
        QVERIFY(v >= s->minimum);
        QVERIFY(v <= s->maximum);
    }
    // The total and the variance may be infinite, as their true size can exceed a double, but not
    // NaN. A compensated sum can produce NaN by subtracting infinity from infinity.
    QVERIFY(!std::isnan(s->total));
    QVERIFY(!std::isnan(s->variance));
    // This holds for the first three cases. Equal values must show no spread at all, even where
    // the mean has to be found without the plain sum.
    if (s->minimum == s->maximum) {
        QCOMPARE(s->mean, s->minimum);
        QCOMPARE(s->median, s->minimum);
        QCOMPARE(s->standardDeviation, 0.0);
        QCOMPARE(s->averageDeviation, 0.0);
    }
}

void TestStatistics::ordinaryValuesKeepEveryBit()
{
    // Readings of every usual size give the mean and the spread exactly as
    // the plain formulas do: the mean of the compensated sum, the deviations
    // from it, divided by n.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 500; ++round) {
        // Gives 3 to 202 values, so there are always enough for a result.
        const int n = 3 + int(random.bounded(200));
        // The exponent runs from -6 to 9, since the upper bound is excluded.
        const double size = std::pow(10.0, random.bounded(-6, 10));
        QList<double> values;
        // Shifting by 0.3 gives both signs, roughly from -0.3 to 0.7 times the size, so that sums
        // also cancel.
        for (int i = 0; i < n; ++i)
            values << (random.generateDouble() - 0.3) * size;
        double total = 0.0;
        double compensation = 0.0;
        for (const double v : values) {
            const double t = total + v;
            // Collects what rounding cut off the smaller number. With total 1e16 and v = 1, t
            // stays 1e16 and (total - t) + v returns the lost 1. The larger number has to come
            // first in the subtraction, hence the two forms.
            compensation += std::fabs(total) >= std::fabs(v) ? (total - t) + v : (v - t) + total;
            total = t;
        }
        // The lost parts are added once at the end. Added during the loop, they would be rounded
        // away again.
        total += compensation;
        const double mean = total / n;
        double absolute = 0.0;
        double squares = 0.0;
        for (const double v : values) {
            absolute += std::fabs(v - mean);
            squares += (v - mean) * (v - mean);
        }
        // Multiplying by 1 / n can round differently from dividing by n. The deviations are
        // compared to the last digit, so this form is part of what the test fixes; the mean is
        // divided.
        const double k = 1.0 / n;
        const auto s = computeStatistics(values);
        QVERIFY(s);
        const auto bits = [](double v) { return QString::number(v, 'g', 17); };
        QCOMPARE(bits(s->total), bits(total));
        QCOMPARE(bits(s->mean), bits(mean));
        QCOMPARE(bits(s->averageDeviation), bits(absolute * k));
        QCOMPARE(bits(s->standardDeviation), bits(std::sqrt(squares * k)));
    }
}

void TestStatistics::viewedColumn_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("kind");
    // A result of 0 differs from -1: an empty or unknown protocol gives column 0, while a position
    // outside a known record gives no column at all.
    QTest::addColumn<int>("column"); // -1: no column
    QTest::addColumn<bool>("compass");

    // Positions count from 0, and the first variable of ATM is in column 4, so position 2 is
    // column 6.
    QTest::newRow("ATM third variable") << "ATM" << 2 << "Temperature" << 6 << false;
    QTest::newRow("atm in lower case") << "atm" << 0 << "Temperature" << 4 << false;
    QTest::newRow("BP") << "BP" << 0 << "Pressure" << 5 << false;
    QTest::newRow("DAVAD air temperature") << "DAVAD" << 0 << "Temperature" << 4 << false;
    QTest::newRow("DAVAD wind speed") << "DAVAD" << 2 << "Speed" << 6 << false;
    QTest::newRow("DAVAD direction") << "DAVAD" << 3 << "Direction" << 7 << true;
    QTest::newRow("DAVAD direction in lower case") << "davad" << 3 << "direction" << 7 << true;
    QTest::newRow("DAVAD maximum wind speed") << "DAVAD" << 4 << "Speed" << 8 << false;
    // The columns are not evenly spaced: DAVAD goes from column 8 at position 4 to column 11 here.
    // Adding a fixed offset to the position would be wrong.
    QTest::newRow("DAVAD rainfall") << "DAVAD" << 5 << "Amount" << 11 << false;
    QTest::newRow("DAVAD rainfall rate") << "DAVAD" << 6 << "Rate" << 12 << false;
    QTest::newRow("DAVAD pressure") << "DAVAD" << 7 << "Pressure" << 13 << false;
    QTest::newRow("DAVSD last") << "DAVSD" << 7 << "Moisture" << 11 << false;
    QTest::newRow("DLOG channel 4") << "DLOG" << 3 << "Temperature" << 8 << false;
    QTest::newRow("PR amount") << "PR" << 0 << "Amount" << 4 << false;
    QTest::newRow("PR pH") << "PR" << 1 << "pH" << 6 << false;
    QTest::newRow("PS last") << "PS" << 9 << "pH" << 14 << false;
    // Columns need not rise with the position either: RH has position 0 in column 7 and position 2
    // in column 6.
    QTest::newRow("RH humidity") << "RH" << 0 << "Percentage" << 7 << false;
    QTest::newRow("RH wet bulb") << "RH" << 2 << "Temperature" << 6 << false;
    QTest::newRow("ST 10 cm") << "ST" << 1 << "Temperature" << 7 << false;
    QTest::newRow("SWC standard solution") << "SWC" << 4 << "Conductivity" << 8 << false;
    QTest::newRow("SWDO third") << "SWDO" << 2 << "Oxygen" << 6 << false;
    QTest::newRow("SWT third") << "SWT" << 2 << "Temperature" << 7 << false;
    // A kind left over from an earlier wind-direction view does not send
    // another protocol to its column 7.
    QTest::newRow("SWC with a left-over direction kind") << "SWC" << 0 << "Direction" << 4 << false;
    QTest::newRow("CO cloud type") << "CO" << 2 << "" << 6 << false;
    // Position 2 is column 6 and position 3 is column 8, so column 7 is passed over.
    QTest::newRow("CO first contrail count skips the marker") << "CO" << 3 << "" << 8 << false;
    QTest::newRow("CO contrail cover") << "CO" << 6 << "Percentage" << 11 << false;
    QTest::newRow("CO past its variables") << "CO" << 7 << "" << -1 << false;
    QTest::newRow("no protocol") << "" << 0 << "" << 0 << false;
    QTest::newRow("unknown protocol") << "XYZ" << 3 << "Temperature" << 0 << false;
    QTest::newRow("position past the record") << "ATM" << 12 << "Temperature" << -1 << false;
    QTest::newRow("negative position") << "ATM" << -5 << "Temperature" << -1 << false;
    // Adding 4 to the largest int would overflow, which is undefined for signed numbers, so the
    // position has to be checked before it is used in a sum.
    QTest::newRow("largest position") << "ATM" << std::numeric_limits<int>::max() << "" << -1 << false;
}

void TestStatistics::viewedColumn()
{
    QFETCH(QString, protocol);
    QFETCH(int, position);
    QFETCH(QString, kind);
    QFETCH(int, column);
    QFETCH(bool, compass);
    const auto viewed = Analysis::viewedColumn(protocol, position, kind);
    // Without a column there is nothing further to compare, and reading the empty optional would
    // be undefined.
    if (column < 0) {
        QVERIFY(!viewed.has_value());
        return;
    }
    QVERIFY(viewed.has_value());
    QCOMPARE(viewed->column, column);
    QCOMPARE(viewed->compass, compass);
}

// This main creates no application object, as the tests here need no event loop.
QTEST_APPLESS_MAIN(TestStatistics)
#include "test_statistics.moc"
