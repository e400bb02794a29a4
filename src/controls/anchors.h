#pragma once
// Keeps controls where the window's design puts them when their parent
// changes size: each edge that is locked keeps its distance to the same edge
// of the parent, as it was in the designed frame.
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

class Anchors : public QObject {
    Q_OBJECT
public:
    enum Lock { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // Anchors for the children of `parent`, whose designed size is `designSize`.
    static Anchors* on(QWidget* parent, QSize designSize);
    // The anchors of `parent`, or null when it has none.
    static Anchors* of(const QWidget* parent);
    // Sets a widget's geometry. A hidden widget gets its resize event at
    // once instead of when it is next shown, so that whatever is anchored
    // inside it follows now.
    static void setGeometryNow(QWidget* widget, const QRect& rect);

    // Places `child` at `designRect` (in the parent's coordinates of the
    // designed frame) and keeps the locked edges on resize.
    void add(QWidget* child, QRect designRect, int locks);
    // Changes a child's designed rectangle (e.g. after a drag moved it).
    void setDesignRect(QWidget* child, QRect designRect);
    QRect designRect(const QWidget* child) const;
    // Moves a child to `rect` (in the parent's current coordinates) and
    // keeps it there, with its locks, through later resizes.
    void setActualRect(QWidget* child, QRect rect);
    // Places every child for the parent's current size.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Anchors(QWidget* parent, QSize designSize);
    struct Item {
        QWidget* widget;
        QRect design;
        int locks;
    };
    QRect place(const Item& item, QSize size) const;
    QWidget* m_parent;
    QSize m_design;
    std::vector<Item> m_items;
};
