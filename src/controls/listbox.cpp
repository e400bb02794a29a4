#include "controls/listbox.h"

#include "app/lingua.h"
#include "app/parallel.h"
#include "app/seams.h"
#include "appearance/readablestyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// How wide the focus edges drawn inside a list without a border are: as
// wide as the frame of a current cell.
constexpr int kFocusEdgeWidth = 2;

// Selected rows as sorted, merged [first, last] intervals. A row counts as
// selected when its column-0 cell is, which every whole-row selection covers.
std::vector<std::pair<int, int>> selectedIntervals(const QItemSelection& selection)
{
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.left() == 0)
            spans.emplace_back(range.top(), range.bottom());
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& span : spans) {
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

} // namespace

// ---------------------------------------------------------------------------
// Cell painting

namespace {

// Draws each cell in three steps so that the list's owner can take part:
// the background hook, the list's own background (selection), then the text
// hook, which may draw the text itself or set the pen the list draws it in.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBox* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The current cell of a list that has the keyboard focus. The list
        // frames it itself: a style's own focus frame may show only after a
        // Tab, or vanish on a selected row.
        const bool currentCell = (opt.state & QStyle::State_HasFocus) && m_list->useFocusRing();
        opt.state &= ~QStyle::State_HasFocus;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect cellRect = opt.rect;
        const int row = index.row();
        const int column = index.column();

        bool backgroundDrawn = false;
        if (m_list->cellBackgroundPaint) {
            painter->save();
            painter->setClipRect(cellRect, Qt::IntersectClip);
            backgroundDrawn = m_list->cellBackgroundPaint(*painter, cellRect, row, column);
            painter->restore();
        }
        if (!backgroundDrawn)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                : QPalette::Inactive;
        QColor textColour = opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
        bool textDrawn = false;
        if (m_list->cellTextPaint) {
            painter->save();
            painter->setClipRect(cellRect, Qt::IntersectClip);
            painter->setPen(textColour);
            textDrawn = m_list->cellTextPaint(*painter, cellRect, row, column);
            textColour = painter->pen().color();
            painter->restore();
        }

        // The rest (check box, text) without a second background.
        const bool selected = opt.state & QStyle::State_Selected;
        opt.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
        opt.backgroundBrush = Qt::NoBrush;
        opt.features &= ~QStyleOptionViewItem::Alternate;
        if (textDrawn)
            opt.text.clear();
        opt.palette.setColor(QPalette::Text, textColour);
        opt.palette.setColor(QPalette::HighlightedText, textColour);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        if (currentCell)
            drawCurrentCellFrame(*painter, cellRect, option.palette, selected && !backgroundDrawn);
    }

    // The default line editor keeps at most 32,767 characters, so committing
    // a longer cell unchanged would cut it; lift the limit.
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(std::numeric_limits<int>::max());
        return editor;
    }

private:
    // A frame two pixels wide just inside the cell's edges: in the selected
    // text's colour on the selection's background, else in the focus colour
    // of the list's ground, so that it stands out in a light and in a dark
    // palette alike, also where the selection's colour is barely lighter
    // than the list.
    static void drawCurrentCellFrame(
        QPainter& painter, const QRect& cell, const QPalette& palette, bool onSelection)
    {
        const QColor colour = onSelection
            ? palette.color(QPalette::Active, QPalette::HighlightedText)
            : ReadableStyle::focusColour(palette, { palette.color(QPalette::Active, QPalette::Base) });
        const int width = std::min({ 2, cell.width() / 2, cell.height() / 2 });
        if (width <= 0)
            return;
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), width), colour);
        painter.fillRect(QRect(cell.left(), cell.bottom() - width + 1, cell.width(), width), colour);
        painter.fillRect(QRect(cell.left(), cell.top(), width, cell.height()), colour);
        painter.fillRect(QRect(cell.right() - width + 1, cell.top(), width, cell.height()), colour);
    }

    ListBox* m_list;
};

} // namespace

