/*
 * Supplies the default state of the variable catalogue and writes it back one row at a time. The
 * constant table holds text functions and literals; restoreCatalogueRow turns one entry into the
 * five cells of a VariableTable row: name, column, attribute, context key and row number. Those
 * cells are what the variable list shows and what the click handlers in assignment.cpp change.
 */
#include "variables/catalogue.h"
#include "app/lingua.h"

namespace {

using Text = QString (*)(const QString&);

// One default row. The display name is `name`, or, where `inner` is set,
// `name` + " (" + `inner` + `suffix` (e.g. "Temperature (Channel 1)").
struct DefaultRow {
    // A function rather than a text, so the name is looked up when a row is restored, not when the
    // table is initialised.
    Text name;
    Text inner;
    // With `inner` set, this must bring the closing bracket, since only the opening one is added
    // in code.
    const char8_t* suffix;
    // "-" means no import column is assigned yet; " " marks an option row, for which the window
    // offers no column menu.
    const char* column;
    // On a row with a context key this is the first code of that key's menu; on other rows it is
    // fixed text that no menu changes.
    const char8_t* attribute;
    // Selects the attribute menu; empty for a row whose attribute cannot be chosen.
    const char* context;
};

// The position is the row's identity: protocol tables refer to it by number, as RH does with 45,
// 3, 4 and 21. Inserting or moving an entry would redirect those references without a compile
// error. An entry too few would also compile and leave a null `name`, which restoring that row
// would call.
const DefaultRow kDefaults[Catalogue::kRows] = {
    { Lingua::kTemperatureAir, nullptr, u8"", "-", u8"\u00B0C", "contextTemp" }, // 0
    { Lingua::kTemperatureMax, nullptr, u8"", "-", u8"\u00B0C", "contextTemp" }, // 1
    { Lingua::kTemperatureMin, nullptr, u8"", "-", u8"\u00B0C", "contextTemp" }, // 2
    { Lingua::kTemperatureDryBulb, nullptr, u8"", "-", u8"\u00B0C", "contextTemp" }, // 3
    { Lingua::kTemperatureWetBulb, nullptr, u8"", "-", u8"\u00B0C", "contextTemp" }, // 4
    { Lingua::kTemperature, Lingua::kChannel, u8" 1)", "-", u8"\u00B0C", "contextTemp" }, // 5
    { Lingua::kTemperature, Lingua::kChannel, u8" 2)", "-", u8"\u00B0C", "contextTemp" }, // 6
    { Lingua::kTemperature, Lingua::kChannel, u8" 3)", "-", u8"\u00B0C", "contextTemp" }, // 7
    { Lingua::kTemperature, Lingua::kChannel, u8" 4)", "-", u8"\u00B0C", "contextTemp" }, // 8
    { Lingua::kTemperatureSoil, nullptr, u8" (5 cm)", "-", u8"\u00B0C", "contextTemp" }, // 9
    { Lingua::kTemperatureSoil, nullptr, u8" (10 cm)", "-", u8"\u00B0C", "contextTemp" }, // 10
    { Lingua::kTemperatureSoil, nullptr, u8" (50 cm)", "-", u8"\u00B0C", "contextTemp" }, // 11
    { Lingua::kReportedPressure, nullptr, u8"", " ", u8"1", "contextReportedPressure" }, // 12
    { Lingua::kPressure, nullptr, u8"", "-", u8"hPa", "contextPressure" }, // 13
    { Lingua::kCloudCover, nullptr, u8"", "-", u8" ", "" }, // 14
    { Lingua::kObscurations, nullptr, u8"", "-", u8" ", "" }, // 15
    { Lingua::kCloudType, nullptr, u8"", "-", u8" ", "" }, // 16
    { Lingua::kContrailsNumOfShortLived, nullptr, u8"", "-", u8" ", "" }, // 17
    { Lingua::kContrailsNumOfPersistantSpreading, nullptr, u8"", "-", u8" ", "" }, // 18
    { Lingua::kContrailsNumOfPersistantNonSpreading, nullptr, u8"", "-", u8" ", "" }, // 19
    { Lingua::kContrailsCover, nullptr, u8"", "-", u8"%", "" }, // 20
    { Lingua::kRelativeHumidity, nullptr, u8"", "-", u8"%", "" }, // 21
    { Lingua::kWindSpeedAverage, nullptr, u8"", "-", u8"m/s", "contextWindSpeed" }, // 22
    { Lingua::kWindDirectionAverage, nullptr, u8"", "-", u8"\u00B0", "" }, // 23
    { Lingua::kWindSpeedMaximum, nullptr, u8"", "-", u8"m/s", "contextWindSpeed" }, // 24
    { Lingua::kRainfall, nullptr, u8"", "-", u8"mm", "contextLength" }, // 25
    { Lingua::kRainfallRate, nullptr, u8"", "-", u8"mm/h", "contextSpeed" }, // 26
    { Lingua::kSoilMoisture, nullptr, u8" (10 cm)", "-", u8" ", "" }, // 27
    { Lingua::kSoilMoisture, nullptr, u8" (30 cm)", "-", u8" ", "" }, // 28
    { Lingua::kSoilMoisture, nullptr, u8" (60 cm)", "-", u8" ", "" }, // 29
    { Lingua::kSoilMoisture, nullptr, u8" (90 cm)", "-", u8" ", "" }, // 30
    { Lingua::kRainAmount, nullptr, u8"", "-", u8"mm", "contextLength" }, // 31
    { Lingua::kDaysOfAccumulation, nullptr, u8"", "-", u8"d ", "" }, // 32
    { Lingua::kRainfall, nullptr, u8" (pH)", "-", u8" ", "" }, // 33
    { Lingua::kInstrument, nullptr, u8" (pH)", " ", u8"X", "contextInstrumentPH" }, // 34
    { Lingua::kNewSnow, nullptr, u8" (1)", "-", u8"mm", "contextLength" }, // 35
    { Lingua::kNewSnow, nullptr, u8" (2)", "-", u8"mm", "contextLength" }, // 36
    { Lingua::kNewSnow, nullptr, u8" (3)", "-", u8"mm", "contextLength" }, // 37
    { Lingua::kDailyLiquidEquivalent, nullptr, u8"", "-", u8"mm", "contextLength" }, // 38
    { Lingua::kNewSnow, nullptr, u8" (pH)", "-", u8" ", "" }, // 39
    { Lingua::kSnowPack, nullptr, u8" (1)", "-", u8"mm", "contextLength" }, // 40
    { Lingua::kSnowPack, nullptr, u8" (2)", "-", u8"mm", "contextLength" }, // 41
    { Lingua::kSnowPack, nullptr, u8" (3)", "-", u8"mm", "contextLength" }, // 42
    { Lingua::kSnowpackRainEquivalent, nullptr, u8"", "-", u8"mm", "contextLength" }, // 43
    { Lingua::kSnowPack, nullptr, u8" (pH)", "-", u8" ", "" }, // 44
    { Lingua::kInstrument, nullptr, u8" (RH)", " ", u8"D", "contextInstrumentRH" }, // 45
    { Lingua::kInstrument, nullptr, u8" (ST)", " ", u8"DG", "contextInstrumentST" }, // 46
    { Lingua::kSample, nullptr, u8" (1-11)", "-", u8" ", "" }, // 47
    { Lingua::kTemperatureWater, nullptr, u8" (1)", "-", u8"\u00B0C", "contextTemp" }, // 48
    { Lingua::kTemperatureWater, nullptr, u8" (2)", "-", u8"\u00B0C", "contextTemp" }, // 49
    { Lingua::kTemperatureWater, nullptr, u8" (3)", "-", u8"\u00B0C", "contextTemp" }, // 50
    { Lingua::kInstrument, nullptr, u8"", " ", u8"T", "contextInstrumentTempWater" }, // 51
    { Lingua::kConductivity, nullptr, u8" (1)", "-", u8"\u00B5S/cm", "" }, // 52
    { Lingua::kConductivity, nullptr, u8" (2)", "-", u8"\u00B5S/cm", "" }, // 53
    { Lingua::kConductivity, nullptr, u8" (3)", "-", u8"\u00B5S/cm", "" }, // 54
    { Lingua::kConductivity, Lingua::kConductivityStandard, u8")", "-", u8"\u00B5S/cm", "" }, // 55
    { Lingua::kDissolvedOxygen, nullptr, u8" (1)", "-", u8"mg/l", "" }, // 56
    { Lingua::kDissolvedOxygen, nullptr, u8" (2)", "-", u8"mg/l", "" }, // 57
    { Lingua::kDissolvedOxygen, nullptr, u8" (3)", "-", u8"mg/l", "" }, // 58
    { Lingua::kWaterSourceState, nullptr, u8"", "-", u8" ", "" }, // 59
};

} // namespace

