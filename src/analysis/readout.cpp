// The statistics and value lists beside the graph: the values and
// statistics of the viewed column, the date label and value text of a
// record, and the cursor and section modes.
#include "analysis/readout.h"
#include "analysis/columnvalues.h"
#include "analysis/statistics.h"
#include "analysis/valuetext.h"
#include "app/largepages.h"
#include "app/numbers.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/windowmain.h"
#include "records/converters.h"
#include "records/numberformat.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kStatisticsRows = 15;
constexpr int kFirstCheckedStatistic = 4; // Minimum
constexpr int kLastCheckedStatistic = 10; // Arithmetic mean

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

std::unique_ptr<windowMain::Readout> windowMain::readoutAside(
    const ListStore& records, qint64 first, qint64 last, qint64 moreRows) const
{
    auto readout = std::make_unique<Readout>();
    readout->valueRows.configureLike(*lstValues->store());
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, qint64(records.rows()) - 1);
    const std::optional<Analysis::ViewedColumn> viewed
        = Analysis::viewedColumn(sActiveProtocol, graphVariablePosition(), sSetMode);
    readout->column = viewed ? viewed->column : -1;
    readout->compass = viewed && viewed->compass;
    readout->last = last;
    QList<double> values;
    if (first <= last) {
        readout->rowValues
            = Analysis::columnValues(records, readout->column, readout->compass, aWind, first, last);
        Analysis::appendValueRows(readout->valueRows, records, first, last, readout->column, readout->compass,
            readout->rowValues, sUnit.toUtf8(), aMonth);
        // The statistics count the values there are, in record order.
        LargePages::reserve(values, readout->rowValues.size());
        for (const double value : readout->rowValues) {
            if (!std::isnan(value))
                values.append(value);
        }
        readout->whole = first == 0 && last == qint64(records.rows()) - 1;
    }
    // Only numeric cells count: a missing reading is no 0. With fewer than
    // three values there are no statistics, and none of an earlier range
    // are shown or drawn in their place.
    readout->stats = Analysis::computeStatistics(std::move(values));
    if (readout->stats)
        readout->texts = Analysis::statisticsTexts(*readout->stats);
    readout->room = ListBox::RoomToShow(readout->valueRows.rows() + moreRows);
    return readout;
}

void windowMain::showReadout(Readout& readout)
{
    lstValues->removeAllRows();
    readout.room.release();
    lstValues->store()->takeRows(readout.valueRows);
    // Over all records, the values read here are the graph's too: it keeps
    // them instead of reading the column again at its next paint.
    if (readout.whole)
        keepGraphValues(std::move(readout.rowValues), readout.column, readout.compass);
    // The date parts of the last row read stay behind, as getInfo leaves them.
    if (readout.last >= 0 && lstValues->rowCount() > 0)
        getInfo(double(readout.last));

    const Analysis::Statistics s = readout.stats.value_or(Analysis::Statistics());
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
    for (int row = 0; row < kStatisticsRows; ++row)
        lstStats->setCell(row, 2, row < readout.texts.size() ? readout.texts.at(row) : QString());
    bShowStatistics = readout.stats.has_value();
    cnvPlot->update();
}

void windowMain::getStats(qint64 first, qint64 last)
{
    // Made aside: when memory runs out the lists stay as they were, and
    // what was made is let go before the user is told. Only what is whole
    // is shown.
    Seams::withRoom([&] { return readoutAside(*lstExport->store(), first, last); },
        [&](std::unique_ptr<Readout>& readout) { showReadout(*readout); });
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
        lstStats->setCellType(row, 0, ListStore::TypeCheckBox);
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
