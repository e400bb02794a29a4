// The air temperature protocol (ATM): air, maximum and minimum temperature,
// each from its own column and unit, in °C.
#include "app/lingua.h"
#include "records/builder.h"
#include "records/converters.h"

namespace {

using records::FieldKind;

constexpr records::FieldSpec kFieldsATM[] = {
    { 4, Lingua::kTemperatureAir, u8" [\u00B0C]", FieldKind::Converted, 0, records::convertTemperature },
    { 5, Lingua::kTemperatureMax, u8" [\u00B0C]", FieldKind::Converted, 1, records::convertTemperature },
    { 6, Lingua::kTemperatureMin, u8" [\u00B0C]", FieldKind::Converted, 2, records::convertTemperature },
};

constexpr records::ProtocolTable kProtocolATM {
    "ATM", kFieldsATM, "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0", 6,
};

} // namespace

records::RecordBuilder windowMain::mBuildATM()
{
    return mBuildRecords(kProtocolATM);
}
