#include "app/numbers.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Whether a number that is out of range for a double lies below the
// smallest one rather than above the largest: whether its first nonzero
// digit stands for a negative power of ten. `ascii` is the number without
// its sign: digits with at most one point, then an optional exponent.
bool isBelowEveryDouble(const char* begin, const char* end)
{
    qint64 integerDigits = 0; // from the first nonzero digit on
    qint64 zerosAfterPoint = 0; // before the first nonzero digit
    bool point = false;
    bool nonzero = false;
    const char* p = begin;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        nonzero = nonzero || *p != '0';
        if (!point && nonzero)
            ++integerDigits;
        else if (point && !nonzero)
            ++zerosAfterPoint;
    }
    qint64 power = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    if (p != end) {
        ++p;
        const bool negative = p != end && *p == '-';
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        qint64 exponent = 0;
        for (; p != end; ++p)
            exponent = std::min<qint64>(exponent * 10 + (*p - '0'), qint64(1) << 40);
        power += negative ? -exponent : exponent;
    }
    return power < 0;
}

} // namespace

qsizetype scanLeadingNumber(QStringView text, double* value)
{
    *value = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype mantissaStart = i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent counts only when digits follow it: "2e" is 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }

    // from_chars reads ASCII without a leading "+" and without any locale.
    QVarLengthArray<char, 64> ascii;
    ascii.reserve(i - mantissaStart);
    for (qsizetype k = mantissaStart; k < i; ++k)
        ascii.append(char(text[k].unicode()));
    double parsed = 0;
    const auto [ptr, ec]
        = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed, std::chars_format::general);
    Q_UNUSED(ptr);
    if (ec == std::errc::result_out_of_range) {
        // Too small to tell from 0 is 0; too large for a double is no number.
        if (!isBelowEveryDouble(ascii.begin(), ascii.end()))
            return 0;
        parsed = 0;
    } else if (ec != std::errc() || !std::isfinite(parsed)) {
        return 0;
    }
    *value = negative ? -parsed : parsed;
    return i;
}

double leadingNumber(QStringView text)
{
    double value = 0;
    scanLeadingNumber(text, &value);
    return value;
}

double leadingNumberOrInfinity(QStringView text)
{
    double value = 0;
    if (scanLeadingNumber(text, &value) > 0)
        return value;
    // Nothing was read: either no number stands there, or one too large for
    // a double (the scan refuses nothing else that starts with a digit).
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    if (i < text.size() && isDigit(text[i]))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return 0;
}

std::optional<qint64> truncToInt64(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // 2^63 is exact as a double; every double below it and from -2^63 on fits.
    constexpr double limit = 9223372036854775808.0;
    if (whole >= limit || whole < -limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}
