// Frame lines, the Graph page's splitter and resizing.
#include "app/seams.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include <QCursor>
#include <QLabel>
#include <QPainter>

void windowMain::Event_Paint(QPainter& g)
{
    const int W = m_content->width();
    const int H = m_content->height();
    g.setPen(Seams::isDarkAppearance() ? QColor(0, 0, 0) : QColor(0xAA, 0xAA, 0xAA));
    g.drawLine(W - 430, -1, W - 430, H - 36);
    g.drawLine(0, H - 35, W, H - 35);
    g.setPen(QColor(0xAA, 0xAA, 0xAA));
    g.drawLine(0, -1, W, -1);
}

bool windowMain::Event_MouseDown(int x, int y)
{
    const int W = m_content->width();
    const int top = sepSlider->mapTo(m_content, QPoint(0, 0)).y();
    return x > W - 430 && y > top && y < top + sepSlider->height();
}

void windowMain::Event_MouseDrag(int, int y)
{
    if (y < 161 || y > 438)
        return;
    const int H = m_content->height();
    const int top = y - 15;
    // The controls are anchored to the window: move their designed places so
    // the next resize keeps the splitter where the user put it.
    auto move
        = [this](QWidget* w, int newTop, int newHeight) { setControlTopAndHeight(w, newTop, newHeight); };
    move(sepSlider, top, sepSlider->height());
    QLabel* heading = lblCategory(7);
    move(heading, top + 24, heading->height());
    move(lstStats, lstStats->mapTo(m_content, QPoint(0, 0)).y(), top - 45);
    const int valuesTop = top + 57;
    move(lstValues, valuesTop, H - valuesTop - 55);
}

void windowMain::sepSlider_MouseEnter()
{
    sepSlider->setCursor(Qt::SplitVCursor);
}

void windowMain::sepSlider_MouseExit()
{
    sepSlider->setCursor(Qt::ArrowCursor);
}

void windowMain::Event_Resizing()
{
    // The markers stand on pixel columns of the old width, so a resize drops
    // them. Statistics of a dropped section would then be read as those of
    // the whole series drawn across the graph: they are made over all rows
    // again, as when a graph variable is chosen.
    const bool sectionDropped = selectionMode() != Graph::SelectionMode::Cursor && vMarkX1 != vMarkX2;
    bShowMarker = false;
    vMarkX1 = 0;
    vMarkX2 = 0;
    if (sectionDropped)
        getStats(0, qint64(lstExport->rowCount()) - 1);
}

bool windowMain::lstMatches_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int)
{
    if (row % 2 != 0)
        return false;
    g.fillRect(cell, Seams::isDarkAppearance() ? QColor(255, 255, 255, 12) : QColor(0xF3, 0xF6, 0xFA));
    return false;
}
