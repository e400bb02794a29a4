// The highlighted cell of the editor list: the cell of the match row the user
// chose. The editor list's painters read aHighlightCell; these two methods
// are the only ones that write it.
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <limits>

namespace {
// Asks the editor list to repaint one cell, if it names one, so a moved or
// removed highlight shows at once even when nothing else in the list changes.
void repaintCell(ListBox* list, qint64 row, qint64 column)
{
    if (row < 0 || column < 1 || row > std::numeric_limits<int>::max()
        || column > std::numeric_limits<int>::max())
        return;
    const QRect rect = list->cellRect(int(row), int(column));
    if (rect.isValid())
        list->viewport()->update(rect);
}
} // namespace

void windowMain::highlightShow(qint64 row, qint64 column)
{
    const auto before = aHighlightCell;
    aHighlightCell[0] = row;
    aHighlightCell[1] = column;
    repaintCell(lstImport, before[0], before[1]);
    repaintCell(lstImport, row, column);
}

void windowMain::highlightRemove()
{
    const auto before = aHighlightCell;
    aHighlightCell[1] = 0;
    repaintCell(lstImport, before[0], before[1]);
}
