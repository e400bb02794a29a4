/*
 * Compares values in the fuzz targets and ends the process on the first mismatch, with the tested
 * expression, its place and, for equality, both values on stderr. FUZZ_CHECK_EQUAL picks a
 * fuzzShown() overload by the type of each operand, so a type compared with it needs an overload
 * here.
 */
#pragma once
// Checks for the fuzz targets: a failed check prints what failed and aborts,
// which libFuzzer reports as a finding and saves the input that caused it.
#include <QByteArray>
#include <QString>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The do/while (0) makes the macro a single statement, so it can stand in an if/else without
// braces.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "check failed: %s at %s:%d\n", #condition, __FILE__, __LINE__);             \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// The same, printing two texts that should have been equal.
#define FUZZ_CHECK_EQUAL(actual, expected)                                                                   \
    do {                                                                                                     \
        if (!((actual) == (expected))) {                                                                     \
            std::fprintf(stderr, "check failed: %s == %s at %s:%d\n  got      %s\n  expected %s\n", #actual, \
                #expected, __FILE__, __LINE__, fuzzShown(actual).constData(),                                \
                fuzzShown(expected).constData());                                                            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

inline QByteArray fuzzShown(const QString& text)
{
    // Quotes make empty texts and trailing spaces visible. Spaces stay as they are, while control
    // and non-ASCII bytes become %XX: a line feed shows as %0A.
    return "\"" + text.toUtf8().toPercentEncoding(" ") + "\"";
}
inline QByteArray fuzzShown(const QByteArray& bytes)
{
    return "\"" + bytes.toPercentEncoding(" ") + "\"";
}
template <std::integral T> QByteArray fuzzShown(T n)
{
    // The cast settles on one number() overload for every integer type. An unsigned value above
    // the qint64 range prints as negative, but the comparison was made before on the values
    // themselves.
    return QByteArray::number(qint64(n));
}
inline QByteArray fuzzShown(double v)
{
    // 17 significant digits are enough to tell any two different finite doubles apart.
    return QByteArray::number(v, 'g', 17);
}

// The fuzzer's input as bytes.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    // The explicit size keeps zero bytes inside the input, and the constructor copies the data.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
