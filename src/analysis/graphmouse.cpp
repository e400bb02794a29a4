// The mouse on the graph canvas: the pointer shows what a press would move,
// a press and drag set or move the cursor marker or the section, and the
// release has the statistics follow the section.
#include "analysis/graph.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include <utility>

namespace {

Qt::CursorShape hoverPointer(Graph::Target target)
{
    switch (target) {
    case Graph::Target::Marker1:
    case Graph::Target::Marker2:
        return Qt::SplitHCursor;
    case Graph::Target::Section:
        return Qt::OpenHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void windowMain::cnvPlot_MouseMove(int x, int)
{
    if (sActiveProtocol.isEmpty())
        return;
    vCursorMode = qint64(Graph::hoverTarget(x, vMarkX1, vMarkX2));
    cnvPlot->setCursor(hoverPointer(cursorTarget()));
}

bool windowMain::cnvPlot_MouseDown(int x, int)
{
    if (sActiveProtocol.isEmpty())
        return true;
    switch (cursorTarget()) {
    case Graph::Target::None:
        vMarkX1 = x;
        vMarkX2 = 0;
        break;
    case Graph::Target::Marker1:
        vMarkX1 = x;
        break;
    case Graph::Target::Marker2:
        vMarkX2 = x;
        break;
    case Graph::Target::Section:
        cnvPlot->setCursor(Qt::ClosedHandCursor);
        vDistanceX = x - vMarkX1;
        vWidthX = vMarkX2 - vMarkX1;
        break;
    default:
        break;
    }
    bShowMarker = true;
    bShowStatistics = false;
    // A click without a drag shows the marker where it was pressed, with
    // the date and value of the row there, not those of an earlier drag.
    const qint64 n = lstExport->rowCount();
    const qint64 W = cnvPlot->width();
    vListElement = Graph::rowPosition(vMarkX1, n, W);
    vLastElement = Graph::rowPosition(vMarkX2, n, W);
    sMarkX1Info = getInfo(vListElement);
    sMarkX2Info = getInfo(vLastElement);
    sMarkX1Value = getValue(vListElement);
    sMarkX2Value = getValue(vLastElement);
    cnvPlot->update();
    return true;
}

void windowMain::cnvPlot_MouseDrag(int x, int)
{
    const qint64 n = lstExport->rowCount();
    const qint64 W = cnvPlot->width();
    const Graph::MarkerDrag moved
        = Graph::dragMarkers(selectionMode(), cursorTarget(), x, vMarkX1, vMarkX2, vDistanceX, vWidthX, W);
    if (selectionMode() != Graph::SelectionMode::Cursor && cursorTarget() == Graph::Target::Section)
        cnvPlot->setCursor(Qt::ClosedHandCursor);
    vMarkX1 = moved.x1;
    vMarkX2 = moved.x2;

    vListElement = Graph::rowPosition(vMarkX1, n, W);
    vLastElement = Graph::rowPosition(vMarkX2, n, W);
    sMarkX1Info = getInfo(vListElement);
    sMarkX2Info = getInfo(vLastElement);
    sMarkX1Value = getValue(vListElement);
    sMarkX2Value = getValue(vLastElement);

    if (Graph::markersMarkSomething(selectionMode(), vMarkX1, vMarkX2) && !sActiveProtocol.isEmpty()) {
        if (cursorTarget() != Graph::Target::Section)
            cnvPlot->setCursor(Qt::SplitHCursor);
        if (selectionMode() == Graph::SelectionMode::Cursor) {
            // Keep the value list on the row under the cursor marker.
            const int row = int(vListElement);
            if (row < lstValues->rowCount() && row != lstValues->listIndex())
                lstValues->setListIndex(row);
        }
        cnvPlot->repaint();
    } else {
        cnvPlot->setCursor(Qt::ArrowCursor);
    }
}

void windowMain::cnvPlot_MouseUp(int, int)
{
    if (sActiveProtocol.isEmpty())
        return;
    if (cursorTarget() == Graph::Target::Section)
        cnvPlot->setCursor(Qt::OpenHandCursor);
    const bool marking = Graph::markersMarkSomething(selectionMode(), vMarkX1, vMarkX2);
    if (!marking)
        bShowMarker = false;
    if (selectionMode() != Graph::SelectionMode::Cursor && vMarkX2 < vMarkX1) {
        // Marker 1 becomes the left edge; each edge keeps the texts of its row.
        std::swap(vMarkX1, vMarkX2);
        std::swap(sMarkX1Info, sMarkX2Info);
        std::swap(sMarkX1Value, sMarkX2Value);
        std::swap(vListElement, vLastElement);
    }
    const qint64 n = lstExport->rowCount();
    if (!marking) {
        getStats(0, n - 1);
    } else if (selectionMode() != Graph::SelectionMode::Cursor) {
        const auto [first, last] = Graph::sectionRows(vMarkX1, vMarkX2, n, cnvPlot->width());
        getStats(first, last);
    }
}

void windowMain::cnvPlot_MouseExit()
{
    cnvPlot->setCursor(Qt::ArrowCursor);
}
