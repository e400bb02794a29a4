// The surface water dissolved oxygen protocol (SWDO): three dissolved-oxygen
// samples in mg/l, as read.
#include "app/lingua.h"
#include "mainwindow/windowmain.h"
#include "records/builder.h"
#include "variables/variablelist.h"

namespace {

using records::FieldKind;

constexpr records::FieldSpec kFieldsSWDO[] = {
    { .column = 4, .heading = Lingua::kDissolvedOxygen, .headingSuffix = u8" (", .kind = FieldKind::Numeric,
        .catalogueRow = 56, .subheading = Lingua::kSample, .subheadingSuffix = u8" 1) [mg/l]" },
    { .column = 5, .heading = Lingua::kDissolvedOxygen, .headingSuffix = u8" (", .kind = FieldKind::Numeric,
        .catalogueRow = 57, .subheading = Lingua::kSample, .subheadingSuffix = u8" 2) [mg/l]" },
    { .column = 6, .heading = Lingua::kDissolvedOxygen, .headingSuffix = u8" (", .kind = FieldKind::Numeric,
        .catalogueRow = 58, .subheading = Lingua::kSample, .subheadingSuffix = u8" 3) [mg/l]" },
};

constexpr records::ProtocolTable kProtocolSWDO {
    "SWDO", kFieldsSWDO, "*, *, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0", 6,
};

} // namespace

// The SWDO rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesSWDO()
{
    appendCatalogueRows(lstVariables, aVariables, { 56, 57, 58 });
}

records::RecordBuilder windowMain::mBuildSWDO()
{
    return mBuildRecords(kProtocolSWDO);
}
