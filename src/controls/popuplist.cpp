/*
 * Shows the rows of an item model in a pop-up window, as a menu of its own or as the list of a
 * combo box, and reports the row picked. The constructor settles one row size from a sample;
 * painting, hit testing and window size are computed from it, so opening needs no pass over the
 * model. exec() opens the list and waits in an event loop for the answer, while dropDown() returns
 * at once and leaves the answer to the chosen signal. Keys and mouse lead to choose() or close(),
 * and hiding the window emits closed, which ends exec()'s loop.
 */
#include "controls/popuplist.h"
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace {

// The rows at each end of the list whose sizes give the list's row size.
constexpr int kSampledRows = 32;
// The fewest rows a menu shows when it has them: a menu opened near the
// screen's lower edge moves up to show them.
constexpr int kLeastRows = 10;

// QComboBox keeps its own initStyleOption() protected, so the option is filled here. initFrom()
// also gives it the box's rectangle, which the hit test in event() works in.
QStyleOptionComboBox boxOption(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    return option;
}

// Whether `box`'s style draws its list as a menu.
bool listAsMenu(const QComboBox* box)
{
    const QStyleOptionComboBox option = boxOption(box);
    return box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box);
}

} // namespace

PopupList::PopupList(QAbstractItemModel* items, QWidget* parent)
    : PopupList(items, nullptr, parent)
{
}

PopupList::PopupList(QComboBox* box)
    : PopupList(box->model(), box, box)
{
}

// The two other constructors end here. A null `box` means menu mode throughout; with a box, its
// root index and model column are taken over, so that row numbers here are the box's own indexes.
PopupList::PopupList(QAbstractItemModel* items, QComboBox* box, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_items(items)
    , m_box(box)
    , m_root(box ? box->rootModelIndex() : QModelIndex())
    , m_column(box ? box->modelColumn() : 0)
{
    setWindowFlags(Qt::Popup);
    setAttribute(box ? Qt::WA_X11NetWmWindowTypeCombo : Qt::WA_X11NetWmWindowTypePopupMenu);
    setFocusPolicy(Qt::StrongFocus);
    // Moves are wanted with no button held too, so that the highlight follows the pointer.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (box) {
        const QStyleOptionComboBox option = boxOption(box);
        setFrameStyle(box->style()->styleHint(QStyle::SH_ComboBox_PopupFrameStyle, &option, box));
        // A viewport that filled its background would cover the menu panel that event() paints
        // beneath it.
        viewport()->setAutoFillBackground(!listAsMenu(box));
    } else {
        // A menu's panel and frame, drawn around the rows (and the scroll
        // bar) as a QMenu draws them around its items; the frame's width
        // keeps the room the menu's margins keep, and at least the line
        // that a style draws around the panel, which the scroll bar would
        // cover.
        const int panel = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
        const int margin = std::max(style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this),
            style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this));
        // Only the width of this frame counts: event() paints a menu's frame itself and returns
        // before the base class would draw the box.
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(std::max(1, panel + margin));
        setMidLineWidth(0);
        viewport()->setAutoFillBackground(false);
    }
    const QSize row = rowSize();
    // The height is a divisor in hit testing, painting and placement, so it must not be zero.
    m_rowHeight = std::max(1, row.height());
    m_rowWidth = row.width();
    // The bar's value is the number of the top row, not a pixel offset, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
}

int PopupList::rows() const
{
    return m_items ? m_items->rowCount(m_root) : 0;
}

QModelIndex PopupList::indexOf(int row) const
{
    return m_items ? m_items->index(row, m_column, m_root) : QModelIndex();
}

QString PopupList::textOf(int row) const
{
    return indexOf(row).data(Qt::DisplayRole).toString();
}

// A row of -1 or past the end gives an invalid index and so false. Callers rely on this and pass
// the results of rowAt() and m_current unchecked.
bool PopupList::choosable(int row) const
{
    const QModelIndex index = indexOf(row);
    return index.isValid() && (index.flags() & Qt::ItemIsEnabled);
}

// Tries `row` itself first, then goes on by `step` until it runs off either end, which gives -1.
// The step must not be 0, or a row that cannot be chosen would be tried forever.
int PopupList::choosableFrom(int row, int step) const
{
    const int count = rows();
    for (; row >= 0 && row < count; row += step) {
        if (choosable(row))
            return row;
    }
    return -1;
}

