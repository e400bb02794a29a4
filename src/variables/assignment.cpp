// The variable list's clicks: the column menu gives a catalogue row an
// import column (or none, or on the dry-bulb row the air-temperature
// column), the attribute menu gives it a unit or an option code.
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "controls/menuitems.h"
#include "mainwindow/windowmain.h"
#include "variables/catalogue.h"
#include "variables/freecolumns.h"
#include "variables/presetfile.h"
#include <QList>
#include <utility>

namespace {

// The catalogue row a list row shows, from its hidden index cell; -1 when
// the cell names no catalogue row.
int catalogueRow(const ListBox* list, int row)
{
    const qint64 index = columnNumber(list->cell(row, 4)).value_or(0);
    return index >= 0 && index < Catalogue::kRows && row >= 0 && row < list->rowCount() ? int(index) : -1;
}

// The ten attribute menus by context key, in the order the keys are
// compared; every item ends in its code in brackets.
QList<std::pair<QString, QStringList>> attributeMenuTexts()
{
    return {
        { QStringLiteral("contextTemp"),
            { Lingua::kUnitCelsius(), Lingua::kUnitFahrenheit(), QStringLiteral("Kelvin [K]") } },
        { QStringLiteral("contextPressure"),
            { Lingua::kUnitHectopascal(), Lingua::kUnitMillibar(), Lingua::kUnitAtmosphere(),
                QStringLiteral("Torr [torr]") } },
        { QStringLiteral("contextLength"),
            { Lingua::kUnitMillimeter(), Lingua::kUnitCentimeter(), Lingua::kUnitInch() } },
        { QStringLiteral("contextSpeed"),
            { Lingua::kUnitMillimetersPerHour(), Lingua::kUnitCentimetersPerHour(),
                Lingua::kUnitInchesPerHour() } },
        { QStringLiteral("contextWindSpeed"),
            { Lingua::kUnitMetersPerSecond(), Lingua::kUnitKilometersPerHour(),
                Lingua::kUnitMilesPerHour() } },
        { QStringLiteral("contextReportedPressure"),
            { Lingua::kStationPressure(), Lingua::kSeaLevelPressure() } },
        { QStringLiteral("contextInstrumentPH"),
            { Lingua::kNoPH(), Lingua::kPaperPH(), Lingua::kMeterPH() } },
        { QStringLiteral("contextInstrumentTempWater"), { Lingua::kThermometer(), Lingua::kProbe() } },
        { QStringLiteral("contextInstrumentRH"),
            { Lingua::kDigitalHygrometer(), Lingua::kSlingPsychrometer() } },
        { QStringLiteral("contextInstrumentST"),
            { QStringLiteral("Digital Soil [DG]"), QStringLiteral("Dial Soil [DL]"),
                QStringLiteral("Other, Soil or Air [O]"), QStringLiteral("Digital Single-Day [DS]"),
                QStringLiteral("Digital Multi-Day [DM]"), QStringLiteral("Davis [D]"),
                QStringLiteral("HOBO [H]"), QStringLiteral("None [N]"), QStringLiteral("Unknown [U]") } },
    };
}

// The code of an attribute item: the text after its first "[", up to the
// next "[" or the end, without the first "]" ("°F" of "Degree Fahrenheit
// [°F]"); empty when the text has no "[".
QString bracketCode(QString item)
{
    const qsizetype close = item.indexOf(QLatin1Char(']'));
    if (close >= 0)
        item.remove(close, 1);
    const qsizetype open = item.indexOf(QLatin1Char('['));
    if (open < 0)
        return {};
    const qsizetype next = item.indexOf(QLatin1Char('['), open + 1);
    return item.mid(open + 1, next < 0 ? -1 : next - open - 1);
}

bool containsItem(const QStringList& items, const QString& item)
{
    return item != QLatin1String("-") && items.contains(item);
}

// The items of list row `row`'s column menu that come before the columns:
// "n/a", and on the dry-bulb row the air temperature, each followed by a
// separator; none for an option row (column " "), which has no column menu.
QStringList fixedColumnItems(const ListBox* list, int row)
{
    if (row < 0 || row >= list->rowCount() || list->cell(row, 1) == QLatin1String(" "))
        return {};
    QStringList items { Lingua::kNotAvailable(), QStringLiteral("-") };
    if (list->cell(row, 0).compare(Lingua::kTemperatureDryBulb(), Qt::CaseInsensitive) == 0)
        items << Lingua::kTemperatureAir() << QStringLiteral("-");
    return items;
}

} // namespace

