// The weather-station air and soil data protocol (DAVSD): the air
// temperature and the soil temperatures at 5, 10 and 50 cm in °C, each from
// its own unit, and the soil moistures at 10, 30, 60 and 90 cm as read.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsDAVSD[] = {
    { 4, Lingua::kTemperatureAir, u8" [\u00B0C]", FieldKind::Converted, 0, Records::temperatureFormula },
    { 5, Lingua::kTemperatureSoil, u8" (5 cm) [\u00B0C]", FieldKind::Converted, 9,
        Records::temperatureFormula },
    { 6, Lingua::kTemperatureSoil, u8" (10 cm) [\u00B0C]", FieldKind::Converted, 10,
        Records::temperatureFormula },
    { 7, Lingua::kTemperatureSoil, u8" (50 cm) [\u00B0C]", FieldKind::Converted, 11,
        Records::temperatureFormula },
    { 8, Lingua::kSoilMoisture, u8" (10 cm)", FieldKind::Numeric, 27 },
    { 9, Lingua::kSoilMoisture, u8" (30 cm)", FieldKind::Numeric, 28 },
    { 10, Lingua::kSoilMoisture, u8" (60 cm)", FieldKind::Numeric, 29 },
    { 11, Lingua::kSoilMoisture, u8" (90 cm)", FieldKind::Numeric, 30 },
};

constexpr Records::ProtocolTable kProtocolDAVSD {
    "DAVSD",
    kFieldsDAVSD,
    "*, *, *, *, *, *, *, *, *, *, *, *, 0, 0, 0, 0",
    11,
};

// The DAVSD rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsDAVSD[] = { 0, 9, 10, 11, 27, 28, 29, 30 };

} // namespace

const Records::Protocol& Records::protocolDAVSD()
{
    static const Protocol protocol { kProtocolDAVSD, kVariableRowsDAVSD };
    return protocol;
}
