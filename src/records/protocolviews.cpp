// The protocol members of the main window: each protocol's variable list and
// record builder, from the protocol's table.
#include "mainwindow/windowmain.h"
#include "records/protocols/protocols.h"
#include "variables/variablelist.h"

// Each protocol has a pair of members like this one and the next: one hands the protocol's
// variable rows to the visible list, the other makes a record builder from its field table. Both
// read the same Protocol object, so a catalogue row that a field draws on has to be among the
// variableRows too, or the user could not assign it in that view.
void windowMain::showVariablesATM()
{
    // The row numbers index aVariables, where column and unit choices are stored, so an assignment
    // outlives the list row that showed it.
    appendCatalogueRows(lstVariables, aVariables, Records::protocolATM().variableRows);
}

Records::RecordBuilder windowMain::mBuildATM()
{
    // Records::appendRecords calls fill on such a builder once for every checked editor row.
    return mBuildRecords(Records::protocolATM().table);
}

void windowMain::showVariablesBP()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolBP().variableRows);
}

Records::RecordBuilder windowMain::mBuildBP()
{
    return mBuildRecords(Records::protocolBP().table);
}

void windowMain::showVariablesCO()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolCO().variableRows);
}

Records::RecordBuilder windowMain::mBuildCO()
{
    return mBuildRecords(Records::protocolCO().table);
}

void windowMain::showVariablesDAVAD()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolDAVAD().variableRows);
}

Records::RecordBuilder windowMain::mBuildDAVAD()
{
    return mBuildRecords(Records::protocolDAVAD().table);
}

void windowMain::showVariablesDAVSD()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolDAVSD().variableRows);
}

Records::RecordBuilder windowMain::mBuildDAVSD()
{
    return mBuildRecords(Records::protocolDAVSD().table);
}

void windowMain::showVariablesDLOG()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolDLOG().variableRows);
}

Records::RecordBuilder windowMain::mBuildDLOG()
{
    return mBuildRecords(Records::protocolDLOG().table);
}

void windowMain::showVariablesPR()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolPR().variableRows);
}

Records::RecordBuilder windowMain::mBuildPR()
{
    return mBuildRecords(Records::protocolPR().table);
}

void windowMain::showVariablesPS()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolPS().variableRows);
}

Records::RecordBuilder windowMain::mBuildPS()
{
    return mBuildRecords(Records::protocolPS().table);
}

// The list follows { 45, 3, 4, 21 }, not catalogue order, so list row 0 is catalogue row 45.
void windowMain::showVariablesRH()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolRH().variableRows);
}

Records::RecordBuilder windowMain::mBuildRH()
{
    return mBuildRecords(Records::protocolRH().table);
}

// Four rows serve six fields, because the heading-only columns 5 and 9 have no catalogue row.
void windowMain::showVariablesST()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolST().variableRows);
}

Records::RecordBuilder windowMain::mBuildST()
{
    return mBuildRecords(Records::protocolST().table);
}

// Catalogue row 48 is also the first sample of SWT, so both protocols share its column and unit.
void windowMain::showVariablesSWC()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolSWC().variableRows);
}

Records::RecordBuilder windowMain::mBuildSWC()
{
    return mBuildRecords(Records::protocolSWC().table);
}

void windowMain::showVariablesSWDO()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolSWDO().variableRows);
}

Records::RecordBuilder windowMain::mBuildSWDO()
{
    return mBuildRecords(Records::protocolSWDO().table);
}

void windowMain::showVariablesSWT()
{
    appendCatalogueRows(lstVariables, aVariables, Records::protocolSWT().variableRows);
}

Records::RecordBuilder windowMain::mBuildSWT()
{
    return mBuildRecords(Records::protocolSWT().table);
}
