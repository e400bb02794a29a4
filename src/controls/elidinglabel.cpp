#include "controls/elidinglabel.h"
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidingLabel::setText(const QString& head, const QString& kept)
{
    const bool sameSplit = kept == m_kept;
    m_kept = kept;
    const QString whole = head + kept;
    if (whole != text()) {
        QLabel::setText(whole);
    } else if (!sameSplit) {
        // The same text, shortened elsewhere when room is short.
        update();
    }
}

QString ElidingLabel::shownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    if (m_kept.isEmpty() || !whole.endsWith(m_kept))
        return metrics.elidedText(whole, Qt::ElideMiddle, room);
    const int keptWidth = metrics.horizontalAdvance(m_kept);
    if (keptWidth > room)
        return metrics.elidedText(m_kept, Qt::ElideRight, room);
    // The head gets the room the kept end leaves. Widths of joined texts need
    // not add up exactly, so the head gives up whatever the join still
    // overruns.
    const QString head = whole.left(whole.size() - m_kept.size());
    int headRoom = room - keptWidth;
    for (;;) {
        const QString shown = metrics.elidedText(head, Qt::ElideMiddle, headRoom) + m_kept;
        const int over = metrics.horizontalAdvance(shown) - room;
        if (over <= 0 || headRoom <= 0)
            return over <= 0 ? shown : m_kept;
        headRoom -= over;
    }
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
        palette(), isEnabled(), shownText(), foregroundRole());
}
