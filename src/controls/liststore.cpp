#include "controls/liststore.h"

#include "app/largepages.h"
#include "app/parallel.h"

#include <algorithm>
#include <charconv>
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
// Cell entries are addressed with 32 bits too.
constexpr size_t kCellLimit = std::numeric_limits<uint32_t>::max();
// Entries of moved or removed rows are squeezed out of the cell index once
// there are this many and they are more than half of it.
constexpr size_t kCompactCells = size_t(1) << 16;
// The fewest rows worth a thread of their own when lines are cut into cells.
constexpr qint64 kCutChunkRows = 16384;

// The whole number a number cell's text gives: an optional "-" and digits,
// as far as they go; 0 for any other text or a number beyond 32 bits.
int32_t wholeNumberOf(QByteArrayView text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : 0;
}

// Throws when `extra` more cell entries cannot be addressed.
void checkCellRoom(size_t used, size_t extra)
{
    if (extra > kCellLimit || used > kCellLimit - extra)
        throw std::length_error("ListBox: too many cells");
}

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
    unpackLines();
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
    if (m_ragged) {
        // Cells past the new last column go.
        for (RowCells& row : m_rowCells) {
            if (row.count <= uint32_t(newColumns))
                continue;
            for (uint32_t i = uint32_t(newColumns); i < row.count; ++i) {
                CellRef& ref = m_cells[size_t(row.first) + i];
                dropCellText(ref);
                ref = CellRef { 0, 0 };
            }
            m_deadCells += row.count - uint32_t(newColumns);
            row.count = uint32_t(newColumns);
        }
    } else if (newColumns < m_stride) {
        std::vector<CellRef> cells;
        cells.reserve(size_t(std::max(m_cellRows, m_reservedRows)) * size_t(newColumns));
        cells.resize(size_t(m_cellRows) * size_t(newColumns), CellRef { 0, 0 });
        for (size_t row = 0; row < size_t(m_cellRows); ++row) {
            const CellRef* from = m_cells.data() + row * size_t(m_stride);
            std::copy(from, from + newColumns, cells.data() + row * size_t(newColumns));
            for (int column = newColumns; column < m_stride; ++column)
                dropCellText(from[column]);
        }
        m_cells.swap(cells);
        m_stride = newColumns;
    }
    // A wider list changes no row: its new cells read as empty.
    m_columns = newColumns;
    m_headings.resize(size_t(newColumns));
    m_columnTypes.resize(size_t(newColumns), TypeDefault);
    if (newColumns < oldColumns) {
        dropColumnKeys(m_cellChecks, newColumns);
        dropColumnKeys(m_cellTypes, newColumns);
    }
    if (m_ragged)
        compactCells();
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
    std::vector<RowCells>().swap(m_rowCells);
    decltype(m_numbers)().swap(m_numbers);
    m_lines = false;
    std::vector<uint32_t>().swap(m_lineStarts);
    std::vector<uint32_t>().swap(m_lineEnds);
    m_ragged = false;
    m_stride = 0;
    m_deadCells = 0;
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
    std::swap(m_stride, from.m_stride);
    m_arena.swap(from.m_arena);
    m_cells.swap(from.m_cells);
    m_rowCells.swap(from.m_rowCells);
    std::swap(m_ragged, from.m_ragged);
    std::swap(m_deadCells, from.m_deadCells);
    std::swap(m_lines, from.m_lines);
    m_lineStarts.swap(from.m_lineStarts);
    m_lineEnds.swap(from.m_lineEnds);
    std::swap(m_lineDelimiter, from.m_lineDelimiter);
    std::swap(m_lineFirstColumn, from.m_lineFirstColumn);
    std::swap(m_numberFirst, from.m_numberFirst);
    std::swap(m_numberCount, from.m_numberCount);
    m_numbers.swap(from.m_numbers);
    m_numberTexts.swap(from.m_numberTexts);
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

void ListBoxModel::reserveRows(int rows, int cellBytes, qint64 cells)
{
    unpackLines();
    if (rows > 0) {
        m_reservedRows = rows;
        const size_t entries = cells >= 0 ? size_t(cells) : size_t(rows) * size_t(m_columns);
        LargePages::reserve(m_cells, std::min(entries, kCellLimit));
        if (m_ragged)
            m_rowCells.reserve(size_t(rows));
        LargePages::reserve(m_numbers, size_t(rows) * size_t(m_numberCount));
        if (!m_checks.empty())
            LargePages::reserve(m_checks, size_t(rows));
        if (!m_tags.empty())
            m_tags.reserve(size_t(rows));
    }
    if (cellBytes > 0)
        LargePages::reserve(m_arena, std::min(size_t(cellBytes), kArenaLimit));
}

void ListBoxModel::compactArena(size_t extra)
{
    unpackLines();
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
        ref = CellRef { 0, 0 };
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
    ref = CellRef { 0, 0 };
    if (size_t(m_arena.size()) + length > kArenaLimit
        || (m_garbage >= kCompactThreshold && m_garbage > size_t(m_arena.size()) / 2))
        compactArena(length);
    checkArenaRoom(size_t(m_arena.size()), length);
    arenaAppend(m_cells[index], utf8);
}