// ---------------------------------------------------------------------------
// ListBox

ListBox::ListBox(QWidget* parent)
    : QTableView(parent)
    , m_model(new ListStore(this))
{
    setModel(m_model);
    setItemDelegate(new ListBoxDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A list is one stop in its window's keyboard order: Tab goes on to the
    // next control, and the arrow keys move within the list.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rowsHeader = verticalHeader();
    rowsHeader->hide();
    rowsHeader->setMinimumSectionSize(1);
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // A row's selection is that of its column-0 cell. Rows inserted or
    // removed above the selection, and columns removed from selected rows,
    // make the selection model report changes that leave every row as it was.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            auto touchesRows = [](const QItemSelection& ranges) {
                return std::any_of(ranges.cbegin(), ranges.cend(),
                    [](const QItemSelectionRange& range) { return range.left() == 0; });
            };
            if (!m_quietSelection && (touchesRows(selected) || touchesRows(deselected)))
                emit change();
        });
    connect(m_model, &ListStore::checkToggled, this, &ListBox::cellAction);
    connect(m_model, &ListStore::cellEdited, this, &ListBox::cellAction);
    // A tick or an edit that found no room changed nothing: say so.
    connect(m_model, &ListStore::changeRefused, this, [] { Seams::showMessage(Lingua::kNotSupported()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClick(); });
    // Connected after setModel, so the header has its new sections by then.
    connect(m_model, &QAbstractItemModel::columnsInserted, this, [this] {
        applyColumnWidths();
        selectWholeRows();
    });
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &ListBox::applyColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListBox::applyColumnWidths);
    // A reset takes the current cell away without a word: the focus may
    // move to the list's edges.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (hasFocus())
            update();
    });
}

ListBox::RoomToShow::RoomToShow(qint64 rows, qint64 columns)
{
    // The views keep some bytes a row of their own (a hidden row header's
    // sections among them), taken while the rows are announced, where
    // running out of memory would end the program; and some a column (the
    // header's sections, old and new while they grow, and the widths worked
    // out for them). Twice that, and a margin, are kept. The bytes are not
    // touched: they cost address space, not pages.
    constexpr qint64 kBytesPerRow = 32;
    constexpr qint64 kBytesPerColumn = 64;
    constexpr qint64 kMargin = qint64(1) << 20;
    const qint64 bytes
        = std::max<qint64>(rows, 0) * kBytesPerRow + std::max<qint64>(columns, 0) * kBytesPerColumn + kMargin;
    m_room.reset(new (std::nothrow) char[size_t(bytes)]);
    if (!m_room)
        throw std::bad_alloc();
    // The compiler may not leave out the allocation as unused.
    asm volatile("" : : "r"(m_room.get()) : "memory");
}

void ListBox::setColumnCount(int n)
{
    m_model->setColumns(n);
}

ListBox::ColumnSet::ColumnSet(
    std::vector<QString> headings, std::vector<int> types, const QString& widthTemplate)
    : m_columns { std::move(headings), std::move(types) }
    , m_widths(widthTemplate)
    , m_widthEntries(parseColumnWidths(widthTemplate))
{
}

bool ListBox::takeColumns(ColumnSet& set)
{
    // The widths come before the columns, so that the columns get their
    // widths as they are announced, in one pass.
    m_widths.swap(set.m_widths);
    m_widthEntries.swap(set.m_widthEntries);
    const int before = columnCount();
    if (!m_model->takeColumns(set.m_columns)) {
        m_widths.swap(set.m_widths);
        m_widthEntries.swap(set.m_widthEntries);
        return false;
    }
    // As many columns as before: no view heard of a change of columns.
    if (columnCount() == before)
        applyColumnWidths();
    return true;
}

void ListBox::addRow(const QStringList& cells)
{
    m_model->appendRow(cells);
}

void ListBox::removeRow(int row)
{
    m_model->removeRowAt(row);
}

void ListBox::removeAllRows()
{
    m_model->clear();
}

