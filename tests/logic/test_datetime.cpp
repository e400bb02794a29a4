/*
 * Checks how a date cell, a format number and a UTC offset become a stamp of twelve digits,
 * yyyyMMddhhmm in UTC, or the marker X when there is no usable date. Fixed rows cover the formats,
 * incomplete times, values that carry into the next unit, and the limits of the year; each goes
 * through both parseDate() and stampDigits(). Two more tests compare with Qt's own calendar, once
 * for a list of offsets and once for random dates. The rest covers the helpers for offsets, years
 * and month names.
 */
#include "importing/datetime.h"
#include <QtTest>

namespace {

// parseDate() takes the format as a plain int, so that values outside the enum, such as -1, can be
// passed too. The enum values are turned into ints once here for use in the rows.
constexpr int kYMDDot = int(DateFormat::YearMonthDayDot);
constexpr int kDMYDot = int(DateFormat::DayMonthYearDot);
constexpr int kYMDDash = int(DateFormat::YearMonthDayDash);
constexpr int kDMYDash = int(DateFormat::DayMonthYearDash);
constexpr int kYMDSlash = int(DateFormat::YearMonthDaySlash);
constexpr int kDMYSlash = int(DateFormat::DayMonthYearSlash);
constexpr int kFixedYMD = int(DateFormat::YYYYMMDDhhmm);
constexpr int kFixedDMY = int(DateFormat::DDMMYYYYhhmm);

} // namespace

// Several slots have the same name as the function they test. Inside the class that name means the
// slot, so the tests call the real function with a leading ::.
class TestDateTime : public QObject {
    Q_OBJECT
private slots:
    void parseDate_data();
    void parseDate();
    void everyOffsetItem_data();
    void everyOffsetItem();
    void matchesQtCalendar();
    void offsetHours_data();
    void offsetHours();
    void checkYear_data();
    void checkYear();
    void getMonth_data();
    void getMonth();
};

