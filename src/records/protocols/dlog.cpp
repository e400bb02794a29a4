// The data logger protocol (DLOG): the UTC field, always "0", and the four
// logger channels in °C, each from its own column and unit.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsDLOG[] = {
    { 4, nullptr, u8"UTC", FieldKind::Fixed, -1, nullptr, u8"0" },
    { 5, Lingua::kChannel, u8" 1 [\u00B0C]", FieldKind::Converted, 5, Records::temperatureFormula },
    { 6, Lingua::kChannel, u8" 2 [\u00B0C]", FieldKind::Converted, 6, Records::temperatureFormula },
    { 7, Lingua::kChannel, u8" 3 [\u00B0C]", FieldKind::Converted, 7, Records::temperatureFormula },
    { 8, Lingua::kChannel, u8" 4 [\u00B0C]", FieldKind::Converted, 8, Records::temperatureFormula },
};

constexpr Records::ProtocolTable kProtocolDLOG {
    "DLOG",
    kFieldsDLOG,
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0",
    8,
};

// The DLOG rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsDLOG[] = { 5, 6, 7, 8 };

} // namespace

const Records::Protocol& Records::protocolDLOG()
{
    static const Protocol protocol { kProtocolDLOG, kVariableRowsDLOG };
    return protocol;
}
