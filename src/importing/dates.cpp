// Time stamps of date/time cells by the Setup page's format and offset, and
// month names.
#include "app/lingua.h"
#include "importing/datetime.h"
#include "importing/setupitems.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>

// Turns the choices in two combo boxes into a format index and an offset in hours, which go with a
// cell's text to the free date functions that build the UTC stamp. The order of the formats
// carries meaning: the parser takes the separator and whether the year comes first from the index,
// so moving a text changes how cells are read.
QStringList dateFormatItems()
{
    return { Lingua::kDateYearMonthDayHourMinute(), Lingua::kDateDayMonthYearHourMinute(),
        Lingua::kDateYearMonthDayHourMinute1(), Lingua::kDateDayMonthYearHourMinute1(),
        Lingua::kDateYearMonthDayHourMinute2(), Lingua::kDateDayMonthYearHourMinute2(),
        Lingua::kDateYYYYMMDDhhmm(), Lingua::kDateDDMMYYYYhhmm() };
}

QStringList utcOffsetItems()
{
    // Fractions are decimal hours, as utcOffsetHours reads them: "+5.75" is 5 hours 45 minutes.
    return { QStringLiteral("-12"), QStringLiteral("-11"), QStringLiteral("-10"), QStringLiteral("-9.5"),
        QStringLiteral("-9"), QStringLiteral("-8"), QStringLiteral("-7"), QStringLiteral("-6"),
        QStringLiteral("-5"), QStringLiteral("-4"), QStringLiteral("-3.5"), QStringLiteral("-3"),
        QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("+1"),
        QStringLiteral("+2"), QStringLiteral("+3"), QStringLiteral("+3.5"), QStringLiteral("+4"),
        QStringLiteral("+4.5"), QStringLiteral("+5"), QStringLiteral("+5.5"), QStringLiteral("+5.75"),
        QStringLiteral("+6"), QStringLiteral("+6.5"), QStringLiteral("+7"), QStringLiteral("+8"),
        QStringLiteral("+9"), QStringLiteral("+9.5"), QStringLiteral("+10"), QStringLiteral("+10.5"),
        QStringLiteral("+11"), QStringLiteral("+12"), QStringLiteral("+12.75"), QStringLiteral("+13.75"),
        QStringLiteral("+14") };
}

int windowMain::chosenDateFormat() const
{
    // The format is recognised by its text; no chosen item, or a text that
    // is none of the eight, reads no date.
    if (popFormat->currentIndex() < 0)
        return -1;
    const QString chosen = popFormat->currentText();
    const QStringList formats = dateFormatItems();
    for (int i = 0; i < formats.size(); ++i) {
        if (chosen.compare(formats[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    // Fails the parser's range check, so parseDate returns the missing stamp.
    return -1;
}

double windowMain::chosenUtcOffset() const
{
    // Without a choice, times count as UTC already; "+5.5" turns 12:15 into 06:45.
    return popUTC->currentIndex() >= 0 ? utcOffsetHours(popUTC->currentText()) : 0.0;
}

QString windowMain::parseDate(const QString& cell) const
{
    // Without the :: the name would find this member, not the free function.
    return ::parseDate(cell, chosenDateFormat(), chosenUtcOffset());
}

qint64 windowMain::checkYear(const QString& yearText) const
{
    // Short years are filled from 2000: "24" gives 2024; empty or over four characters gives 0.
    return ::checkYear(yearText);
}

QString windowMain::getMonth(qint64 month) const
{
    return ::getMonth(month, aMonth);
}
