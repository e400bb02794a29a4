#include "controls/liststore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Offsets into the arena are 32-bit.
constexpr size_t kArenaLimit = std::numeric_limits<uint32_t>::max();
// Dead text is squeezed out of the arena once it is both this large and more
// than half of the arena, so repeated edits cost amortised O(1) each.
constexpr size_t kCompactThreshold = size_t(1) << 20;

} // namespace

// ---------------------------------------------------------------------------
// ListBoxModel

ListBoxModel::ListBoxModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_headings(1)
    , m_columnTypes(1, TypeDefault)
{
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // Rows appended during a bulk fill are announced to the views at endBulk().
    return parent.isValid() ? 0 : visibleRows();
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
        return cell(row, column);
    case Qt::CheckStateRole:
        if (effectiveType(row, column) == TypeCheckBox)
            return int(cellCheck(row, column) ? Qt::Checked : Qt::Unchecked);
        return {};
    default:
        return {};
    }
}

QString ListBoxModel::displayText(int row, int column) const
{
    // A UTF-8 character is at most four bytes, so this many bytes hold the
    // characters shown; a character cut at the end of them falls outside.
    const QByteArrayView utf8 = cellUtf8(row, column);
    const qsizetype shownBytes = qsizetype(kDisplayedCharacters) * 4;
    if (utf8.size() <= kDisplayedCharacters)
        return QString::fromUtf8(utf8);
    QString text = QString::fromUtf8(utf8.first(std::min(utf8.size(), shownBytes)));
    if (text.size() > kDisplayedCharacters) {
        text.truncate(kDisplayedCharacters);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // This is the views' path: the user ticked a box or committed an edit.
    // Code changes cells through setCell and setCellCheck.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return false;
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::CheckStateRole) {
        if (effectiveType(row, column) != TypeCheckBox)
            return false;
        const bool checked = value.toInt() != Qt::Unchecked;
        if (checked != cellCheck(row, column)) {
            setCellCheck(row, column, checked);
            emit checkToggled(row, column);
        }
        return true;
    }
    if (role == Qt::EditRole) {
        if (effectiveType(row, column) != TypeTextField)
            return false;
        const QString text = value.toString();
        if (text != cell(row, column)) {
            setCell(row, column, text);
            emit cellEdited(row, column);
        }
        return true;
    }
    return false;
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    switch (effectiveType(index.row(), index.column())) {
    case TypeCheckBox:
        result |= Qt::ItemIsUserCheckable;
        break;
    case TypeTextField:
        result |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return result;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return heading(section);
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListBoxModel::setColumns(int n)
{
    n = std::max(1, n);
    if (n == m_columns)
        return;
    flushBulk();
    const bool growing = n > m_columns;
    if (growing)
        beginInsertColumns(QModelIndex(), m_columns, n - 1);
    else
        beginRemoveColumns(QModelIndex(), n, m_columns - 1);
    relayout(n);
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
}

void ListBoxModel::relayout(int newColumns)
{
    const int oldColumns = m_columns;
    std::vector<CellRef> cells;
    cells.reserve(size_t(std::max(m_cellRows, m_reservedRows)) * size_t(newColumns));
    if (m_cellRows > 0) {
        cells.resize(size_t(m_cellRows) * size_t(newColumns), CellRef{0, 0});
        const int keep = std::min(oldColumns, newColumns);
        for (size_t row = 0; row < size_t(m_cellRows); ++row) {
            const CellRef* from = m_cells.data() + row * size_t(oldColumns);
            std::copy(from, from + keep, cells.data() + row * size_t(newColumns));
            for (int column = keep; column < oldColumns; ++column)
                dropCellText(from[column]);
        }
    }
    m_cells.swap(cells);
    m_columns = newColumns;
    m_headings.resize(size_t(newColumns));
    m_columnTypes.resize(size_t(newColumns), TypeDefault);
    if (newColumns < oldColumns) {
        dropColumnKeys(m_cellChecks, newColumns);
        dropColumnKeys(m_cellTypes, newColumns);
    }
}

void ListBoxModel::clear()
{
    flushBulk();
    if (m_rows == 0)
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows - 1);
    m_rows = 0;
    m_cellRows = 0;
    if (m_bulk)
        m_bulkFirst = 0;
    // Hand the memory back: a list that held a large file is often refilled
    // with a smaller one, and the old buffers would only count against it.
    std::vector<CellRef>().swap(m_cells);
    m_arena = QByteArray();
    std::vector<uint8_t>().swap(m_checks);
    std::vector<QVariant>().swap(m_tags);
    m_cellChecks.clear();
    m_cellTypes.clear();
    m_garbage = 0;
    m_checkedCount = 0;
    m_reservedRows = 0;
    endRemoveRows();
}

qint64 ListBoxModel::textRoom() const
{
    const qint64 limit = m_textLimit >= 0 ? m_textLimit : qint64(kArenaLimit);
    const qint64 held = qint64(m_arena.size()) - qint64(std::min(m_garbage, size_t(m_arena.size())));
    return std::max<qint64>(0, limit - held);
}

void ListBoxModel::setTextLimit(qint64 bytes)
{
    m_textLimit = std::clamp<qint64>(bytes, 0, qint64(kArenaLimit));
}

bool ListBoxModel::takeRows(ListBoxModel& from)
{
    flushBulk();
    from.flushBulk();
    if (&from == this || m_rows != 0 || from.m_columns != m_columns)
        return false;
    if (from.m_rows == 0)
        return true;
    beginInsertRows(QModelIndex(), 0, from.m_rows - 1);
    from.beginResetModel();
    std::swap(m_rows, from.m_rows);
    std::swap(m_cellRows, from.m_cellRows);
    m_arena.swap(from.m_arena);
    m_cells.swap(from.m_cells);
    m_checks.swap(from.m_checks);
    m_tags.swap(from.m_tags);
    m_cellChecks.swap(from.m_cellChecks);
    m_cellTypes.swap(from.m_cellTypes);
    std::swap(m_garbage, from.m_garbage);
    std::swap(m_checkedCount, from.m_checkedCount);
    std::swap(m_reservedRows, from.m_reservedRows);
    if (from.m_bulk)
        from.m_bulkFirst = 0;
    from.endResetModel();
    if (m_bulk)
        m_bulkFirst = m_rows;
    endInsertRows();
    return true;
}

void ListBoxModel::reserveRows(int rows, int cellBytes)
{
    if (rows > 0) {
        m_reservedRows = rows;
        m_cells.reserve(size_t(rows) * size_t(m_columns));
        m_checks.reserve(size_t(rows));
        if (!m_tags.empty())
            m_tags.reserve(size_t(rows));
    }
    if (cellBytes > 0)
        m_arena.reserve(qsizetype(std::min(size_t(cellBytes), kArenaLimit)));
}

void ListBoxModel::compactArena(size_t extra)
{
    QByteArray arena;
    arena.reserve(qsizetype(size_t(m_arena.size()) - std::min(m_garbage, size_t(m_arena.size())) + extra));
    for (CellRef& ref : m_cells) {
        if (ref.length == 0) {
            ref.offset = 0;
            continue;
        }
        const uint32_t offset = uint32_t(arena.size());
        arena.append(m_arena.constData() + ref.offset, qsizetype(ref.length));
        ref.offset = offset;
    }
    m_arena.swap(arena);
    m_garbage = 0;
}

// Appends text for a cell whose reference was just cleared; the caller has made
// sure the arena has room below the 32-bit limit.
void ListBoxModel::arenaAppend(CellRef& ref, QByteArrayView utf8)
{
    if (utf8.isEmpty()) {
        ref = CellRef{0, 0};
        return;
    }
    ref.offset = uint32_t(m_arena.size());
    ref.length = uint32_t(utf8.size());
    m_arena.append(utf8.data(), utf8.size());
}

namespace {
// Throws when text of `extra` bytes cannot be placed below the offset limit.
void checkArenaRoom(size_t used, size_t extra)
{
    if (extra > kArenaLimit || used > kArenaLimit - extra)
        throw std::length_error("ListBox: cell text exceeds 4 GiB");
}
} // namespace

void ListBoxModel::storeCell(size_t index, QByteArrayView utf8)
{
    CellRef& ref = m_cells[index];
    const size_t length = size_t(utf8.size());
    if (length <= ref.length) {
        // The new text fits where the old one was.
        if (length > 0)
            std::memmove(m_arena.data() + ref.offset, utf8.data(), length);
        m_garbage += ref.length - length;
        ref.length = uint32_t(length);
        if (length == 0)
            ref.offset = 0;
        return;
    }
    dropCellText(ref);
    ref = CellRef{0, 0};
    if (size_t(m_arena.size()) + length > kArenaLimit
        || (m_garbage >= kCompactThreshold && m_garbage > size_t(m_arena.size()) / 2))
        compactArena(length);
    checkArenaRoom(size_t(m_arena.size()), length);
    arenaAppend(m_cells[index], utf8);
}

void ListBoxModel::appendCells(const QByteArrayView* cells, int count)
{
    const int used = std::clamp(count, 0, m_columns);
    size_t bytes = 0;
    for (int column = 0; column < used; ++column)
        bytes += size_t(cells[column].size());
    if (bytes == 0) {
        // A wholly empty row at the end needs no cell entries (yet).
        m_checks.push_back(0);
        if (!m_tags.empty())
            m_tags.emplace_back();
        ++m_rows;
        return;
    }
    materializeBlankRows();
    if (size_t(m_arena.size()) + bytes > kArenaLimit && m_garbage > 0)
        compactArena(bytes);
    checkArenaRoom(size_t(m_arena.size()), bytes);

    const size_t base = m_cells.size();
    m_cells.resize(base + size_t(m_columns), CellRef{0, 0});
    CellRef* row = m_cells.data() + base;
    for (int column = 0; column < used; ++column)
        arenaAppend(row[column], cells[column]);
    m_checks.push_back(0);
    if (!m_tags.empty())
        m_tags.emplace_back();
    ++m_rows;
    ++m_cellRows;
}

bool ListBoxModel::adoptText(QByteArray text)
{
    if (m_rows != 0 || size_t(text.size()) > kArenaLimit)
        return false;
    m_arena = std::move(text);
    // Bytes of the text that no cell will refer to (delimiters, line ends)
    // are not counted as dead; they only wait for the next compaction.
    m_garbage = 0;
    return true;
}

int ListBoxModel::appendRowSpans(const TextSpan* cells, int count)
{
    const int row = m_rows;
    const int used = std::clamp(count, 0, m_columns);
    const size_t arenaSize = size_t(m_arena.size());
    auto inText = [arenaSize](const TextSpan& span) {
        return span.length > 0 && span.offset <= arenaSize && span.length <= arenaSize - span.offset;
    };
    bool blank = true;
    for (int column = 0; column < used && blank; ++column)
        blank = !inText(cells[column]);
    if (!m_bulk)
        beginInsertRows(QModelIndex(), row, row);
    if (!blank) {
        materializeBlankRows();
        const size_t base = m_cells.size();
        m_cells.resize(base + size_t(m_columns), CellRef{0, 0});
        CellRef* refs = m_cells.data() + base;
        for (int column = 0; column < used; ++column) {
            if (inText(cells[column]))
                refs[column] = CellRef{cells[column].offset, cells[column].length};
        }
        ++m_cellRows;
    }
    m_checks.push_back(0);
    if (!m_tags.empty())
        m_tags.emplace_back();
    ++m_rows;
    if (!m_bulk)
        endInsertRows();
    return row;
}

void ListBoxModel::materializeBlankRows()
{
    if (m_cellRows == m_rows)
        return;
    m_cells.resize(size_t(m_rows) * size_t(m_columns), CellRef{0, 0});
    m_cellRows = m_rows;
}

int ListBoxModel::appendRowUtf8(const QByteArrayView* cells, int count)
{
    const int row = m_rows;
    if (!m_bulk)
        beginInsertRows(QModelIndex(), row, row);
    appendCells(cells, count);
    if (!m_bulk)
        endInsertRows();
    return row;
}

int ListBoxModel::appendRow(const QStringList& cells)
{
    const int count = std::min(int(cells.size()), m_columns);
    QVarLengthArray<QByteArray, 16> utf8(count);
    QVarLengthArray<QByteArrayView, 16> views(count);
    for (int i = 0; i < count; ++i) {
        utf8[i] = cells[i].toUtf8();
        views[i] = utf8[i];
    }
    return appendRowUtf8(views.data(), count);
}

void ListBoxModel::insertRowAt(int row, const QStringList& cells)
{
    if (row >= m_rows) {
        appendRow(cells);
        return;
    }
    row = std::max(0, row);
    flushBulk();
    materializeBlankRows();
    const int count = std::min(int(cells.size()), m_columns);
    QVarLengthArray<QByteArray, 16> utf8(count);
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        utf8[i] = cells[i].toUtf8();
        bytes += size_t(utf8[i].size());
    }
    if (size_t(m_arena.size()) + bytes > kArenaLimit && m_garbage > 0)
        compactArena(bytes);
    checkArenaRoom(size_t(m_arena.size()), bytes);

    beginInsertRows(QModelIndex(), row, row);
    const size_t base = size_t(row) * size_t(m_columns);
    m_cells.insert(m_cells.begin() + ptrdiff_t(base), size_t(m_columns), CellRef{0, 0});
    for (int column = 0; column < count; ++column)
        arenaAppend(m_cells[base + size_t(column)], utf8[column]);
    m_checks.insert(m_checks.begin() + row, 0);
    if (!m_tags.empty())
        m_tags.insert(m_tags.begin() + row, QVariant());
    shiftRowKeys(m_cellChecks, row, 1);
    shiftRowKeys(m_cellTypes, row, 1);
    ++m_rows;
    ++m_cellRows;
    if (m_bulk)
        m_bulkFirst = m_rows;
    endInsertRows();
}

void ListBoxModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    if (m_rows == 1) {
        clear();
        return;
    }
    flushBulk();
    beginRemoveRows(QModelIndex(), row, row);
    if (row < m_cellRows) {
        const size_t base = size_t(row) * size_t(m_columns);
        for (size_t i = base; i < base + size_t(m_columns); ++i)
            dropCellText(m_cells[i]);
        m_cells.erase(m_cells.begin() + ptrdiff_t(base), m_cells.begin() + ptrdiff_t(base + size_t(m_columns)));
        --m_cellRows;
    }
    if (m_checks[size_t(row)])
        --m_checkedCount;
    m_checks.erase(m_checks.begin() + row);
    if (!m_tags.empty())
        m_tags.erase(m_tags.begin() + row);
    shiftRowKeys(m_cellChecks, row, -1);
    shiftRowKeys(m_cellTypes, row, -1);
    --m_rows;
    if (m_bulk)
        m_bulkFirst = m_rows;
    endRemoveRows();
}

void ListBoxModel::beginBulk()
{
    if (m_bulk)
        return;
    m_bulk = true;
    m_bulkFirst = m_rows;
}

void ListBoxModel::flushBulk()
{
    if (!m_bulk || m_bulkFirst >= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_bulkFirst, m_rows - 1);
    m_bulkFirst = m_rows;
    endInsertRows();
}

