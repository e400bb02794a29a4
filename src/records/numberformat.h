#pragma once
// Number texts of the data-entry records: the fixed three-decimal form of
// measured fields, the two-digit form of date parts, the test that decides
// whether an imported cell holds a number, and reading the number at the
// start of a text. None of them depends on the user's locale.
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace Records {

// A measured field with exactly three decimals, "." as separator, no digit
// grouping, a zero before the point ("0.250") and a leading "-" only for a
// value that is still negative after rounding ("-0.0004" gives "0.000").
// Rounding is that of QString::number(v, 'f', 3), on the binary value.
// A value that is not finite (an overflowing conversion) gives the
// missing-value marker "X", so no "inf" or "nan" ever reaches a record.
QString formatMeasure(double v);

// Room for any text of formatMeasureTo(): the 309 integer digits of the
// largest double, a sign, the point and three decimals.
inline constexpr qsizetype kMeasureBufferSize = 320;

// formatMeasure() into a caller's buffer of kMeasureBufferSize bytes, as
// ASCII without a terminating zero; returns the number of bytes written.
// The record assembly formats a field per reading with it, allocation-free.
qsizetype formatMeasureTo(double v, char* buffer);

// A date or time part with at least two digits: 5 gives "05", 12 gives "12",
// 123 gives "123"; a negative number keeps its sign in front ("-05").
QString formatTwoDigits(qint64 v);

// A number without a fixed pattern, as the statistics and value readouts
// show it: up to ten significant digits, an exponent only for very large or
// very small magnitudes ("2.5", "1.118033989", "1e+12"), never "-0".
// numberAtStart() reads every such text back.
QString formatPlain(double v);

// The value of a cell that reads as a number as a whole, no value otherwise:
// the numeric test and the reading in one pass. A number is optional blanks,
// an optional sign, digits with at most one decimal point (".5" and "5."
// pass), optional blanks. Letters, an exponent, a second point, a comma, a
// text of blanks only and a number too large for a double all fail.
std::optional<double> numericCellValue(QStringView text);
// The same for a cell held as UTF-8 (the list store's own form), so that a
// column can be tested and read without turning every cell into a QString.
std::optional<double> numericCellValue(QByteArrayView utf8);

// The number at the start of a text, 0 when the text starts with none
// ("12.5abc" gives 12.5, "X", "-" and "(3)" give 0): the program's one
// reader, leadingNumber() of app/numbers.h, under the name the record and
// readout code uses.
double numberAtStart(QStringView text);

} // namespace Records
