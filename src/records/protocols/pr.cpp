// The precipitation liquid protocol (PR): the rain amount in mm, the days of
// accumulation and the pH as read, and the pH instrument's code.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

// The rain amount is in mm but its heading carries no unit; the pH heading
// is the same in every language.
constexpr Records::FieldSpec kFieldsPR[] = {
    { 4, Lingua::kRainAmount, u8"", FieldKind::Converted, 31, Records::lengthFormula },
    { 5, Lingua::kDaysOfAccumulation, u8"", FieldKind::Numeric, 32 },
    { 6, nullptr, u8"pH", FieldKind::Numeric, 33 },
    { 7, Lingua::kInstrument, u8"", FieldKind::Option, 34 },
};

constexpr Records::ProtocolTable kProtocolPR {
    "PR",
    kFieldsPR,
    "*, *, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0",
    7,
};

// The PR rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsPR[] = { 31, 32, 33, 34 };

} // namespace

const Records::Protocol& Records::protocolPR()
{
    static const Protocol protocol { kProtocolPR, kVariableRowsPR };
    return protocol;
}
