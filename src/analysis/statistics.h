#pragma once
// The descriptive statistics of the viewed column and the choice of that
// column in the data-entry records.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Analysis {

// The fifteen statistics, in the order of the statistics list's rows.
struct Statistics {
    qint64 count = 0; // Number
    double startValue = 0.0; // Start value: the first value in row order
    double endValue = 0.0; // End value: the last value in row order
    double total = 0.0; // Sum
    double minimum = 0.0; // Minimum
    double maximum = 0.0; // Maximum
    double lowerQuartile = 0.0; // Lower Quartile: sorted value at ceil(n / 4)
    double upperQuartile = 0.0; // Upper Quartile: sorted value at ceil(3n / 4), at most the last
    double median = 0.0; // Median
    double mean = 0.0; // Arithmetic mean
    double range = 0.0; // Range: maximum - minimum
    double averageDeviation = 0.0; // mean absolute deviation from the mean
    double standardDeviation = 0.0; // population standard deviation (divided by n)
    double variance = 0.0; // the square of the standard deviation

    // Interquartile range: upper minus lower quartile.
    double interquartileRange() const { return upperQuartile - lowerQuartile; }
};

// Fewer values than this give no statistics.
inline constexpr qsizetype kMinimumStatisticsValues = 3;

// The statistics of the values, given in row order. Values that are not
// finite are left out. With fewer than three values left there are no
// statistics (an empty optional). Runs in linear time on average: the
// quartiles and the median are selected, not found by a full sort.
std::optional<Statistics> computeStatistics(QList<double> valuesInRowOrder);

// The value column of the statistics list, rows 0 to 14 from "Number" to
// "Variance": the count as a whole number, every other statistic in the
// plain number form of formatPlain().
QStringList statisticsTexts(const Statistics& stats);

// Where the graph variable's values stand in a record: the export column
// and whether it holds compass texts that are read as degrees.
struct ViewedColumn {
    int column = 0;
    bool compass = false;
};

// The export column of the graph variable at position `position` of the
// graph-variable list, for the protocol code and the value kind, both
// compared ignoring letter case. The kind "Direction" reads compass texts
// from column 7 only under DAVAD, the one protocol whose records hold a wind
// direction; under any other protocol the kind counts like any other, so a
// kind left over from an earlier graph variable never sends the readout to
// another protocol's column 7. A protocol code that is none of the thirteen
// gives column 0. A position that would lead outside the sixteen export
// columns gives no column (an empty optional).
std::optional<ViewedColumn> viewedColumn(QStringView protocol, int position, QStringView kind);

} // namespace Analysis
