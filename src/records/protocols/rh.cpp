// The relative humidity protocol (RH): the instrument, the dry-bulb and
// wet-bulb temperatures in °C and the relative humidity as read. The dry
// bulb may read the air temperature's column ("(n)" in its Column cell).
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsRH[] = {
    { 4, Lingua::kInstrument, u8"", FieldKind::Option, 45 },
    { 5, Lingua::kTemperatureDryBulb, u8" [\u00B0C]", FieldKind::Converted, 3, Records::temperatureFormula,
        u8"", Records::SourceRule::AirTemperatureReference },
    { 6, Lingua::kTemperatureWetBulb, u8" [\u00B0C]", FieldKind::Converted, 4, Records::temperatureFormula },
    { 7, Lingua::kRelativeHumidity, u8" [%]", FieldKind::Numeric, 21 },
};

constexpr Records::ProtocolTable kProtocolRH {
    "RH",
    kFieldsRH,
    "*, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0",
    7,
};

// The RH rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsRH[] = { 45, 3, 4, 21 };

} // namespace

const Records::Protocol& Records::protocolRH()
{
    static const Protocol protocol { kProtocolRH, kVariableRowsRH };
    return protocol;
}
