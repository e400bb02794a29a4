// The precipitation liquid protocol (PR).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The PR rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesPR()
{
    appendCatalogueRows(lstVariables, aVariables, { 31, 32, 33, 34 });
}
