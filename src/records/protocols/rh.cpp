// The relative humidity protocol (RH).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The RH rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesRH()
{
    appendCatalogueRows(lstVariables, aVariables, { 45, 3, 4, 21 });
}
