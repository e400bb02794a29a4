// The barometric pressure protocol (BP).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The BP rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesBP()
{
    appendCatalogueRows(lstVariables, aVariables, { 12, 13 });
}
