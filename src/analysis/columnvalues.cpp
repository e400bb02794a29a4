#include "analysis/columnvalues.h"

#include "analysis/valuetext.h"
#include "app/numbers.h"
#include "app/parallel.h"
#include "controls/liststore.h"
#include "records/numberformat.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace Analysis {

namespace {

// Characters `from` to from + length - 1 of an ASCII text, as far as it reaches.
QByteArrayView cut(QByteArrayView text, qsizetype from, qsizetype length)
{
    if (from >= text.size())
        return {};
    return text.sliced(from, std::min(length, text.size() - from));
}

// The date labels of many time stamps, made without a QString per label.
// The result is the one getInfo() gives.
class DateLabeller {
public:
    explicit DateLabeller(const QStringList& months)
        : m_months(months)
    {
        for (const QString& name : months)
            m_monthsUtf8.push_back(name.toUtf8());
    }

    QByteArrayView label(QByteArrayView stamp)
    {
        const bool ascii = std::all_of(stamp.begin(), stamp.end(), [](char c) { return uchar(c) < 0x80; });
        if (!ascii) {
            // Positions count characters, not bytes: take the careful road.
            m_fallback = getInfo(QString::fromUtf8(stamp), m_months).toUtf8();
            return m_fallback;
        }
        m_text.clear();
        append(cut(stamp, 6, 2));
        append(". ");
        append(monthName(cut(stamp, 4, 2)));
        append(" ");
        append(cut(stamp, 0, 4));
        append(", ");
        append(cut(stamp, 8, 2));
        append(":");
        append(cut(stamp, 10, 2));
        return QByteArrayView(m_text.data(), qsizetype(m_text.size()));
    }

private:
    void append(QByteArrayView part) { m_text.append(part.data(), size_t(part.size())); }

    QByteArrayView monthName(QByteArrayView digits) const
    {
        qint64 month = 0;
        if (digits.size() == 2 && isDigit(digits[0]) && isDigit(digits[1]))
            month = (digits[0] - '0') * 10 + (digits[1] - '0');
        else
            month = leadingMonth(digits);
        if (month < 1 || month > 12 || month > qint64(m_monthsUtf8.size()))
            return "n/a";
        return m_monthsUtf8[size_t(month - 1)];
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // The month of two characters that are not both digits, read as the
    // date label reads it: the number at their start, cut to a whole number.
    static qint64 leadingMonth(QByteArrayView digits)
    {
        char16_t text[2] = {};
        for (qsizetype i = 0; i < digits.size(); ++i)
            text[i] = char16_t(uchar(digits[i]));
        return truncToInt64(leadingNumber(QStringView(text, digits.size()))).value_or(0);
    }

    const QStringList& m_months;
    std::vector<QByteArray> m_monthsUtf8;
    std::string m_text;
    QByteArray m_fallback;
};

// The value of one cell: its number, or the degrees of its compass text.
std::optional<double> valueOf(QByteArrayView utf8, bool compass, const QStringList& compassTable)
{
    if (!compass)
        return Records::numericCellValue(utf8);
    // Record cells are short ASCII texts: widen them in place rather than
    // decoding each into a new string.
    char16_t wide[64];
    bool ascii = utf8.size() <= qsizetype(std::size(wide));
    for (qsizetype i = 0; ascii && i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        ascii = c < 0x80;
        wide[i] = char16_t(c);
    }
    if (ascii)
        return cellValue(QStringView(wide, utf8.size()), true, compassTable);
    return cellValue(QString::fromUtf8(utf8), true, compassTable);
}

} // namespace

std::vector<double> columnValues(const ListStore& records, int column, bool compass,
    const QStringList& compassTable, qint64 first, qint64 last)
{
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, qint64(records.rows()) - 1);
    if (first > last)
        return {};
    std::vector<double> values(size_t(last - first + 1), std::numeric_limits<double>::quiet_NaN());
    if (column < 0 || column >= records.columns())
        return values;
    // Each record's value has its own place, so the chunks need nothing
    // from each other.
    const std::vector<Parallel::Chunk> chunks
        = Parallel::chunks(qint64(values.size()), Parallel::kMinimumChunkRows);
    Parallel::forEachChunk(chunks.size(), [&](size_t c) {
        for (qint64 i = chunks[c].begin; i < chunks[c].end; ++i) {
            if (const std::optional<double> value
                = valueOf(records.cellUtf8(int(first + i), column), compass, compassTable))
                values[size_t(i)] = *value;
        }
    });
    return values;
}

void appendValueRows(ListStore& list, const ListStore& records, qint64 first, qint64 last, int column,
    bool compass, const std::vector<double>& values, QByteArrayView unit, const QStringList& months)
{
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, qint64(records.rows()) - 1);
    if (first > last)
        return;
    const std::vector<Parallel::Chunk> chunks
        = Parallel::chunks(last - first + 1, Parallel::kMinimumChunkRows);
    std::vector<size_t> rowsPerChunk;
    for (const Parallel::Chunk& chunk : chunks)
        rowsPerChunk.push_back(size_t(chunk.end - chunk.begin));
    list.appendRows(
        rowsPerChunk, 2,
        [&](size_t c, ListStore::RowWriter& writer) {
            DateLabeller labeller(months);
            std::string text;
            for (qint64 i = chunks[c].begin; i < chunks[c].end; ++i) {
                const int r = int(first + i);
                const QByteArrayView cell = column >= 0 ? records.cellUtf8(r, column) : QByteArrayView();
                const bool number = compass || size_t(i) >= values.size()
                    ? Records::numericCellValue(cell).has_value()
                    : !std::isnan(values[size_t(i)]);
                // The value list shows the cell, with the unit when it is a number.
                text.assign(cell.data(), size_t(cell.size()));
                if (number)
                    text.append(unit.data(), size_t(unit.size()));
                const QByteArrayView cells[2] = { labeller.label(records.cellUtf8(r, 3)),
                    QByteArrayView(text.data(), qsizetype(text.size())) };
                writer.append(cells);
            }
        },
        40);
}

} // namespace Analysis
