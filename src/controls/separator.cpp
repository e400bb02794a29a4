/*
 * Draws the divider itself in paintEvent, with the frame's own border switched off, and reads the
 * palette afresh at each paint.
 */
#include "controls/separator.h"
#include "appearance/readablestyle.h"
#include <QPainter>

Separator::Separator(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void Separator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(ReadableStyle::midTone(palette()), 1));
    // A square control gets the horizontal line too.
    if (width() >= height()) {
        const int y = height() / 2;
        painter.drawLine(0, y, width() - 1, y);
    } else {
        const int x = width() / 2;
        painter.drawLine(x, 0, x, height() - 1);
    }
}
