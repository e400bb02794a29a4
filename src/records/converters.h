#pragma once
// Unit converters of the data-entry records and the compass texts of wind
// directions. Each converter takes a reading and the unit text stored as a
// variable's attribute and returns the reading in the records' unit:
// temperatures in °C, pressures in mbar, lengths in mm, wind speeds in m/s
// and rain rates in mm/h. Unit texts are compared ignoring letter case and
// are not trimmed (" mm" is not "mm").
//
// A unit text that a converter does not know gives no value (an empty
// optional): the record then keeps the missing-value marker "X" instead of
// carrying a made-up 0 that would look like a real reading.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Records {

// "°C", "°F", "K".
std::optional<double> convertTemperature(double value, QStringView unit);
// "mbar", "hPa", "atm", "torr".
std::optional<double> convertPressure(double value, QStringView unit);
// "mm", "cm", "in".
std::optional<double> convertLength(double value, QStringView unit);
// "m/s", "km/h", "mph".
std::optional<double> convertWindSpeed(double value, QStringView unit);
// "mm/h", "cm/h", "in/h".
std::optional<double> convertRate(double value, QStringView unit);

// The formula of one unit, for code that converts many readings of the same
// unit: the unit text is matched once, the formula applied to each reading.
using UnitFormula = double (*)(double value);
// A converter's formula for a unit text; none for a unit it does not know.
using UnitFormulaLookup = std::optional<UnitFormula> (*)(QStringView unit);
std::optional<UnitFormula> temperatureFormula(QStringView unit);
std::optional<UnitFormula> pressureFormula(QStringView unit);
std::optional<UnitFormula> lengthFormula(QStringView unit);
std::optional<UnitFormula> windSpeedFormula(QStringView unit);
std::optional<UnitFormula> rateFormula(QStringView unit);

// The compass text of a wind direction in whole degrees: entry
// round(degrees / 22.5) of the compass table, which holds the sixteen points
// from "N" clockwise and "N" once more (17 entries), so -11 to 371 degrees
// have a text. A direction outside the table gives the missing-value marker
// "X".
QString convertWindDirection(qint64 degrees, const QStringList& compass);

// The entry of a compass table of `tableSize` texts that convertWindDirection()
// picks for the degrees; none when the direction lies outside the table.
std::optional<qsizetype> windDirectionIndex(qint64 degrees, qsizetype tableSize);

// The degrees of a compass text: 22.5 times the place of the first of the
// sixteen compass points (the first sixteen entries of `compass`) that
// equals the text, ignoring letter case and trimming nothing. Any other
// text gives 0, the same as "N".
double convertDegree(QStringView text, const QStringList& compass);

// True when the text is one of the sixteen compass points, compared as
// convertDegree() compares.
bool isCompassText(QStringView text, const QStringList& compass);

} // namespace Records
