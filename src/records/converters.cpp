#include "records/converters.h"

#include <algorithm>
#include <cmath>

namespace Records {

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

std::optional<UnitFormula> temperatureFormula(QStringView unit)
{
    if (sameUnit(unit, u"°C"))
        return [](double x) { return x; };
    if (sameUnit(unit, u"°F"))
        return [](double x) { return (x - 32.0) * 5.0 / 9.0; };
    if (sameUnit(unit, u"K"))
        return [](double x) { return x - 273.15; };
    return std::nullopt;
}

std::optional<UnitFormula> pressureFormula(QStringView unit)
{
    if (sameUnit(unit, u"mbar") || sameUnit(unit, u"hpa"))
        return [](double x) { return x; };
    if (sameUnit(unit, u"atm"))
        return [](double x) { return x * 1013.25; };
    if (sameUnit(unit, u"torr"))
        return [](double x) { return x * 1.33322368; };
    return std::nullopt;
}

std::optional<UnitFormula> lengthFormula(QStringView unit)
{
    if (sameUnit(unit, u"mm"))
        return [](double x) { return x; };
    if (sameUnit(unit, u"cm"))
        return [](double x) { return x * 10.0; };
    if (sameUnit(unit, u"in"))
        return [](double x) { return x * 25.4; };
    return std::nullopt;
}

std::optional<UnitFormula> windSpeedFormula(QStringView unit)
{
    if (sameUnit(unit, u"m/s"))
        return [](double x) { return x; };
    if (sameUnit(unit, u"km/h"))
        return [](double x) { return x / 3.6; };
    if (sameUnit(unit, u"mph"))
        return [](double x) { return x * 0.44704; };
    return std::nullopt;
}

std::optional<UnitFormula> rateFormula(QStringView unit)
{
    if (sameUnit(unit, u"mm/h"))
        return [](double x) { return x; };
    if (sameUnit(unit, u"cm/h"))
        return [](double x) { return x * 10.0; };
    if (sameUnit(unit, u"in/h"))
        return [](double x) { return x * 25.4; };
    return std::nullopt;
}

namespace {

std::optional<double> applyFormula(std::optional<UnitFormula> formula, double value)
{
    if (!formula)
        return std::nullopt;
    return (*formula)(value);
}

} // namespace

std::optional<double> convertTemperature(double value, QStringView unit)
{
    return applyFormula(temperatureFormula(unit), value);
}

std::optional<double> convertPressure(double value, QStringView unit)
{
    return applyFormula(pressureFormula(unit), value);
}

std::optional<double> convertLength(double value, QStringView unit)
{
    return applyFormula(lengthFormula(unit), value);
}

std::optional<double> convertWindSpeed(double value, QStringView unit)
{
    return applyFormula(windSpeedFormula(unit), value);
}

std::optional<double> convertRate(double value, QStringView unit)
{
    return applyFormula(rateFormula(unit), value);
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

} // namespace Records
