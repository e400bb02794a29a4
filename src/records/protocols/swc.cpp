// The surface water conductivity protocol (SWC).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The SWC rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesSWC()
{
    appendCatalogueRows(lstVariables, aVariables, { 48, 52, 53, 54, 55 });
}
