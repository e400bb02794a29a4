/*
 * Checks the unit converters, which turn a value and its unit text into a number, or into no value
 * for an unknown unit, and the functions that go between wind degrees and compass texts. The
 * converter tests are driven by rows: a row names its converter as text, converterNamed() turns
 * the name into a function, and the results are compared digit for digit through exact(). The wind
 * tests go from degrees to text, from text to degrees, and then round the circle through both.
 */
#include <QtTest>

#include "englishtables.h"
#include "records/converters.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace Records;

namespace {

using Converter = std::optional<double> (*)(double, QStringView);

// A name missing from this list gives nullptr, and the tests call the result without looking at
// it, so a new converter needs its entry here before a row may name it.
Converter converterNamed(const QString& name)
{
    if (name == QLatin1String("temperature"))
        return &convertTemperature;
    if (name == QLatin1String("pressure"))
        return &convertPressure;
    if (name == QLatin1String("length"))
        return &convertLength;
    if (name == QLatin1String("windspeed"))
        return &convertWindSpeed;
    if (name == QLatin1String("rate"))
        return &convertRate;
    return nullptr;
}

// Exact text of a double, so that results off by one unit in the last
// place are told apart (QCOMPARE on doubles is fuzzy).
QString exact(double v)
{
    // 17 significant digits tell any two different doubles apart; with 15, 26.850000000000023
    // would read as 26.85.
    return QString::number(v, 'g', 17);
}

} // namespace

// Qt Test runs the private slots in the order they stand here. A slot whose name ends in _data
// only fills rows; the slot of the same name without the ending then runs once for each row.
class TestConverters : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void unknownUnitGivesNoValue_data();
    void unknownUnitGivesNoValue();
    void windDirection_data();
    void windDirection();
    void windDirectionUsesEveryEntryOfTheTable();
    void windDirectionWithoutTable();
    void degree_data();
    void degree();
    void degreeIsTheInverseOfTheWindDirection();
};

void TestConverters::convert_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("expected");

    const QString degC = QString::fromUtf8("°C");
    const QString degF = QString::fromUtf8("°F");
    QTest::newRow("°C unchanged") << "temperature" << 21.5 << degC << 21.5;
    QTest::newRow("°c in lower case") << "temperature" << 20.0 << QString::fromUtf8("°c") << 20.0;
    // (70 - 32) * 5 / 9 = 190 / 9, about 21.11. The expected value is written as a division
    // because it has no finite decimal form.
    QTest::newRow("°F") << "temperature" << 70.0 << degF << 190.0 / 9.0;
    // (-49.9 - 32) * 5 = -409.5, and -409.5 / 9 = -45.5. Working in another order, say with a
    // rounded 5 / 9, can change the last digit, which the exact comparison would report.
    QTest::newRow("°F subtract, multiply, divide") << "temperature" << -49.9 << degF << -45.5;
    QTest::newRow("°F -40") << "temperature" << -40.0 << degF << -40.0;
    QTest::newRow("°F 0") << "temperature" << 0.0 << QString::fromUtf8("°f") << -160.0 / 9.0;
    // The tail of 26.850000000000023 is what the double subtraction 300 - 273.15 leaves; a plain
    // 26.85 would fail here.
    QTest::newRow("K") << "temperature" << 300.0 << "K" << 26.850000000000023;
    QTest::newRow("k in lower case") << "temperature" << 0.0 << "k" << -273.15;
    QTest::newRow("below absolute zero is converted") << "temperature" << -10.0 << "K" << -283.15;

    QTest::newRow("mbar") << "pressure" << 998.7 << "mbar" << 998.7;
    QTest::newRow("MBAR") << "pressure" << 998.7 << "MBAR" << 998.7;
    QTest::newRow("hPa") << "pressure" << 1013.25 << "hPa" << 1013.25;
    QTest::newRow("HPA") << "pressure" << 1013.25 << "HPA" << 1013.25;
    QTest::newRow("atm") << "pressure" << 1.0 << "atm" << 1013.25;
    // 760 * 1.33322368 = 1013.2499968, slightly less than the 1013.25 of one atm, so the two units
    // must not share a factor.
    QTest::newRow("TORR") << "pressure" << 760.0 << "TORR" << 1013.2499968;

    QTest::newRow("mm") << "length" << 12.0 << "mm" << 12.0;
    QTest::newRow("CM") << "length" << 1.5 << "CM" << 15.0;
    QTest::newRow("in") << "length" << 2.0 << "in" << 50.8;
    QTest::newRow("IN") << "length" << 2.0 << "IN" << 50.8;

    QTest::newRow("m/s") << "windspeed" << 3.0 << "m/s" << 3.0;
    QTest::newRow("km/h") << "windspeed" << 36.0 << "km/h" << 10.0;
    // 1.5 / 3.6 as doubles ends in ...663. Multiplying by a rounded 1 / 3.6 may come out one unit
    // away in the last place.
    QTest::newRow("km/h is a true division") << "windspeed" << 1.5 << "KM/H" << 0.41666666666666663;
    QTest::newRow("mph") << "windspeed" << 10.0 << "MPH" << 4.4704;

    QTest::newRow("mm/h") << "rate" << 4.0 << "mm/h" << 4.0;
    QTest::newRow("cm/h") << "rate" << 0.5 << "CM/H" << 5.0;
    QTest::newRow("in/h") << "rate" << 0.1 << "in/h" << 2.54;
}

