// The precipitation snow protocol (PS).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The PS rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesPS()
{
    appendCatalogueRows(lstVariables, aVariables, { 32, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 34 });
}
