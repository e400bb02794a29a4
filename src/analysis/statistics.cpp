#include "analysis/statistics.h"

#include "records/numberformat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace Analysis {

namespace {

// The sum of the values, each multiplied by `scale` (a power of two), with
// compensation (Neumaier), so that its rounding does not depend on the order
// of the values.
double compensatedSum(const QList<double>& values, double scale)
{
    double total = 0.0;
    double compensation = 0.0;
    for (const double value : values) {
        const double v = value * scale;
        const double t = total + v;
        if (std::fabs(total) >= std::fabs(v))
            compensation += (total - t) + v;
        else
            compensation += (v - t) + total;
        total = t;
    }
    return total + compensation;
}

} // namespace

std::optional<Statistics> computeStatistics(QList<double> values)
{
    values.removeIf([](double v) { return !std::isfinite(v); });
    const qsizetype n = values.size();
    if (n < kMinimumStatisticsValues)
        return std::nullopt;

    Statistics s;
    s.count = n;
    s.startValue = values.first();
    s.endValue = values.last();

    double minimum = values.first();
    double maximum = values.first();
    for (const double v : values) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    s.minimum = minimum;
    s.maximum = maximum;
    s.range = maximum - minimum;

    const double total = compensatedSum(values, 1.0);
    if (std::isfinite(total)) {
        s.total = total;
        s.mean = total / double(n);
    } else {
        // The sum went past the largest double. It is taken again with every
        // value scaled down by a power of two that no sum of n of them can
        // overflow; the scaling is exact, and the mean, which lies between
        // the extremes, is scaled back up. The sum itself stays infinite
        // only when it does not fit a double.
        const int shift = 1 + int(std::bit_width(quint64(n)));
        const double scaled = compensatedSum(values, std::ldexp(1.0, -shift));
        s.total = std::ldexp(scaled, shift);
        s.mean = std::ldexp(scaled / double(n), shift);
    }
    // Rounding cannot take the mean past the values it is the mean of.
    s.mean = std::clamp(s.mean, minimum, maximum);

    // The deviations from the mean are taken in a scale of their own: the
    // values and the mean are multiplied by a power of two that brings the
    // largest deviation near 1. A power of two scales exactly, so ordinary
    // values give the same sums to the last bit; values near the largest
    // double can overflow neither a deviation (which can reach twice the
    // largest double) nor its square.
    const double halfLargestDeviation = std::max(maximum * 0.5 - s.mean * 0.5, s.mean * 0.5 - minimum * 0.5);
    int exponent = 0;
    std::frexp(halfLargestDeviation, &exponent);
    const int shift = std::clamp(exponent + 1, -1000, 1025);
    const double scale = std::ldexp(1.0, -shift);
    const double scaledMean = s.mean * scale;
    double absoluteDeviations = 0.0;
    double squares = 0.0;
    for (const double v : values) {
        const double d = v * scale - scaledMean;
        absoluteDeviations += std::fabs(d);
        squares += d * d;
    }
    const double k = 1.0 / double(n);
    s.averageDeviation = std::ldexp(absoluteDeviations * k, shift);
    s.standardDeviation = std::ldexp(std::sqrt(squares * k), shift); // divided by n, not n - 1
    // The square of a standard deviation past the square root of the
    // largest double does not fit a double: the variance is then infinite.
    s.variance = s.standardDeviation * s.standardDeviation;

    // The quartiles and the median are sorted values at fixed ranks, counted
    // from 0: ceil(n / 4), the middle one or two, and ceil(3n / 4). Selecting
    // those ranks partitions the values instead of sorting them all, which
    // keeps a million values well inside a fraction of a second. For three
    // values the upper rank would lie one past the last value, so it is held
    // at the last: the upper quartile is then the maximum.
    const qsizetype middle = n / 2;
    const qsizetype lower = (n + 3) / 4;
    const qsizetype upper = std::min((3 * n + 3) / 4, n - 1);
    const auto first = values.begin();
    std::nth_element(first, first + middle, values.end());
    const double middleValue = values.at(middle);
    // Everything before `middle` is now at most the middle value and
    // everything after it at least, so the other ranks are found in one half.
    if (n % 2 == 1) {
        s.median = middleValue;
    } else {
        const double belowMiddle = *std::max_element(first, first + middle);
        s.median = (belowMiddle + middleValue) * 0.5;
        // Two values whose sum does not fit a double are halved first.
        if (!std::isfinite(s.median))
            s.median = belowMiddle * 0.5 + middleValue * 0.5;
    }
    if (lower < middle) {
        std::nth_element(first, first + lower, first + middle);
        s.lowerQuartile = values.at(lower);
    } else {
        s.lowerQuartile = middleValue;
    }
    if (upper > middle) {
        std::nth_element(first + middle + 1, first + upper, values.end());
        s.upperQuartile = values.at(upper);
    } else {
        s.upperQuartile = middleValue;
    }
    return s;
}

QStringList statisticsTexts(const Statistics& s)
{
    return {
        QString::number(s.count),
        Records::formatPlain(s.startValue),
        Records::formatPlain(s.endValue),
        Records::formatPlain(s.total),
        Records::formatPlain(s.minimum),
        Records::formatPlain(s.maximum),
        Records::formatPlain(s.lowerQuartile),
        Records::formatPlain(s.upperQuartile),
        Records::formatPlain(s.interquartileRange()),
        Records::formatPlain(s.median),
        Records::formatPlain(s.mean),
        Records::formatPlain(s.range),
        Records::formatPlain(s.averageDeviation),
        Records::formatPlain(s.standardDeviation),
        Records::formatPlain(s.variance),
    };
}

namespace {

bool same(QStringView a, const char16_t* b)
{
    return a.compare(QStringView(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<ViewedColumn> viewedColumn(QStringView protocol, int position, QStringView kind)
{
    ViewedColumn viewed;
    // Work in 64 bits so that no position can overflow the sums below.
    const qint64 L = position;
    qint64 column = 0;
    if (same(protocol, u"ATM") || same(protocol, u"DAVSD") || same(protocol, u"SWC")
        || same(protocol, u"SWDO")) {
        column = L + 4;
    } else if (same(protocol, u"BP")) {
        column = 5;
    } else if (same(protocol, u"CO")) {
        // Cloud cover, obscurations and cloud type stand in columns 4 to 6;
        // the contrail marker "CT" takes column 7, so the four contrail
        // variables stand in columns 8 to 11.
        static constexpr int coColumns[] = { 4, 5, 6, 8, 9, 10, 11 };
        if (L < 0 || L >= qint64(std::size(coColumns)))
            return std::nullopt;
        column = coColumns[L];
    } else if (same(protocol, u"DAVAD")) {
        if (same(kind, u"Direction")) {
            column = 7;
            viewed.compass = true;
        } else if (same(kind, u"Rate") || same(kind, u"Pressure") || same(kind, u"Amount")) {
            column = L + 6;
        } else {
            column = L + 4;
        }
    } else if (same(protocol, u"DLOG") || same(protocol, u"PS") || same(protocol, u"SWT")) {
        column = L + 5;
    } else if (same(protocol, u"PR")) {
        column = same(kind, u"Amount") ? 4 : 6;
    } else if (same(protocol, u"RH")) {
        column = same(kind, u"Temperature") ? L + 4 : 7;
    } else if (same(protocol, u"ST")) {
        column = L + 6;
    } else {
        column = 0;
    }
    if (column < 0 || column > 15)
        return std::nullopt;
    viewed.column = int(column);
    return viewed;
}

} // namespace Analysis
