#pragma once
// A pop-up list of any length: the items of a menu, or the entries of a
// combo box's list, where there are more of them than Qt's own pop-ups
// handle well. A QMenu makes an object for every item, a combo box lays
// out and measures every entry before its list shows; this list holds
// nothing per entry. Its rows are all one height, so where a row lies is a
// product, and it reads and paints only the rows on the screen: a list of
// a million entries opens as fast as one of ten.
//
// Keys as in a menu or a box's list: the arrows, Page Up and Page Down,
// Home and End move among the entries that can be chosen; typing the start
// of an entry's text moves to the next entry that starts so (keys typed in
// quick succession add up, as in Qt's item views); Return or Enter chooses;
// Escape closes. The pointer highlights the entry under it, and a click
// chooses it; a click elsewhere closes the list.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <optional>

class QAbstractItemModel;
class QComboBox;
class QStyleOptionMenuItem;
class QStyleOptionViewItem;

class PopupList : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A menu or a combo box of more entries than this opens as a PopupList;
    // up to this many, Qt's own menu or list opens as it always has, which
    // is no slower than a blink for so few.
    static constexpr int kLongList = 200;

    // A menu of the rows of `items`: each row's display text, a row that
    // cannot be chosen (no Qt::ItemIsEnabled) drawn as a separator.
    explicit PopupList(QAbstractItemModel* items, QWidget* parent = nullptr);
    // The list of `box`'s entries, drawn by the box's own item delegate.
    explicit PopupList(QComboBox* box);

    // Opens as a menu with its top left corner at `at` (moved only as far
    // as the screen's edges ask) and waits until it closes: the row chosen,
    // nothing when it was closed without a choice.
    std::optional<int> exec(QPoint at);
    // Opens below its box (above it when the screen has more room there),
    // the box's current entry highlighted, and returns at once; `chosen`
    // reports a choice.
    void dropDown();

    // The highlighted row; -1 for none.
    int currentRow() const { return m_current; }
    // How many rows the list shows at once.
    int visibleRows() const;

signals:
    // An entry was chosen; the list has closed.
    void chosen(int row);
    // The list has closed, with or without a choice.
    void closed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PopupList(QAbstractItemModel* items, QComboBox* box, QWidget* parent);

    int rows() const;
    QModelIndex indexOf(int row) const;
    QString textOf(int row) const;
    bool choosable(int row) const;
    // The nearest row from `row` on in `step`'s direction (1 or -1) that can
    // be chosen; -1 for none.
    int choosableFrom(int row, int step) const;
    // The row at viewport point `at`; -1 for none.
    int rowAt(QPoint at) const;
    QRect rowRect(int row) const;

    void setCurrent(int row);
    void moveCurrent(int row, int step);
    void search(const QString& typed);
    void choose(int row);

    QStyleOptionMenuItem menuItemOption(int row) const;
    QStyleOptionViewItem boxItemOption(int row) const;
    // Row height and width from the entries at both ends of the list: the
    // lists here start with their fixed texts and go on in rising numbers,
    // which grow no narrower. Measured once, as the list is made.
    QSize rowSize() const;
    // Sizes the list for `shown` rows and `width`, its scroll bar's range
    // set for them.
    void fit(int shown, int width);

    QPointer<QAbstractItemModel> m_items;
    QPointer<QComboBox> m_box;
    QPersistentModelIndex m_root;
    int m_column = 0;
    int m_rowHeight = 1;
    int m_rowWidth = 0;
    int m_current = -1;
    std::optional<int> m_choice;
    // A press inside the list, or the pointer dragged across it with a
    // button held: the release that follows chooses.
    bool m_pressed = false;
    QPoint m_pointerAtOpen;
    // What was typed in quick succession.
    QString m_typed;
    QElapsedTimer m_typedTime;
};
