// The air temperature protocol (ATM): air, maximum and minimum temperature,
// each from its own column and unit, in °C.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsATM[] = {
    { 4, Lingua::kTemperatureAir, u8" [\u00B0C]", FieldKind::Converted, 0, Records::temperatureFormula },
    { 5, Lingua::kTemperatureMax, u8" [\u00B0C]", FieldKind::Converted, 1, Records::temperatureFormula },
    { 6, Lingua::kTemperatureMin, u8" [\u00B0C]", FieldKind::Converted, 2, Records::temperatureFormula },
};

constexpr Records::ProtocolTable kProtocolATM {
    "ATM",
    kFieldsATM,
    "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0",
    6,
};

// The ATM rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsATM[] = { 0, 1, 2 };

} // namespace

const Records::Protocol& Records::protocolATM()
{
    static const Protocol protocol { kProtocolATM, kVariableRowsATM };
    return protocol;
}
