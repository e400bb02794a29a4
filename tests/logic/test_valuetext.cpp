/*
 * Checks the texts made from stored readings: labels cut from time stamps, month names, unit
 * suffixes, and cells turned into numbers and back into text. Apart from two fixed checks, the
 * tests run over tables of rows, with English month and compass tables as input. The last test
 * joins the steps: a cell gives an optional number, its kind an optional suffix, and both together
 * the final text. A missing value stays distinct from 0 on the way, and an unknown kind from an
 * empty suffix. The tests share no state, so their order does not matter.
 */
#include <QtTest>

#include "analysis/valuetext.h"
#include "englishtables.h"
#include "records/numberformat.h"

#include <optional>

using namespace Analysis;

// Qt Test finds the rows of a test by name: a slot runs once for each row of the slot called the
// same plus _data, so the two must be renamed together.
class TestValueText : public QObject {
    Q_OBJECT
private slots:
    void dateLabel_data();
    void dateLabel();
    void timeStampParts();
    void monthName_data();
    void monthName();
    void unitSuffix_data();
    void unitSuffix();
    void unitSuffixUsesTheRightSigns();
    void unknownKindHasNoSuffix_data();
    void unknownKindHasNoSuffix();
    void cellValue_data();
    void cellValue();
    void valueText_data();
    void valueText();
};

// The stamp is cut by position: four characters of year, then two each of month, day, hour and
// minute. A part that is missing or cut short leaves its place in the label empty or short, while
// the punctuation stays.
void TestValueText::dateLabel_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("label");
    QTest::newRow("time stamp") << "202403051430"
                                << "05. Mar. 2024, 14:30";
    QTest::newRow("May has no full stop") << "202405010000"
                                          << "01. May 2024, 00:00";
    QTest::newRow("December") << "199912312359"
                              << "31. Dec. 1999, 23:59";
    QTest::newRow("month 00") << "202400051430"
                              << "05. n/a 2024, 14:30";
    QTest::newRow("month 13") << "202413051430"
                              << "05. n/a 2024, 14:30";
    // An unreadable month spoils only its own part: day, hour and minute keep their positions
    // behind it.
    QTest::newRow("month not a number") << "2024AB051430"
                                        << "05. n/a 2024, 14:30";
    // The single character falls into the year; the month is then empty and reads n/a, and the
    // other parts are blank.
    QTest::newRow("missing-value marker") << "X"
                                          << ". n/a X, :";
    QTest::newRow("empty") << ""
                           << ". n/a , :";
    // The hour ends at the tenth character, so nothing is left for the minute after the colon.
    QTest::newRow("ten characters") << "2024030514"
                                    << "05. Mar. 2024, 14:";
    QTest::newRow("eleven characters") << "20240305143"
                                       << "05. Mar. 2024, 14:3";
    QTest::newRow("characters after the twelfth are ignored") << "202403051430999"
                                                              << "05. Mar. 2024, 14:30";
}

void TestValueText::dateLabel()
{
    QFETCH(QString, stamp);
    QFETCH(QString, label);
    QCOMPARE(getInfo(stamp, englishMonths()), label);
}

// The same cut, before the parts are joined into a label. The month is already a name from the
// table, while the others stay text and keep their leading zeros, as "05" does.
void TestValueText::timeStampParts()
{
    const TimeStampParts parts = splitTimeStamp(u"202403051430", englishMonths());
    QCOMPARE(parts.year, QStringLiteral("2024"));
    QCOMPARE(parts.month, QStringLiteral("Mar."));
    QCOMPARE(parts.day, QStringLiteral("05"));
    QCOMPARE(parts.hour, QStringLiteral("14"));
    QCOMPARE(parts.minute, QStringLiteral("30"));
}

void TestValueText::monthName_data()
{
    // The values streamed into a row must have exactly the column's type, hence the qint64 around
    // each month; a plain int would stop the test.
    QTest::addColumn<qint64>("month");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QString>("name");
    QTest::newRow("January") << qint64(1) << englishMonths() << "Jan.";
    QTest::newRow("December") << qint64(12) << englishMonths() << "Dec.";
    QTest::newRow("0") << qint64(0) << englishMonths() << "n/a";
    QTest::newRow("13") << qint64(13) << englishMonths() << "n/a";
    QTest::newRow("negative") << qint64(-3) << englishMonths() << "n/a";
    // A table that is not filled yet is never read past its end.
    QTest::newRow("short table") << qint64(5) << englishMonths().mid(0, 3) << "n/a";
    // Month 1 needs the entry at index 0, which an empty table lacks, so even a valid month gives
    // n/a.
    QTest::newRow("empty table") << qint64(1) << QStringList() << "n/a";
}

void TestValueText::monthName()
{
    QFETCH(qint64, month);
    QFETCH(QStringList, months);
    QFETCH(QString, name);
    // The namespace is needed: inside the class, the plain name finds the test slot, which takes
    // no arguments. The same holds for unitSuffix, cellValue and valueText below.
    QCOMPARE(Analysis::monthName(month, months), name);
}