void TestDateTime::parseDate_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("stamp");

    // Formats and offsets.
    QTest::newRow("year first, no offset") << "2024.03.15 10:45" << kYMDDot << "0"
                                           << "202403151045";
    // The offset is taken away from the local time: 10:45 at +1 is 09:45 in UTC. A western offset
    // is negative and therefore adds.
    QTest::newRow("one hour east") << "2024.03.15 10:45" << kYMDDot << "+1"
                                   << "202403150945";
    // 20:00 + 9:30 = 29:30, which is 05:30 on the following day.
    QTest::newRow("half hour west carries the day") << "2024.03.15 20:00" << kYMDDot << "-9.5"
                                                    << "202403160530";
    // 5.75 hours are 5:45, and 00:10 less 5:45 is 18:25 on the day before, here in the year before
    // as well.
    QTest::newRow("quarter hours carry the year back") << "2024.01.01 00:10" << kYMDDot << "+5.75"
                                                       << "202312311825";
    QTest::newRow("day first carries the year forward") << "31.12.2023 23:30" << kDMYDot << "-1"
                                                        << "202401010030";
    QTest::newRow("dashes, year first") << "2024-03-15 10:45" << kYMDDash << "0"
                                        << "202403151045";
    QTest::newRow("dashes, day first") << "15-03-2024 10:45" << kDMYDash << "0"
                                       << "202403151045";
    QTest::newRow("slashes, day first") << "15/03/2024 10:45" << kDMYSlash << "+5.5"
                                        << "202403150515";
    QTest::newRow("hours and minutes offset") << "15/03/2024 10:45" << kDMYSlash << "+5:30"
                                              << "202403150515";
    QTest::newRow("largest offset") << "2024.03.15 10:45" << kYMDDot << "+14"
                                    << "202403142045";
    QTest::newRow("smallest offset") << "2024.03.15 10:45" << kYMDDot << "-12"
                                     << "202403152245";
    QTest::newRow("odd quarter offset") << "2024.03.15 10:45" << kYMDDot << "+12.75"
                                        << "202403142200";
    QTest::newRow("minus three and a half") << "2024.03.15 23:45" << kYMDDot << "-3.5"
                                            << "202403160315";
    QTest::newRow("fixed width, year first") << "202403151045" << kFixedYMD << "0"
                                             << "202403151045";
    QTest::newRow("fixed width, day first") << "150320241045" << kFixedDMY << "0"
                                            << "202403151045";
    QTest::newRow("fixed width with offset") << "202403150030" << kFixedYMD << "+1"
                                             << "202403142330";

    // Short years widen to 20xx.
    QTest::newRow("two-digit year, one-digit hour") << "15.03.24 8:05" << kDMYDot << "0"
                                                    << "202403150805";
    QTest::newRow("99 is 2099") << "15.03.99 8:05" << kDMYDot << "0"
                                << "209903150805";
    QTest::newRow("5 is 2005") << "15.03.5 8:05" << kDMYDot << "0"
                               << "200503150805";
    QTest::newRow("024 is 2024") << "15.03.024 8:05" << kDMYDot << "0"
                                 << "202403150805";

    // What is read of the time.
    QTest::newRow("seconds are dropped") << "2024/03/15 10:45:59" << kYMDSlash << "0"
                                         << "202403151045";
    QTest::newRow("third word is ignored") << "2024.03.15 10:45 PM" << kYMDDot << "0"
                                           << "202403151045";
    // Without a time the stamp stands at midnight; a missing time is no error.
    QTest::newRow("no time part") << "2024-03-15" << kYMDDash << "0"
                                  << "202403150000";
    // The cell is cut at each single blank, so the second of two blanks leaves an empty word where
    // the time is expected.
    QTest::newRow("two blanks leave the time empty") << "2024.03.15  10:45" << kYMDDot << "0"
                                                     << "202403150000";
    // With no blank there is no time word. The day field is then 15T10:45, of which only the
    // leading 15 is read.
    QTest::newRow("time joined with T") << "2024-03-15T10:45" << kYMDDash << "0"
                                        << "202403150000";
    // Without a colon there is no minute, and 19.30 as an hour is cut to 19.
    QTest::newRow("time with a point") << "2024.03.15 19.30" << kYMDDot << "0"
                                       << "202403151900";
    // The hour is taken by its position from the start but the minute from the last two
    // characters, so the seconds 30 end up as the minute.
    QTest::newRow("fixed width minute from the end") << "20240315104530" << kFixedYMD << "0"
                                                     << "202403151030";
    // There is nothing at the hour's place, which gives 0, while the last two characters are those
    // of the day, which gives minute 15.
    QTest::newRow("fixed width without hour") << "20240315" << kFixedYMD << "0"
                                              << "202403150015";

    // Blanks around the cell are not part of it.
    QTest::newRow("leading blank") << " 2024.03.15 10:45" << kYMDDot << "0"
                                   << "202403151045";
    QTest::newRow("blanks and tab around") << "\t2024.03.15 10:45  " << kYMDDot << "0"
                                           << "202403151045";
    QTest::newRow("fixed width, trailing blank") << "202403151045 " << kFixedYMD << "0"
                                                 << "202403151045";

    // Fields out of range carry.
    QTest::newRow("day past the month's end") << "2024.02.30 12:00" << kYMDDot << "0"
                                              << "202403011200";
    // Day 0 is the day before the first, here 29 February.
    QTest::newRow("missing day is day 0") << "2024.03" << kYMDDot << "0"
                                          << "202402290000";
    QTest::newRow("minute 75") << "2024.03.15 10:75" << kYMDDot << "0"
                               << "202403151115";
    // Negative values carry backwards: 10:00 less 30 minutes is 09:30.
    QTest::newRow("minute -30") << "2024.03.15 10:-30" << kYMDDot << "0"
                                << "202403150930";
    QTest::newRow("hour 24") << "2024.03.15 24:00" << kYMDDot << "0"
                             << "202403160000";
    QTest::newRow("month 0") << "2024.00.15" << kYMDDot << "0"
                             << "202312150000";
    QTest::newRow("month 13") << "2024.13.15" << kYMDDot << "0"
                              << "202501150000";
    QTest::newRow("not a leap year") << "2023.02.29" << kYMDDot << "0"
                                     << "202303010000";
    QTest::newRow("2000 is a leap year") << "2000.02.29" << kYMDDot << "0"
                                         << "200002290000";
    QTest::newRow("1900 is not") << "1900.02.29" << kYMDDot << "0"
                                 << "190003010000";
    // Filling the date field by field from today must not move a day of a
    // short month: whatever today is, the 28th of February stays.
    QTest::newRow("end of February") << "2023.02.28 23:59" << kYMDDot << "0"
                                     << "202302282359";
    QTest::newRow("end of a 30-day month") << "2024.04.30" << kYMDDot << "0"
                                           << "202404300000";

    // No usable date: the missing-value marker.
    QTest::newRow("no format chosen") << "2024.03.15 10:45" << -1 << "0"
                                      << "X";
    QTest::newRow("format past the menu") << "2024.03.15 10:45" << kDateFormatCount << "0"
                                          << "X";
    QTest::newRow("empty cell") << "" << kYMDDot << "0"
                                << "X";
    QTest::newRow("blank cell") << "   " << kYMDDot << "0"
                                << "X";
    QTest::newRow("no readable year") << "abc" << kYMDDot << "0"
                                      << "X";
    // More than four characters are no year at all; the field isn't cut down to its first four
    // digits.
    QTest::newRow("five-character year") << "12345.01.01" << kYMDDot << "0"
                                         << "X";
    QTest::newRow("fixed width, letters") << "abcdefghijkl" << kFixedYMD << "0"
                                          << "X";
    // The year reads as 0999. A stamp has four digits for the year and starts at 1000, so the date
    // itself is valid but can't be written.
    QTest::newRow("three-digit year by fixed width") << "099903151045" << kFixedYMD << "0"
                                                     << "X";
    QTest::newRow("the last stamp there is") << "9999.12.31 23:59" << kYMDDot << "0"
                                             << "999912312359";
    // The limits apply to the result after the offset: 23:30 plus one hour falls into year 10000.
    QTest::newRow("carried past year 9999") << "9999.12.31 23:30" << kYMDDot << "-1"
                                            << "X";
    // Likewise 00:30 less one hour falls into year 999, whereas the row with 01:30 below stays
    // just inside.
    QTest::newRow("carried before year 1000") << "1000.01.01 00:30" << kYMDDot << "+1"
                                              << "X";
    QTest::newRow("year 1000 still fits") << "1000.01.01 01:30" << kYMDDot << "+1"
                                          << "100001010030";
    // A year field that reads as no year names no date, however far the
    // month, day or time would carry year 0: year 0 with month 12100 would
    // otherwise be April 1008, with day 400000 February 1095.
    QTest::newRow("empty year, month carries") << ".12100.15 10:45" << kYMDDot << "0"
                                               << "X";
    QTest::newRow("five-character year, day carries") << "12345.01.400000 10:45" << kYMDDot << "0"
                                                      << "X";
    QTest::newRow("year 0000, month carries") << "0000.12100.15 10:45" << kYMDDot << "0"
                                              << "X";
    QTest::newRow("empty year last, month carries") << "15.12100. 10:45" << kDMYDot << "0"
                                                    << "X";
    QTest::newRow("empty year, dashes") << "-12100-15 10:45" << kYMDDash << "0"
                                        << "X";
    QTest::newRow("five-character year, dashes, day first") << "400000-01-12345 10:45" << kDMYDash << "0"
                                                            << "X";
    QTest::newRow("year 0000, slashes") << "0000/12100/15 10:45" << kYMDSlash << "0"
                                        << "X";
    QTest::newRow("year 0000, slashes, day first") << "15/12100/0000 10:45" << kDMYSlash << "0"
                                                   << "X";
    QTest::newRow("letters as year") << "abcd.12100.15 10:45" << kYMDDot << "0"
                                     << "X";
    // Three characters are widened with a leading 2, which makes 2e-1, that is 0.2, and cut to a
    // whole number this is 0.
    QTest::newRow("widened year that reads as 0") << "e-1.12100.15 10:45" << kYMDDot << "0"
                                                  << "X";
    // 9000000 hours are 375000 days, more than a thousand years. Starting from year 0 they would
    // end in a year that fits the stamp, so the year has to be refused before anything is carried.
    QTest::newRow("no year, hour carries") << "0000.01.01 9000000:00" << kYMDDot << "0"
                                           << "X";
    QTest::newRow("no year, minute carries") << ".01.01 00:600000000" << kYMDDot << "0"
                                             << "X";
    QTest::newRow("no year, far offset") << "0000.01.01 00:00" << kYMDDot << "-9000000"
                                         << "X";
    QTest::newRow("fixed width year 0000, far offset") << "000001010000" << kFixedYMD << "-9000000"
                                                       << "X";
    QTest::newRow("fixed width day first, year 0000, far offset") << "010100000000" << kFixedDMY << "-9000000"
                                                                  << "X";
    // A readable year, however small, carries as before.
    QTest::newRow("year 0001, month carries") << "0001.12100.15 10:45" << kYMDDot << "0"
                                              << "100904151045";
    QTest::newRow("year 0001 last, month carries") << "15.12100.0001 10:45" << kDMYDot << "0"
                                                   << "100904151045";
    QTest::newRow("year 0001, day carries") << "0001.01.400000 10:45" << kYMDDot << "0"
                                            << "109602291045";
    QTest::newRow("year 0001, hour carries") << "0001-01-01 9000000:00" << kYMDDash << "0"
                                             << "102709200000";
    // An offset of -9000000 adds as many hours as the row above has in its hour field, so both
    // must end at the same stamp.
    QTest::newRow("fixed width year 0001, far offset") << "000101010000" << kFixedYMD << "-9000000"
                                                       << "102709200000";
    QTest::newRow("huge month") << "2024.99999999999999999999.01" << kYMDDot << "0"
                                << "X";
    // 9000000000000000000 still fits into 64 bits, but the number of days in that many months
    // doesn't. The overflow has to end in the marker and not in some wrapped date.
    QTest::newRow("month beyond 64 bits of days") << "2024.9000000000000000000.01" << kYMDDot << "0"
                                                  << "X";
    // The largest 64-bit number: it can be read as a minute, but adding anything to it overflows.
    QTest::newRow("huge minute") << "2024.03.15 10:9223372036854775807" << kYMDDot << "0"
                                 << "X";
    // A double holds 1e300, but no 64-bit count of minutes does.
    QTest::newRow("huge offset") << "2024.03.15 10:45" << kYMDDot << "1e300"
                                 << "X";
    QTest::newRow("non-ASCII text after the time")
        << QStringLiteral("2024.03.15 10:45 \u00B0C") << kYMDDot << "0"
        << "202403151045";
    QTest::newRow("long cell") << QStringLiteral("2024.03.15 10:45 ") + QString(u'x').repeated(100) << kYMDDot
                               << "0"
                               << "202403151045";
}