void ListBoxModel::appendCells(const QByteArrayView* cells, int count)
{
    unpackLines();
    const int used = std::clamp(count, 0, textColumns());
    QVarLengthArray<int32_t, 4> numbers(m_numberCount);
    for (int k = 0; k < m_numberCount; ++k)
        numbers[k] = m_numberFirst + k < count ? wholeNumberOf(cells[m_numberFirst + k]) : 0;
    size_t bytes = 0;
    for (int column = 0; column < used; ++column)
        bytes += size_t(cells[column].size());
    if (bytes == 0 && !m_ragged) {
        appendBlankCells();
        appendNumbers(numbers.data());
        if (!m_checks.empty())
            m_checks.push_back(0);
        if (!m_tags.empty())
            m_tags.emplace_back();
        ++m_rows;
        return;
    }
    if (size_t(m_arena.size()) + bytes > kArenaLimit && m_garbage > 0)
        compactArena(bytes);
    checkArenaRoom(size_t(m_arena.size()), bytes);

    if (!joinsDenseRows(used)) {
        QVarLengthArray<CellRef, 32> refs(used);
        for (int column = 0; column < used; ++column)
            arenaAppend(refs[column], cells[column]);
        appendRaggedRow(refs.data(), used);
    } else {
        checkCellRoom(m_cells.size(), size_t(m_stride));
        const size_t base = m_cells.size();
        m_cells.resize(base + size_t(m_stride), CellRef { 0, 0 });
        CellRef* row = m_cells.data() + base;
        for (int column = 0; column < used; ++column)
            arenaAppend(row[column], cells[column]);
        ++m_cellRows;
    }
    appendNumbers(numbers.data());
    if (!m_checks.empty())
        m_checks.push_back(0);
    if (!m_tags.empty())
        m_tags.emplace_back();
    ++m_rows;
}

void ListBoxModel::appendNumbers(const int32_t* numbers)
{
    if (m_numberCount > 0)
        m_numbers.insert(m_numbers.end(), numbers, numbers + m_numberCount);
}

void ListBoxModel::setNumberColumns(int first, int count)
{
    unpackLines();
    if (m_rows != 0)
        return;
    m_numberFirst = std::max(0, first);
    m_numberCount = std::max(0, count);
    m_numberTexts.assign(size_t(m_numberCount), {});
}

qint64 ListBoxModel::cellNumber(int row, int column) const
{
    if (row < 0 || row >= m_rows || column >= m_columns || !isNumberColumn(column))
        return 0;
    return m_numbers[size_t(row) * size_t(m_numberCount) + size_t(column - m_numberFirst)];
}

ListBoxModel::RowCells ListBoxModel::rowCells(int row) const
{
    if (m_ragged)
        return m_rowCells[size_t(row)];
    if (row < m_cellRows)
        return RowCells { uint32_t(size_t(row) * size_t(m_stride)), uint32_t(m_stride) };
    return RowCells { 0, 0 };
}

// Whether a row with `count` cells that are not all empty goes on as one of
// the rows of equal length; a row of another length, or one after blank
// rows, makes the rows differ in length.
bool ListBoxModel::joinsDenseRows(int count)
{
    if (m_ragged)
        return false;
    if (m_cellRows == 0 && m_rows > 0 && count == 1) {
        // Blank rows before the first with text: one empty entry each costs
        // no more than an index entry would.
        checkCellRoom(0, size_t(m_rows));
        m_cells.assign(size_t(m_rows), CellRef { 0, 0 });
        m_cellRows = m_rows;
    }
    if (m_cellRows == m_rows && (m_cellRows == 0 || count == m_stride)) {
        m_stride = count;
        return true;
    }
    makeRagged();
    return false;
}

void ListBoxModel::makeRagged()
{
    unpackLines();
    if (m_ragged)
        return;
    m_rowCells.reserve(size_t(std::max(m_rows, m_reservedRows)));
    m_rowCells.resize(size_t(m_rows), RowCells { 0, 0 });
    for (int row = 0; row < m_cellRows; ++row)
        m_rowCells[size_t(row)] = RowCells { uint32_t(size_t(row) * size_t(m_stride)), uint32_t(m_stride) };
    m_cellRows = 0;
    m_ragged = true;
}

// The cell entries of a new blank last row of a store without per-row
// entries: as wide as the rows before it, or none at all while the rows at
// the end are blank (they get entries only when a row with text follows).
void ListBoxModel::appendBlankCells()
{
    if (m_ragged || m_cellRows != m_rows || m_cellRows == 0)
        return;
    checkCellRoom(m_cells.size(), size_t(m_stride));
    m_cells.resize(m_cells.size() + size_t(m_stride), CellRef { 0, 0 });
    ++m_cellRows;
}

