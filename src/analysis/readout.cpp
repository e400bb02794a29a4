// The statistics and value lists beside the graph: the values and
// statistics of the viewed column, the date label and value text of a
// record, and the cursor and section modes.
#include "analysis/statistics.h"
#include "analysis/valuetext.h"
#include "app/largepages.h"
#include "app/numbers.h"
#include "app/parallel.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/windowmain.h"
#include "records/converters.h"
#include "records/numberformat.h"

#include <QComboBox>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kStatisticsRows = 15;
constexpr int kFirstCheckedStatistic = 4; // Minimum
constexpr int kLastCheckedStatistic = 10; // Arithmetic mean

// The fewest records worth a thread of their own.
constexpr qint64 kChunkRows = 16384;

// Characters `from` to from + length - 1 of an ASCII text, as far as it reaches.
QByteArrayView cut(QByteArrayView text, qsizetype from, qsizetype length)
{
    if (from >= text.size())
        return {};
    return text.sliced(from, std::min(length, text.size() - from));
}

// The date labels of many time stamps, made without a QString per label.
// The result is the one Analysis::getInfo() gives.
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
            m_fallback = Analysis::getInfo(QString::fromUtf8(stamp), m_months).toUtf8();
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

} // namespace

void windowMain::connectReadoutHandlers()
{
    lstValues->cellClick
        = [this](int row, int column, int x, int y) { return lstValues_CellClick(row, column, x, y); };
    lstStats->cellClick
        = [this](int row, int column, int x, int y) { return lstStats_CellClick(row, column, x, y); };
    connect(lstValues, &ListBox::change, this, &windowMain::lstValues_Change);
    connect(segSelect, &SegmentedControl::action, this, &windowMain::segSelect_Action);
    lstValues_Open();
    lstStats_Open();
}

int windowMain::graphVariablePosition() const
{
    return std::max(popView->currentIndex(), 0);
}

void windowMain::getStats(qint64 first, qint64 last)
{
    lstValues->removeAllRows();
    const ListBoxModel& records = *lstExport->store();
    ListBoxModel& list = *lstValues->store();
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, qint64(records.rows()) - 1);

    const std::optional<Analysis::ViewedColumn> viewed
        = Analysis::viewedColumn(sActiveProtocol, graphVariablePosition(), sSetMode);
    QList<double> values;
    if (first <= last) {
        const int count = int(last - first + 1);
        LargePages::reserve(values, size_t(count));
        list.reserveRows(count, int(std::min<qint64>(qint64(count) * 40, std::numeric_limits<int>::max())));
        const QByteArray unit = sUnit.toUtf8();
        // Over all records, the values read here are the graph's too: it
        // keeps them instead of reading the column again at its next paint.
        const bool whole = first == 0 && last == qint64(records.rows()) - 1;
        std::vector<double> graphValues;
        if (whole) {
            LargePages::reserve(graphValues, size_t(count));
            graphValues.assign(size_t(count), std::numeric_limits<double>::quiet_NaN());
        }
        // Consecutive chunks of records side by side, each into its own
        // values and straight into its place in the value list, taken in
        // record order.
        const std::vector<Parallel::Chunk> chunks = Parallel::chunks(count, kChunkRows);
        std::vector<std::vector<double>> chunkValues(chunks.size());
        std::vector<size_t> rowsPerChunk;
        for (const Parallel::Chunk& chunk : chunks)
            rowsPerChunk.push_back(size_t(chunk.end - chunk.begin));
        list.beginBulk();
        list.appendRowsInChunks(
            rowsPerChunk, 2,
            [&](size_t c, ListBoxModel::RowWriter& writer) {
                DateLabeller labeller(aMonth);
                std::vector<double>& own = chunkValues[c];
                LargePages::reserve(own, rowsPerChunk[c]);
                std::string text;
                for (int r = int(first + chunks[c].begin); r < int(first + chunks[c].end); ++r) {
                    const QByteArrayView cell
                        = viewed ? records.cellUtf8(r, viewed->column) : QByteArrayView();
                    const std::optional<double> number = Records::numericCellValue(cell);
                    const std::optional<double> value = viewed && viewed->compass
                        ? Analysis::cellValue(QString::fromUtf8(cell), true, aWind)
                        : number;
                    if (value) {
                        own.push_back(*value);
                        if (whole)
                            graphValues[size_t(r)] = *value;
                    }
                    // The value list shows the cell, with the unit when it is a number.
                    text.assign(cell.data(), size_t(cell.size()));
                    if (number)
                        text.append(unit.constData(), size_t(unit.size()));
                    const QByteArrayView cells[2] = { labeller.label(records.cellUtf8(r, 3)),
                        QByteArrayView(text.data(), qsizetype(text.size())) };
                    writer.appendTexts(cells);
                }
            },
            ListBoxModel::RowText::Own, 40);
        // The chunks' values in record order, copied in whole.
        qsizetype total = 0;
        for (const std::vector<double>& own : chunkValues)
            total += qsizetype(own.size());
        values.resize(total);
        double* at = values.data();
        for (std::vector<double>& own : chunkValues) {
            at = std::copy(own.begin(), own.end(), at);
            std::vector<double>().swap(own);
        }
        list.endBulk();
        if (whole)
            keepGraphValues(std::move(graphValues), viewed ? viewed->column : -1, viewed && viewed->compass);
        // The date parts of the last row read stay behind, as getInfo leaves them.
        getInfo(double(last));
    }

    // Only numeric cells count: a missing reading is no 0. With fewer than
    // three values there are no statistics, and none of an earlier range
    // are shown or drawn in their place.
    const std::optional<Analysis::Statistics> stats = Analysis::computeStatistics(std::move(values));
    const Analysis::Statistics s = stats.value_or(Analysis::Statistics());
    vValues = s.count;
    vX1 = s.startValue;
    vX2 = s.endValue;
    vTotal = s.total;
    vMin = s.minimum;
    vMax = s.maximum;
    vLowerQuartile = s.lowerQuartile;
    vUpperQuartile = s.upperQuartile;
    vMedian = s.median;
    vMean = s.mean;
    vRange = s.range;
    vAverageDeviation = s.averageDeviation;
    vStandardDeviation = s.standardDeviation;
    vVariance = s.variance;
    const QStringList texts = stats ? Analysis::statisticsTexts(s) : QStringList();
    for (int row = 0; row < kStatisticsRows; ++row)
        lstStats->setCell(row, 2, row < texts.size() ? texts.at(row) : QString());
    bShowStatistics = stats.has_value();
    cnvPlot->update();
}

