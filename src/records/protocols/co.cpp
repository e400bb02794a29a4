// The cloud observation protocol (CO).
#include "mainwindow/windowmain.h"
#include "variables/variablelist.h"

// The CO rows of the variable list, in the order the protocol asks for them.
void windowMain::showVariablesCO()
{
    appendCatalogueRows(lstVariables, aVariables, { 14, 15, 16, 17, 18, 19, 20 });
}