int PopupList::visibleRows() const
{
    // Counts rows shown whole, and at least one, so that moveCurrent() has a usable page even in a
    // very low viewport.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int PopupList::rowAt(QPoint at) const
{
    // Without this test a point just above the viewport would count as the top row, as the
    // division below rounds -5 / 20 to 0.
    if (!viewport()->rect().contains(at))
        return -1;
    // With rows 20 pixels high and the bar at 100, a point 45 pixels down is in row 102. The sum
    // is 64 bits wide so that it cannot overflow before it is compared with the row count.
    const qint64 row = qint64(verticalScrollBar()->value()) + at.y() / m_rowHeight;
    return row < rows() ? int(row) : -1;
}

QRect PopupList::rowRect(int row) const
{
    const int top = (row - verticalScrollBar()->value()) * m_rowHeight;
    return QRect(0, top, viewport()->width(), m_rowHeight);
}

QStyleOptionMenuItem PopupList::menuItemOption(int row) const
{
    // As QMenu sets up its items: no icons, no check marks, no shortcuts.
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.palette = palette();
    option.state = QStyle::State_None;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    // Whatever cannot be chosen is drawn as a separator, without its text, so a disabled item of
    // any model looks like a line here.
    const bool separator = !choosable(row);
    if (row == m_current && !separator)
        option.state |= QStyle::State_Selected;
    option.font = font();
    option.fontMetrics = fontMetrics();
    option.menuHasCheckableItems = false;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.menuItemType = separator ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
    if (!separator)
        option.text = textOf(row);
    option.maxIconWidth = 0;
    option.reservedShortcutWidth = 0;
    option.menuRect = rect();
    option.rect = rowRect(row);
    return option;
}

QStyleOptionViewItem PopupList::boxItemOption(int row) const
{
    // As the box's own list sets up its entries.
    QStyleOptionViewItem option;
    option.initFrom(this);
    // These flags come from the list as a whole and would otherwise mark each entry as hovered or
    // focused.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.widget = this;
    option.font = m_box->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = m_box->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideMiddle;
    option.showDecorationSelected = true;
    option.locale = locale();
    option.index = indexOf(row);
    if (!choosable(row))
        option.state &= ~QStyle::State_Enabled;
    if (row == m_current)
        option.state |= QStyle::State_Selected;
    option.rect = rowRect(row);
    return option;
}

// Measures 64 rows at most, so the cost stays the same for any length; a wider row in the middle
// of a long list does not widen it.
QSize PopupList::rowSize() const
{
    const int count = rows();
    QSize size(0, 0);
    const QStyleOptionComboBox boxStyle = m_box ? boxOption(m_box) : QStyleOptionComboBox();
    const auto measure = [&](int row) {
        if (m_box) {
            // The width the box would need to show the entry, as Qt's own
            // list widens itself to its entries.
            QStyleOptionViewItem option = boxItemOption(row);
            // The rectangle set by boxItemOption() rests on the row height that is still being
            // measured, so one with just the box's width replaces it.
            option.rect = QRect(0, 0, m_box->width(), 0);
            const QSize text(m_box->fontMetrics().horizontalAdvance(textOf(row)), 0);
            size = size.expandedTo(
                QSize(m_box->style()->sizeFromContents(QStyle::CT_ComboBox, &boxStyle, text, m_box).width(),
                    m_box->itemDelegate()->sizeHint(option, indexOf(row)).height()));
            return;
        }
        const QStyleOptionMenuItem option = menuItemOption(row);
        const QFontMetrics& metrics = option.fontMetrics;
        const QSize contents(metrics.horizontalAdvance(option.text), metrics.height());
        const QSize item = style()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, this);
        size.setWidth(std::max(size.width(), item.width()));
        // A separator is as high as the entries around it.
        if (option.menuItemType != QStyleOptionMenuItem::Separator)
            size.setHeight(std::max(size.height(), item.height()));
    };
    for (int row = 0; row < std::min(count, kSampledRows); ++row)
        measure(row);
    // Starts past the first sample so that no row is measured twice: at row 32 for 50 rows, at row
    // 968 for 1000.
    for (int row = std::max(kSampledRows, count - kSampledRows); row < count; ++row)
        measure(row);
    // An empty list, or a menu whose sampled rows are all separators, has given no height yet; a
    // line of text stands in.
    if (size.height() <= 0)
        size.setHeight(fontMetrics().height());
    return size;
}

