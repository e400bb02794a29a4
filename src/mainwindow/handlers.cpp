// Wiring of the main window's controls to its handlers. Each part of the
// program connects its own handlers in a function of its own, called here.
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/pagepanel.h"
#include "mainwindow/windowmain.h"

void windowMain::connectHandlers()
{
    connectWindowHandlers();
    connectVariableHandlers();
    connectImportHandlers();
    connectFindHandlers();
    connectRecordHandlers();
    connectGraphHandlers();
    AddMenuHandlers();
}

void windowMain::connectWindowHandlers()
{
    // The shared row shading of the match, variable, value and statistics lists.
    for (ListBox* list : { lstMatches, lstVariables, lstValues, lstStats })
        list->cellBackgroundPaint = [this](QPainter& g, const QRect& r, int row, int column) {
            return lstMatches_CellBackgroundPaint(g, r, row, column);
        };
    connect(sepSlider, &SplitterBar::mouseEnter, this, &windowMain::sepSlider_MouseEnter);
    connect(sepSlider, &SplitterBar::mouseExit, this, &windowMain::sepSlider_MouseExit);
    // Each view has its own boxes on the context bar beside the status line.
    connect(pnlContext, &QStackedWidget::currentChanged, this, &windowMain::placeStatusLine);
}
