/*
 * Checks the conversions between numbers and text in both directions. Tables of picked values
 * cover signs, rounding, missing readings and malformed input, while two slots run long generated
 * sequences against QString::number and std::from_chars as references. Reading comes in two
 * strengths: numericCellValue() takes a text whole or not at all, numberAtStart() takes the number
 * a text begins with and falls back to 0. The last slot ties both directions together by reading
 * back what formatPlain() wrote.
 */
#include <QtTest>

#include "records/numberformat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Records;

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void formatMeasure_data();
    void formatMeasure();
    void formatMeasureIgnoresTheUsersLocale();
    void formatMeasureRoundsAsQStringNumber();
    void formatTwoDigits_data();
    void formatTwoDigits();
    void numericCellValue_data();
    void numericCellValue();
    void numericCellValueIsCorrectlyRounded();
    void numberAtStart_data();
    void numberAtStart();
    void formatPlainReadsBack_data();
    void formatPlainReadsBack();
};

// Measures have three decimals, a point and no grouping; a value that is not finite becomes the
// marker X. The rows near a tie depend on the stored binary value, not on the decimal literal in
// the source.
void TestNumberFormat::formatMeasure_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero before the point") << 0.25 << "0.250";
    QTest::newRow("half a thousandth rounds up") << 0.0005 << "0.001";
    // Rounding gives -0.000 here, and the sign goes with the last nonzero digit. At -0.0005 a
    // digit is left, so the minus stays.
    QTest::newRow("negative rounding to zero has no sign") << -0.0004 << "0.000";
    QTest::newRow("negative zero") << -0.0 << "0.000";
    QTest::newRow("negative half a thousandth keeps its sign") << -0.0005 << "-0.001";
    // -1.2345 is stored as -1.23449999..., so it rounds down.
    QTest::newRow("negative, binary value below the tie") << -1.2345 << "-1.234";
    QTest::newRow("binary value below the tie") << 1.0005 << "1.000";
    QTest::newRow("binary value above the tie") << 2.0005 << "2.001";
    QTest::newRow("no grouping") << 1e6 << "1000000.000";
    // 1e21 lies beyond the range of a 64-bit integer, so scaling to thousandths in a qint64 cannot
    // produce this text.
    QTest::newRow("no exponent for large values") << 1e21 << "1000000000000000000000.000";
    // The product is about 1013.2499968, which rounds up to 1013.250.
    QTest::newRow("converted pressure") << 760 * 1.33322368 << "1013.250";
    QTest::newRow("converted temperature") << 190.0 / 9.0 << "21.111";
    QTest::newRow("infinity is no reading") << std::numeric_limits<double>::infinity() << "X";
    QTest::newRow("minus infinity is no reading") << -std::numeric_limits<double>::infinity() << "X";
    QTest::newRow("nan is no reading") << std::numeric_limits<double>::quiet_NaN() << "X";
    // Exact binary ties round away from zero.
    QTest::newRow("exact tie") << 0.0625 << "0.063";
    QTest::newRow("negative exact tie") << -1.1875 << "-1.188";
    QTest::newRow("large exact tie") << 123456789.0625 << "123456789.063";
    // Has 309 digits before the point, so the expected text is computed instead of written out.
    QTest::newRow("largest double") << std::numeric_limits<double>::max()
                                    << QString::number(std::numeric_limits<double>::max(), 'f', 3);
}

void TestNumberFormat::formatMeasure()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Records::formatMeasure(value), text);
}

void TestNumberFormat::formatMeasureIgnoresTheUsersLocale()
{
    // A default-constructed QLocale takes over the current default, which is what gets restored
    // below.
    const QLocale saved;
    // German writes a decimal comma and groups with points, so a locale-aware conversion would
    // give a visibly different text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString measure = Records::formatMeasure(1234.5);
    const QString plain = Records::formatPlain(1234.5);
    // Restored before the comparisons, because a failing QCOMPARE leaves the slot at once and the
    // German default would stay for the tests after it.
    QLocale::setDefault(saved);
    QCOMPARE(measure, QStringLiteral("1234.500"));
    QCOMPARE(plain, QStringLiteral("1234.5"));
}

