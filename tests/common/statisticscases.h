#pragma once
// Data sets with the fifteen statistics the statistics list shows for them,
// shared by the test of the computation and the test of the window's
// readout.
#include <QList>
#include <QString>
#include <QStringList>

struct StatisticsCase {
    const char* name;
    QList<double> values; // in row order
    // Rows 0 to 14 of the statistics list, from "Number" to "Variance".
    QStringList texts;
    // The variance to 17 significant digits: the square of the standard
    // deviation as computed, divided by n, never by n - 1, and never the
    // square of the standard deviation as shown.
    QString exactVariance;
};

inline const QList<StatisticsCase>& statisticsCases()
{
    static const QList<StatisticsCase> cases {
        { "4, 1, 3, 2", { 4, 1, 3, 2 },
            { "4", "4", "2", "10", "1", "4", "2", "4", "2", "2.5", "2.5", "3", "1", "1.118033989", "1.25" },
            "1.2500000000000002" },
        { "2, 4, 4, 4, 5, 5, 7, 9", { 2, 4, 4, 4, 5, 5, 7, 9 },
            { "8", "2", "9", "40", "2", "9", "4", "7", "3", "4.5", "5", "7", "1.5", "2", "4" }, "4" },
        { "10 to 50", { 10, 20, 30, 40, 50 },
            { "5", "10", "50", "150", "10", "50", "30", "50", "20", "30", "30", "40", "12", "14.14213562",
                "200" },
            "200.00000000000003" },
        { "three values: the upper quartile is the maximum", { 3, 1, 2 },
            { "3", "3", "2", "6", "1", "3", "2", "3", "1", "2", "2", "2", "0.6666666667", "0.8164965809",
                "0.6666666667" },
            "0.66666666666666663" },
        // Values near the largest double: their sum does not fit a double,
        // nor do the squares of their deviations, nor the variance; the
        // mean, the median and the spread of finite values are finite.
        { "near the largest double", { 1.7e308, 1.79e308, 1.75e308, 1.79e308 },
            { "4", "1.7e+308", "1.79e+308", "inf", "1.7e+308", "1.79e+308", "1.75e+308", "1.79e+308",
                "4e+306", "1.77e+308", "1.7575e+308", "9e+306", "3.25e+306", "3.699662147e+306", "inf" },
            "inf" },
        // The running sum overflows on the way, but the sum fits; the
        // deviation of the smallest value from the mean does not, nor the range.
        { "large doubles of both signs", { 1.5e308, 1.5e308, -1.5e308 },
            { "3", "1.5e+308", "-1.5e+308", "1.5e+308", "-1.5e+308", "1.5e+308", "1.5e+308", "1.5e+308", "0",
                "1.5e+308", "5e+307", "inf", "1.333333333e+308", "1.414213562e+308", "inf" },
            "inf" },
    };
    return cases;
}