// Appends the index entries of a new last row, its trailing empty cells left
// out; the row's check and tag are the caller's.
void ListBoxModel::appendRaggedRow(const CellRef* refs, int count)
{
    while (count > 0 && refs[count - 1].length == 0)
        --count;
    checkCellRoom(m_cells.size(), size_t(count));
    const size_t first = m_cells.size();
    m_cells.insert(m_cells.end(), refs, refs + count);
    m_rowCells.push_back(RowCells { uint32_t(count > 0 ? first : 0), uint32_t(count) });
}

// Gives a row of a ragged store room for a cell in `column`: its entries
// move to the end of the index, at least doubled in number (up to the
// column count), so that filling a short row cell by cell costs amortised
// O(1) per cell.
void ListBoxModel::widenRow(int row, int column)
{
    const RowCells old = m_rowCells[size_t(row)];
    const uint32_t count
        = uint32_t(std::min<qint64>(m_columns, std::max<qint64>(column + 1, qint64(old.count) * 2)));
    checkCellRoom(m_cells.size(), count);
    const size_t first = m_cells.size();
    m_cells.resize(first + count, CellRef { 0, 0 });
    CellRef* from = m_cells.data() + old.first;
    std::copy(from, from + old.count, m_cells.data() + first);
    std::fill(from, from + old.count, CellRef { 0, 0 });
    m_deadCells += old.count;
    m_rowCells[size_t(row)] = RowCells { uint32_t(first), count };
    compactCells();
}

// Squeezes the entries of moved and removed rows out of a ragged store's
// cell index, once they are many and more than half of it.
void ListBoxModel::compactCells()
{
    if (m_deadCells < kCompactCells || m_deadCells <= m_cells.size() / 2)
        return;
    std::vector<CellRef> cells;
    cells.reserve(m_cells.size() - m_deadCells);
    for (RowCells& row : m_rowCells) {
        const CellRef* from = m_cells.data() + row.first;
        row.first = uint32_t(row.count > 0 ? cells.size() : 0);
        cells.insert(cells.end(), from, from + row.count);
    }
    m_cells.swap(cells);
    m_deadCells = 0;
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
    unpackLines();
    const int row = m_rows;
    const int used = std::clamp(count, 0, textColumns());
    const size_t arenaSize = size_t(m_arena.size());
    auto inText = [arenaSize](const TextSpan& span) {
        return span.length > 0 && span.offset <= arenaSize && span.length <= arenaSize - span.offset;
    };
    QVarLengthArray<int32_t, 4> numbers(m_numberCount);
    for (int k = 0; k < m_numberCount; ++k) {
        const int column = m_numberFirst + k;
        numbers[k] = column < count && inText(cells[column])
            ? wholeNumberOf(QByteArrayView(m_arena.constData() + cells[column].offset, cells[column].length))
            : 0;
    }
    bool blank = true;
    for (int column = 0; column < used && blank; ++column)
        blank = !inText(cells[column]);
    const bool dense = !blank && joinsDenseRows(used);
    if (!m_bulk)
        beginInsertRows(QModelIndex(), row, row);
    if (m_ragged) {
        QVarLengthArray<CellRef, 32> refs(used);
        for (int column = 0; column < used; ++column)
            refs[column] = inText(cells[column]) ? CellRef { cells[column].offset, cells[column].length }
                                                 : CellRef { 0, 0 };
        appendRaggedRow(refs.data(), used);
    } else if (blank) {
        appendBlankCells();
    } else if (dense) {
        checkCellRoom(m_cells.size(), size_t(m_stride));
        const size_t base = m_cells.size();
        m_cells.resize(base + size_t(m_stride), CellRef { 0, 0 });
        CellRef* refs = m_cells.data() + base;
        for (int column = 0; column < used; ++column) {
            if (inText(cells[column]))
                refs[column] = CellRef { cells[column].offset, cells[column].length };
        }
        ++m_cellRows;
    }
    appendNumbers(numbers.data());
    if (!m_checks.empty())
        m_checks.push_back(0);
    if (!m_tags.empty())
        m_tags.emplace_back();
    ++m_rows;
    if (!m_bulk)
        endInsertRows();
    return row;
}

