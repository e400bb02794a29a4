// The precipitation snow protocol (PS): the days of accumulation, three
// new-snow samples, the daily liquid equivalent, three snowpack samples and
// the snowpack rain equivalent in mm, each from its own unit, the pH of the
// new snow and of the snowpack as read, and the pH instrument's code.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

// A snow sample in mm: "<what> (Sample n) [mm]".
constexpr Records::FieldSpec sample(int column, Records::LinguaText what, int row, const char8_t* suffix)
{
    return { .column = column,
        .heading = what,
        .headingSuffix = u8" (",
        .kind = FieldKind::Converted,
        .catalogueRow = row,
        .convert = Records::lengthFormula,
        .subheading = Lingua::kSample,
        .subheadingSuffix = suffix };
}

constexpr Records::FieldSpec kFieldsPS[] = {
    { 4, Lingua::kDaysOfAccumulation, u8"", FieldKind::Numeric, 32 },
    sample(5, Lingua::kNewSnow, 35, u8" 1) [mm]"),
    sample(6, Lingua::kNewSnow, 36, u8" 2) [mm]"),
    sample(7, Lingua::kNewSnow, 37, u8" 3) [mm]"),
    { 8, Lingua::kDailyLiquidEquivalent, u8" [mm]", FieldKind::Converted, 38, Records::lengthFormula },
    { 9, Lingua::kNewSnow, u8" (pH)", FieldKind::Numeric, 39 },
    sample(10, Lingua::kSnowPack, 40, u8" 1) [mm]"),
    sample(11, Lingua::kSnowPack, 41, u8" 2) [mm]"),
    sample(12, Lingua::kSnowPack, 42, u8" 3) [mm]"),
    { 13, Lingua::kSnowpackRainEquivalent, u8" [mm]", FieldKind::Converted, 43, Records::lengthFormula },
    { 14, Lingua::kSnowPack, u8" (pH)", FieldKind::Numeric, 44 },
    { 15, Lingua::kInstrument, u8" (pH)", FieldKind::Option, 34 },
};

constexpr Records::ProtocolTable kProtocolPS {
    "PS",
    kFieldsPS,
    "*, *, *, *, *, *, *, *, *, *, *, *, *, *, *, *",
    15,
};

// The PS rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsPS[] = { 32, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 34 };

} // namespace

const Records::Protocol& Records::protocolPS()
{
    static const Protocol protocol { kProtocolPS, kVariableRowsPS };
    return protocol;
}