QString windowMain::getInfo(double row)
{
    const qint64 r = truncToInt64(row).value_or(-1);
    if (r < 0 || r >= lstExport->rowCount())
        return QString();
    const Analysis::TimeStampParts parts = Analysis::splitTimeStamp(lstExport->cell(int(r), 3), aMonth);
    strShowYear = parts.year;
    sMonth = parts.month;
    sDay = parts.day;
    sHour = parts.hour;
    sMinute = parts.minute;
    return Analysis::dateLabel(parts);
}

QString windowMain::getValue(double row)
{
    const qint64 r = truncToInt64(row).value_or(-1);
    const bool inList = r >= 0 && r < lstExport->rowCount();
    if (const std::optional<QString> suffix
        = Analysis::unitSuffix(sSetMode, inList ? lstExport->cell(int(r), 7) : QString()))
        sUnitSuffix = *suffix;
    const std::optional<Analysis::ViewedColumn> viewed
        = Analysis::viewedColumn(sActiveProtocol, graphVariablePosition(), sSetMode);
    std::optional<double> value;
    if (inList && viewed) {
        value = Analysis::cellValue(lstExport->cell(int(r), viewed->column), viewed->compass, aWind);
        vListValue = value.value_or(0.0);
    }
    return Analysis::valueText(value, sUnitSuffix);
}

double windowMain::convertDegree(const QString& text) const
{
    return Records::convertDegree(text, aWind);
}

void windowMain::lstValues_Open()
{
    // The rows keep their order: the index of a value row is its record's.
    lstValues->setSortingEnabled(false);
}

void windowMain::lstStats_Open()
{
    lstStats->setSortingEnabled(false);
    for (int row = kFirstCheckedStatistic; row <= kLastCheckedStatistic; ++row)
        lstStats->setCellType(row, 0, ListBoxModel::TypeCheckBox);
}

bool windowMain::lstValues_CellClick(int, int, int, int)
{
    // In section mode a click picks no value.
    return selectionMode() != Graph::SelectionMode::Cursor;
}

bool windowMain::lstStats_CellClick(int, int, int, int)
{
    // The graph draws the ticked statistics; it is repainted after the
    // click has ticked or cleared its box.
    cnvPlot->update();
    return false;
}

void windowMain::lstValues_Change()
{
    if (selectionMode() != Graph::SelectionMode::Cursor) {
        if (lstValues->listIndex() >= 0)
            lstValues->setListIndex(-1);
        return;
    }
    const int idx = lstValues->listIndex();
    const int n = lstExport->rowCount();
    // With no value picked, the marker stays where it is.
    if (idx < 0 || idx >= n)
        return;
    const qint64 width = cnvPlot->width();
    // A single record stands at the left edge.
    vMarkX1 = n > 1 ? qint64(double(qint64(idx) * width) / double(n - 1)) : 0;
    sMarkX1Info = getInfo(idx);
    sMarkX1Value = getValue(idx);
    bShowMarker = true;
    cnvPlot->update();
}

void windowMain::segSelect_Action(int index)
{
    // The segments stand in the order of the modes: cursor, then section.
    const auto mode = Graph::SelectionMode(index);
    if (mode == selectionMode())
        return;
    vSelectionMode = qint64(mode);
    getStats(0, qint64(lstExport->rowCount()) - 1);
    bShowMarker = false;
    vMarkX1 = 0;
    vMarkX2 = 0;
}