void ListBoxModel::appendRowBlock(const RowBlock& block)
{
    unpackLines();
    const size_t rows = block.rowEnds.size();
    if (rows == 0)
        return;
    size_t shift = 0;
    size_t textSize = size_t(m_arena.size());
    if (block.ownText) {
        const size_t bytes = size_t(block.text.size());
        if (textSize + bytes > kArenaLimit && m_garbage > 0)
            compactArena(bytes);
        checkArenaRoom(size_t(m_arena.size()), bytes);
        shift = size_t(m_arena.size());
        textSize = size_t(block.text.size());
        m_arena.append(block.text);
    }
    // A span that does not lie within its text reads as an empty cell.
    auto refOf = [shift, textSize](const TextSpan& span) {
        if (span.length == 0 || span.offset > textSize || span.length > textSize - span.offset)
            return CellRef { 0, 0 };
        return CellRef { uint32_t(span.offset + shift), span.length };
    };
    const int first = m_rows;
    if (!m_bulk)
        beginInsertRows(QModelIndex(), first, first + int(rows) - 1);
    // Room as a row-by-row fill would make it, at least doubling.
    auto grow = [](auto& vector, size_t extra) {
        if (vector.size() + extra > vector.capacity())
            vector.reserve(std::max(vector.size() + extra, 2 * vector.capacity()));
    };
    if (!m_ragged)
        grow(m_cells, block.cells.size());
    grow(m_numbers, rows * size_t(m_numberCount));
    if (!m_checks.empty())
        grow(m_checks, rows);
    size_t from = 0;
    QVarLengthArray<CellRef, 32> refs;
    for (size_t row = 0; row < rows; ++row) {
        const size_t to = std::max<size_t>(from, block.rowEnds[row]);
        const int count = int(std::min<size_t>(to - from, size_t(textColumns())));
        const TextSpan* cells = block.cells.data() + from;
        from = to;
        if (!m_ragged) {
            bool blank = true;
            for (int column = 0; column < count && blank; ++column)
                blank = refOf(cells[column]).length == 0;
            if (blank) {
                appendBlankCells();
            } else if (joinsDenseRows(count)) {
                checkCellRoom(m_cells.size(), size_t(m_stride));
                for (int column = 0; column < count; ++column)
                    m_cells.push_back(refOf(cells[column]));
                ++m_cellRows;
            }
        }
        if (m_ragged) {
            refs.resize(count);
            for (int column = 0; column < count; ++column)
                refs[column] = refOf(cells[column]);
            appendRaggedRow(refs.data(), count);
        }
        if (m_numberCount > 0) {
            const size_t at = row * size_t(m_numberCount);
            for (int k = 0; k < m_numberCount; ++k)
                m_numbers.push_back(
                    at + size_t(k) < block.numbers.size() ? block.numbers[at + size_t(k)] : 0);
        }
        if (!m_checks.empty())
            m_checks.push_back(0);
        if (!m_tags.empty())
            m_tags.emplace_back();
        ++m_rows;
    }
    if (!m_bulk)
        endInsertRows();
}

// Checks and tags, where the store keeps them, for rows just added.
void ListBoxModel::fitRowExtras()
{
    if (!m_checks.empty())
        m_checks.resize(size_t(m_rows), 0);
    if (!m_tags.empty())
        m_tags.resize(size_t(m_rows));
}

void ListBoxModel::appendBlankRows(int count)
{
    unpackLines();
    if (count <= 0)
        return;
    // Blank rows after rows without any cell take no cell index: only the
    // count, their numbers, checks and tags grow.
    if (m_ragged || m_cellRows > 0
        || size_t(m_rows) + size_t(count) > size_t(std::numeric_limits<int>::max())) {
        for (int row = 0; row < count; ++row)
            appendRowUtf8(nullptr, 0);
        return;
    }
    if (!m_bulk)
        beginInsertRows(QModelIndex(), m_rows, m_rows + count - 1);
    m_numbers.resize(m_numbers.size() + size_t(count) * size_t(m_numberCount), 0);
    m_rows += count;
    fitRowExtras();
    if (!m_bulk)
        endInsertRows();
}

// The row's whole numbers for the number columns (zeros without any),
// after its cells.
void ListBoxModel::RowWriter::putNumbers(const int32_t* numbers)
{
    if (m_block) {
        for (int k = 0; k < m_numberCount; ++k)
            m_block->numbers.push_back(numbers ? numbers[k] : 0);
        return;
    }
    int32_t* number = m_store->m_numbers.data() + m_numberAt;
    for (int k = 0; k < m_numberCount; ++k)
        number[k] = numbers ? numbers[k] : 0;
    m_numberAt += size_t(m_numberCount);
}

void ListBoxModel::RowWriter::append(const TextSpan* cells, const int32_t* numbers)
{
    if (m_left == 0)
        return;
    --m_left;
    if (m_block) {
        for (int column = 0; column < m_width; ++column)
            m_block->cells.push_back(cells[column]);
        m_block->endRow();
        putNumbers(numbers);
        return;
    }
    const size_t textSize = size_t(m_store->m_arena.size());
    CellRef* out = m_store->m_cells.data() + m_cellAt;
    for (int column = 0; column < m_width; ++column) {
        // A span that does not lie within the text reads as an empty cell.
        const TextSpan& span = cells[column];
        const bool inText
            = span.length > 0 && span.offset <= textSize && span.length <= textSize - span.offset;
        out[column] = inText ? CellRef(span.offset, span.length) : CellRef(0, 0);
    }
    m_cellAt += size_t(m_width);
    putNumbers(numbers);
}