// A suffix brings its own leading blank, since it is put straight behind the number. The degree
// sign of a direction has none, as it belongs to the number.
void TestValueText::unitSuffix_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Amount") << "Amount"
                            << " mm";
    QTest::newRow("Conductivity") << "Conductivity" << QString::fromUtf8(" µS/cm");
    QTest::newRow("Direction") << "Direction" << QString::fromUtf8("° (NNE)");
    QTest::newRow("Moisture") << "Moisture"
                              << "";
    QTest::newRow("Oxygen") << "Oxygen"
                            << " mg/l";
    QTest::newRow("Percentage") << "Percentage"
                                << " %";
    QTest::newRow("pH") << "pH"
                        << " (pH)";
    QTest::newRow("Pressure") << "Pressure"
                              << " mbar";
    QTest::newRow("Rate") << "Rate"
                          << " mm/h";
    QTest::newRow("Speed") << "Speed"
                           << " m/s";
    QTest::newRow("Temperature") << "Temperature" << QString::fromUtf8(" °C");
    QTest::newRow("kind in other case") << "TEMPERATURE" << QString::fromUtf8(" °C");
    QTest::newRow("PH") << "PH"
                        << " (pH)";
}

void TestValueText::unitSuffix()
{
    QFETCH(QString, kind);
    QFETCH(QString, suffix);
    // Every kind gets the direction NNE, but only the suffix of Direction may show it.
    const std::optional<QString> result = Analysis::unitSuffix(kind, u"NNE");
    // Moisture has a suffix that is present but empty, which is not the same as no suffix at all.
    QVERIFY(result.has_value());
    QCOMPARE(*result, suffix);
}

void TestValueText::unitSuffixUsesTheRightSigns()
{
    // The degree sign U+00B0, not the ordinal indicator U+00BA; the micro
    // sign U+00B5, not the Greek mu U+03BC.
    QCOMPARE(Analysis::unitSuffix(u"Temperature", u"")->at(1).unicode(), char16_t(0x00B0));
    QCOMPARE(Analysis::unitSuffix(u"Direction", u"N")->at(0).unicode(), char16_t(0x00B0));
    QCOMPARE(Analysis::unitSuffix(u"Conductivity", u"")->at(1).unicode(), char16_t(0x00B5));
}

void TestValueText::unknownKindHasNoSuffix_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "Humidity";
    // Case is ignored in a kind, but blanks are not trimmed: the whole text has to match.
    QTest::newRow("blank after a kind") << "Speed ";
}

void TestValueText::unknownKindHasNoSuffix()
{
    QFETCH(QString, kind);
    QVERIFY(!Analysis::unitSuffix(kind, u"N").has_value());
}

// The compass flag decides how a cell is read, and text of the other sort counts as missing. In
// rows without a value, the last column is a filler that is not compared.
void TestValueText::cellValue_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("compass");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("value");
    QTest::newRow("measure") << "12.300" << false << true << 12.3;
    QTest::newRow("negative measure") << "-45.500" << false << true << -45.5;
    QTest::newRow("missing-value marker") << "X" << false << false << 0.0;
    QTest::newRow("compass text in a number column") << "NNE" << false << false << 0.0;
    // Sixteen compass points share 360 degrees, so NNE, one step from north, is 22.5.
    QTest::newRow("compass text") << "NNE" << true << true << 22.5;
    // North is a true 0, so only the optional can tell it from a missing direction.
    QTest::newRow("north") << "N" << true << true << 0.0;
    QTest::newRow("missing direction") << "X" << true << false << 0.0;
    QTest::newRow("number in a compass column") << "12.000" << true << false << 0.0;
}

void TestValueText::cellValue()
{
    QFETCH(QString, cell);
    QFETCH(bool, compass);
    QFETCH(bool, hasValue);
    QFETCH(double, value);
    const std::optional<double> result = Analysis::cellValue(cell, compass, englishCompass());
    // A mismatch ends the test here, so the result is read below only when it holds a number.
    QCOMPARE(result.has_value(), hasValue);
    if (hasValue)
        QCOMPARE(*result, value);
}

void TestValueText::valueText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("compass");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("temperature") << "21.500" << false << "Temperature" << QString::fromUtf8("21.5 °C");
    QTest::newRow("pressure") << "1013.250" << false << "Pressure"
                              << "1013.25 mbar";
    QTest::newRow("moisture has no suffix") << "31.000" << false << "Moisture"
                                            << "31";
    QTest::newRow("pH") << "6.500" << false << "pH"
                        << "6.5 (pH)";
    // The cell is used twice: as the number 22.5 and, unchanged, as the name in brackets.
    QTest::newRow("direction") << "NNE" << true << "Direction" << QString::fromUtf8("22.5° (NNE)");
    QTest::newRow("missing temperature is no 0") << "X" << false << "Temperature"
                                                 << "X";
    QTest::newRow("missing direction") << "X" << true << "Direction"
                                       << "X";
}

void TestValueText::valueText()
{
    QFETCH(QString, cell);
    QFETCH(bool, compass);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const std::optional<double> value = Analysis::cellValue(cell, compass, englishCompass());
    // A missing direction still gets a suffix here, built around X. The expected text is a bare X,
    // so valueText has to drop the suffix when there is no number.
    const std::optional<QString> suffix = Analysis::unitSuffix(kind, cell);
    QVERIFY(suffix.has_value());
    const QString result = Analysis::valueText(value, *suffix);
    QCOMPARE(result, text);
    // The graph places its marker by the number at the start of the text.
    if (value)
        QCOMPARE(Records::numberAtStart(result), *value);
}

QTEST_APPLESS_MAIN(TestValueText)
#include "test_valuetext.moc"
