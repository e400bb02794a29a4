// The weather-station air data protocol (DAVAD).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The DAVAD rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesDAVAD()
{
    appendCatalogueRows(lstVariables, aVariables, { 0, 21, 22, 23, 24, 25, 26, 13 });
}