void ListBoxModel::endBulk()
{
    flushBulk();
    m_bulk = false;
}

QString ListBoxModel::cell(int row, int column) const
{
    const QByteArrayView text = cellUtf8(row, column);
    return text.isEmpty() ? QString() : QString::fromUtf8(text);
}

QByteArrayView ListBoxModel::cellUtf8(int row, int column) const
{
    if (row < 0 || row >= m_cellRows || column < 0 || column >= m_columns)
        return {};
    const CellRef& ref = m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    if (ref.length == 0)
        return {};
    return QByteArrayView(m_arena.constData() + ref.offset, qsizetype(ref.length));
}

void ListBoxModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    const QByteArray utf8 = text.toUtf8();
    if (cellUtf8(row, column) == QByteArrayView(utf8))
        return;
    materializeBlankRows();
    storeCell(size_t(row) * size_t(m_columns) + size_t(column), utf8);
    notifyCells(row, row, column, column, {Qt::DisplayRole, Qt::EditRole});
}

bool ListBoxModel::cellCheck(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    if (column == 0)
        return m_checks[size_t(row)] != 0;
    return m_cellChecks.value(cellKey(row, column), 0) != 0;
}

void ListBoxModel::setCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    if (cellCheck(row, column) == checked)
        return;
    if (column == 0) {
        m_checks[size_t(row)] = checked ? 1 : 0;
        m_checkedCount += checked ? 1 : -1;
    } else if (checked) {
        m_cellChecks.insert(cellKey(row, column), 1);
    } else {
        m_cellChecks.remove(cellKey(row, column));
    }
    notifyCells(row, row, column, column, {Qt::CheckStateRole});
}