void ListBoxModel::RowWriter::appendTexts(const QByteArrayView* cells, const int32_t* numbers)
{
    if (m_left == 0)
        return;
    if (m_block) {
        --m_left;
        for (int column = 0; column < m_width; ++column)
            m_block->addText(cells[column]);
        m_block->endRow();
        putNumbers(numbers);
        return;
    }
    // Offsets into the chunk's own text for now; they move with the text
    // when it joins the store's. The text grows in steps that at least
    // double it, and each row is copied in with one check for room.
    --m_left;
    size_t bytes = 0;
    for (int column = 0; column < m_width; ++column)
        bytes += size_t(cells[column].size());
    if (m_textUsed + bytes > size_t(m_text.size()))
        m_text.resize(qsizetype(std::max(m_textUsed + bytes, 2 * size_t(m_text.size()))));
    char* text = m_text.data();
    CellRef* at = m_store->m_cells.data() + m_cellAt;
    for (int column = 0; column < m_width; ++column) {
        const QByteArrayView cell = cells[column];
        if (cell.isEmpty()) {
            at[column] = CellRef(0, 0);
            continue;
        }
        std::memcpy(text + m_textUsed, cell.data(), size_t(cell.size()));
        at[column] = CellRef(uint32_t(m_textUsed), uint32_t(cell.size()));
        m_textUsed += size_t(cell.size());
    }
    m_cellAt += size_t(m_width);
    putNumbers(numbers);
}

void ListBoxModel::appendRowsInChunks(const std::vector<size_t>& rowsPerChunk, int width,
    const std::function<void(size_t chunk, RowWriter& writer)>& fill, RowText text, size_t bytesPerRow)
{
    unpackLines();
    size_t rows = 0;
    for (const size_t count : rowsPerChunk)
        rows += count;
    if (rows == 0 || width <= 0)
        return;
    const std::vector<TextSpan> empty(size_t(width), TextSpan { 0, 0 });
    const std::vector<QByteArrayView> none(static_cast<size_t>(width));
    const bool alike = width <= textColumns() && !m_ragged && m_cellRows == m_rows
        && (m_cellRows == 0 || width == m_stride)
        && size_t(m_rows) + rows <= size_t(std::numeric_limits<int>::max());
    if (!alike) {
        // The rows are gathered first, so that a failing fill adds none,
        // then go in through the general path.
        RowBlock block;
        block.ownText = text == RowText::Own;
        for (size_t c = 0; c < rowsPerChunk.size(); ++c) {
            RowWriter writer;
            writer.m_block = &block;
            writer.m_width = width;
            writer.m_numberCount = m_numberCount;
            writer.m_left = rowsPerChunk[c];
            fill(c, writer);
            while (writer.m_left > 0) {
                if (text == RowText::Own)
                    writer.appendTexts(none.data());
                else
                    writer.append(empty.data());
            }
        }
        appendRowBlock(block);
        return;
    }
    const size_t cellBase = m_cells.size();
    const size_t numberBase = m_numbers.size();
    const size_t cells = rows * size_t(width);
    const size_t numbers = rows * size_t(m_numberCount);
    checkCellRoom(cellBase, cells);
    if (m_cells.capacity() < cellBase + cells)
        LargePages::reserve(m_cells, cellBase + cells);
    if (m_numbers.capacity() < numberBase + numbers)
        LargePages::reserve(m_numbers, numberBase + numbers);
    const int oldStride = m_stride;
    // The new room is written once, by the chunks.
    m_cells.resize(cellBase + cells);
    m_numbers.resize(numberBase + numbers);
    m_stride = width;
    std::vector<RowWriter> writers(rowsPerChunk.size());
    std::vector<size_t> firstCell(rowsPerChunk.size() + 1);
    size_t row = 0;
    for (size_t c = 0; c < rowsPerChunk.size(); ++c) {
        writers[c].m_store = this;
        writers[c].m_width = width;
        writers[c].m_numberCount = m_numberCount;
        writers[c].m_cellAt = cellBase + row * size_t(width);
        writers[c].m_numberAt = numberBase + row * size_t(m_numberCount);
        writers[c].m_left = rowsPerChunk[c];
        firstCell[c] = writers[c].m_cellAt;
        row += rowsPerChunk[c];
    }
    firstCell.back() = cellBase + cells;
    try {
        Parallel::forEachChunk(rowsPerChunk.size(), [&](size_t c) {
            if (text == RowText::Own) {
                LargePages::reserve(writers[c].m_text, rowsPerChunk[c] * bytesPerRow);
                writers[c].m_text.resize(writers[c].m_text.capacity());
            }
            fill(c, writers[c]);
            // Rows the chunk did not write are empty.
            while (writers[c].m_left > 0) {
                if (text == RowText::Own)
                    writers[c].appendTexts(none.data());
                else
                    writers[c].append(empty.data());
            }
        });
        if (text == RowText::Own)
            joinChunkTexts(writers, firstCell);
    } catch (...) {
        m_cells.resize(cellBase);
        m_numbers.resize(numberBase);
        m_stride = oldStride;
        throw;
    }
    if (!m_bulk)
        beginInsertRows(QModelIndex(), m_rows, m_rows + int(rows) - 1);
    m_rows += int(rows);
    m_cellRows = m_rows;
    fitRowExtras();
    if (!m_bulk)
        endInsertRows();
}

