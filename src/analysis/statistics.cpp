#include "analysis/statistics.h"

#include "records/converters.h"
#include "records/numberformat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Analysis {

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

    // The sum is compensated (Neumaier), so its rounding does not depend on
    // the order of the values.
    double total = 0.0;
    double compensation = 0.0;
    double minimum = values.first();
    double maximum = values.first();
    for (const double v : values) {
        const double t = total + v;
        if (std::fabs(total) >= std::fabs(v))
            compensation += (total - t) + v;
        else
            compensation += (v - t) + total;
        total = t;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    s.total = total + compensation;
    s.mean = s.total / double(n);
    s.minimum = minimum;
    s.maximum = maximum;
    s.range = maximum - minimum;

    double absoluteDeviations = 0.0;
    double squares = 0.0;
    for (const double v : values) {
        const double d = v - s.mean;
        absoluteDeviations += std::fabs(d);
        squares += d * d;
    }
    const double k = 1.0 / double(n);
    s.averageDeviation = absoluteDeviations * k;
    s.standardDeviation = std::sqrt(squares * k); // divided by n, not n - 1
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

QList<double> collectNumericValues(const QStringList& cells)
{
    QList<double> values;
    values.reserve(cells.size());
    for (const QString& cell : cells) {
        if (const std::optional<double> value = Records::numericCellValue(cell))
            values.append(*value);
    }
    return values;
}

QList<double> collectDirectionValues(const QStringList& cells, const QStringList& compass)
{
    QList<double> values;
    values.reserve(cells.size());
    for (const QString& cell : cells) {
        if (Records::isCompassText(cell, compass))
            values.append(Records::convertDegree(cell, compass));
    }
    return values;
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
