#pragma once
// Locale-free reading of numbers out of texts, the one way the program turns
// a cell, a column number, a date field or an offset into a number.
#include <QStringView>
#include <QtGlobal>
#include <optional>

// Scans the number at the start of `text`: blanks and tabs before it are
// passed over, then an optional "+" or "-", digits with at most one decimal
// point (at least one digit in all) and an optional exponent ("e" or "E",
// optional sign, digits). Returns the number of characters the number took,
// blanks included, and stores its value in *value; returns 0 and stores 0
// when the text does not begin with a number or the number is too large for
// a double (so the result is never inf or nan).
qsizetype scanLeadingNumber(QStringView text, double* value);

// The number at the start of the text, 0 when there is none ("100.9" gives
// 100.9, "12abc" gives 12, "abc" and "" give 0).
double leadingNumber(QStringView text);

// As leadingNumber, but a number too large for a double reads as an
// infinity of its sign instead of 0, so that a range check refuses it as it
// refuses any other number too large ("1e400" as "1e30").
double leadingNumberOrInfinity(QStringView text);

// The whole-number part of `value`, cut toward zero; empty when it does not
// fit a 64-bit integer (and for nan). Range-check with this before any cast.
std::optional<qint64> truncToInt64(double value);