void TestConverters::convert()
{
    QFETCH(QString, converter);
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(double, expected);
    const std::optional<double> result = converterNamed(converter)(value, unit);
    // A failed QVERIFY returns from the test, so the empty optional is not dereferenced below.
    QVERIFY(result.has_value());
    QCOMPARE(exact(*result), exact(expected));
}

void TestConverters::unknownUnitGivesNoValue_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QString>("unit");
    for (const char* c : { "temperature", "pressure", "length", "windspeed", "rate" })
        QTest::addRow("%s, empty unit", c) << c << "";
    QTest::newRow("temperature, blank after the code") << "temperature" << QString::fromUtf8("°C ");
    QTest::newRow("temperature, C without the degree sign") << "temperature"
                                                            << "C";
    QTest::newRow("pressure, Pa") << "pressure"
                                  << "Pa";
    QTest::newRow("pressure, a temperature unit") << "pressure" << QString::fromUtf8("°C");
    QTest::newRow("length, blank before the code") << "length"
                                                   << " mm";
    QTest::newRow("length, a rate unit") << "length"
                                         << "mm/h";
    QTest::newRow("windspeed, knots") << "windspeed"
                                      << "kn";
    QTest::newRow("rate, a length unit") << "rate"
                                         << "mm";
}

void TestConverters::unknownUnitGivesNoValue()
{
    QFETCH(QString, converter);
    QFETCH(QString, unit);
    // 12.0 is an ordinary value for each converter, which leaves the unit text as the only reason
    // to get no value.
    QVERIFY(!converterNamed(converter)(12.0, unit).has_value());
}

void TestConverters::windDirection_data()
{
    QTest::addColumn<qint64>("degrees");
    QTest::addColumn<QString>("text");
    // A compass point covers 22.5 degrees, 11.25 to either side of its centre. N therefore holds
    // whole degrees from -11 to 11 and again from 349 to 371, while 12 is already NNE. The next
    // border is 33.75, between the rows 33 and 34.
    for (qint64 d : { 0, 11, -11, 349, 360, 371 })
        QTest::addRow("%lld", static_cast<long long>(d)) << d << "N";
    QTest::newRow("12") << qint64(12) << "NNE";
    QTest::newRow("33") << qint64(33) << "NNE";
    QTest::newRow("34") << qint64(34) << "NE";
    QTest::newRow("90") << qint64(90) << "E";
    QTest::newRow("180") << qint64(180) << "S";
    QTest::newRow("270") << qint64(270) << "W";
    QTest::newRow("348") << qint64(348) << "NNW";
    QTest::newRow("-12 lies outside the table") << qint64(-12) << "X";
    QTest::newRow("372 lies outside the table") << qint64(372) << "X";
    // The two ends of the qint64 range must come out as outside the table too, so the range has to
    // be judged without arithmetic that overflows.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "X";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "X";
}

