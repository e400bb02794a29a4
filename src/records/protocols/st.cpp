// The soil temperature protocol (ST).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The ST rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesST()
{
    appendCatalogueRows(lstVariables, aVariables, { 47, 9, 10, 46 });
}
