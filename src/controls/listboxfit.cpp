// ListBox columns that fit their texts: the widths come from the heading and
// the cells of the rows in view, and the column-width template shares out
// only the room that is left over.
#include "controls/listbox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>

namespace {
// A width at which every column the template shows gets some room, so that
// the columns it hides are told apart from those that merely get no share.
constexpr int kAmpleWidth = 1 << 24;
} // namespace

QList<int> ListBox::fittedColumnWidths(const QString& widthTemplate, const QList<int>& needed, int width)
{
    const int columns = int(needed.size());
    const QList<int> shown = columnWidthsFor(widthTemplate, columns, kAmpleWidth);
    qint64 used = 0;
    for (int column = 0; column < columns; ++column) {
        if (shown[column] != 0)
            used += std::max(0, needed[column]);
    }
    const int extra = int(std::max<qint64>(0, qint64(width) - used));
    const QList<int> shares = columnWidthsFor(widthTemplate, columns, extra);
    QList<int> widths(columns, 0);
    for (int column = 0; column < columns; ++column) {
        if (shown[column] != 0)
            widths[column] = std::max(0, needed[column]) + std::max(0, shares[column]);
    }
    return widths;
}

void ListBox::setColumnsFitText(bool fit)
{
    if (fit == m_fitText)
        return;
    m_fitText = fit;
    if (fit) {
        // Texts change in bursts (a whole list refilled, every heading set),
        // so such changes are fitted once, when the burst is over. A scroll
        // brings other rows into view and is fitted at once.
        for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            connect(m_model, signal, this, &ListBox::scheduleFit);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &ListBox::scheduleFit);
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, &ListBox::scheduleFit);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (m_fitText)
                applyColumnWidths();
        });
    }
    applyColumnWidths();
}

void ListBox::scheduleFit()
{
    if (!m_fitText || m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        if (m_fitText)
            applyColumnWidths();
    });
}

QList<int> ListBox::fittedWidthsInView() const
{
    const QList<int> shown = columnWidthsFor(m_widths, m_model->columns(), kAmpleWidth);
    const QList<int> needed = textWidthsInView(shown);
    if (!m_widths.trimmed().isEmpty())
        return fittedColumnWidths(m_widths, needed, viewport()->width());
    // Without a template every column has the default width, or more where
    // its texts need it.
    QList<int> widths = needed;
    for (int& width : widths)
        width = std::max(width, horizontalHeader()->defaultSectionSize());
    return widths;
}

QList<int> ListBox::textWidthsInView(const QList<int>& shown) const
{
    const int columns = m_model->columns();
    QList<int> needed(columns, 0);

    const QHeaderView* header = horizontalHeader();
    if (!header->isHidden()) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.textAlignment = header->defaultAlignment();
        for (int column = 0; column < columns; ++column) {
            if (shown[column] == 0)
                continue;
            option.section = column;
            option.text = m_model->heading(column);
            needed[column] = header->style()
                                 ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                                 .width();
        }
    }

    // The rows in view: from the first one shown (rows scroll one at a time)
    // down to the bottom of the list, counted as if no sideways scroll bar
    // took room, so that the bar coming or going changes no width.
    const int rows = m_model->rowCount();
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int first = std::clamp(verticalScrollBar()->value(), 0, std::max(0, rows - 1));
    const int height = viewport()->height() + horizontalScrollBar()->sizeHint().height();
    const int last = std::min(rows, first + height / rowHeight + 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate* delegate = itemDelegate();
    for (int row = first; row < last; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (shown[column] == 0)
                continue;
            const QModelIndex index = m_model->index(row, column);
            needed[column] = std::max(needed[column], delegate->sizeHint(option, index).width());
        }
    }
    return needed;
}
