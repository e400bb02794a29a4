// The surface water conductivity protocol (SWC): the water temperature in °C
// and three sample conductivities and the standard solution's, in µS/cm as
// read.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsSWC[] = {
    { 4, Lingua::kTemperatureWater, u8" [\u00B0C]", FieldKind::Converted, 48, Records::temperatureFormula },
    { 5, Lingua::kConductivity, u8" (1) [\u00B5S/cm]", FieldKind::Numeric, 52 },
    { 6, Lingua::kConductivity, u8" (2) [\u00B5S/cm]", FieldKind::Numeric, 53 },
    { 7, Lingua::kConductivity, u8" (3) [\u00B5S/cm]", FieldKind::Numeric, 54 },
    { .column = 8,
        .heading = Lingua::kConductivity,
        .headingSuffix = u8" (",
        .kind = FieldKind::Numeric,
        .catalogueRow = 55,
        .subheading = Lingua::kConductivityStandard,
        .subheadingSuffix = u8") [\u00B5S/cm]" },
};

constexpr Records::ProtocolTable kProtocolSWC {
    "SWC",
    kFieldsSWC,
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0",
    8,
};

// The SWC rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsSWC[] = { 48, 52, 53, 54, 55 };

} // namespace

const Records::Protocol& Records::protocolSWC()
{
    static const Protocol protocol { kProtocolSWC, kVariableRowsSWC };
    return protocol;
}
