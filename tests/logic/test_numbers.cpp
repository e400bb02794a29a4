/*
 * Checks the app's number-reading functions against tables of cases. Each Qt Test slot ending in
 * _data fills a table, and the slot of the same name without that ending runs once per row,
 * fetching its columns by name. The same kinds of text go through three readers: one gives a
 * finite value, one also tells how many characters it took, and one keeps an overflow as a signed
 * infinity. The last pair covers cutting a double down to a 64-bit integer. The cases share no
 * state, so their order does not matter.
 */
#include "app/numbers.h"
#include <QtTest>

#include <cmath>
#include <limits>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void scanLength_data();
    void scanLength();
    void numberTooLargeForADouble_data();
    void numberTooLargeForADouble();
    void truncToInt64_data();
    void truncToInt64();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal") << "100.9" << 100.9;
    QTest::newRow("negative fraction") << "-0.5" << -0.5;
    QTest::newRow("plus sign") << "+5.5" << 5.5;
    QTest::newRow("offset item") << "-9.5" << -9.5;
    QTest::newRow("leading zero") << "03" << 3.0;
    QTest::newRow("trailing zero") << "19.30" << 19.3;
    QTest::newRow("exponent") << "1e30" << 1e30;
    QTest::newRow("exponent upper case, signed") << "2.5E-3" << 0.0025;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("letters after number") << "12abc" << 12.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("comma stops") << "1,5" << 1.0;
    QTest::newRow("blank stops") << "12 34" << 12.0;
    QTest::newRow("leading blanks") << "  12" << 12.0;
    QTest::newRow("leading tab") << "\t-3" << -3.0;
    // A subnormal, below about 2.2e-308, must not be flushed to 0; only a value too small even for
    // that, such as 1e-400 further down, reads as 0.
    QTest::newRow("below the smallest normal double keeps its value") << "3e-317" << 3e-317;
    // An exponent counts only if a digit follows it; otherwise the number ends before the "e" and
    // 2 stands.
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign without digits") << "2e+x" << 2.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << " " << 0.0;
    QTest::newRow("dash (no column)") << "-" << 0.0;
    QTest::newRow("lone sign") << "+" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("double sign") << "--1" << 0.0;
    QTest::newRow("bracketed reference") << "(3)" << 0.0;
    QTest::newRow("hex is not read") << "0x10" << 0.0;
    QTest::newRow("inf is no number") << "inf" << 0.0;
    QTest::newRow("nan is no number") << "nan" << 0.0;
    QTest::newRow("overflow is no number") << "1e400" << 0.0;
    QTest::newRow("negative overflow is no number") << "-1e400" << 0.0;
    QTest::newRow("huge digit string is no number") << QString(u'9').repeated(400) << 0.0;
    QTest::newRow("underflow reads 0") << "1e-400" << 0.0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << 0.0;
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The :: is needed: inside the class, the slot of the same name hides the free function.
    const double value = ::leadingNumber(text);
    // Overflowing text must give 0 here, so no row may yield an infinity or a NaN.
    QVERIFY(std::isfinite(value));
    QCOMPARE(value, expected);
}

void TestNumbers::scanLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    QTest::newRow("offset with minutes") << "+5:30" << 2;
    // The length runs from the start of the text, so skipped blanks are included: two blanks and
    // "7" make 3.
    QTest::newRow("blanks count") << "  7x" << 3;
    QTest::newRow("exponent taken") << "1e3;" << 3;
    QTest::newRow("bare exponent left") << "1e;" << 1;
    QTest::newRow("none") << "x1" << 0;
    // An overflow takes no characters at all, whereas the underflow in the next row is still a
    // number and is taken whole, 6 characters.
    QTest::newRow("overflow") << "1e999" << 0;
    QTest::newRow("underflow") << "1e-999;" << 6;
    // 2 characters for "0.", 400 zeros and the 1 make 403; the semicolon is left.
    QTest::newRow("tiny fraction") << "0." + QString(u'0').repeated(400) + "1;" << 403;
}

void TestNumbers::scanLength()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    // Starts at a value no failed scan may leave, so the check for 0 below proves that the
    // function wrote its result.
    double value = -1;
    QCOMPARE(scanLeadingNumber(text, &value), qsizetype(length));
    if (length == 0)
        QCOMPARE(value, 0.0);
}

// Where a range check must refuse a number too large even for a double:
// it reads as an infinity of its sign, and everything else as leadingNumber
// reads it.
void TestNumbers::numberTooLargeForADouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("overflow") << "1e400" << inf;
    QTest::newRow("negative overflow") << "-1e400" << -inf;
    QTest::newRow("blanks and plus sign") << " \t+2E999x" << inf;
    QTest::newRow("point first") << "-.5e999" << -inf;
    QTest::newRow("huge digit string") << QString(u'9').repeated(400) << inf;
    QTest::newRow("within a double") << "1e300" << 1e300;
    QTest::newRow("underflow reads 0") << "1e-400" << 0.0;
    // Whether a number is too large or too small goes by its digits and its
    // exponent together, not by the exponent's sign alone.
    QTest::newRow("huge digit string, negative exponent") << QString(u'9').repeated(400) + "e-4" << inf;
    QTest::newRow("tiny fraction") << "0." + QString(u'0').repeated(400) + "1" << 0.0;
    // The value is -1e-401 times 1e5, or -1e-396, still far too small for a double. The comparison
    // takes -0.0 and 0.0 as equal.
    QTest::newRow("tiny fraction, positive exponent") << "-." + QString(u'0').repeated(400) + "1e5" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    // Without a digit before it, the exponent cannot turn the text into an infinity.
    QTest::newRow("lone sign and point") << "-.e999" << 0.0;
    QTest::newRow("inf is no number") << "inf" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestNumbers::numberTooLargeForADouble()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(leadingNumberOrInfinity(text), expected);
}

void TestNumbers::truncToInt64_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("cut down") << 100.9 << true << qint64(100);
    // Cuts toward zero; rounding down would give -2.
    QTest::newRow("negative cut up") << -1.9 << true << qint64(-1);
    QTest::newRow("small negative") << -0.5 << true << qint64(0);
    QTest::newRow("huge") << 1e30 << false << qint64(0);
    QTest::newRow("2^63") << 9223372036854775808.0 << false << qint64(0);
    // The largest double below 2^63: doubles are 1024 apart here, so 2^63 itself is the first that
    // must be refused.
    QTest::newRow("below 2^63") << 9223372036854774784.0 << true << qint64(9223372036854774784LL);
    QTest::newRow("-2^63") << -9223372036854775808.0 << true << std::numeric_limits<qint64>::min();
    // The next double below -2^63, 2048 away; -2^63 itself still fits, as the range is not
    // symmetric.
    QTest::newRow("below -2^63") << -9223372036854777856.0 << false << qint64(0);
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << false << qint64(0);
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
}

void TestNumbers::truncToInt64()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(qint64, expected);
    const std::optional<qint64> result = ::truncToInt64(value);
    QCOMPARE(result.has_value(), fits);
    // An empty optional must not be dereferenced, so the 0 expected in rows that do not fit is
    // only a filler.
    if (fits)
        QCOMPARE(*result, expected);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