bool ListBox::hasHeading() const
{
    return !horizontalHeader()->isHidden();
}

void ListBox::setHasHeading(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

std::vector<ListBox::WidthEntry> ListBox::parseColumnWidths(const QString& widthTemplate)
{
    std::vector<WidthEntry> entries;
    if (QStringView(widthTemplate).trimmed().isEmpty())
        return entries;
    const QList<QStringView> texts = QStringView(widthTemplate).split(QLatin1Char(','));
    entries.reserve(size_t(texts.size()));
    for (const QStringView text : texts) {
        const QStringView entry = text.trimmed();
        bool ok = false;
        WidthEntry parsed { WidthEntry::Share, 0 };
        if (entry.endsWith(QLatin1Char('%'))) {
            const double percent = entry.chopped(1).trimmed().toDouble(&ok);
            if (ok)
                parsed = percent > 0 ? WidthEntry { WidthEntry::Percent, percent }
                                     : WidthEntry { WidthEntry::Pixels, 0 };
        } else if (entry != QLatin1String("*")) {
            const double pixels = entry.toDouble(&ok);
            if (ok)
                parsed = WidthEntry { WidthEntry::Pixels, pixels > 0 ? double(std::lround(pixels)) : 0 };
        }
        // "*", and an entry that is blank or no number, share what is left.
        entries.push_back(parsed);
    }
    return entries;
}

QList<int> ListBox::columnWidthsFor(const QString& widthTemplate, int columns, int width)
{
    return columnWidthsFor(parseColumnWidths(widthTemplate), columns, width);
}

QList<int> ListBox::columnWidthsFor(const std::vector<WidthEntry>& entries, int columns, int width)
{
    columns = std::max(0, columns);
    width = std::max(0, width);
    if (entries.empty())
        return QList<int>(columns, -1);

    QList<int> widths(columns, 0);
    QList<bool> star(columns, false);
    const int given = int(std::min(entries.size(), size_t(columns)));
    int used = 0;
    int stars = 0;
    // Shares are rounded on their running sum, so that shares adding up to
    // the whole width fill it to the last pixel and leave nothing over.
    double percentSoFar = 0;
    for (int column = 0; column < given; ++column) {
        const WidthEntry& entry = entries[size_t(column)];
        switch (entry.kind) {
        case WidthEntry::Percent: {
            const int before = int(std::floor(width * percentSoFar / 100.0));
            percentSoFar += entry.value;
            widths[column] = int(std::floor(width * percentSoFar / 100.0)) - before;
            used += widths[column];
            break;
        }
        case WidthEntry::Pixels:
            widths[column] = int(entry.value);
            used += widths[column];
            break;
        case WidthEntry::Share:
            star[column] = true;
            ++stars;
            break;
        }
    }
    // Columns the template leaves out take the rest like "*" (a value column
    // after a fixed-width one); after entries that fill the width, that rest is
    // none and they are hidden.
    for (int column = given; column < columns; ++column) {
        star[column] = true;
        ++stars;
    }
    if (stars > 0) {
        const int rest = std::max(0, width - used);
        int extra = rest % stars;
        for (int column = 0; column < columns; ++column) {
            if (!star[column])
                continue;
            widths[column] = rest / stars + (extra > 0 ? 1 : 0);
            if (extra > 0)
                --extra;
        }
    }
    return widths;
}

void ListBox::setColumnWidths(const QString& widthTemplate)
{
    m_widths = widthTemplate;
    // Read once here: the widths are worked out again on every resize.
    m_widthEntries = parseColumnWidths(widthTemplate);
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    QHeaderView* header = horizontalHeader();
    const int columns = std::min(m_model->columns(), int(header->count()));
    const QList<int> widths
        = m_fitText ? fittedWidthsInView() : columnWidthsFor(m_widthEntries, columns, viewport()->width());
    // A header that repaints works out, for each section it resizes, where
    // that section now lies, which walks every section before it: a pass over
    // many columns would take time in the square of their number. With its
    // updates off the header only takes each new size, and it is repainted
    // once when all are set.
    //
    // Updates that are already off (an ancestor has them off, as a stacked
    // widget does while it changes pages) are left alone: turning them off
    // here would mark the header as switched off by itself, so the ancestor
    // turning its updates back on would pass the header by, and it would
    // never be painted again.
    const bool updates = header->updatesEnabled();
    if (updates)
        header->setUpdatesEnabled(false);
    for (int column = 0; column < columns; ++column) {
        const int width = widths[column];
        if (width == 0) {
            if (!header->isSectionHidden(column))
                header->setSectionHidden(column, true);
            continue;
        }
        if (header->isSectionHidden(column))
            header->setSectionHidden(column, false);
        header->resizeSection(column, width < 0 ? header->defaultSectionSize() : width);
    }
    if (updates) {
        header->setUpdatesEnabled(true);
        header->viewport()->update();
    }
}

void ListBox::setDefaultRowHeight(int pixels)
{
    if (pixels <= 0)
        return;
    verticalHeader()->setDefaultSectionSize(pixels);
}

void ListBox::setUseFocusRing(bool shown)
{
    m_useFocusRing = shown;
    setAttribute(Qt::WA_MacShowFocusRect, shown);
    viewport()->update();
}

void ListBox::setSelectionKind(SelectionKind kind)
{
    setSelectionMode(kind == MultipleSelection ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
}

int ListBox::listIndex() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && isSelected(current.row()))
        return current.row();
    const auto spans = selectedIntervals(selectionModel()->selection());
    return spans.empty() ? -1 : spans.front().first;
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ListBox::isSelected(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    return selectionModel()->isSelected(m_model->index(row, 0));
}

void ListBox::setSelected(int row, bool selected)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    if (!selected) {
        selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    } else if (selectionMode() == QAbstractItemView::SingleSelection) {
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

int ListBox::selectedCount() const
{
    int count = 0;
    for (const auto& span : selectedIntervals(selectionModel()->selection()))
        count += span.second - span.first + 1;
    return count;
}

QList<int> ListBox::selectedRows() const
{
    QList<int> rows;
    for (const auto& span : selectedIntervals(selectionModel()->selection())) {
        for (int row = span.first; row <= span.second; ++row)
            rows.append(row);
    }
    return rows;
}

void ListBox::selectWholeRows()
{
    // Rows selected before columns were added must cover the new ones too.
    const auto spans = selectedIntervals(selectionModel()->selection());
    if (spans.empty())
        return;
    const int lastColumn = m_model->columns() - 1;
    QItemSelection rows;
    for (const auto& span : spans)
        rows.select(m_model->index(span.first, 0), m_model->index(span.second, lastColumn));
    m_quietSelection = true;
    selectionModel()->select(rows, QItemSelectionModel::Select);
    m_quietSelection = false;
}

int ListBox::scrollPosition() const
{
    // Rows scroll one at a time, so the bar's value is the first visible row.
    return verticalScrollBar()->value();
}

void ListBox::setScrollPosition(int row)
{
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(std::max(0, row));
}

int ListBox::scrollPositionX() const
{
    return horizontalScrollBar()->value();
}

void ListBox::setScrollPositionX(int x)
{
    executeDelayedItemsLayout();
    updateGeometries();
    horizontalScrollBar()->setValue(std::max(0, x));
}

void ListBox::setVerticalScrollBarShown(bool shown)
{
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setHorizontalScrollBarShown(bool shown)
{
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::editCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return;
    scrollTo(index);
    QTableView::edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

QRect ListBox::cellRect(int row, int column) const
{
    return visualRect(m_model->index(row, column));
}

bool ListBox::consumePress(QMouseEvent* event)
{
    if (!cellClick)
        return false;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return false;
    const QRect rect = visualRect(index);
    return cellClick(index.row(), index.column(), pos.x() - rect.x(), pos.y() - rect.y());
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    m_pressConsumed = false;
    if (!m_inDoubleClick && consumePress(event)) {
        m_pressConsumed = true;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a consumed press must not reach the check box either.
    if (m_pressConsumed) {
        m_pressConsumed = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressConsumed && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like any other.
    m_pressConsumed = false;
    if (consumePress(event)) {
        m_pressConsumed = true;
        event->accept();
        return;
    }
    m_inDoubleClick = true;
    QTableView::mouseDoubleClickEvent(event);
    m_inDoubleClick = false;
}

bool ListBox::openCellMenuByKey()
{
    const QModelIndex current = currentIndex();
    if (!cellMenuKey || !current.isValid() || state() == QAbstractItemView::EditingState)
        return false;
    return cellMenuKey(current.row(), current.column());
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Menu:
        if (modifiers == Qt::NoModifier && openCellMenuByKey()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

// A list that frames no current cell, or has none, or whose current cell
// is out of view, would show nothing while it has the keyboard focus: its
// edges are drawn in the focus colour then, which stands out in a light and
// in a dark palette alike.
bool ListBox::focusOnEdges() const
{
    if (!hasFocus())
        return false;
    if (!m_useFocusRing)
        return true;
    const QModelIndex current = currentIndex();
    return !current.isValid() || !currentCellInView(current);
}

// Whether the frame of the current cell shows: the cell in view from top
// to bottom, and across at least part of its width.
bool ListBox::currentCellInView(const QModelIndex& current) const
{
    constexpr int kLeastWidthShown = 16;
    const QRect cell = visualRect(current);
    const QRect shown = cell & viewport()->rect();
    return !shown.isEmpty() && shown.height() == cell.height()
        && shown.width() >= std::min(cell.width(), kLeastWidthShown);
}

// The part of the viewport the columns cover, from top to bottom: a row's
// cells, and its selection, reach across it and no further. Worked out
// from the header's length, whatever the number of columns.
QRect ListBox::columnsSpan() const
{
    const QHeaderView* header = horizontalHeader();
    const int left = isRightToLeft() ? header->viewport()->width() - header->length() + header->offset()
                                     : -header->offset();
    return QRect(left, 0, header->length(), viewport()->height());
}

// The edges inside a list without a border lie on its ground, and on the
// selection where a selected row's cells meet them: there they are drawn in
// the selected text's colour, as the frame of a selected current cell is.
// Beside a selected row whose cells end short of an edge, that edge lies on
// the ground. (The style draws the focus on a border, as on the frame of
// any list in which nothing shows the focus.)
void ListBox::drawFocusEdges(QPainter& painter) const
{
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Active, QPalette::Base);
    const std::array<QRect, 4> bands = ReadableStyle::edges(viewport()->rect(), kFocusEdgeWidth);
    const QColor colour = ReadableStyle::focusColour(colours, { base });
    for (const QRect& band : bands)
        painter.fillRect(band, colour);
    // The selected rows in view, each where its cells meet the edges.
    const int last = rowAt(viewport()->height() - 1);
    const QColor onSelection = colours.color(QPalette::Active, QPalette::HighlightedText);
    const QRect columns = columnsSpan();
    for (int row = std::max(rowAt(0), 0), end = last < 0 ? rowCount() - 1 : last; row <= end; ++row) {
        if (!isSelected(row))
            continue;
        const QRect line(columns.left(), rowViewportPosition(row), columns.width(), rowHeight(row));
        for (const QRect& band : bands)
            painter.fillRect(band & line, onSelection);
    }
}

// Where the focus edges lie: on the border, or inside a list without one.
void ListBox::updateFocusEdges()
{
    if (frameWidth() > 0) {
        for (const QRect& band : ReadableStyle::edges(frameRect(), frameWidth()))
            update(band);
    } else {
        for (const QRect& band : ReadableStyle::edges(viewport()->rect(), kFocusEdgeWidth))
            viewport()->update(band);
    }
}

// Whether the edges show the focus changes as the focus, the current cell
// or the rows in view do: only the edges are painted again then.
void ListBox::followFocusEdges()
{
    const bool shown = focusOnEdges();
    if (shown == m_focusEdgesShown)
        return;
    m_focusEdgesShown = shown;
    updateFocusEdges();
}

void ListBox::scrollContentsBy(int dx, int dy)
{
    const int oldX = horizontalOffset();
    const int oldY = verticalOffset();
    const bool edgesBefore = m_focusEdgesShown;
    QTableView::scrollContentsBy(dx, dy);
    // The current cell may have gone out of view, or come back into it.
    followFocusEdges();
    // The edges drawn inside a list without a border stay where they are
    // while the rows move under them. The scroll moved the view's pixels,
    // the edges among them: only the edges, and the places their pixels
    // were moved to, are painted again, not every row in view.
    if (frameWidth() != 0 || !(edgesBefore || m_focusEdgesShown))
        return;
    const int movedX = isRightToLeft() ? horizontalOffset() - oldX : oldX - horizontalOffset();
    const int movedY = oldY - verticalOffset();
    for (const QRect& band : ReadableStyle::edges(viewport()->rect(), kFocusEdgeWidth)) {
        viewport()->update(band);
        viewport()->update(band.translated(movedX, movedY));
    }
}

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A list that frames its current cell shows the focus on its edges
    // while it has none, or while it is out of view.
    followFocusEdges();
}

void ListBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key reaches some platforms as a context menu request instead.
    if (event->reason() == QContextMenuEvent::Keyboard && openCellMenuByKey()) {
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

bool ListBox::viewportEvent(QEvent* event)
{
    const bool result = QTableView::viewportEvent(event);
    // The viewport also changes width when the vertical scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return result;
}

void ListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Left alone, the view would select a neighbour of a removed current row
    // in single selection. Removing rows selects nothing new here.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void ListBox::paintEvent(QPaintEvent* event)
{
    // Whatever made the rows in view change (a scroll, a resize, rows added
    // or removed) may have moved the current cell into or out of view.
    followFocusEdges();
    QTableView::paintEvent(event);
    // A list without a border shows the focus inside its edges, over
    // everything else painted here.
    const auto focusEdges = qScopeGuard([this] {
        if (frameWidth() == 0 && focusOnEdges()) {
            QPainter painter(viewport());
            drawFocusEdges(painter);
        }
    });
    if (!cellBackgroundPaint)
        return;
    // The background hook also paints the empty rows below the last one, so
    // row shading carries on down to the bottom of the list.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int bottom = viewport()->height();
    int y = verticalHeader()->length() - verticalHeader()->offset();
    if (rowHeight <= 0 || y >= bottom)
        return;
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    // Only the columns under the dirty area, however many the list has. A
    // position past the sections stands for the end it lies beyond.
    QHeaderView* header = horizontalHeader();
    if (header->count() == 0)
        return;
    auto sectionAt = [header](int x, bool pastEnd) {
        const int visual = header->visualIndexAt(x);
        return visual >= 0 ? visual : (pastEnd ? header->count() - 1 : 0);
    };
    const bool rightToLeft = isRightToLeft();
    const int fromLeft = sectionAt(dirty.left(), rightToLeft);
    const int fromRight = sectionAt(dirty.right(), !rightToLeft);
    const int firstVisual = std::min(fromLeft, fromRight);
    const int lastVisual = std::max(fromLeft, fromRight);
    for (int row = m_model->rowCount(); y < bottom; ++row, y += rowHeight) {
        for (int visual = firstVisual; visual <= lastVisual; ++visual) {
            const int column = header->logicalIndex(visual);
            if (isColumnHidden(column))
                continue;
            const QRect rect(columnViewportPosition(column), y, columnWidth(column), rowHeight);
            if (rect.width() <= 0 || !rect.intersects(dirty))
                continue;
            painter.save();
            painter.setClipRect(rect);
            cellBackgroundPaint(painter, rect, row, column);
            painter.restore();
        }
    }
}