void TestConverters::windDirection()
{
    QFETCH(qint64, degrees);
    QFETCH(QString, text);
    QCOMPARE(convertWindDirection(degrees, englishCompass()), text);
}

void TestConverters::windDirectionUsesEveryEntryOfTheTable()
{
    // A table whose entries all differ shows which entry each direction
    // takes: 349 to 371 degrees take the last entry, not the first.
    QStringList table;
    // 17 entries, P0 to P16, because the circle's start and its end have an entry each: 348 / 22.5
    // = 15.47 rounds to 15, and 349 / 22.5 = 15.51 rounds to 16.
    for (int i = 0; i < 17; ++i)
        table << QStringLiteral("P%1").arg(i);
    QCOMPARE(convertWindDirection(-11, table), QStringLiteral("P0"));
    QCOMPARE(convertWindDirection(11, table), QStringLiteral("P0"));
    QCOMPARE(convertWindDirection(348, table), QStringLiteral("P15"));
    QCOMPARE(convertWindDirection(349, table), QStringLiteral("P16"));
    QCOMPARE(convertWindDirection(371, table), QStringLiteral("P16"));
}

void TestConverters::windDirectionWithoutTable()
{
    // Before the compass table is filled no direction has a text.
    QCOMPARE(convertWindDirection(0, {}), QStringLiteral("X"));
    // 90 degrees need entry 4 (90 / 22.5), but a table of four entries ends at index 3.
    QCOMPARE(convertWindDirection(90, englishCompass().mid(0, 4)), QStringLiteral("X"));
}

void TestConverters::degree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    QTest::newRow("NNE") << "NNE" << 22.5;
    QTest::newRow("nne") << "nne" << 22.5;
    QTest::newRow("E") << "E" << 90.0;
    QTest::newRow("NNW") << "NNW" << 337.5;
    QTest::newRow("N") << "N" << 0.0;
    // 0.0 is the answer for N as well as for a text that names no direction, so the number alone
    // can't tell them apart; isCompassText() can.
    QTest::newRow("missing-value marker") << "X" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank before") << " N" << 0.0;
    // Blanks are not trimmed: NE would be 45, but with a blank behind it the text matches no entry
    // and gives 0.
    QTest::newRow("blank after NE") << "NE " << 0.0;
    QTest::newRow("a number") << "45" << 0.0;
}

void TestConverters::degree()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    QCOMPARE(exact(convertDegree(text, englishCompass())), exact(degrees));
}

void TestConverters::degreeIsTheInverseOfTheWindDirection()
{
    const QStringList compass = englishCompass();
    for (qint64 d = -11; d <= 371; ++d) {
        const QString text = convertWindDirection(d, compass);
        QVERIFY(isCompassText(text, compass));
        // Works out the expected point without the table. For 348, round(15.47) + 16 = 31, and 31
        // mod 16 = 15, which is 337.5 degrees. For 371, 16 + 16 = 32 gives 0, so the last entry
        // leads back to north. Adding 16 first also turns the -0.0 that -11 / 22.5 rounds to into
        // a plain 0.
        const double point = std::fmod(std::round(double(d) / 22.5) + 16.0, 16.0);
        QCOMPARE(exact(convertDegree(text, compass)), exact(point * 22.5));
    }
    QVERIFY(!isCompassText(QStringLiteral("X"), compass));
}

// Supplies main() without creating an application object. The .moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestConverters)
#include "test_converters.moc"
