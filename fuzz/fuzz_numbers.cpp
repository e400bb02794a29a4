// The number reader and the number formats. Any double formats as "X" (not
// finite) or -?\d+\.\d{3}, never "-0.000", exactly as QString::number(v,
// 'f', 3) rounds it; any text reads as the C library reads the same
// characters, and the UTF-16 and UTF-8 cell readers agree.
#include "app/numbers.h"
#include "fuzzcheck.h"
#include "records/numberformat.h"

#include <QRegularExpression>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>

namespace {

void checkMeasure(double v)
{
    const QString text = Records::formatMeasure(v);
    char buffer[Records::kMeasureBufferSize];
    FUZZ_CHECK_EQUAL(QString::fromLatin1(buffer, Records::formatMeasureTo(v, buffer)), text);
    if (!std::isfinite(v)) {
        FUZZ_CHECK_EQUAL(text, QStringLiteral("X"));
        return;
    }
    static const QRegularExpression pattern(QStringLiteral("\\A-?[0-9]+\\.[0-9]{3}\\z"));
    FUZZ_CHECK(pattern.match(text).hasMatch());
    FUZZ_CHECK(text != QStringLiteral("-0.000"));
    QString expected = QString::number(v, 'f', 3);
    if (expected == QStringLiteral("-0.000"))
        expected = QStringLiteral("0.000");
    FUZZ_CHECK_EQUAL(text, expected);
}

void checkPlain(double v)
{
    const QString text = Records::formatPlain(v);
    FUZZ_CHECK(text != QStringLiteral("-0"));
    if (!std::isfinite(v))
        return;
    // The text reads back whole, as a number of the same sign.
    double back = 0;
    FUZZ_CHECK_EQUAL(scanLeadingNumber(text, &back), text.size());
    FUZZ_CHECK(std::isfinite(back));
    FUZZ_CHECK((back < 0) == (v < 0) || v == 0);
}

// The C library's reading of plain ASCII text (the process keeps the "C"
// locale); errno tells a number too large for a double.
double libraryValue(const QByteArray& ascii, bool* tooLarge)
{
    errno = 0;
    const double value = std::strtod(ascii.constData(), nullptr);
    *tooLarge = errno == ERANGE && std::isinf(value);
    return value;
}

// Equal values; a value the library reads as below the smallest normal
// double may read as 0.
bool sameValue(double actual, double expected)
{
    if (std::fabs(expected) < 2.2250738585072014e-308)
        return actual == 0 || actual == expected;
    return actual == expected;
}

void checkLeadingNumber(const QString& text)
{
    double value = 1;
    const qsizetype used = scanLeadingNumber(text, &value);
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(used >= 0 && used <= text.size());
    FUZZ_CHECK(leadingNumber(text) == value);
    static const QRegularExpression number(
        QStringLiteral("\\A[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) {
        FUZZ_CHECK(used == 0 && value == 0);
        FUZZ_CHECK(leadingNumberOrInfinity(text) == 0);
        return;
    }
    bool tooLarge = false;
    const double expected = libraryValue(match.captured(0).toLatin1(), &tooLarge);
    if (tooLarge) {
        FUZZ_CHECK(used == 0 && value == 0);
        FUZZ_CHECK(leadingNumberOrInfinity(text) == expected);
        return;
    }
    FUZZ_CHECK_EQUAL(used, match.capturedLength(0));
    FUZZ_CHECK(sameValue(value, expected));
    FUZZ_CHECK(leadingNumberOrInfinity(text) == value);
    const std::optional<qint64> whole = truncToInt64(value);
    if (whole)
        FUZZ_CHECK(double(*whole) == std::trunc(value));
    else
        FUZZ_CHECK(std::fabs(value) >= 9223372036854775808.0);
}

void checkNumericCell(const QString& text)
{
    const std::optional<double> wide = Records::numericCellValue(text);
    const std::optional<double> narrow = Records::numericCellValue(QByteArrayView(text.toUtf8()));
    FUZZ_CHECK(wide.has_value() == narrow.has_value());
    FUZZ_CHECK(!wide || std::bit_cast<quint64>(*wide) == std::bit_cast<quint64>(*narrow));

    static const QRegularExpression cell(
        QStringLiteral("\\A[ \\t]*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+))[ \\t]*\\z"));
    const QRegularExpressionMatch match = cell.match(text);
    if (!match.hasMatch()) {
        FUZZ_CHECK(!wide);
        return;
    }
    bool tooLarge = false;
    const double expected = libraryValue(match.captured(1).toLatin1(), &tooLarge);
    if (tooLarge) {
        FUZZ_CHECK(!wide);
        return;
    }
    FUZZ_CHECK(wide.has_value());
    FUZZ_CHECK(sameValue(*wide, expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(double)) {
        double v = 0;
        std::memcpy(&v, data, sizeof v);
        checkMeasure(v);
        checkPlain(v);
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLeadingNumber(text);
    checkNumericCell(text);
    const double read = leadingNumber(text);
    checkMeasure(read);
    checkPlain(read);
    return 0;
}
