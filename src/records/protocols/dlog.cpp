// The data logger protocol (DLOG).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The DLOG rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesDLOG()
{
    appendCatalogueRows(lstVariables, aVariables, { 5, 6, 7, 8 });
}