void TestDateTime::parseDate()
{
    QFETCH(QString, cell);
    QFETCH(int, format);
    QFETCH(QString, offset);
    QFETCH(QString, stamp);
    QCOMPARE(::parseDate(cell, format, offset), stamp);
    // The record builder's form, from the cell's UTF-8, gives the same.
    char digits[kStampDigits];
    // The array from toUtf8() is a temporary that lives until the end of this statement, which is
    // long enough because the view is used only within the call. The digits are written without a
    // closing zero, hence the explicit length below, and they count only if the function returned
    // true.
    const bool written = stampDigits(QByteArrayView(cell.toUtf8()), format, utcOffsetHours(offset), digits);
    QCOMPARE(written ? QString::fromLatin1(digits, kStampDigits) : missingStamp(), stamp);
}

void TestDateTime::everyOffsetItem_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("stamp");

    // Noon on 15 March moved by each item of the offset menu, checked against
    // Qt's own date arithmetic.
    const QStringList items = { "-12", "-11", "-10", "-9.5", "-9", "-8", "-7", "-6", "-5", "-4", "-3.5", "-3",
        "-2", "-1", "0", "+1", "+2", "+3", "+3.5", "+4", "+4.5", "+5", "+5.5", "+5.75", "+6", "+6.5", "+7",
        "+8", "+9", "+9.5", "+10", "+10.5", "+11", "+12", "+12.75", "+13.75", "+14" };
    // From noon the offsets reach both neighbouring days: -12 gives midnight at the start of the
    // 16th, and +14 gives 22:00 on the 14th.
    const QDateTime noon(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);
    for (const QString& item : items) {
        // Hours times -3600 are the seconds to add: +5.75 gives -20700, so noon becomes 06:15. Qt
        // counts in UTC here, which keeps the summer time of the machine out of the result.
        const QString stamp
            = noon.addSecs(qint64(item.toDouble() * -3600)).toString(QStringLiteral("yyyyMMddhhmm"));
        QTest::newRow(qPrintable(item)) << item << stamp;
    }
}

