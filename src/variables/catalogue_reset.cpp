// Resetting the variable catalogue and bringing everything that shows it up
// to date: the variable list, the editor headings, the time-column chooser.
#include "app/numbers.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "variables/catalogue.h"

void windowMain::resetVariables(qint64 lastIndex)
{
    const bool full = lastIndex == 59;
    for (qint64 i = 0; i <= lastIndex; ++i) {
        qint64 row = i;
        if (!full) {
            if (i >= lstVariables->rowCount())
                break;
            row = truncToInt64(leadingNumber(lstVariables->cell(int(i), 4))).value_or(-1);
        }
        if (row < 0 || row >= Catalogue::kRows)
            continue;
        restoreCatalogueRow(aVariables, row);
        // The dry-bulb row may refer to the air-temperature row's column as
        // "(n)"; once row 0 loses its column that reference would point at a
        // free column, so the dry-bulb row goes back to its default too.
        if (row == Catalogue::kAirTemperature
            && aVariables[Catalogue::kDryBulb][1].startsWith(QLatin1Char('(')))
            restoreCatalogueRow(aVariables, Catalogue::kDryBulb);
    }
    showVariables();
    mNameColumns();
    refreshcmbColumn();
    bDoRefresh = true;
}
