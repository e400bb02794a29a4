// The surface water temperature protocol (SWT): the water source state as
// typed, three water temperature samples in °C, each from its own unit, and
// the water-temperature instrument's code.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsSWT[] = {
    { 4, Lingua::kWaterSourceState, u8"", FieldKind::NumericText, 59 },
    { .column = 5,
        .heading = Lingua::kTemperatureWater,
        .headingSuffix = u8" (",
        .kind = FieldKind::Converted,
        .catalogueRow = 48,
        .convert = Records::temperatureFormula,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 1) [\u00B0C]" },
    { .column = 6,
        .heading = Lingua::kTemperatureWater,
        .headingSuffix = u8" (",
        .kind = FieldKind::Converted,
        .catalogueRow = 49,
        .convert = Records::temperatureFormula,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 2) [\u00B0C]" },
    { .column = 7,
        .heading = Lingua::kTemperatureWater,
        .headingSuffix = u8" (",
        .kind = FieldKind::Converted,
        .catalogueRow = 50,
        .convert = Records::temperatureFormula,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 3) [\u00B0C]" },
    { 8, Lingua::kInstrument, u8"", FieldKind::Option, 51 },
};

constexpr Records::ProtocolTable kProtocolSWT {
    "SWT",
    kFieldsSWT,
    "*, *, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0",
    8,
};

// The SWT rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsSWT[] = { 59, 48, 49, 50, 51 };

} // namespace

const Records::Protocol& Records::protocolSWT()
{
    static const Protocol protocol { kProtocolSWT, kVariableRowsSWT };
    return protocol;
}