void TestDateTime::everyOffsetItem()
{
    QFETCH(QString, offset);
    QFETCH(QString, stamp);
    QCOMPARE(::parseDate(u"2024.03.15 12:00", kYMDDot, offset), stamp);
}

void TestDateTime::matchesQtCalendar()
{
    // Random dates of every century from 1000 to 9999, written in each
    // format and moved by a random menu offset, against QDateTime.
    QRandomGenerator random(20240315);
    // The range ends a day inside each limit, so no offset can push a date out of the years 1000
    // to 9999: the first one less 14 hours is still 10:00 on 1 January 1000.
    const QDateTime first(QDate(1000, 1, 2), QTime(0, 0), Qt::UTC);
    const qint64 span = first.secsTo(QDateTime(QDate(9999, 12, 30), QTime(0, 0), Qt::UTC)) / 60;
    for (int i = 0; i < 5000; ++i) {
        // The span is about 4.7 thousand million minutes, more than 32 bits can hold, so the
        // 64-bit form of bounded() is needed to reach the last centuries.
        const QDateTime local = first.addSecs(60 * qint64(random.bounded(quint64(span))));
        const int format = random.bounded(kDateFormatCount);
        // Indexed by the format number, so the patterns must stand in the order of DateFormat and
        // there must be kDateFormatCount of them. A new format needs its pattern here, or the
        // index runs past the end.
        static const char* const patterns[] = { "yyyy.MM.dd hh:mm", "dd.MM.yyyy hh:mm", "yyyy-MM-dd hh:mm",
            "dd-MM-yyyy hh:mm", "yyyy/MM/dd hh:mm", "dd/MM/yyyy hh:mm", "yyyyMMddhhmm", "ddMMyyyyhhmm" };
        const QString cell = local.toString(QLatin1String(patterns[format]));
        const double offset = (random.bounded(105) - 48) * 0.25; // -12 to +14
        // Offsets in steps of a quarter hour are exact as doubles, and a quarter is 900 seconds,
        // so the cast to whole seconds loses nothing.
        const QString expected
            = local.addSecs(qint64(offset * -3600)).toString(QStringLiteral("yyyyMMddhhmm"));
        // Here the offset goes in as a number of hours, not as the text of a menu item.
        QCOMPARE(::parseDate(cell, format, offset), expected);
    }
}

