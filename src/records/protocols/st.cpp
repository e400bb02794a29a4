// The soil temperature protocol (ST): the sample number as typed, the soil
// temperatures at 5 cm and 10 cm in °C and the soil instrument's code.
// Columns 5 and 9 have empty headings, stay hidden and are sent as "X".
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsST[] = {
    { 4, Lingua::kSample, u8" (1 - 11)", FieldKind::NumericText, 47 },
    { 5, nullptr, u8"", FieldKind::HeadingOnly },
    { 6, Lingua::kTemperatureSoil, u8" (5 cm) [\u00B0C]", FieldKind::Converted, 9,
        Records::temperatureFormula },
    { 7, Lingua::kTemperatureSoil, u8" (10 cm) [\u00B0C]", FieldKind::Converted, 10,
        Records::temperatureFormula },
    { 8, Lingua::kInstrument, u8"", FieldKind::Option, 46 },
    { 9, nullptr, u8"", FieldKind::HeadingOnly },
};

constexpr Records::ProtocolTable kProtocolST {
    "ST",
    kFieldsST,
    "*, *, *, *, *, 0, *, *, *, 0, 0, 0, 0, 0, 0, 0",
    9,
};

// The ST rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsST[] = { 47, 9, 10, 46 };

} // namespace

const Records::Protocol& Records::protocolST()
{
    static const Protocol protocol { kProtocolST, kVariableRowsST };
    return protocol;
}
