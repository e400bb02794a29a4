// The air temperature protocol (ATM): air, maximum and minimum temperature,
// each from its own column and unit, in °C.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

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

// The ATM rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsATM[] = { 0, 1, 2 };

} // namespace

const records::Protocol& records::protocolATM()
{
    static const Protocol protocol { kProtocolATM, kVariableRowsATM };
    return protocol;
}
