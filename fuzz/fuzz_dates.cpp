// The date parser. Any cell, format and offset give "X" or twelve digits
// naming a real minute of the years 1000 to 9999; a cell written from a
// valid date in the chosen format gives the stamp Qt's own calendar gives
// for that date moved to UTC; a cell whose year field reads as no year gives
// "X", however far its other fields and the offset would carry year 0.
#include "fuzzcheck.h"
#include "importing/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

void checkStamp(const QString& stamp)
{
    if (stamp == missingStamp())
        return;
    FUZZ_CHECK_EQUAL(stamp.size(), 12);
    for (const QChar c : stamp)
        FUZZ_CHECK(c >= u'0' && c <= u'9');
    const int year = stamp.first(4).toInt();
    const int month = stamp.sliced(4, 2).toInt();
    const int day = stamp.sliced(6, 2).toInt();
    FUZZ_CHECK(year >= 1000);
    FUZZ_CHECK(QDate(year, month, day).isValid());
    FUZZ_CHECK(stamp.sliced(8, 2).toInt() < 24);
    FUZZ_CHECK(stamp.sliced(10, 2).toInt() < 60);
}

// Any text as a cell, with any format index (the chosen ones and a few
// outside) and any offset text.
void checkAnyCell(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int formatIndex = int(data[0] % 10) - 1;
    const size_t offsetLength = std::min<size_t>(data[1] % 16, size - 2);
    const QString offsetText = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), offsetLength);
    const QString cell
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 2 + offsetLength), size - 2 - offsetLength);
    const double offset = utcOffsetHours(offsetText);
    FUZZ_CHECK(!std::isnan(offset));
    const QString stamp = parseDate(cell, formatIndex, offsetText);
    checkStamp(stamp);
    FUZZ_CHECK_EQUAL(stamp, parseDate(cell, formatIndex, offset));
    char digits[kStampDigits];
    const QByteArray utf8 = cell.toUtf8();
    const bool written = stampDigits(QByteArrayView(utf8), formatIndex, offset, digits);
    FUZZ_CHECK_EQUAL(written ? QString::fromLatin1(digits, kStampDigits) : missingStamp(), stamp);
    if (formatIndex < 0 || formatIndex >= kDateFormatCount)
        FUZZ_CHECK_EQUAL(stamp, missingStamp());
    checkYear(cell);
}

// A valid date and time written in one of the eight formats, with an offset
// in quarter hours.
void checkWrittenDate(const uint8_t* data, size_t size)
{
    if (size < 9)
        return;
    const int year = 1000 + (data[1] | data[2] << 8) % 9000;
    const int month = 1 + data[3] % 12;
    const int day = 1 + data[4] % QDate(year, month, 1).daysInMonth();
    const int hour = data[5] % 24;
    const int minute = data[6] % 60;
    const int offsetQuarters = int(data[7] % 105) - 48; // -12:00 to +14:00
    const int formatIndex = data[8] % kDateFormatCount;
    const bool pad = data[0] & 1;

    const auto number
        = [pad](int n, int width) { return QString::number(n).rightJustified(pad ? width : 0, u'0'); };
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    QString cell;
    switch (DateFormat(formatIndex)) {
    case DateFormat::YYYYMMDDhhmm:
        cell = QString::number(year) + two(month) + two(day) + two(hour) + two(minute);
        break;
    case DateFormat::DDMMYYYYhhmm:
        cell = two(day) + two(month) + QString::number(year) + two(hour) + two(minute);
        break;
    default: {
        const QChar separator = formatIndex < 2 ? u'.' : formatIndex < 4 ? u'-' : u'/';
        const bool yearFirst = formatIndex % 2 == 0;
        const QString date = yearFirst
            ? QString::number(year) + separator + number(month, 2) + separator + number(day, 2)
            : number(day, 2) + separator + number(month, 2) + separator + QString::number(year);
        cell = date + u' ' + number(hour, 2) + u':' + number(minute, 2);
        break;
    }
    }
    const QString offsetText = QString::number(offsetQuarters / 4.0);

    const QDateTime local(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
    const QDateTime utc = local.addSecs(qint64(-offsetQuarters) * 15 * 60);
    const QString expected = utc.date().year() >= 1000 && utc.date().year() <= 9999
        ? utc.toString(QStringLiteral("yyyyMMddHHmm"))
        : missingStamp();
    FUZZ_CHECK_EQUAL(parseDate(cell, formatIndex, offsetText), expected);
}

// A year field that reads as no year, with month, day, hour and minute
// large enough to carry year 0 into the years 1000 to 9999, and an offset of
// up to about 1900 years either way.
void checkNoYear(const uint8_t* data, size_t size)
{
    if (size < 16)
        return;
    const int formatIndex = data[0] % kDateFormatCount;
    const auto bytes = [data](int first, int count) {
        qint64 n = 0;
        for (int i = count - 1; i >= 0; --i)
            n = n << 8 | data[first + i];
        return n;
    };
    const qint64 month = bytes(1, 2) | qint64(data[3] & 1) << 16; // up to 10922 years
    const qint64 day = bytes(4, 3); // up to 45934 years
    const qint64 hour = bytes(7, 2);
    const qint64 minute = bytes(9, 2);
    const qint64 offsetHours = data[14] & 1 ? bytes(11, 3) : -bytes(11, 3);
    const QString offsetText = QString::number(offsetHours);

    QString cell;
    const auto two = [](qint64 n) { return QString::number(n % 100).rightJustified(2, u'0'); };
    switch (DateFormat(formatIndex)) {
    case DateFormat::YYYYMMDDhhmm:
    case DateFormat::DDMMYYYYhhmm: {
        // Four characters without a number, or four zeros.
        const QString year = data[15] & 1 ? QStringLiteral("abcd") : QStringLiteral("0000");
        cell = formatIndex == int(DateFormat::YYYYMMDDhhmm)
            ? year + two(month) + two(day) + two(hour) + two(minute)
            : two(day) + two(month) + year + two(hour) + two(minute);
        break;
    }
    default: {
        // Texts checkYear reads as no year, none holding a separator.
        static const char* const noYear[] = { "", "0000", "+000", "abcd", "12345", "202403" };
        const QString year = QLatin1String(noYear[data[15] % std::size(noYear)]);
        const QChar separator = formatIndex < 2 ? u'.' : formatIndex < 4 ? u'-' : u'/';
        const QString m = QString::number(month);
        const QString d = QString::number(day);
        const QString date = formatIndex % 2 == 0 ? year + separator + m + separator + d
                                                  : d + separator + m + separator + year;
        cell = date + u' ' + QString::number(hour) + u':' + QString::number(minute);
        break;
    }
    }
    FUZZ_CHECK_EQUAL(parseDate(cell, formatIndex, offsetText), missingStamp());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkAnyCell(data, size);
    checkWrittenDate(data, size);
    checkNoYear(data, size);
    return 0;
}