// The allocation-free form used by the record assembly writes what
// QString::number(v, 'f', 3) writes, ties and huge values included.
void TestNumberFormat::formatMeasureRoundsAsQStringNumber()
{
    QList<double> values;
    // Odd sixteenths are exact ties: 3/16 is 187.5 thousandths. Adding 1e6 keeps them exact at a
    // larger size. The third series, from about -4 to 4, puts decimal ties next to values that
    // binary mostly cannot hold exactly.
    for (int sixteenths = -4000; sixteenths <= 4000; ++sixteenths)
        values << sixteenths / 16.0 << sixteenths / 16.0 + 1e6 << sixteenths / 1000.0 + 0.0005;
    // A fixed start value makes the sequence the same on each run, so a failure can be repeated.
    // The unsigned arithmetic wraps at 32 bits by definition.
    quint32 state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        // A fraction below 1 is scaled by a power of two from -20 to 59, which spreads the sizes
        // from values that round to zero up to almost 2^59. The lowest bit of state picks the
        // sign.
        const double magnitude = std::ldexp(double(state) / 4294967296.0, int(state % 80) - 20);
        values << ((state & 1) ? -magnitude : magnitude);
    }
    for (const double v : values) {
        QString expected = QString::number(v, 'f', 3);
        // The one intended difference: QString::number keeps the minus of a value rounded to zero,
        // formatMeasure() drops it.
        if (expected == QLatin1String("-0.000"))
            expected = QStringLiteral("0.000");
        QCOMPARE(Records::formatMeasure(v), expected);
    }
}

// Two is a minimum width and the minus does not count towards it, so -5 becomes -05. The qint64
// casts are needed because QtTest checks the type of a value against its column.
void TestNumberFormat::formatTwoDigits_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00";
    QTest::newRow("5") << qint64(5) << "05";
    QTest::newRow("10") << qint64(10) << "10";
    QTest::newRow("59") << qint64(59) << "59";
    QTest::newRow("three digits stay whole") << qint64(123) << "123";
    QTest::newRow("negative") << qint64(-5) << "-05";
    // This value has no positive counterpart in a qint64, so simply negating it to get the digits
    // would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
}

void TestNumberFormat::formatTwoDigits()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(Records::formatTwoDigits(value), text);
}

// Accepted are an optional sign, digits with at most one point and at least one digit, and white
// space around them. Where numeric is false, the value column is a filler that is not compared.
void TestNumberFormat::numericCellValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal") << "21.5" << true << 21.5;
    QTest::newRow("whole") << "70" << true << 70.0;
    QTest::newRow("negative") << "-40" << true << -40.0;
    QTest::newRow("plus sign") << "+3" << true << 3.0;
    QTest::newRow("no digit before the point") << ".5" << true << 0.5;
    QTest::newRow("no digit after the point") << "5." << true << 5.0;
    QTest::newRow("blanks around") << "  12.5 " << true << 12.5;
    QTest::newRow("tab before") << "\t12" << true << 12.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("letters after digits") << "12abc" << false << 0.0;
    // Refused here because something follows the number; numberAtStart() reads a similar text as
    // 21.5.
    QTest::newRow("unit after digits") << "21.5 C" << false << 0.0;
    QTest::newRow("blank between digits") << "1 2" << false << 0.0;
    // Exponents are refused in cells, while numberAtStart() understands them.
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("decimal comma") << "1,5" << false << 0.0;
    QTest::newRow("missing-value marker") << "X" << false << 0.0;
    QTest::newRow("n/a") << "n/a" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    // U+0663 is a digit to Unicode, so a check that accepts Unicode digits in general would let it
    // through.
    QTest::newRow("non-ASCII digit") << QString::fromUtf16(u"\u0663") << false << 0.0;
    // 400 nines are close to 1e400, past the largest double of about 1.8e308. The result is no
    // value rather than infinity.
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << false << 0.0;
    // Too close to 0 for a double reads as 0, as numberAtStart() reads it.
    QTest::newRow("too small for a double") << "-0." + QString(400, QLatin1Char('0')) + "1" << true << -0.0;
}

void TestNumberFormat::numericCellValue()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    const std::optional<double> read = Records::numericCellValue(text);
    QCOMPARE(read.has_value(), numeric);
    // Reading an empty optional is undefined, so the value is compared only where one is expected.
    // QCOMPARE allows doubles a small tolerance; exact bits are checked in
    // numericCellValueIsCorrectlyRounded().
    if (numeric)
        QCOMPARE(*read, value);
    // A cell held as UTF-8, as the list store holds it, passes or fails
    // alike, with the same value.
    QCOMPARE(Records::numericCellValue(QByteArrayView(text.toUtf8())), read);
}

