#include "controls/elidinglabel.h"
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidingLabel::shownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    const QString whole = text();
    if (fontMetrics().horizontalAdvance(whole) <= room)
        return whole;
    return fontMetrics().elidedText(whole, Qt::ElideMiddle, room);
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
        palette(), isEnabled(), shownText(), foregroundRole());
}
