#pragma once
// Turning the text of a date/time cell into the twelve-digit UTC time stamp
// "YYYYMMDDhhmm" of a record, with plain calendar arithmetic: no time zone
// and no daylight saving, only the offset the user chose.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The date/time formats in the order of the format menu. Preset files store
// the position, so the order is part of that file format.
enum class DateFormat : int {
    YearMonthDayDot = 0, // "Year.Month.Day hour:minute"
    DayMonthYearDot = 1, // "Day.Month.Year hour:minute"
    YearMonthDayDash = 2, // "Year-Month-Day hour:minute"
    DayMonthYearDash = 3, // "Day-Month-Year hour:minute"
    YearMonthDaySlash = 4, // "Year/Month/Day hour:minute"
    DayMonthYearSlash = 5, // "Day/Month/Year hour:minute"
    YYYYMMDDhhmm = 6, // fixed character positions
    DDMMYYYYhhmm = 7, // fixed character positions
};
inline constexpr int kDateFormatCount = 8;

// The stamp of a cell that names no usable date: the missing-value marker.
inline QString missingStamp()
{
    return QStringLiteral("X");
}

// The hours of a UTC offset text such as "0", "+1", "-9.5" or "+5.75" (the
// number at its start); "+5:30" is read as hours and minutes, 5.5.
double utcOffsetHours(QStringView offsetText);

// The UTC time stamp of a date/time cell read by format `formatIndex`
// (DateFormat's order) and moved to UTC by `utcOffsetHours` (the stamp lies
// that many hours before the cell's time). Blanks around the cell are
// ignored. Fields out of their range carry into the larger ones (minute 75
// is 15 past the next hour, day 0 the last day of the month before). Gives
// missingStamp() when no format is chosen (an index outside 0 to 7), when
// the year field reads as no year (year 0, as checkYear() gives for an empty
// field or one of five characters or more) whatever the other fields carry,
// or when the result has no four-digit year (years 1000 to 9999 only).
QString parseDate(QStringView cell, int formatIndex, double utcOffsetHours);
QString parseDate(QStringView cell, int formatIndex, QStringView utcOffsetText);

// The stamp parseDate() gives, as its twelve ASCII digits written to
// `digits`, without building a text: false, and nothing written, where
// parseDate() gives missingStamp(). The second form takes the cell as UTF-8
// (as the lists keep it), for building a million records without a text
// per row.
inline constexpr int kStampDigits = 12;
bool stampDigits(QStringView cell, int formatIndex, double utcOffsetHours, char* digits);
bool stampDigits(QByteArrayView cellUtf8, int formatIndex, double utcOffsetHours, char* digits);

// Widens a year of one to three characters to four by putting "200", "20"
// or "2" before it, and gives its number cut toward zero; 0 for an empty
// text or one of five characters or more.
qint64 checkYear(QStringView yearText);

// The month text for month number 1 to 12 out of `monthTexts` (January
// first); "n/a" for any other number.
QString getMonth(qint64 month, const QStringList& monthTexts);
