#include "records/numberformat.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace records {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Where a number begins and ends inside a text, as found by scanNumber().
struct NumberSpan {
    qsizetype begin = 0;  // first character of the number (the sign, if any)
    qsizetype end = 0;    // one past its last character
    bool found = false;   // at least one mantissa digit
    bool hasExponent = false;
};

// Scans a decimal number starting at `from`: [+-] digits [. digits] and,
// when allowed, an exponent [eE][+-]digits that is taken only when it has
// digits of its own ("2e" reads as 2 followed by a letter).
NumberSpan scanNumber(QStringView text, qsizetype from, bool allowExponent)
{
    NumberSpan span;
    span.begin = from;
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) { ++i; ++digits; }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return span;
    span.found = true;
    span.end = i;
    if (allowExponent && i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > expStart) {
            span.end = j;
            span.hasExponent = true;
        }
    }
    return span;
}

// Converts a span found by scanNumber() (plain ASCII by construction).
// Returns false when the value does not fit a double.
bool spanValue(QStringView text, const NumberSpan& span, double& value)
{
    // Cells are short; a buffer on the stack keeps this free of allocations
    // when a column of a million cells is read.
    char small[64];
    std::string large;
    char* buffer = small;
    const qsizetype length = span.end - span.begin;
    if (length > qsizetype(sizeof small)) {
        large.resize(std::size_t(length));
        buffer = large.data();
    }
    qsizetype used = 0;
    for (qsizetype i = span.begin; i < span.end; ++i) {
        const char c = char(text[i].unicode());
        if (c == '+' && i == span.begin)
            continue;  // from_chars takes no plus sign
        buffer[used++] = c;
    }
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer, buffer + used, result, std::chars_format::general);
    if (ec != std::errc() || ptr != buffer + used || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

} // namespace

QString formatMeasure(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("X");
    QString text = QString::number(v, 'f', 3);
    if (text == QLatin1String("-0.000"))
        text = QStringLiteral("0.000");
    return text;
}

QString formatTwoDigits(qint64 v)
{
    const bool negative = v < 0;
    // Work on the unsigned magnitude so that the smallest qint64 has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
    QString digits = QString::number(magnitude);
    if (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString formatPlain(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");  // also for -0.0
    return QString::number(v, 'g', 10);
}

std::optional<double> numericCellValue(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    const NumberSpan span = scanNumber(text, first, false);
    double value = 0.0;
    if (!span.found || span.end != last || !spanValue(text, span, value))
        return std::nullopt;
    return value;
}

bool isNumericCell(QStringView text)
{
    return numericCellValue(text).has_value();
}

double numberAtStart(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    const NumberSpan span = scanNumber(text, first, true);
    double value = 0.0;
    if (!span.found || !spanValue(text, span, value))
        return 0.0;
    return value;
}

} // namespace records
