// The cloud observation protocol (CO): cloud cover, obscurations and cloud
// type as typed, and the contrail group: the marker "CT" and the four
// contrail fields, written only once a contrail row has a column.
#include "app/lingua.h"
#include "records/protocols/protocols.h"

namespace {

using Records::FieldKind;

// Every CO field is a text, copied as the cell holds it when it is not empty.
constexpr Records::FieldSpec kFieldsCO[] = {
    { 4, Lingua::kCloudCover, u8"", FieldKind::Text, 14 },
    { 5, Lingua::kObscurations, u8"", FieldKind::Text, 15 },
    { 6, Lingua::kCloudType, u8"", FieldKind::Text, 16 },
    { .column = 7,
        .heading = Lingua::kContrails,
        .kind = FieldKind::Fixed,
        .fixedText = u8"CT",
        .gated = true },
    { .column = 8,
        .heading = Lingua::kContrailsNumOfShortLived,
        .kind = FieldKind::Text,
        .catalogueRow = 17,
        .gated = true },
    { .column = 9,
        .heading = Lingua::kContrailsNumOfPersistantSpreading,
        .kind = FieldKind::Text,
        .catalogueRow = 18,
        .gated = true },
    { .column = 10,
        .heading = Lingua::kContrailsNumOfPersistantNonSpreading,
        .kind = FieldKind::Text,
        .catalogueRow = 19,
        .gated = true },
    { .column = 11,
        .heading = Lingua::kContrailsCover,
        .kind = FieldKind::Text,
        .catalogueRow = 20,
        .gated = true },
};

// The contrail rows: one of them with a column opens the contrail group.
constexpr int kContrailRows[] = { 17, 18, 19, 20 };

constexpr Records::ProtocolTable kProtocolCO {
    "CO",
    kFieldsCO,
    "*, *, *, *, *, *, *, *, *, *, *, *, 0, 0, 0, 0",
    11,
    kContrailRows,
};

// The CO rows of the variable list, in the order the protocol asks for them.
constexpr int kVariableRowsCO[] = { 14, 15, 16, 17, 18, 19, 20 };

} // namespace

const Records::Protocol& Records::protocolCO()
{
    static const Protocol protocol { kProtocolCO, kVariableRowsCO };
    return protocol;
}
