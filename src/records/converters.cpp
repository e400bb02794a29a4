#include "records/converters.h"

#include <algorithm>
#include <cmath>

namespace records {

namespace {

bool sameUnit(QStringView unit, QStringView accepted)
{
    return unit.compare(accepted, Qt::CaseInsensitive) == 0;
}

// Place of the text among the sixteen compass points, -1 when it is none.
qsizetype compassIndex(QStringView text, const QStringList& compass)
{
    const qsizetype points = std::min<qsizetype>(compass.size(), 16);
    for (qsizetype i = 0; i < points; ++i) {
        if (text.compare(compass.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// The formulas are evaluated one operation after the other as written, so
// that for example -49.9 °F gives exactly -45.5 and 1.5 km/h gives the
// quotient of a true division by 3.6.

std::optional<double> convertTemperature(double value, QStringView unit)
{
    if (sameUnit(unit, u"°C"))
        return value;
    if (sameUnit(unit, u"°F"))
        return (value - 32.0) * 5.0 / 9.0;
    if (sameUnit(unit, u"K"))
        return value - 273.15;
    return std::nullopt;
}

std::optional<double> convertPressure(double value, QStringView unit)
{
    if (sameUnit(unit, u"mbar") || sameUnit(unit, u"hpa"))
        return value;
    if (sameUnit(unit, u"atm"))
        return value * 1013.25;
    if (sameUnit(unit, u"torr"))
        return value * 1.33322368;
    return std::nullopt;
}

std::optional<double> convertLength(double value, QStringView unit)
{
    if (sameUnit(unit, u"mm"))
        return value;
    if (sameUnit(unit, u"cm"))
        return value * 10.0;
    if (sameUnit(unit, u"in"))
        return value * 25.4;
    return std::nullopt;
}

std::optional<double> convertWindSpeed(double value, QStringView unit)
{
    if (sameUnit(unit, u"m/s"))
        return value;
    if (sameUnit(unit, u"km/h"))
        return value / 3.6;
    if (sameUnit(unit, u"mph"))
        return value * 0.44704;
    return std::nullopt;
}

std::optional<double> convertRate(double value, QStringView unit)
{
    if (sameUnit(unit, u"mm/h"))
        return value;
    if (sameUnit(unit, u"cm/h"))
        return value * 10.0;
    if (sameUnit(unit, u"in/h"))
        return value * 25.4;
    return std::nullopt;
}

QString convertWindDirection(qint64 degrees, const QStringList& compass)
{
    const std::optional<qsizetype> k = windDirectionIndex(degrees, compass.size());
    return k ? compass.at(*k) : QStringLiteral("X");
}

std::optional<qsizetype> windDirectionIndex(qint64 degrees, qsizetype tableSize)
{
    // The quotient never ends in exactly one half for whole degrees, so the
    // rounding rule for ties does not matter. The index is tested as a
    // double before it becomes an integer, so no direction can overflow it.
    const double k = std::round(double(degrees) / 22.5);
    if (k < 0.0 || k >= double(tableSize))
        return std::nullopt;
    return qsizetype(k);
}

double convertDegree(QStringView text, const QStringList& compass)
{
    const qsizetype i = compassIndex(text, compass);
    return i < 0 ? 0.0 : double(i) * 22.5;
}

bool isCompassText(QStringView text, const QStringList& compass)
{
    return compassIndex(text, compass) >= 0;
}

} // namespace records
