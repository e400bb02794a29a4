// The weather-station air and soil data protocol (DAVSD).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The DAVSD rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesDAVSD()
{
    appendCatalogueRows(lstVariables, aVariables, { 0, 9, 10, 11, 27, 28, 29, 30 });
}
