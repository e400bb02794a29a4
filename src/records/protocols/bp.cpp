// The barometric pressure protocol (BP): the kind of pressure reported
// (station or sea level) and the pressure in mbar.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsBP[] = {
    { 4, Lingua::kReportedPressure, u8"", FieldKind::Option, 12 },
    { 5, Lingua::kPressure, u8" [mbar]", FieldKind::Converted, 13, Records::pressureFormula },
};

constexpr Records::ProtocolTable kProtocolBP {
    "BP",
    kFieldsBP,
    "*, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0",
    5,
};

// The BP rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsBP[] = { 12, 13 };

} // namespace

const Records::Protocol& Records::protocolBP()
{
    static const Protocol protocol { kProtocolBP, kVariableRowsBP };
    return protocol;
}