// Overwrites all five cells, so a column or unit the user chose for this row is lost, while other
// rows keep theirs.
void restoreCatalogueRow(VariableTable& table, qint64 row)
{
    // The check comes before any indexing, so a number such as -1 or 60 leaves the table
    // unchanged.
    if (row < 0 || row >= Catalogue::kRows)
        return;
    const DefaultRow& d = kDefaults[row];
    QString name = d.name(QString());
    // Row 55 takes this path: its name, " (", the standard's text and then ")" from the suffix.
    // Row 9 skips it and gets only " (5 cm)" appended.
    if (d.inner)
        name += QStringLiteral(" (") + d.inner(QString());
    // The u8 literals are char8_t in C++20, hence the cast; the bytes are UTF-8 and must be
    // decoded as such for the degree and micro signs to survive.
    name += QString::fromUtf8(reinterpret_cast<const char*>(d.suffix));
    auto& r = table[size_t(row)];
    // The dry-bulb row is recognised in the column menu by comparing this cell with its Lingua
    // text, so an added suffix there would remove the air-temperature item.
    r[0] = name;
    r[1] = QString::fromUtf8(d.column);
    r[2] = QString::fromUtf8(reinterpret_cast<const char*>(d.attribute));
    r[3] = QString::fromUtf8(d.context);
    // The list shows a selection of rows in its own order, so a click finds its catalogue row
    // through this number: the first RH list row carries "45".
    r[4] = QString::number(row);
}
