// The air temperature protocol (ATM): air, maximum and minimum temperature,
// each from its own column and unit, in °C.
#include "app/lingua.h"
#include "mainwindow/windowmain.h"
#include "records/builder.h"
#include "variables/variablelist.h"

namespace {

using records::FieldKind;

constexpr records::FieldSpec kFieldsATM[] = {
    { 4, Lingua::kTemperatureAir, u8" [\u00B0C]", FieldKind::Converted, 0, records::temperatureFormula },
    { 5, Lingua::kTemperatureMax, u8" [\u00B0C]", FieldKind::Converted, 1, records::temperatureFormula },
    { 6, Lingua::kTemperatureMin, u8" [\u00B0C]", FieldKind::Converted, 2, records::temperatureFormula },
};

constexpr records::ProtocolTable kProtocolATM {
    "ATM", kFieldsATM, "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0", 6,
};

} // namespace

// The ATM rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesATM()
{
    appendCatalogueRows(lstVariables, aVariables, { 0, 1, 2 });
}

records::RecordBuilder windowMain::mBuildATM()
{
    return mBuildRecords(kProtocolATM);
}