// `width` is the room for the rows alone. The scroll bar and the margins are added to it, so the
// bar takes nothing from the rows.
void PopupList::fit(int shown, int width)
{
    const QMargins margins = contentsMargins();
    const int count = rows();
    QScrollBar* bar = verticalScrollBar();
    if (shown < count)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    resize(width + margins.left() + margins.right(), shown * m_rowHeight + margins.top() + margins.bottom());
    // The greatest value is the top row of the last page: 980 for 1000 rows with 20 shown.
    // dropDown() sets the bar's value only after this, since a bar clamps its value to its range.
    bar->setRange(0, std::max(0, count - shown));
    bar->setPageStep(shown);
}

// Returns the chosen row, or nothing if the list was closed without a choice. The list must stay
// alive while this waits, as the answer is read from its own field afterwards.
std::optional<int> PopupList::exec(QPoint at)
{
    m_choice.reset();
    const QScreen* screen = QGuiApplication::screenAt(at);
    // No screen is found for a point outside them all; the list's own screen then serves.
    const QRect room = (screen ? screen : this->screen())->availableGeometry();
    const QMargins margins = contentsMargins();
    const int frame = margins.top() + margins.bottom();
    const int count = std::max(rows(), 1);
    // Down from `at` to the screen's edge, or where less room is left there
    // than for kLeastRows, as far up as it takes.
    const int fitsBelow = (room.bottom() + 1 - at.y() - frame) / m_rowHeight;
    const int fitsScreen = std::max(1, (room.height() - frame) / m_rowHeight);
    // With 50 rows, room for 4 below and 40 on the screen, 10 are shown and the corner moves up
    // below; with room for 25 below, 25 are shown. A menu of 3 rows shows 3 in either case.
    const int shown = std::min({ count, fitsScreen, std::max(fitsBelow, kLeastRows) });
    fit(shown, m_rowWidth);
    QPoint corner = at;
    // The left and top edges are applied last, so they win when the window is larger than the
    // room. The + 1 is there because QRect's right() and bottom() are the last pixels inside.
    corner.setX(std::max(room.left(), std::min(corner.x(), room.right() + 1 - width())));
    corner.setY(std::max(room.top(), std::min(corner.y(), room.bottom() + 1 - height())));
    // Placed as a QMenu places itself: the list's own rectangle, not its
    // window's frame.
    setGeometry(QRect(corner, size()));
    // mouseMoveEvent() measures from here, so a slight movement during the opening click does not
    // count as a drag.
    m_pointerAtOpen = QCursor::pos();
    show();
    setFocus(Qt::PopupFocusReason);
    // If the list is hidden again by now, closed has already been emitted, and a loop started here
    // would wait for it in vain.
    if (isVisible()) {
        QEventLoop loop;
        connect(this, &PopupList::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_choice;
}

void PopupList::dropDown()
{
    if (!m_box)
        return;
    m_choice.reset();
    const QRect box(m_box->mapToGlobal(QPoint(0, 0)), m_box->size());
    const QRect room = m_box->screen()->availableGeometry();
    const QMargins margins = contentsMargins();
    const int frame = margins.top() + margins.bottom();
    const int below = room.bottom() - box.bottom() - frame;
    const int above = box.top() - room.top() - frame;
    const int count = rows();
    // An empty list still gets one row, which also keeps the upper bound of the clamp from falling
    // below the lower one.
    const int wanted = std::clamp(m_box->maxVisibleItems(), 1, std::max(count, 1));
    // Opens upwards only if the wanted rows do not fit below and there is more room above. For 10
    // rows of 20 pixels with 120 pixels below, it goes up if 500 are free above; with 80 above it
    // goes down and shows 6.
    const bool downwards = wanted * m_rowHeight <= below || below >= above;
    const int shown = std::clamp(std::max(downwards ? below : above, 0) / m_rowHeight, 1, wanted);
    // fit() adds the margins again, so they come off the box's width first.
    fit(shown, std::max(box.width() - margins.left() - margins.right(), m_rowWidth));
    const int left = std::max(room.left(), std::min(box.left(), room.right() + 1 - width()));
    setGeometry(QRect(QPoint(left, downwards ? box.bottom() + 1 : box.top() - height()), size()));

    // The box's entry highlighted, in the middle of the list where it can.
    const int current = m_box->currentIndex();
    // A box with no current entry reports -1, which is not choosable, so the highlight is then
    // left alone.
    if (choosable(current)) {
        m_current = current;
        // The bar clamps what it is given: entry 3 with 10 rows shown asks for -2 and gets 0.
        verticalScrollBar()->setValue(current - shown / 2);
    }
    m_pointerAtOpen = QCursor::pos();
    show();
    setFocus(Qt::PopupFocusReason);
}

// Repaints just the row that loses the highlight and the one that gains it; -1 stands for no row.
void PopupList::setCurrent(int row)
{
    if (row == m_current)
        return;
    if (m_current >= 0)
        viewport()->update(rowRect(m_current));
    m_current = row;
    if (row >= 0)
        viewport()->update(rowRect(row));
}

// Highlights the nearest choosable row from `row` in the direction of `step`, or failing that in
// the other direction, so callers may pass rows outside the list. Down from row 0 onto a separator
// in row 1 lands on row 2; End on a list that closes with a separator lands before it.
void PopupList::moveCurrent(int row, int step)
{
    const int count = rows();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    int found = choosableFrom(row, step);
    if (found < 0)
        found = choosableFrom(row, -step);
    if (found < 0)
        return;
    setCurrent(found);
    QScrollBar* bar = verticalScrollBar();
    const int shown = visibleRows();
    // Scrolls no further than needed: with 10 rows shown from row 20, moving to row 30 makes row
    // 21 the top one.
    if (found < bar->value())
        bar->setValue(found);
    else if (found >= bar->value() + shown)
        bar->setValue(found - shown + 1);
}

void PopupList::search(const QString& typed)
{
    const int count = rows();
    if (count == 0)
        return;
    // As Qt's item views: keys typed within the keyboard input interval add
    // up; a new search, or one key typed again and again, starts after the
    // highlighted entry, so that it steps on to the next match.
    const bool fresh
        = !m_typedTime.isValid() || m_typedTime.elapsed() > QApplication::keyboardInputInterval();
    // The time must be read above before this restart. The interval therefore runs from the latest
    // key, not from the first of the word.
    m_typedTime.start();
    m_typed = fresh ? typed : m_typed + typed;
    const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    int start = m_current < 0 ? 0 : m_current;
    if (m_current >= 0 && (fresh || sameKey))
        start = (m_current + 1) % count;
    // Goes round the end so that each row is tried once: from row 3 of 5 the order is 3, 4, 0, 1,
    // 2.
    for (int k = 0; k < count; ++k) {
        const int row = (start + k) % count;
        if (choosable(row) && textOf(row).startsWith(m_typed, Qt::CaseInsensitive)) {
            moveCurrent(row, 1);
            return;
        }
    }
}

// The order matters. The choice is stored before close(), because hiding emits closed and exec()
// then returns what is stored; chosen follows when the list is already hidden. A list with
// WA_DeleteOnClose is still valid for that signal, as Qt defers the deletion to the event loop.
void PopupList::choose(int row)
{
    m_choice = row;
    close();
    emit chosen(row);
}

bool PopupList::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // This paint event is for the list widget itself, beneath the viewport; the rows are drawn
        // in paintEvent(), which receives the viewport's.
        if (!m_box || listAsMenu(m_box)) {
            QPainter painter(this);
            QStyleOptionMenuItem panel;
            panel.initFrom(this);
            panel.state = QStyle::State_None;
            panel.checkType = QStyleOptionMenuItem::NotCheckable;
            panel.maxIconWidth = 0;
            panel.reservedShortcutWidth = 0;
            style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, this);
            // A box's list goes on to the base class, which draws the frame style chosen in the
            // constructor.
            if (!m_box) {
                QStyleOptionFrame frame;
                frame.rect = rect();
                frame.palette = palette();
                frame.state = QStyle::State_None;
                frame.lineWidth = style()->pixelMetric(QStyle::PM_MenuPanelWidth, &frame, this);
                frame.midLineWidth = 0;
                style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A click outside the list closes it, as it closes any pop-up. On
        // the box's arrow (anywhere on a box that takes no typing) it only
        // closes it, as it closes Qt's own list, rather than open it again.
        const auto* click = static_cast<QMouseEvent*>(event);
        if (rect().contains(click->position().toPoint()))
            break;
        if (m_box) {
            QStyleOptionComboBox option = boxOption(m_box);
            option.subControls = QStyle::SC_All;
            const QStyle::SubControl part = m_box->style()->hitTestComplexControl(
                QStyle::CC_ComboBox, &option, m_box->mapFromGlobal(click->globalPosition().toPoint()), m_box);
            // Without this attribute Qt may pass the closing press on to the widget under the
            // pointer, and the box would drop down again. A press in the text of an editable box
            // is left to go through.
            if (m_box->isEditable() ? part == QStyle::SC_ComboBoxArrow : part != QStyle::SC_None)
                setAttribute(Qt::WA_NoMouseReplay);
        }
        close();
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

void PopupList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int count = rows();
    // Draws only the rows that touch the dirty area. With the bar at 100, rows of 20 pixels and a
    // dirty area from 45 to 70, it starts at row 102 and stops before row 104, whose top is at 80.
    for (int row = verticalScrollBar()->value() + std::max(0, dirty.top()) / m_rowHeight; row < count;
         ++row) {
        const QRect where = rowRect(row);
        if (where.top() > dirty.bottom())
            break;
        if (m_box) {
            m_box->itemDelegate()->paint(&painter, boxItemOption(row), indexOf(row));
        } else {
            const QStyleOptionMenuItem option = menuItemOption(row);
            style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
        }
    }
}

void PopupList::keyPressEvent(QKeyEvent* event)
{
    const int count = rows();
    // One row less than is visible, so that a row of the old page stays in sight: 9 for 10 visible
    // rows.
    const int page = std::max(1, visibleRows() - 1);
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt && m_box) {
            close(); // Alt+Up and Alt+Down close a box's list, as F4 does
        } else if (event->key() == Qt::Key_Up) {
            // With nothing highlighted, Up begins at the last row and Down at the first.
            moveCurrent(m_current < 0 ? count - 1 : m_current - 1, -1);
        } else {
            moveCurrent(m_current < 0 ? 0 : m_current + 1, 1);
        }
        return;
    case Qt::Key_PageUp:
        moveCurrent(m_current < 0 ? 0 : m_current - page, -1);
        return;
    case Qt::Key_PageDown:
        moveCurrent(m_current < 0 ? 0 : m_current + page, 1);
        return;
    case Qt::Key_Home:
        moveCurrent(0, 1);
        return;
    case Qt::Key_End:
        moveCurrent(count - 1, -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // With no highlight, Enter does nothing and the list stays open.
        if (choosable(m_current))
            choose(m_current);
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F4:
        if (m_box) {
            close();
            return;
        }
        break;
    case Qt::Key_Space:
        // Space chooses in a menu where the style's menus do so.
        if (!m_box && style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, this)) {
            if (choosable(m_current))
                choose(m_current);
            return;
        }
        // Elsewhere Space goes on to the search below as a typed character.
        break;
    default:
        break;
    }
    const QString text = event->text();
    // Shift and the keypad still type; with Ctrl, Alt or Meta held the key goes to the base class,
    // as do keys whose text is a control character.
    if (!text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        search(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PopupList::mousePressEvent(QMouseEvent* event)
{
    // Marks a press made within the list. The release of the click that opened it finds this unset
    // and so chooses nothing.
    m_pressed = true;
    const int row = rowAt(event->position().toPoint());
    if (choosable(row))
        setCurrent(row);
}

void PopupList::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer dragged over the list with the button that opened it
    // held, as through a menu: letting go then chooses.
    if (event->buttons() != Qt::NoButton
        && (event->globalPosition().toPoint() - m_pointerAtOpen).manhattanLength()
            > QApplication::startDragDistance())
        m_pressed = true;
    const int row = rowAt(event->position().toPoint());
    // Over a separator or outside the rows the last highlight stays.
    if (choosable(row))
        setCurrent(row);
}

void PopupList::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressed = m_pressed;
    // Each press allows one choice. Letting go over a separator or outside the rows uses it up and
    // leaves the list open.
    m_pressed = false;
    const int row = rowAt(event->position().toPoint());
    if (pressed && choosable(row))
        choose(row);
}

// A choice, Escape and a click outside all hide the window, so this one place reports the end of
// the list for each of them.
void PopupList::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    emit closed();
}