// Cells are read without a general conversion where that is exact; the
// value must be the correctly rounded one all the same, to the last bit.
void TestNumberFormat::numericCellValueIsCorrectlyRounded()
{
    quint32 state = 2024;
    // Drops the low eight bits, since in a generator of this kind they repeat after short periods
    // and the remainders taken below would show it.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 50000; ++i) {
        QByteArray text;
        if (next() % 3 == 0)
            text += '-';
        // From 1 to 24 digits, which covers short cells as well as numbers with more digits than a
        // double can hold.
        const int digits = int(next() % 24) + 1;
        // Ranges from 0 to digits. At 0 the text starts with the point, as in .57; at digits the
        // loop ends before reaching it and the number stays whole.
        const int point = int(next() % quint32(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + next() % 10);
        }
        double expected = 0;
        // The reference is correctly rounded and independent of the locale. The generated texts
        // fit it, as they have a minus at most and no plus sign, which from_chars would refuse.
        const auto [ptr, ec] = std::from_chars(text.constData(), text.constData() + text.size(), expected);
        // Makes sure the reference consumed the whole text before its result is used.
        QVERIFY(ec == std::errc() && ptr == text.constData() + text.size());
        const std::optional<double> value = Records::numericCellValue(QByteArrayView(text));
        // Comparing bits catches an error in the last place, which a tolerant comparison would
        // pass, and tells -0.0 from 0.0, for example for the text -0.
        QVERIFY2(
            value && std::bit_cast<quint64>(*value) == std::bit_cast<quint64>(expected), text.constData());
        QCOMPARE(Records::numericCellValue(QString::fromLatin1(text)), value);
    }
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number. A text without a number gives 0, so the result does not tell a missing reading from a
// real zero.
void TestNumberFormat::numberAtStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "3.7" << 3.7;
    QTest::newRow("letters after the number") << "12.5abc" << 12.5;
    QTest::newRow("missing-value marker") << "X" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("dash of an unassigned column") << "-" << 0.0;
    QTest::newRow("blank of an option row") << " " << 0.0;
    QTest::newRow("bracketed reference") << "(3)" << 0.0;
    QTest::newRow("leading blanks") << "  42" << 42.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("no digit before the point") << ".5" << 0.5;
    // The exponent belongs to the number and the x ends it: -1.5 times 100. In the row "2e" no
    // digits follow the e, so the number ends before it.
    QTest::newRow("exponent") << "-1.5e2x" << -150.0;
    QTest::newRow("exponent with sign") << "1e+10" << 1e10;
    QTest::newRow("e without digits is not an exponent") << "2e" << 2.0;
    QTest::newRow("formatted measure") << "-45.500" << -45.5;
    QTest::newRow("value with unit suffix") << QString::fromUtf8("21.5 °C") << 21.5;
    // Unlike in numericCellValue(), a number too large for a double still gives a usable value, 0
    // and not infinity.
    QTest::newRow("overflow reads as 0") << "1e999" << 0.0;
}

void TestNumberFormat::numberAtStart()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Records::numberAtStart(text), value);
}

// Plain numbers have up to ten significant digits, without trailing zeros and with an exponent
// where the size calls for it.
void TestNumberFormat::formatPlainReadsBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 10.0 << "10";
    QTest::newRow("decimal") << 2.5 << "2.5";
    QTest::newRow("negative zero") << -0.0 << "0";
    // The difference is not exactly 26.85 in binary; the error lies far behind the tenth digit and
    // disappears in the text.
    QTest::newRow("rounding noise is hidden") << 300.0 - 273.15 << "26.85";
    QTest::newRow("ten significant digits") << std::sqrt(1.25) << "1.118033989";
    QTest::newRow("large") << 1e12 << "1e+12";
    QTest::newRow("small") << -1e-5 << "-1e-05";
    // Rounded to ten digits, these would lie past the largest double and
    // read back as no number.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.797693134e+308";
    QTest::newRow("most negative double") << -std::numeric_limits<double>::max() << "-1.797693134e+308";
    // The eleventh digit is a 4, so ordinary rounding already goes down to the same text. The
    // largest double has an 8 there and would round up to 1.797693135e+308.
    QTest::newRow("just below the carry") << 1.7976931344e308 << "1.797693134e+308";
}

void TestNumberFormat::formatPlainReadsBack()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Records::formatPlain(value), text);
    // The graph reads a readout's number back from the start of its text.
    const double back = Records::numberAtStart(text + QStringLiteral(" mbar"));
    // Ten significant digits leave a relative error of at most about 5e-10 when rounded, so 1e-9
    // is enough room. The tolerance scales with the value; for zero it is zero, and the number
    // read must be exactly 0.
    QVERIFY2(std::fabs(back - value) <= 1e-9 * std::fabs(value),
        qPrintable(QStringLiteral("%1 read back as %2").arg(value).arg(back)));
}

// Needs no application object, since the conversions under test are plain function calls.
QTEST_APPLESS_MAIN(TestNumberFormat)
#include "test_numberformat.moc"
