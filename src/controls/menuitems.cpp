/*
 * Puts two containers behind one row numbering, the texts first and the numbers after them; data()
 * and flags() check the index they are given and then answer through text() and isSeparator().
 */
#include "controls/menuitems.h"
#include <utility>

MenuItems::MenuItems(QStringList texts, std::vector<int> numbers, QObject* parent)
    : QAbstractListModel(parent)
    , m_texts(std::move(texts))
    , m_numbers(std::move(numbers))
{
}

QString MenuItems::text(int row) const
{
    if (row < 0)
        return {};
    if (row < m_texts.size())
        return m_texts.at(row);
    // With 3 texts, row 5 is m_numbers[2]. The row is at least the text count here, so the
    // unsigned subtraction cannot wrap.
    const size_t number = size_t(row) - size_t(m_texts.size());
    return number < m_numbers.size() ? QString::number(m_numbers[number]) : QString();
}

bool MenuItems::isSeparator(int row) const
{
    return row >= 0 && row < m_texts.size() && m_texts.at(row) == QLatin1String("-");
}

QStringList MenuItems::texts() const
{
    QStringList all;
    const int rows = rowCount();
    all.reserve(rows);
    for (int row = 0; row < rows; ++row)
        all.append(text(row));
    return all;
}

int MenuItems::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an item, and the items of a flat list have no children.
    return parent.isValid() ? 0 : int(m_texts.size() + qsizetype(m_numbers.size()));
}

QVariant MenuItems::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

Qt::ItemFlags MenuItems::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || isSeparator(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
