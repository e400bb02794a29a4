// The editor list's events and painting, and the checked rows: the
// recount with its status line and view buttons, and the Check / Uncheck box.
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "importing/statusline.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// A data column is named while its heading is anything but its own default
// heading "Column k": the time column, an assigned column, any other text.
bool isNamedColumn(const ListBox* list, int column)
{
    if (column < 1)
        return false;
    const QString standard = Lingua::kColumn() + QLatin1Char(' ') + QString::number(column);
    return list->heading(column).compare(standard, Qt::CaseInsensitive) != 0;
}

// Sets the check of every selected row at once and repaints once; the
// store keeps the count of checked rows as it goes. The rows are listed
// first, and only the first check a list gets makes room for all: when
// memory runs out no check changes.
void checkSelection(ListBox* list, bool checked)
{
    Seams::withRoom([&] {
        const QList<int> rows = list->selectedRows();
        const QSignalBlocker quiet(list->store());
        for (int row : rows)
            list->setCellCheck(row, 0, checked);
    });
    list->viewport()->update();
}

} // namespace

bool windowMain::lstImport_CellClick(int row, int column, int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (column != 0)
        return false;
    lstImport->editCell(row, 0);
    // A click in the check column marks the records stale even when the
    // check does not change.
    bDoRefresh = true;
    return false;
}

void windowMain::lstImport_CellAction(int row, int column)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    numOfChecked();
}

void windowMain::lstImport_Change()
{
    chkMarkUnmark->setEnabled(lstImport->selectedCount() > 0);
}

bool windowMain::lstImport_CellTextPaint(QPainter& g, const QRect& cell, int row, int column)
{
    Q_UNUSED(cell);
    const bool dark = Seams::isDarkAppearance();
    if (isNamedColumn(lstImport, column) && lstImport->cellCheck(row, 0))
        g.setPen(dark ? QColor(0xAA, 0xAA, 0xAA) : cGreen100);
    if (aHighlightCell[1] > 0 && column == aHighlightCell[1] && row == aHighlightCell[0])
        g.setPen(QColor(0x00, 0x00, 0x00));
    if (lstImport->isSelected(row))
        g.setPen(QColor(0xFF, 0xFF, 0xFF));
    return false;
}

bool windowMain::lstImport_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column)
{
    // Rows past the last one (the empty space below it) get nothing.
    if (row >= lstImport->rowCount())
        return false;
    if (column >= 1 && isNamedColumn(lstImport, column) && lstImport->cellCheck(row, 0)) {
        g.setOpacity(0.5);
        g.fillRect(cell, Seams::isDarkAppearance() ? QColor(0x2E, 0x30, 0x31) : cGreen25);
        g.setOpacity(1.0);
    }
    if (aHighlightCell[1] > 0 && column == aHighlightCell[1] && row == aHighlightCell[0]) {
        // A box as wide as the cell's text and ten pixels more, from the
        // cell's left edge, over the full height; the text measured is the
        // text the list shows, as a huge cell is shown cut.
        g.setOpacity(1.0);
        const int width
            = g.fontMetrics().horizontalAdvance(lstImport->store()->displayText(row, column)) + 10;
        const QRect box(cell.left(), cell.top(), width, cell.height());
        g.fillRect(box, cOrange25);
        g.setPen(cOrange75);
        g.setBrush(Qt::NoBrush);
        g.drawRect(box.adjusted(0, 0, -1, -1));
    }
    return false;
}

void windowMain::numOfChecked()
{
    // The store counts its checked rows as checks change, so the recount
    // needs no pass over the rows.
    vChecked = lstImport->checkedCount();
    bShowMarker = false;
    bShowStatistics = false;
    bDoRefresh = true;
    setStatusLine(checkedStatusLine(sActiveProtocolText, lstImport->rowCount(), vChecked));
    const bool any = vChecked != 0;
    tlbMain->buttonEdit->setEnabled(any);
    tlbMain->buttonGraph->setEnabled(any);
    tlbMain->buttonView->setEnabled(any);
}

void windowMain::markSelection()
{
    checkSelection(lstImport, true);
    numOfChecked();
}

void windowMain::unmarkSelection()
{
    checkSelection(lstImport, false);
    numOfChecked();
}

void windowMain::chkMarkUnmark_Action()
{
    // The current row decides for the whole selection; without one there is
    // nothing to decide on.
    const int row = lstImport->listIndex();
    if (row >= 0) {
        if (lstImport->cellCheck(row, 0))
            unmarkSelection();
        else
            markSelection();
        lstImport->viewport()->update();
    }
    chkMarkUnmark->setChecked(true);
}
