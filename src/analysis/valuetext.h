#pragma once
// Readouts of one record: the date label cut from its time stamp and the
// value text of the viewed column with the unit suffix of its value kind.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Analysis {

// The month's short name: entry month - 1 of the month table (twelve names,
// January first) for 1 to 12, "n/a" for any other number or a month the
// table does not hold.
QString monthName(qint64 month, const QStringList& months);

// The parts of a time stamp "YYYYMMDDhhmm", cut by character positions
// only: year 1-4, month 5-6 (read as a number and named from the month
// table), day 7-8, hour 9-10, minute 11-12. A part that lies beyond the end
// of the text is empty, one that the end cuts short holds what is there, and
// characters from the thirteenth on are ignored. Nothing is trimmed.
struct TimeStampParts {
    QString year;
    QString month;
    QString day;
    QString hour;
    QString minute;
};
TimeStampParts splitTimeStamp(QStringView stamp, const QStringList& months);

// day + ". " + month + " " + year + ", " + hour + ":" + minute,
// for example "05. Mar. 2024, 14:30".
QString dateLabel(const TimeStampParts& parts);

// The date label of a time stamp.
QString getInfo(QStringView stamp, const QStringList& months);

// The unit suffix of a value kind, compared ignoring letter case:
// "Amount" " mm", "Conductivity" " µS/cm", "Direction" "° (" + the compass
// text + ")", "Moisture" no suffix, "Oxygen" " mg/l", "Percentage" " %",
// "pH" " (pH)", "Pressure" " mbar", "Rate" " mm/h", "Speed" " m/s",
// "Temperature" " °C". Any other kind, the empty one included, has no
// suffix of its own (an empty optional): the readout keeps the suffix it
// showed last.
std::optional<QString> unitSuffix(QStringView kind, QStringView directionText);

// The value of a record's cell: its number when it passes the numeric test,
// or, for a column of compass texts, the degrees of a compass text. Anything
// else, the missing-value marker "X" among it, is no value (an empty
// optional) rather than 0.
std::optional<double> cellValue(QStringView cell, bool compass, const QStringList& compassTable);

// The value text of a graph marker: the number in plain form directly
// followed by the suffix ("21.5 °C", "22.5° (NNE)"); a missing value reads
// "X" alone, so a gap in the readings never shows as a 0.
QString valueText(std::optional<double> value, QStringView suffix);

} // namespace Analysis