// The own texts of rows written in chunks join the store's text one after
// another, each chunk's cells moving with its text; cell entries from
// firstCell[c] to firstCell[c + 1] belong to chunk c.
void ListBoxModel::joinChunkTexts(std::vector<RowWriter>& writers, const std::vector<size_t>& firstCell)
{
    size_t bytes = 0;
    std::vector<size_t> textAt(writers.size());
    for (size_t c = 0; c < writers.size(); ++c) {
        textAt[c] = bytes;
        bytes += writers[c].m_textUsed;
    }
    if (size_t(m_arena.size()) + bytes > kArenaLimit && m_garbage > 0) {
        // Room made by squeezing out dead text, with the new rows' entries
        // (which point into their chunks' texts) kept aside meanwhile.
        const size_t cellBase = firstCell.front();
        std::vector<CellRef> fresh(m_cells.begin() + ptrdiff_t(cellBase), m_cells.end());
        m_cells.resize(cellBase);
        compactArena(bytes);
        m_cells.insert(m_cells.end(), fresh.begin(), fresh.end());
    }
    checkArenaRoom(size_t(m_arena.size()), bytes);
    const size_t textBase = size_t(m_arena.size());
    m_arena.resize(qsizetype(textBase + bytes));
    LargePages::prefer(m_arena.data() + textBase, bytes);
    char* const arena = m_arena.data();
    CellRef* const refs = m_cells.data();
    Parallel::forEachChunk(writers.size(), [&](size_t c) {
        const QByteArray& own = writers[c].m_text;
        if (writers[c].m_textUsed > 0)
            std::memcpy(arena + textBase + textAt[c], own.constData(), writers[c].m_textUsed);
        const auto shift = uint32_t(textBase + textAt[c]);
        for (size_t i = firstCell[c]; i < firstCell[c + 1]; ++i) {
            if (refs[i].length > 0)
                refs[i].offset += shift;
        }
        writers[c].m_text = QByteArray();
    });
}

bool ListBoxModel::adoptLines(
    std::vector<uint32_t> starts, std::vector<uint32_t> ends, char delimiter, int firstColumn)
{
    flushBulk();
    if (m_rows != 0 || m_lines || m_numberCount > 0 || starts.size() != ends.size()
        || starts.size() > size_t(std::numeric_limits<int>::max()))
        return false;
    if (starts.empty())
        return true; // no rows to add
    if (firstColumn < 0 || firstColumn >= m_columns)
        return false;
    const size_t textSize = size_t(m_arena.size());
    for (size_t row = 0; row < starts.size(); ++row) {
        if (starts[row] > ends[row] || ends[row] > textSize)
            return false;
    }
    const int rows = int(starts.size());
    if (!m_bulk)
        beginInsertRows(QModelIndex(), 0, rows - 1);
    m_lineStarts = std::move(starts);
    m_lineEnds = std::move(ends);
    m_lineDelimiter = delimiter;
    m_lineFirstColumn = firstColumn;
    m_lines = true;
    m_rows = rows;
    fitRowExtras();
    if (!m_bulk)
        endInsertRows();
    return true;
}

QByteArrayView ListBoxModel::lineCell(int row, int column) const
{
    if (column < m_lineFirstColumn)
        return {};
    const char* const text = m_arena.constData();
    uint32_t at = m_lineStarts[size_t(row)];
    const uint32_t end = m_lineEnds[size_t(row)];
    for (int k = m_lineFirstColumn; k < column; ++k) {
        const auto* next = static_cast<const char*>(std::memchr(text + at, m_lineDelimiter, end - at));
        if (!next)
            return {};
        at = uint32_t(next - text) + 1;
    }
    const auto* next = static_cast<const char*>(std::memchr(text + at, m_lineDelimiter, end - at));
    const uint32_t fieldEnd = next ? uint32_t(next - text) : end;
    return QByteArrayView(text + at, qsizetype(fieldEnd - at));
}

void ListBoxModel::unpackLines()
{
    if (!m_lines)
        return;
    // Each row's cells as entries, cut from its line once more, rows side by
    // side. The lines go only once that has worked.
    const int width = m_columns;
    const size_t count = size_t(m_rows) * size_t(width);
    checkCellRoom(0, count);
    std::vector<CellRef> cells;
    LargePages::reserve(cells, count);
    cells.resize(count);
    const std::vector<Parallel::Chunk> chunks = Parallel::chunks(m_rows, kCutChunkRows);
    const char* const text = m_arena.constData();
    Parallel::forEachChunk(chunks.size(), [&](size_t c) {
        for (qint64 row = chunks[c].begin; row < chunks[c].end; ++row) {
            CellRef* out = cells.data() + size_t(row) * size_t(width);
            for (int column = 0; column < width; ++column) {
                const QByteArrayView cell = lineCell(int(row), column);
                out[column] = cell.isEmpty() ? CellRef(0, 0)
                                             : CellRef(uint32_t(cell.data() - text), uint32_t(cell.size()));
            }
        }
    });
    m_cells.swap(cells);
    m_stride = width;
    m_cellRows = m_rows;
    m_lines = false;
    std::vector<uint32_t>().swap(m_lineStarts);
    std::vector<uint32_t>().swap(m_lineEnds);
}

ListBoxModel::TextSpan ListBoxModel::cellSpan(int row, int column) const
{
    const QByteArrayView cell = cellUtf8(row, column);
    if (cell.isEmpty())
        return TextSpan { 0, 0 };
    return TextSpan { uint32_t(cell.data() - m_arena.constData()), uint32_t(cell.size()) };
}

