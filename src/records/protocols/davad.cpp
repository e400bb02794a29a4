// The weather-station air data protocol (DAVAD): air temperature in °C, the
// relative humidity as read, wind speeds in m/s, the average wind direction
// as a compass text, rainfall in mm, rainfall rate in mm/h and pressure in
// mbar. The maximum wind direction and the wind run have no reading and are
// always "X".
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsDAVAD[] = {
    { 4, Lingua::kTemperatureAir, u8" [\u00B0C]", FieldKind::Converted, 0, Records::temperatureFormula },
    { 5, Lingua::kRelativeHumidity, u8" [%]", FieldKind::Numeric, 21 },
    { 6, Lingua::kWindSpeedAverage, u8" [m/s]", FieldKind::Converted, 22, Records::windSpeedFormula },
    { 7, Lingua::kWindDirectionAverage, u8"", FieldKind::Compass, 23 },
    { 8, Lingua::kWindSpeedMaximum, u8" [m/s]", FieldKind::Converted, 24, Records::windSpeedFormula },
    { 9, Lingua::kMaximumWindDirection, u8"", FieldKind::HeadingOnly },
    { 10, Lingua::kWindRun, u8"", FieldKind::HeadingOnly },
    { 11, Lingua::kRainfall, u8" [mm]", FieldKind::Converted, 25, Records::lengthFormula },
    { 12, Lingua::kRainfallRate, u8" [mm/h]", FieldKind::Converted, 26, Records::rateFormula },
    { 13, Lingua::kPressure, u8" [mbar]", FieldKind::Converted, 13, Records::pressureFormula },
};

constexpr Records::ProtocolTable kProtocolDAVAD {
    "DAVAD",
    kFieldsDAVAD,
    "*, *, *, *, *, *, *, *, *, *, *, *, *, *, 0, 0",
    13,
};

// The DAVAD rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsDAVAD[] = { 0, 21, 22, 23, 24, 25, 26, 13 };

} // namespace

const Records::Protocol& Records::protocolDAVAD()
{
    static const Protocol protocol { kProtocolDAVAD, kVariableRowsDAVAD };
    return protocol;
}
