// The surface water temperature protocol (SWT).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The SWT rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesSWT()
{
    appendCatalogueRows(lstVariables, aVariables, { 59, 48, 49, 50, 51 });
}