void windowMain::lstVariables_Open()
{
    resetVariables(59);
    // With no protocol chosen in the filter the list would stay empty; it
    // then shows the air temperature rows.
    if (lstVariables->rowCount() == 0) {
        for (int row = 0; row < 3; ++row) {
            const auto& r = aVariables[size_t(row)];
            lstVariables->addRow({ r[0], r[1], r[2], r[3], r[4] });
        }
    }
}

bool windowMain::lstVariables_CellClick(int row, int column, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    showVariableMenu(row, column, std::nullopt);
    return false;
}

bool windowMain::lstVariables_CellMenuKey(int row, int column)
{
    const bool hasMenu = (column == 1 && !fixedColumnItems(lstVariables, row).isEmpty())
        || (column == 2 && !attributeMenuItems(row).isEmpty());
    if (!hasMenu)
        return false;
    // The menu drops down from the cell, as there is no pointer to open at.
    showVariableMenu(
        row, column, lstVariables->viewport()->mapToGlobal(lstVariables->cellRect(row, column).bottomLeft()));
    return true;
}

void windowMain::showVariableMenu(int row, int column, std::optional<QPoint> at)
{
    lstVariables->setListIndex(row);
    // Selecting the row makes its first cell the current one; the cell of
    // the menu stays current instead, so that the key that opened the menu
    // opens it again once it has closed.
    const QModelIndex cell = lstVariables->store()->index(row, column);
    if (cell.isValid())
        lstVariables->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    lstImport->setListIndex(-1);
    if (column == 2) {
        const QStringList items = attributeMenuItems(row);
        if (items.isEmpty())
            return; // a row without a context key offers nothing
        if (const auto chosen = Seams::popupMenu(items, at))
            applyAttributeChoice(row, *chosen);
    } else if (column == 1) {
        if (fixedColumnItems(lstVariables, row).isEmpty())
            return; // an option row takes no column
        // The menu's items are made once, aside: a wide file's free columns
        // run to millions.
        if (const auto chosen = Seams::popupMenu([this, row] { return columnMenu(row); }, at))
            applyColumnChoice(row, *chosen);
    }
}

std::unique_ptr<MenuItems> windowMain::columnMenu(int row) const
{
    QStringList fixed = fixedColumnItems(lstVariables, row);
    if (fixed.isEmpty())
        return nullptr;
    return std::make_unique<MenuItems>(
        std::move(fixed), freeColumns(aVariables, lstImport->columnCount(), vTime));
}

bool windowMain::applyColumnChoice(int row, const QString& item)
{
    const int index = catalogueRow(lstVariables, row);
    const QStringList fixed = fixedColumnItems(lstVariables, row);
    if (index < 0 || fixed.isEmpty())
        return false;
    if (!containsItem(fixed, item)) {
        // A column, as the menu writes it ("3", never "03"); a separator
        // reads as no number.
        bool number = false;
        const qint64 column = item.toLongLong(&number);
        if (!number || QString::number(column) != item
            || !columnIsFree(aVariables, lstImport->columnCount(), vTime, column))
            return false;
    }
    QString text = item;
    if (item.compare(Lingua::kNotAvailable(), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("-");
    else if (item.compare(Lingua::kTemperatureAir(), Qt::CaseInsensitive) == 0)
        text = QLatin1Char('(') + aVariables[Catalogue::kAirTemperature][1] + QLatin1Char(')');
    lstVariables->setCell(row, 1, text);
    aVariables[size_t(index)][1] = lstVariables->cell(row, 1);
    // The dry-bulb row's reference follows the air-temperature row's column.
    QString& dryBulb = aVariables[Catalogue::kDryBulb][1];
    if (dryBulb.startsWith(QLatin1Char('(')))
        dryBulb = QLatin1Char('(') + aVariables[Catalogue::kAirTemperature][1] + QLatin1Char(')');
    mNameColumns();
    refreshcmbColumn();
    bDoRefresh = true;
    return true;
}

QStringList windowMain::attributeMenuItems(int row) const
{
    if (row < 0 || row >= lstVariables->rowCount())
        return {};
    const QString key = lstVariables->cell(row, 3);
    if (key.isEmpty())
        return {};
    for (const auto& menu : attributeMenuTexts()) {
        if (key.compare(menu.first, Qt::CaseInsensitive) == 0)
            return menu.second;
    }
    return {};
}

bool windowMain::applyAttributeChoice(int row, const QString& item)
{
    const int index = catalogueRow(lstVariables, row);
    if (index < 0 || !containsItem(attributeMenuItems(row), item))
        return false;
    lstVariables->setCell(row, 2, bracketCode(item));
    aVariables[size_t(index)][2] = lstVariables->cell(row, 2);
    bDoRefresh = true;
    return true;
}
