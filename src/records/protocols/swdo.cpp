// The surface water dissolved oxygen protocol (SWDO): three dissolved-oxygen
// samples in mg/l, as read.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

constexpr Records::FieldSpec kFieldsSWDO[] = {
    { .column = 4,
        .heading = Lingua::kDissolvedOxygen,
        .headingSuffix = u8" (",
        .kind = FieldKind::Numeric,
        .catalogueRow = 56,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 1) [mg/l]" },
    { .column = 5,
        .heading = Lingua::kDissolvedOxygen,
        .headingSuffix = u8" (",
        .kind = FieldKind::Numeric,
        .catalogueRow = 57,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 2) [mg/l]" },
    { .column = 6,
        .heading = Lingua::kDissolvedOxygen,
        .headingSuffix = u8" (",
        .kind = FieldKind::Numeric,
        .catalogueRow = 58,
        .subheading = Lingua::kSample,
        .subheadingSuffix = u8" 3) [mg/l]" },
};

constexpr Records::ProtocolTable kProtocolSWDO {
    "SWDO",
    kFieldsSWDO,
    "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0",
    6,
};

// The SWDO rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsSWDO[] = { 56, 57, 58 };

} // namespace

const Records::Protocol& Records::protocolSWDO()
{
    static const Protocol protocol { kProtocolSWDO, kVariableRowsSWDO };
    return protocol;
}
