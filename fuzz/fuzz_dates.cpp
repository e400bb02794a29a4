// The date parser. Any cell, format and offset give "X" or twelve digits
// naming a real minute of the years 1000 to 9999; a cell written from a
// valid date in the chosen format gives the stamp Qt's own calendar gives
// for that date moved to UTC.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkAnyCell(data, size);
    checkWrittenDate(data, size);
    return 0;
}