// Before a change inside the rows: blank rows at the end that are to get
// cells, or rows before them, make the rows differ in length.
void ListBoxModel::materializeBlankRows()
{
    unpackLines();
    if (!m_ragged && m_cellRows < m_rows)
        makeRagged();
}

int ListBoxModel::appendRowUtf8(const QByteArrayView* cells, int count)
{
    unpackLines();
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
    unpackLines();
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
    unpackLines();
    if (row >= m_rows) {
        appendRow(cells);
        return;
    }
    row = std::max(0, row);
    flushBulk();
    materializeBlankRows();
    const int given = std::min(int(cells.size()), m_columns);
    const int count = std::min(given, textColumns());
    QVarLengthArray<QByteArray, 16> utf8(given);
    size_t bytes = 0;
    for (int i = 0; i < given; ++i) {
        utf8[i] = cells[i].toUtf8();
        if (i < count)
            bytes += size_t(utf8[i].size());
    }
    if (size_t(m_arena.size()) + bytes > kArenaLimit && m_garbage > 0)
        compactArena(bytes);
    checkArenaRoom(size_t(m_arena.size()), bytes);

    if (!m_ragged && (m_cellRows < m_rows || count != m_stride))
        makeRagged();
    if (m_ragged) {
        checkCellRoom(m_cells.size(), size_t(count));
    } else {
        checkCellRoom(m_cells.size(), size_t(m_stride));
    }

    beginInsertRows(QModelIndex(), row, row);
    if (m_ragged) {
        QVarLengthArray<CellRef, 32> refs(count);
        for (int column = 0; column < count; ++column)
            arenaAppend(refs[column], utf8[column]);
        appendRaggedRow(refs.data(), count);
        std::rotate(m_rowCells.begin() + row, m_rowCells.end() - 1, m_rowCells.end());
    } else {
        const size_t base = size_t(row) * size_t(m_stride);
        m_cells.insert(m_cells.begin() + ptrdiff_t(base), size_t(m_stride), CellRef { 0, 0 });
        for (int column = 0; column < count; ++column)
            arenaAppend(m_cells[base + size_t(column)], utf8[column]);
        ++m_cellRows;
    }
    for (int k = 0; k < m_numberCount; ++k) {
        const int column = m_numberFirst + k;
        m_numbers.insert(m_numbers.begin() + ptrdiff_t(size_t(row) * size_t(m_numberCount) + size_t(k)),
            column < given ? wholeNumberOf(utf8[column]) : 0);
    }
    if (!m_checks.empty())
        m_checks.insert(m_checks.begin() + row, 0);
    if (!m_tags.empty())
        m_tags.insert(m_tags.begin() + row, QVariant());
    shiftRowKeys(m_cellChecks, row, 1);
    shiftRowKeys(m_cellTypes, row, 1);
    ++m_rows;
    if (m_bulk)
        m_bulkFirst = m_rows;
    endInsertRows();
}

void ListBoxModel::removeRowAt(int row)
{
    unpackLines();
    if (row < 0 || row >= m_rows)
        return;
    if (m_rows == 1) {
        clear();
        return;
    }
    flushBulk();
    beginRemoveRows(QModelIndex(), row, row);
    if (m_ragged) {
        const RowCells cells = m_rowCells[size_t(row)];
        for (uint32_t i = 0; i < cells.count; ++i) {
            CellRef& ref = m_cells[size_t(cells.first) + i];
            dropCellText(ref);
            ref = CellRef { 0, 0 };
        }
        m_deadCells += cells.count;
        m_rowCells.erase(m_rowCells.begin() + row);
        compactCells();
    } else if (row < m_cellRows) {
        const size_t base = size_t(row) * size_t(m_stride);
        for (size_t i = base; i < base + size_t(m_stride); ++i)
            dropCellText(m_cells[i]);
        m_cells.erase(
            m_cells.begin() + ptrdiff_t(base), m_cells.begin() + ptrdiff_t(base + size_t(m_stride)));
        --m_cellRows;
    }
    if (m_numberCount > 0) {
        const auto at = m_numbers.begin() + ptrdiff_t(size_t(row) * size_t(m_numberCount));
        m_numbers.erase(at, at + m_numberCount);
    }
    if (!m_checks.empty()) {
        if (m_checks[size_t(row)])
            --m_checkedCount;
        m_checks.erase(m_checks.begin() + row);
    }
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
    if (row < 0 || column < 0 || column >= m_columns)
        return {};
    if (isNumberColumn(column)) {
        if (row >= m_rows)
            return {};
        std::array<char, 12>& text = m_numberTexts[size_t(column - m_numberFirst)];
        const auto end = std::to_chars(text.data(), text.data() + text.size(), cellNumber(row, column)).ptr;
        return QByteArrayView(text.data(), end - text.data());
    }
    if (m_lines)
        return row < m_rows ? lineCell(row, column) : QByteArrayView();
    size_t index;
    if (m_ragged) {
        if (row >= m_rows)
            return {};
        const RowCells cells = m_rowCells[size_t(row)];
        if (uint32_t(column) >= cells.count)
            return {};
        index = size_t(cells.first) + size_t(column);
    } else {
        if (row >= m_cellRows || column >= m_stride)
            return {};
        index = size_t(row) * size_t(m_stride) + size_t(column);
    }
    const CellRef& ref = m_cells[index];
    if (ref.length == 0)
        return {};
    return QByteArrayView(m_arena.constData() + ref.offset, qsizetype(ref.length));
}

