/*
 * Turns the cells of one record into the date label and value text of a graph marker. A time stamp
 * is cut into parts and joined again by dateLabel; a value cell becomes an optional number in
 * cellValue, which valueText joins to the suffix from unitSuffix. No state is kept here: the
 * caller holds the last suffix.
 */
#include "analysis/valuetext.h"

#include "records/converters.h"
#include "records/numberformat.h"

#include <cmath>

namespace Analysis {

namespace {

// Characters `from` (counted from 0) to from + length - 1, as far as the text
// reaches.
QString cut(QStringView text, qsizetype from, qsizetype length)
{
    if (from >= text.size())
        return QString();
    // With seven characters, a cut of two from 6 takes min(2, 7 - 6) = 1. The check above keeps
    // `from` within the text, as sliced() requires.
    return text.sliced(from, std::min(length, text.size() - from)).toString();
}

} // namespace

QString monthName(qint64 month, const QStringList& months)
{
    // The size check keeps at() within a table shorter than twelve names.
    if (month < 1 || month > 12 || month > months.size())
        return QStringLiteral("n/a");
    return months.at(month - 1);
}

TimeStampParts splitTimeStamp(QStringView stamp, const QStringList& months)
{
    TimeStampParts parts;
    parts.year = cut(stamp, 0, 4);
    const double monthNumber = std::trunc(Records::numberAtStart(cut(stamp, 4, 2)));
    parts.month = monthName(qint64(monthNumber), months);
    parts.day = cut(stamp, 6, 2);
    parts.hour = cut(stamp, 8, 2);
    parts.minute = cut(stamp, 10, 2);
    return parts;
}

QString dateLabel(const TimeStampParts& parts)
{
    return parts.day + QLatin1String(". ") + parts.month + QLatin1Char(' ') + parts.year + QLatin1String(", ")
        + parts.hour + QLatin1Char(':') + parts.minute;
}

QString getInfo(QStringView stamp, const QStringList& months)
{
    return dateLabel(splitTimeStamp(stamp, months));
}

std::optional<QString> unitSuffix(QStringView kind, QStringView directionText)
{
    struct KindSuffix {
        const char16_t* kind;
        const char16_t* suffix;
    };
    static constexpr KindSuffix table[] = {
        { u"Amount", u" mm" },
        { u"Conductivity", u" \u00B5S/cm" },
        { u"Moisture", u"" },
        { u"Oxygen", u" mg/l" },
        { u"Percentage", u" %" },
        { u"pH", u" (pH)" },
        { u"Pressure", u" mbar" },
        { u"Rate", u" mm/h" },
        { u"Speed", u" m/s" },
        { u"Temperature", u" \u00B0C" },
    };
    // This suffix depends on the record, so it cannot stand in the table: "NNE" gives "° (NNE)".
    if (kind.compare(QStringView(u"Direction"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf16(u"\u00B0 (") + directionText.toString() + QLatin1Char(')');
    for (const KindSuffix& entry : table) {
        if (kind.compare(QStringView(entry.kind), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.suffix);
    }
    // Unlike the empty suffix of "Moisture", which replaces the one shown before, this leaves
    // windowMain::getValue's suffix unchanged.
    return std::nullopt;
}

std::optional<double> cellValue(QStringView cell, bool compass, const QStringList& compassTable)
{
    if (compass) {
        // Tested before converting, so an unrecognised text gives no value instead of a degree.
        if (Records::isCompassText(cell, compassTable))
            return Records::convertDegree(cell, compassTable);
        return std::nullopt;
    }
    return Records::numericCellValue(cell);
}

QString valueText(std::optional<double> value, QStringView suffix)
{
    // The suffix is dropped too: a direction cell "X" would otherwise read "X° (X)".
    if (!value)
        return QStringLiteral("X");
    QString text = Records::formatPlain(*value);
    text.append(suffix);
    return text;
}

} // namespace Analysis
