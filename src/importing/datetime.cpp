#include "importing/datetime.h"

#include "app/numbers.h"

#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Field n (from 1) of a text cut at `separator`: the text between the
// (n-1)-th and the n-th separator; empty past the last one.
QStringView fieldOf(QStringView text, QChar separator, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.sliced(start, (end < 0 ? text.size() : end) - start);
}

// Characters `first` to `first + length - 1` (from 1); shorter or empty
// where the text ends earlier.
QStringView characters(QStringView text, qsizetype first, qsizetype length)
{
    const qsizetype start = first - 1;
    if (start >= text.size())
        return {};
    return text.sliced(start, std::min(length, text.size() - start));
}

std::optional<qint64> wholeNumber(QStringView text)
{
    // A field of a few plain digits, as nearly every date has, is its own
    // value; anything else goes through the general reader.
    if (!text.isEmpty() && text.size() <= 9) {
        qint64 value = 0;
        bool digits = true;
        for (const QChar c : text) {
            digits = c >= u'0' && c <= u'9';
            if (!digits)
                break;
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return value;
    }
    return truncToInt64(leadingNumber(text));
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date with month 1 to 12;
// the day may lie outside the month and carries. Empty when the sum does not
// fit 64 bits.
std::optional<qint64> daysFromCivil(qint64 year, qint64 month, qint64 day)
{
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 era = floorDiv(y, 400);
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    qint64 days = 0;
    if (qMulOverflow(era, qint64(146097), &days) || qAddOverflow(days, dayOfEra - 719468, &days)
        || qAddOverflow(days, day, &days) || qSubOverflow(days, qint64(1), &days))
        return std::nullopt;
    return days;
}

struct Civil {
    qint64 year, month, day;
};

Civil civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    return { yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

struct DateFields {
    std::optional<qint64> year, month, day, hour, minute;
};

DateFields readFields(QStringView cell, DateFormat format)
{
    DateFields f;
    switch (format) {
    case DateFormat::YYYYMMDDhhmm:
    case DateFormat::DDMMYYYYhhmm: {
        const bool yearFirst = format == DateFormat::YYYYMMDDhhmm;
        f.year = wholeNumber(characters(cell, yearFirst ? 1 : 5, 4));
        f.month = wholeNumber(characters(cell, yearFirst ? 5 : 3, 2));
        f.day = wholeNumber(characters(cell, yearFirst ? 7 : 1, 2));
        f.hour = wholeNumber(characters(cell, 9, 2));
        // The minute is the last two characters, wherever the text ends.
        f.minute = wholeNumber(cell.right(2));
        return f;
    }
    default:
        break;
    }

    const int index = int(format);
    const QChar separator = index < 2 ? u'.' : index < 4 ? u'-' : u'/';
    const bool yearFirst = index % 2 == 0;
    const QStringView datePart = fieldOf(cell, u' ', 1);
    const QStringView timePart = fieldOf(cell, u' ', 2);
    f.year = checkYear(fieldOf(datePart, separator, yearFirst ? 1 : 3));
    f.month = wholeNumber(fieldOf(datePart, separator, 2));
    f.day = wholeNumber(fieldOf(datePart, separator, yearFirst ? 3 : 1));
    f.hour = wholeNumber(fieldOf(timePart, u':', 1));
    f.minute = wholeNumber(fieldOf(timePart, u':', 2));
    return f;
}

// Minutes since 1970-01-01 00:00 of the five fields, each carried into the
// larger ones; empty when the sums do not fit 64 bits.
std::optional<qint64> minutesOf(const DateFields& f)
{
    if (!f.year || !f.month || !f.day || !f.hour || !f.minute)
        return std::nullopt;
    qint64 month0 = 0; // months counted from 0
    if (qSubOverflow(*f.month, qint64(1), &month0))
        return std::nullopt;
    qint64 year = 0;
    if (qAddOverflow(*f.year, floorDiv(month0, 12), &year))
        return std::nullopt;
    const qint64 month = month0 - floorDiv(month0, 12) * 12 + 1;
    const std::optional<qint64> days = daysFromCivil(year, month, *f.day);
    qint64 total = 0, hours = 0;
    if (!days || qMulOverflow(*days, qint64(1440), &total) || qMulOverflow(*f.hour, qint64(60), &hours)
        || qAddOverflow(total, hours, &total) || qAddOverflow(total, *f.minute, &total))
        return std::nullopt;
    return total;
}

// n (0 to 99) as two digits at `out`.
void writeTwoDigits(qint64 n, char* out)
{
    out[0] = char('0' + n / 10);
    out[1] = char('0' + n % 10);
}

} // namespace

double utcOffsetHours(QStringView offsetText)
{
    double hours = 0;
    const qsizetype used = scanLeadingNumber(offsetText, &hours);
    if (used == 0 || used + 1 >= offsetText.size() || offsetText[used] != u':')
        return hours;
    // "+5:30": whole hours, then minutes.
    const QStringView number = offsetText.first(used);
    if (number.contains(u'.') || number.contains(u'e') || number.contains(u'E'))
        return hours;
    const QStringView rest = offsetText.sliced(used + 1);
    if (!rest.front().isDigit() || rest.front().unicode() > 0x7F)
        return hours;
    const double minutes = leadingNumber(rest);
    const bool negative = number.trimmed().startsWith(u'-');
    return negative ? hours - minutes / 60 : hours + minutes / 60;
}

QString parseDate(QStringView cell, int formatIndex, QStringView utcOffsetText)
{
    return parseDate(cell, formatIndex, utcOffsetHours(utcOffsetText));
}

QString parseDate(QStringView cell, int formatIndex, double offsetHours)
{
    char digits[kStampDigits];
    if (!stampDigits(cell, formatIndex, offsetHours, digits))
        return missingStamp();
    return QString::fromLatin1(digits, kStampDigits);
}

bool stampDigits(QStringView cell, int formatIndex, double offsetHours, char* digits)
{
    if (formatIndex < 0 || formatIndex >= kDateFormatCount || !std::isfinite(offsetHours))
        return false;

    const DateFields fields = readFields(cell.trimmed(), DateFormat(formatIndex));
    // Year 0 is what a year field that reads as no year gives: checkYear's 0
    // for an empty field, one of five characters or more or one without a
    // number, and "0000" or no number in the fixed-width formats. Such a cell
    // names no date, however far its month, day, hour, minute or the offset
    // would carry year 0. A readable year carries as any other field.
    if (fields.year == 0)
        return false;
    const std::optional<qint64> local = minutesOf(fields);
    if (!local)
        return false;

    // To UTC: the minute field becomes minute - 60 * offset, cut toward zero,
    // and carries into the hours.
    const qint64 minuteField = *local - floorDiv(*local, 60) * 60;
    const std::optional<qint64> shifted = truncToInt64(offsetHours * -60 + double(minuteField));
    qint64 utc = 0;
    if (!shifted || qAddOverflow(*local - minuteField, *shifted, &utc))
        return false;

    // Only years 1000 to 9999 give the twelve digits of a stamp.
    static const qint64 first = *daysFromCivil(1000, 1, 1) * 1440;
    static const qint64 last = *daysFromCivil(10000, 1, 1) * 1440;
    if (utc < first || utc >= last)
        return false;

    const qint64 days = floorDiv(utc, 1440);
    const qint64 minuteOfDay = utc - days * 1440;
    const Civil date = civilFromDays(days);
    writeTwoDigits(date.year / 100, digits);
    writeTwoDigits(date.year % 100, digits + 2);
    writeTwoDigits(date.month, digits + 4);
    writeTwoDigits(date.day, digits + 6);
    writeTwoDigits(minuteOfDay / 60, digits + 8);
    writeTwoDigits(minuteOfDay % 60, digits + 10);
    return true;
}

bool stampDigits(QByteArrayView cellUtf8, int formatIndex, double offsetHours, char* digits)
{
    // An ASCII cell, as nearly every date is, is widened on the stack.
    constexpr qsizetype kShort = 64;
    if (cellUtf8.size() <= kShort) {
        char16_t wide[kShort];
        bool ascii = true;
        for (qsizetype i = 0; i < cellUtf8.size() && ascii; ++i) {
            const auto c = static_cast<unsigned char>(cellUtf8[i]);
            ascii = c < 0x80;
            wide[i] = c;
        }
        if (ascii)
            return stampDigits(QStringView(wide, cellUtf8.size()), formatIndex, offsetHours, digits);
    }
    return stampDigits(QStringView(QString::fromUtf8(cellUtf8)), formatIndex, offsetHours, digits);
}

qint64 checkYear(QStringView yearText)
{
    const qsizetype n = yearText.size();
    if (n < 1 || n > 4)
        return 0;
    // "200", "20", "2" or nothing before it, to four characters.
    char16_t widened[4] = { u'2', u'0', u'0', u'0' };
    const qsizetype prefix = 4 - n;
    std::copy(yearText.utf16(), yearText.utf16() + n, widened + prefix);
    return wholeNumber(QStringView(widened, 4)).value_or(0);
}

QString getMonth(qint64 month, const QStringList& monthTexts)
{
    if (month < 1 || month > 12 || month > monthTexts.size())
        return QStringLiteral("n/a");
    return monthTexts.at(month - 1);
}