void ListBoxModel::setAllChecks(bool checked)
{
    std::fill(m_checks.begin(), m_checks.end(), uint8_t(checked ? 1 : 0));
    m_checkedCount = checked ? m_rows : 0;
    notifyCells(0, m_rows - 1, 0, 0, {Qt::CheckStateRole});
}

int ListBoxModel::checkedCount() const
{
    return m_checkedCount;
}

QVariant ListBoxModel::rowTag(int row) const
{
    if (row < 0 || row >= m_rows || m_tags.empty())
        return {};
    return m_tags[size_t(row)];
}

void ListBoxModel::setRowTag(int row, const QVariant& tag)
{
    if (row < 0 || row >= m_rows)
        return;
    if (m_tags.empty()) {
        if (!tag.isValid())
            return;
        m_tags.resize(size_t(m_rows));
    }
    m_tags[size_t(row)] = tag;
}

QString ListBoxModel::heading(int column) const
{
    if (column < 0 || column >= m_columns)
        return {};
    return m_headings[size_t(column)];
}

void ListBoxModel::setHeading(int column, const QString& text)
{
    if (column < 0 || column >= m_columns || m_headings[size_t(column)] == text)
        return;
    m_headings[size_t(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListBoxModel::clearHeadings()
{
    for (QString& text : m_headings)
        text.clear();
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

int ListBoxModel::columnType(int column) const
{
    if (column < 0 || column >= m_columns)
        return TypeDefault;
    return m_columnTypes[size_t(column)];
}

void ListBoxModel::setColumnType(int column, int type)
{
    if (column < 0 || column >= m_columns || m_columnTypes[size_t(column)] == type)
        return;
    m_columnTypes[size_t(column)] = type;
    notifyCells(0, m_rows - 1, column, column, {});
}

int ListBoxModel::cellType(int row, int column) const
{
    if (m_cellTypes.isEmpty())
        return TypeDefault;
    return m_cellTypes.value(cellKey(row, column), TypeDefault);
}

void ListBoxModel::setCellType(int row, int column, int type)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || type < 0 || type > 255)
        return;
    if (type == TypeDefault)
        m_cellTypes.remove(cellKey(row, column));
    else
        m_cellTypes.insert(cellKey(row, column), uint8_t(type));
    notifyCells(row, row, column, column, {});
}

int ListBoxModel::effectiveType(int row, int column) const
{
    if (!m_cellTypes.isEmpty()) {
        const auto it = m_cellTypes.constFind(cellKey(row, column));
        if (it != m_cellTypes.constEnd())
            return *it;
    }
    return columnType(column);
}

size_t ListBoxModel::memoryBytes() const
{
    // A hash node holds the key and value plus about as much bookkeeping.
    constexpr size_t hashEntry = 2 * (sizeof(quint64) + sizeof(uint8_t) + 7);
    size_t bytes = size_t(m_arena.capacity()) + m_cells.capacity() * sizeof(CellRef) + m_checks.capacity()
        + m_tags.capacity() * sizeof(QVariant) + size_t(m_cellChecks.size() + m_cellTypes.size()) * hashEntry
        + m_columnTypes.capacity() * sizeof(int) + m_headings.capacity() * sizeof(QString);
    for (const QString& text : m_headings)
        bytes += size_t(text.capacity()) * sizeof(QChar);
    return bytes;
}

void ListBoxModel::notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles)
{
    // Rows still pending in a bulk fill are not known to the views yet.
    lastRow = std::min(lastRow, visibleRows() - 1);
    if (firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn), roles);
}

void ListBoxModel::shiftRowKeys(QHash<quint64, uint8_t>& hash, int row, int delta)
{
    if (hash.isEmpty())
        return;
    QHash<quint64, uint8_t> shifted;
    shifted.reserve(hash.size());
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        int r = int(it.key() >> 32);
        const int column = int(uint32_t(it.key()));
        if (delta < 0 && r == row)
            continue; // the removed row's entry goes with it
        if (r >= row)
            r += delta;
        shifted.insert(cellKey(r, column), it.value());
    }
    hash.swap(shifted);
}

void ListBoxModel::dropColumnKeys(QHash<quint64, uint8_t>& hash, int firstColumn)
{
    hash.removeIf([firstColumn](const auto& entry) { return int(uint32_t(entry.key())) >= firstColumn; });
}

