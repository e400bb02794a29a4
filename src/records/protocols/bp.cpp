// The barometric pressure protocol (BP): the kind of pressure reported
// (station or sea level) and the pressure in mbar.
#include "app/lingua.h"
#include "mainwindow/windowmain.h"
#include "records/builder.h"
#include "variables/variablelist.h"

namespace {

using records::FieldKind;

constexpr records::FieldSpec kFieldsBP[] = {
    { 4, Lingua::kReportedPressure, u8"", FieldKind::Option, 12 },
    { 5, Lingua::kPressure, u8" [mbar]", FieldKind::Converted, 13, records::pressureFormula },
};

constexpr records::ProtocolTable kProtocolBP {
    "BP", kFieldsBP, "*, *, *, *, *, *, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0", 5,
};

} // namespace

// The BP rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesBP()
{
    appendCatalogueRows(lstVariables, aVariables, { 12, 13 });
}

records::RecordBuilder windowMain::mBuildBP()
{
    return mBuildRecords(kProtocolBP);
}
