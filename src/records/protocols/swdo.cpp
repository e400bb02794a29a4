// The surface water dissolved oxygen protocol (SWDO).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The SWDO rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesSWDO()
{
    appendCatalogueRows(lstVariables, aVariables, { 56, 57, 58 });
}
