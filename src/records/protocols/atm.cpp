// The air temperature protocol (ATM).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The ATM rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesATM()
{
    appendCatalogueRows(lstVariables, aVariables, { 0, 1, 2 });
}
