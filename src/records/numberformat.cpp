#include "records/numberformat.h"

#include "app/numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace Records {

namespace {

// The code unit at position i of a text, whether it is held as UTF-16 or as
// UTF-8: every character a number is made of is ASCII in both, and no byte
// of a multi-byte UTF-8 character is mistaken for one.
char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
char16_t unitAt(QByteArrayView text, qsizetype i)
{
    return char16_t(uchar(text[i]));
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Where a number begins and ends inside a text, as found by scanNumber(),
// and its digits as a whole number while that is exact.
struct NumberSpan {
    qsizetype begin = 0; // first character of the number (the sign, if any)
    qsizetype end = 0; // one past its last character
    bool found = false; // at least one mantissa digit
    bool negative = false;
    quint64 digits = 0; // the digits as a whole number, point left out
    int decimals = 0; // digits after the point
    bool exact = true; // digits at most 2^53 and decimals at most 22
};

// Scans a plain decimal number starting at `from`: [+-] digits [. digits].
template <class Text> NumberSpan scanNumber(Text text, qsizetype from)
{
    constexpr quint64 kExactLimit = quint64(1) << 53;
    NumberSpan span;
    span.begin = from;
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (unitAt(text, i) == u'+' || unitAt(text, i) == u'-')) {
        span.negative = unitAt(text, i) == u'-';
        ++i;
    }
    qsizetype count = 0;
    auto takeDigits = [&](bool afterPoint) {
        while (i < n && isDigit(unitAt(text, i))) {
            if (span.exact) {
                span.digits = span.digits * 10 + quint64(unitAt(text, i) - u'0');
                if (afterPoint)
                    ++span.decimals;
                span.exact = span.digits <= kExactLimit && span.decimals <= 22;
            }
            ++i;
            ++count;
        }
    };
    takeDigits(false);
    if (i < n && unitAt(text, i) == u'.') {
        ++i;
        takeDigits(true);
    }
    if (count == 0)
        return span;
    span.found = true;
    span.end = i;
    return span;
}

// Converts a span found by scanNumber() (plain ASCII by construction).
// Returns false when the value does not fit a double.
template <class Text> bool spanValue(Text text, const NumberSpan& span, double& value)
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
            continue; // from_chars takes no plus sign
        buffer[used++] = c;
    }
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer, buffer + used, result, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == buffer + used) {
        // Out of range with no nonzero digit before the point: too close to
        // 0 for a double, which reads as 0 as in numberAtStart(); else too
        // large, which is no number.
        const std::string_view digits(buffer, std::size_t(used));
        const std::string_view whole = digits.substr(0, digits.find('.'));
        if (whole.find_first_not_of("-0") != std::string_view::npos)
            return false;
        value = span.negative ? -0.0 : 0.0;
        return true;
    }
    if (ec != std::errc() || ptr != buffer + used || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

template <class Text> std::optional<double> wholeCellValue(Text text)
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
    if (!span.found || span.end != last)
        return std::nullopt;
    if (span.exact) {
        // Nearly every reading: the digits as a whole number and the power
        // of ten are both exact doubles, so their one quotient is the
        // correctly rounded value, the same that from_chars gives.
        static constexpr double kPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
            1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
        const double value = double(span.digits) / kPowersOfTen[span.decimals];
        return span.negative ? -value : value;
    }
    double value = 0.0;
    if (!spanValue(text, span, value))
        return std::nullopt;
    return value;
}

// Writes the decimal digits of n at `out`; returns their number.
qsizetype writeDigits(quint64 n, char* out)
{
    char digits[20];
    qsizetype count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (qsizetype i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

// The magnitude of v in thousandths, rounded to the nearest whole number
// with a tie going away from zero, computed exactly on the binary value:
// v = m * 2^e with a whole m below 2^53, so m * 1000 fits 64 bits and the
// rounding is one shift and one comparison. For |v| below 2^49, where the
// exponent e is negative.
quint64 roundedThousandths(double v)
{
    const quint64 bits = std::bit_cast<quint64>(v);
    const int exponentField = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    const quint64 m = exponentField == 0 ? fraction : fraction | (quint64(1) << 52);
    const int e = exponentField == 0 ? -1074 : exponentField - 1075;
    const quint64 scaled = m * 1000; // below 2^63
    const int shift = -e;
    if (shift > 63)
        return 0; // below half a thousandth
    const quint64 whole = scaled >> shift;
    const quint64 rest = scaled & ((quint64(1) << shift) - 1);
    const quint64 half = quint64(1) << (shift - 1);
    return rest >= half ? whole + 1 : whole;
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
    // QString::number(v, 'f', 3) rounds the exact binary value to the
    // nearest thousandth and a tie away from zero. Readings are rounded
    // here the same way in integer arithmetic, which is many times faster
    // than a general formatter; beyond 2^49 every double is a multiple of
    // 1/8, has at most three decimals and is written exactly by to_chars.
    if (std::fabs(v) >= 562949953421312.0) { // 2^49
        const auto result
            = std::to_chars(buffer, buffer + kMeasureBufferSize, v, std::chars_format::fixed, 3);
        return result.ptr - buffer;
    }
    const quint64 thousandths = roundedThousandths(std::fabs(v));
    qsizetype length = 0;
    // A negative value that rounds to zero is written without its sign.
    if (v < 0 && thousandths != 0)
        buffer[length++] = '-';
    length += writeDigits(thousandths / 1000, buffer + length);
    const int decimals = int(thousandths % 1000);
    buffer[length++] = '.';
    buffer[length++] = char('0' + decimals / 100);
    buffer[length++] = char('0' + decimals / 10 % 10);
    buffer[length++] = char('0' + decimals % 10);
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
        return QStringLiteral("0"); // also for -0.0
    // Ten digits round the doubles from 1.7976931345e308 up to the largest
    // one to a text past the largest double, which reads as no number; they
    // are written with the last digit cut instead.
    if (std::isfinite(v) && std::fabs(v) >= 1.7976931345e308)
        return v < 0 ? QStringLiteral("-1.797693134e+308") : QStringLiteral("1.797693134e+308");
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

double numberAtStart(QStringView text)
{
    return leadingNumber(text);
}

} // namespace Records