void ListBoxModel::cellsUtf8(int row, int firstColumn, int count, QByteArrayView* cells) const
{
    if (!m_lines || row < 0 || row >= m_rows || firstColumn < 0) {
        for (int k = 0; k < count; ++k)
            cells[k] = cellUtf8(row, firstColumn + k);
        return;
    }
    // One walk along the line: the fields before the first asked for are
    // passed over, then each asked-for cell ends at the next delimiter.
    const char* const text = m_arena.constData();
    uint32_t at = m_lineStarts[size_t(row)];
    const uint32_t end = m_lineEnds[size_t(row)];
    bool more = true; // a field starts at `at`
    for (int column = m_lineFirstColumn; column < firstColumn && more; ++column) {
        const auto* next = static_cast<const char*>(std::memchr(text + at, m_lineDelimiter, end - at));
        more = next != nullptr;
        if (more)
            at = uint32_t(next - text) + 1;
    }
    for (int k = 0; k < count; ++k) {
        const int column = firstColumn + k;
        if (column < m_lineFirstColumn || column >= m_columns || !more) {
            cells[k] = QByteArrayView();
            continue;
        }
        const auto* next = static_cast<const char*>(std::memchr(text + at, m_lineDelimiter, end - at));
        const uint32_t fieldEnd = next ? uint32_t(next - text) : end;
        cells[k] = fieldEnd > at ? QByteArrayView(text + at, qsizetype(fieldEnd - at)) : QByteArrayView();
        more = next != nullptr;
        if (more)
            at = fieldEnd + 1;
    }
}

void ListBoxModel::setCell(int row, int column, const QString& text)
{
    unpackLines();
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    const QByteArray utf8 = text.toUtf8();
    if (cellUtf8(row, column) == QByteArrayView(utf8))
        return;
    if (isNumberColumn(column)) {
        m_numbers[size_t(row) * size_t(m_numberCount) + size_t(column - m_numberFirst)] = wholeNumberOf(utf8);
        notifyCells(row, row, column, column, { Qt::DisplayRole, Qt::EditRole });
        return;
    }
    materializeBlankRows();
    if (!m_ragged && column >= m_stride)
        makeRagged();
    if (!m_ragged) {
        storeCell(size_t(row) * size_t(m_stride) + size_t(column), utf8);
    } else {
        if (uint32_t(column) >= m_rowCells[size_t(row)].count)
            widenRow(row, column);
        storeCell(size_t(m_rowCells[size_t(row)].first) + size_t(column), utf8);
    }
    notifyCells(row, row, column, column, { Qt::DisplayRole, Qt::EditRole });
}

bool ListBoxModel::cellCheck(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    if (column == 0)
        return !m_checks.empty() && m_checks[size_t(row)] != 0;
    return m_cellChecks.value(cellKey(row, column), 0) != 0;
}

void ListBoxModel::setCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    if (cellCheck(row, column) == checked)
        return;
    if (column == 0) {
        if (m_checks.empty())
            m_checks.resize(size_t(m_rows), 0);
        m_checks[size_t(row)] = checked ? 1 : 0;
        m_checkedCount += checked ? 1 : -1;
    } else if (checked) {
        m_cellChecks.insert(cellKey(row, column), 1);
    } else {
        m_cellChecks.remove(cellKey(row, column));
    }
    notifyCells(row, row, column, column, { Qt::CheckStateRole });
}

void ListBoxModel::setAllChecks(bool checked)
{
    if (checked)
        m_checks.assign(size_t(m_rows), 1);
    else
        std::fill(m_checks.begin(), m_checks.end(), uint8_t(0));
    m_checkedCount = checked ? m_rows : 0;
    notifyCells(0, m_rows - 1, 0, 0, { Qt::CheckStateRole });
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
    size_t bytes = size_t(m_arena.capacity()) + m_cells.capacity() * sizeof(CellRef)
        + m_rowCells.capacity() * sizeof(RowCells) + m_numbers.capacity() * sizeof(int32_t)
        + (m_lineStarts.capacity() + m_lineEnds.capacity()) * sizeof(uint32_t) + m_checks.capacity()
        + m_tags.capacity() * sizeof(QVariant) + size_t(m_cellChecks.size() + m_cellTypes.size()) * hashEntry
        + m_columnTypes.capacity() * sizeof(int) + m_headings.capacity() * sizeof(QString);
    for (const QString& text : m_headings)
        bytes += size_t(text.capacity()) * sizeof(QChar);
    return bytes;
}

void ListBoxModel::notifyCells(
    int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles)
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
