/*
 * Passes a canvas's paint and mouse events to optional callbacks, where the answer to a press
 * decides whether later moves and the release reach the drag hooks.
 */
#include "controls/canvas.h"
#include <QMouseEvent>
#include <QPainter>

PlotCanvas::PlotCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, so mouseMove would miss plain
    // hovering.
    setMouseTracking(true);
}

void PlotCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (paint)
        paint(painter);
}

void PlotCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // An unset mouseDown counts as a refusal, so no drag starts.
    m_dragging = mouseDown && mouseDown(p.x(), p.y());
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        if (mouseDrag)
            mouseDrag(p.x(), p.y());
    } else if (mouseMove) {
        mouseMove(p.x(), p.y());
    }
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_dragging && mouseUp)
        mouseUp(p.x(), p.y());
    m_dragging = false;
}

void PlotCanvas::leaveEvent(QEvent*)
{
    if (mouseExit)
        mouseExit();
}

SplitterBar::SplitterBar(QWidget* parent)
    : Separator(parent)
{
    // The bar must receive mouse events itself, or its enter and leave signals would not fire.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void SplitterBar::enterEvent(QEnterEvent*)
{
    emit mouseEnter();
}

void SplitterBar::leaveEvent(QEvent*)
{
    emit mouseExit();
}
