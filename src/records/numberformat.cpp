#include "records/numberformat.h"

#include "app/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace records {

namespace {

// The code unit at position i of a text, whether it is held as UTF-16 or as
// UTF-8: every character a number is made of is ASCII in both, and no byte
// of a multi-byte UTF-8 character is mistaken for one.
char16_t unitAt(QStringView text, qsizetype i) { return text[i].unicode(); }
char16_t unitAt(QByteArrayView text, qsizetype i) { return char16_t(uchar(text[i])); }

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Where a number begins and ends inside a text, as found by scanNumber().
struct NumberSpan {
    qsizetype begin = 0;  // first character of the number (the sign, if any)
    qsizetype end = 0;    // one past its last character
    bool found = false;   // at least one mantissa digit
};

// Scans a plain decimal number starting at `from`: [+-] digits [. digits].
template <class Text>
NumberSpan scanNumber(Text text, qsizetype from)
{
    NumberSpan span;
    span.begin = from;
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (unitAt(text, i) == u'+' || unitAt(text, i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(unitAt(text, i))) { ++i; ++digits; }
    if (i < n && unitAt(text, i) == u'.') {
        ++i;
        while (i < n && isDigit(unitAt(text, i))) { ++i; ++digits; }
    }
    if (digits == 0)
        return span;
    span.found = true;
    span.end = i;
    return span;
}

// Converts a span found by scanNumber() (plain ASCII by construction).
// Returns false when the value does not fit a double.
template <class Text>
bool spanValue(Text text, const NumberSpan& span, double& value)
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
        const char c = char(unitAt(text, i));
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

template <class Text>
std::optional<double> wholeCellValue(Text text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(unitAt(text, first)))
        ++first;
    while (last > first && isBlank(unitAt(text, last - 1)))
        --last;
    if (first == last)
        return std::nullopt;
    const NumberSpan span = scanNumber(text, first);
    double value = 0.0;
    if (!span.found || span.end != last || !spanValue(text, span, value))
        return std::nullopt;
    return value;
}

// Adds one unit in the last place to a text of decimal digits with at most
// one point, in place; a carry out of the first digit puts a "1" in front
// (the buffer has room for it). Returns the new length.
qsizetype incrementDecimal(char* digits, qsizetype length)
{
    for (qsizetype i = length - 1; i >= 0; --i) {
        if (digits[i] == '.')
            continue;
        if (digits[i] != '9') {
            ++digits[i];
            return length;
        }
        digits[i] = '0';
    }
    std::memmove(digits + 1, digits, std::size_t(length));
    digits[0] = '1';
    return length + 1;
}

} // namespace

QString formatMeasure(double v)
{
    char buffer[kMeasureBufferSize];
    return QString::fromLatin1(buffer, formatMeasureTo(v, buffer));
}

qsizetype formatMeasureTo(double v, char* buffer)
{
    if (!std::isfinite(v)) {
        buffer[0] = 'X';
        return 1;
    }
    // std::to_chars rounds the exact binary value as QString::number(v, 'f',
    // 3) does, except on an exact tie, which it rounds to even where
    // QString::number rounds away from zero. A double lies exactly halfway
    // between two thousandths only when it is an odd number of sixteenths
    // (0.0625, 1.1875, ...); such a value has exactly four decimals, the last
    // a 5, so it is written with four and rounded up by hand.
    const double magnitude = std::fabs(v);
    const double sixteenths = magnitude * 16.0;
    const bool tie = magnitude < 1e15 && std::trunc(sixteenths) == sixteenths
        && std::fmod(sixteenths, 2.0) == 1.0;
    qsizetype length = 0;
    if (tie) {
        char* digits = buffer + 1;  // room for a sign or a carry
        const auto result = std::to_chars(digits, buffer + kMeasureBufferSize - 1, magnitude,
                                          std::chars_format::fixed, 4);
        const qsizetype rounded = incrementDecimal(digits, (result.ptr - digits) - 1);
        if (v < 0) {
            buffer[0] = '-';
            length = rounded + 1;
        } else {
            std::memmove(buffer, digits, std::size_t(rounded));
            length = rounded;
        }
    } else {
        const auto result = std::to_chars(buffer, buffer + kMeasureBufferSize, v, std::chars_format::fixed, 3);
        length = result.ptr - buffer;
    }
    // A negative value that rounds to zero is written without its sign.
    if (length == 6 && std::memcmp(buffer, "-0.000", 6) == 0) {
        std::memmove(buffer, buffer + 1, 5);
        length = 5;
    }
    return length;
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
    return wholeCellValue(text);
}

std::optional<double> numericCellValue(QByteArrayView utf8)
{
    return wholeCellValue(utf8);
}

bool isNumericCell(QStringView text)
{
    return numericCellValue(text).has_value();
}

double numberAtStart(QStringView text)
{
    return leadingNumber(text);
}

} // namespace records