void TestDateTime::offsetHours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("hours");

    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("fraction") << "+5.75" << 5.75;
    QTest::newRow("negative fraction") << "-9.5" << -9.5;
    // 5 + 30 / 60 = 5.5.
    QTest::newRow("hours and minutes") << "+5:30" << 5.5;
    // The minutes take the sign of the hours: -3:30 is -3.5 and not -2.5.
    QTest::newRow("negative hours and minutes") << "-3:30" << -3.5;
    // A fraction already stands for the minutes, so adding the 30 as well would count half an hour
    // twice.
    QTest::newRow("minutes after a fraction are not read") << "+5.5:30" << 5.5;
    QTest::newRow("nothing after the colon") << "+5:" << 5.0;
    QTest::newRow("no number") << "" << 0.0;
}

void TestDateTime::offsetHours()
{
    QFETCH(QString, text);
    QFETCH(double, hours);
    QCOMPARE(utcOffsetHours(text), hours);
}

void TestDateTime::checkYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("year");

    // 0 means that there is no year; parseDate() gives the marker for such a cell.
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("five characters") << "12345" << qint64(0);
    QTest::newRow("four digits") << "2024" << qint64(2024);
    QTest::newRow("two digits") << "24" << qint64(2024);
    QTest::newRow("99") << "99" << qint64(2099);
    QTest::newRow("one digit") << "7" << qint64(2007);
    // Three characters get a leading 2, two get 20 and one gets 200, which always makes four.
    QTest::newRow("three digits") << "024" << qint64(2024);
    QTest::newRow("four zeros") << "0000" << qint64(0);
    QTest::newRow("four letters") << "abcd" << qint64(0);
    QTest::newRow("widened to a fraction of one") << "e-1" << qint64(0);
    // The text becomes 20ab, and the number at its start, 20, is the year. Four letters get no
    // prefix and so give 0.
    QTest::newRow("letters read after the prefix") << "ab" << qint64(20);
    // 4.5 has three characters and becomes 24.5, which is cut to 24. The point counts as a
    // character like any other.
    QTest::newRow("fraction is cut") << "4.5" << qint64(24);
}

void TestDateTime::checkYear()
{
    QFETCH(QString, text);
    QFETCH(qint64, year);
    QCOMPARE(::checkYear(text), year);
}

void TestDateTime::getMonth_data()
{
    QTest::addColumn<qint64>("month");
    QTest::addColumn<QString>("text");

    QTest::newRow("January") << qint64(1) << "Jan.";
    QTest::newRow("June") << qint64(6) << "Jun.";
    QTest::newRow("December") << qint64(12) << "Dec.";
    QTest::newRow("0") << qint64(0) << "n/a";
    QTest::newRow("13") << qint64(13) << "n/a";
    QTest::newRow("-1") << qint64(-1) << "n/a";
    // A lookup that subtracted 1 before checking the range would overflow on this value.
    QTest::newRow("far out") << std::numeric_limits<qint64>::min() << "n/a";
}

void TestDateTime::getMonth()
{
    QFETCH(qint64, month);
    QFETCH(QString, text);
    // Month 1 is entry 0 of the list. The names come from the caller, so the texts are returned as
    // they stand, such as May without a point.
    const QStringList months
        = { "Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec." };
    QCOMPARE(::getMonth(month, months), text);
    // A table that is not filled yet names no month.
    QCOMPARE(::getMonth(month, {}), QStringLiteral("n/a"));
}

QTEST_APPLESS_MAIN(TestDateTime)
#include "test_datetime.moc"
