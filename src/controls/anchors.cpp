/*
 * Keeps child widgets in place by filtering the parent's events and laying them out again on each
 * resize. Every entry pairs a child with its rectangle in the designed frame and its locks.
 * place() maps that rectangle to a parent size, and setActualRect() runs the mapping backwards to
 * store a position given in current coordinates.
 */
#include "controls/anchors.h"
#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

Anchors::Anchors(QWidget* parent, QSize designSize)
    : QObject(parent)
    , m_parent(parent)
    , m_design(designSize)
{
    parent->installEventFilter(this);
}

Anchors* Anchors::on(QWidget* parent, QSize designSize)
{
    // `designSize` counts only on the first call for a parent; later calls get the existing object
    // with the size it already has.
    if (Anchors* existing = of(parent))
        return existing;
    return new Anchors(parent, designSize);
}

Anchors* Anchors::of(const QWidget* parent)
{
    // Direct children only, so that anchors belonging to a nested widget are not taken for this
    // parent's.
    return parent->findChild<Anchors*>(QString(), Qt::FindDirectChildrenOnly);
}

void Anchors::setGeometryNow(QWidget* widget, const QRect& rect)
{
    const QSize old = widget->size();
    widget->setGeometry(rect);
    // A shown widget has had its resize event inside setGeometry().
    if (!widget->isVisible() && old != rect.size()) {
        // If the widget has anchors of its own, this event reaches their filter, and the layout
        // carries on down through hidden levels.
        QResizeEvent resize(rect.size(), old);
        QCoreApplication::sendEvent(widget, &resize);
    }
}

void Anchors::add(QWidget* child, QRect designRect, int locks)
{
    m_items.push_back({ child, designRect, locks });
    setGeometryNow(child, place(m_items.back(), m_parent->size()));
}

void Anchors::setDesignRect(QWidget* child, QRect designRect)
{
    for (Item& item : m_items) {
        if (item.widget == child) {
            item.design = designRect;
            setGeometryNow(child, place(item, m_parent->size()));
        }
    }
}

void Anchors::setActualRect(QWidget* child, QRect rect)
{
    // The inverse of place(): the designed rectangle that yields `rect` at
    // the parent's current size.
    auto axis
        = [](int pos, int len, int design, int now, bool lockLow, bool lockHigh, int& outPos, int& outLen) {
              // With design 400, now 500 and both edges locked, pos 10 and len 440 leave a gap of
              // 50, so the designed length is 340; place() turns that back into 440.
              const int farGap = now - (pos + len);
              outPos = pos;
              outLen = len;
              if (lockLow && lockHigh)
                  outLen = design - farGap - pos;
              else if (lockHigh)
                  outPos = design - farGap - len;
          };
    for (Item& item : m_items) {
        if (item.widget != child)
            continue;
        int x, w, y, h;
        const QSize now = m_parent->size();
        axis(rect.x(), rect.width(), m_design.width(), now.width(), item.locks & Left, item.locks & Right, x,
            w);
        axis(rect.y(), rect.height(), m_design.height(), now.height(), item.locks & Top, item.locks & Bottom,
            y, h);
        item.design = QRect(x, y, w, h);
        setGeometryNow(child, rect);
    }
}

QRect Anchors::designRect(const QWidget* child) const
{
    for (const Item& item : m_items)
        if (item.widget == child)
            return item.design;
    return QRect();
}

QRect Anchors::place(const Item& item, QSize size) const
{
    // One axis: position and length for the locks on its two edges.
    auto axis
        = [](int pos, int len, int design, int now, bool lockLow, bool lockHigh, int& outPos, int& outLen) {
              const int farGap = design - (pos + len);
              outPos = pos;
              outLen = len;
              if (lockLow && lockHigh) {
                  // A parent too small for both gaps gives length 0; the designed rectangle is
                  // untouched, so the child grows back later.
                  outLen = qMax(0, now - pos - farGap);
              } else if (lockHigh) {
                  outPos = now - farGap - len;
              }
          };
    int x, w, y, h;
    const QRect& d = item.design;
    axis(d.x(), d.width(), m_design.width(), size.width(), item.locks & Left, item.locks & Right, x, w);
    axis(d.y(), d.height(), m_design.height(), size.height(), item.locks & Top, item.locks & Bottom, y, h);
    return QRect(x, y, w, h);
}

void Anchors::apply()
{
    const QSize size = m_parent->size();
    for (const Item& item : m_items)
        setGeometryNow(item.widget, place(item, size));
}

bool Anchors::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size here, and the event is passed on, so the parent still
    // handles it.
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
