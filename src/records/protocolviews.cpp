// The protocol members of the main window: each protocol's variable list and
// record builder, from the protocol's table.
#include "mainwindow/windowmain.h"
#include "records/protocols/protocols.h"
#include "variables/variablelist.h"

void windowMain::showVariablesATM()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolATM().variableRows);
}

records::RecordBuilder windowMain::mBuildATM()
{
    return mBuildRecords(records::protocolATM().table);
}

void windowMain::showVariablesBP()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolBP().variableRows);
}

records::RecordBuilder windowMain::mBuildBP()
{
    return mBuildRecords(records::protocolBP().table);
}

void windowMain::showVariablesCO()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolCO().variableRows);
}

records::RecordBuilder windowMain::mBuildCO()
{
    return mBuildRecords(records::protocolCO().table);
}

void windowMain::showVariablesDAVAD()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolDAVAD().variableRows);
}

records::RecordBuilder windowMain::mBuildDAVAD()
{
    return mBuildRecords(records::protocolDAVAD().table);
}

void windowMain::showVariablesDAVSD()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolDAVSD().variableRows);
}

records::RecordBuilder windowMain::mBuildDAVSD()
{
    return mBuildRecords(records::protocolDAVSD().table);
}

void windowMain::showVariablesDLOG()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolDLOG().variableRows);
}

records::RecordBuilder windowMain::mBuildDLOG()
{
    return mBuildRecords(records::protocolDLOG().table);
}

void windowMain::showVariablesPR()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolPR().variableRows);
}

records::RecordBuilder windowMain::mBuildPR()
{
    return mBuildRecords(records::protocolPR().table);
}

void windowMain::showVariablesPS()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolPS().variableRows);
}

records::RecordBuilder windowMain::mBuildPS()
{
    return mBuildRecords(records::protocolPS().table);
}

void windowMain::showVariablesRH()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolRH().variableRows);
}

records::RecordBuilder windowMain::mBuildRH()
{
    return mBuildRecords(records::protocolRH().table);
}

void windowMain::showVariablesST()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolST().variableRows);
}

records::RecordBuilder windowMain::mBuildST()
{
    return mBuildRecords(records::protocolST().table);
}

void windowMain::showVariablesSWC()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolSWC().variableRows);
}

records::RecordBuilder windowMain::mBuildSWC()
{
    return mBuildRecords(records::protocolSWC().table);
}

void windowMain::showVariablesSWDO()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolSWDO().variableRows);
}

records::RecordBuilder windowMain::mBuildSWDO()
{
    return mBuildRecords(records::protocolSWDO().table);
}

void windowMain::showVariablesSWT()
{
    appendCatalogueRows(lstVariables, aVariables, records::protocolSWT().variableRows);
}

records::RecordBuilder windowMain::mBuildSWT()
{
    return mBuildRecords(records::protocolSWT().table);
}
