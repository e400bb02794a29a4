#include "controls/liststore.h"

#include "app/largepages.h"
#include "app/parallel.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Offsets into the text are 32-bit.
constexpr size_t kTextLimit = std::numeric_limits<uint32_t>::max();
// Dead text is squeezed out once it is both this large and more than half of
// the text, so repeated edits cost amortised O(1) each.
constexpr size_t kCompactText = size_t(1) << 20;
// Cell entries are addressed with 32 bits too.
constexpr size_t kEntryLimit = std::numeric_limits<uint32_t>::max();
// Entries of moved or removed rows are squeezed out once there are this many
// and they are more than half of all entries.
constexpr size_t kCompactEntries = size_t(1) << 16;

// The whole number a number cell's text gives: an optional "-" and digits,
// as far as they go; 0 for any other text or a number beyond 32 bits.
int32_t wholeNumberOf(QByteArrayView text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : 0;
}

// The roles a change of cells' texts and of checks touches, made once when
// the program starts: a change that is made must not fail on telling the
// views of it.
const QList<int> kTextRoles { Qt::DisplayRole, Qt::EditRole };
const QList<int> kCheckRoles { Qt::CheckStateRole };

// Throws when `extra` more cell entries cannot be addressed.
void checkEntryRoom(size_t used, size_t extra)
{
    if (extra > kEntryLimit || used > kEntryLimit - extra)
        throw std::length_error("ListStore: too many cells");
}

// Throws when `extra` more bytes of text go beyond `limit`.
void checkTextRoom(size_t used, size_t extra, size_t limit)
{
    if (extra > limit || used > limit - extra)
        throw std::length_error("ListStore: no room for the cell text");
}

// Room for `extra` more elements, growing at least twofold, so that many
// single additions cost amortised O(1) each.
template <class Container> void reserveMore(Container& container, size_t extra)
{
    const size_t size = size_t(container.size());
    if (size_t(container.capacity()) - size < extra)
        container.reserve(
            decltype(container.capacity())(std::max(size + extra, 2 * size_t(container.capacity()))));
}

// Where a line's fields lie: the field that starts at `at` ends at the next
// delimiter or at the line's end. Calls cell(k, start, end) for field k = 0,
// 1, ... as long as it returns true and there are fields.
template <class F> void forEachField(const char* text, uint32_t at, uint32_t end, char delimiter, F&& cell)
{
    for (int k = 0;; ++k) {
        const auto* next = static_cast<const char*>(std::memchr(text + at, delimiter, end - at));
        const uint32_t fieldEnd = next ? uint32_t(next - text) : end;
        if (!cell(k, at, fieldEnd) || !next)
            return;
        at = fieldEnd + 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Text

QByteArrayView ListStore::Text::view(CellRef ref) const
{
    if (ref.length == 0)
        return {};
    const auto partsEnd = uint32_t(partsSize());
    if (ref.offset >= partsEnd)
        return QByteArrayView(own.constData() + (ref.offset - partsEnd), qsizetype(ref.length));
    // The part that holds the offset: nearly always the only one.
    size_t k = 0;
    if (partEnds.size() > 1)
        k = size_t(std::upper_bound(partEnds.begin(), partEnds.end(), ref.offset) - partEnds.begin());
    const uint32_t start = k > 0 ? partEnds[k - 1] : 0;
    return QByteArrayView(parts[k].constData() + (ref.offset - start), qsizetype(ref.length));
}

void ListStore::Text::addPart(QByteArray&& part)
{
    // Room first: `part` is taken only when nothing can fail any more.
    parts.reserve(parts.size() + 1);
    partEnds.reserve(partEnds.size() + 1);
    const auto end = uint32_t(partsSize() + size_t(part.size()));
    parts.push_back(std::move(part));
    partEnds.push_back(end);
}

void ListStore::Text::freeze()
{
    if (own.isEmpty())
        return;
    // Small parts are joined rather than piled up: a search after each of
    // many small edits would otherwise add a part each time.
    constexpr qsizetype kSmallPart = qsizetype(1) << 20;
    if (!parts.empty() && parts.back().size() + own.size() <= kSmallPart) {
        QByteArray joined;
        joined.reserve(parts.back().size() + own.size());
        joined.append(parts.back());
        joined.append(own);
        parts.back() = std::move(joined);
        partEnds.back() += uint32_t(own.size());
        own = QByteArray();
        return;
    }
    // The room the own part kept for growing is given back (shrinking in
    // place), as nothing is appended to a part.
    own.squeeze();
    addPart(std::move(own));
    own = QByteArray();
}

size_t ListStore::Text::partsCapacity() const
{
    size_t bytes = 0;
    for (const QByteArray& part : parts)
        bytes += size_t(part.capacity());
    return bytes;
}

ListStore::CellRef ListStore::Text::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return CellRef(0, 0);
    const CellRef ref(uint32_t(size()), uint32_t(bytes.size()));
    own.append(bytes.data(), bytes.size());
    return ref;
}

// ---------------------------------------------------------------------------
// CellIndex

ListStore::RowSpan ListStore::CellIndex::span(int row) const
{
    if (m_ragged)
        return row < int(m_spans.size()) ? m_spans[size_t(row)] : RowSpan { 0, 0 };
    if (row < m_cellRows)
        return RowSpan { uint32_t(size_t(row) * size_t(m_stride)), uint32_t(m_stride) };
    return RowSpan { 0, 0 };
}

size_t ListStore::CellIndex::memoryBytes() const
{
    return m_entries.capacity() * sizeof(CellRef) + m_spans.capacity() * sizeof(RowSpan);
}

auto ListStore::CellIndex::joinOf(int rows, int count, bool blank) const -> Join
{
    if (m_ragged)
        return Join::Ragged;
    if (blank && (m_cellRows < rows || m_cellRows == 0))
        return Join::BlankTail;
    if (m_cellRows == rows && (m_cellRows == 0 || count == m_stride || (blank && count < m_stride)))
        return Join::Alike;
    return Join::Ragged;
}

void ListStore::CellIndex::reserveRow(int rows, int count, bool blank)
{
    const Join join = joinOf(rows, count, blank);
    if (join == Join::BlankTail)
        return;
    checkEntryRoom(m_entries.size(), size_t(std::max(count, m_stride)));
    reserveMore(m_entries, size_t(std::max(count, m_stride)));
    // A row that makes the rows ragged needs a span for every row.
    if (join == Join::Ragged)
        reserveMore(m_spans, size_t(rows) + 1 - std::min(m_spans.size(), size_t(rows) + 1));
}

void ListStore::CellIndex::appendRow(int rows, const CellRef* refs, int count)
{
    bool blank = true;
    for (int column = 0; column < count && blank; ++column)
        blank = refs[column].length == 0;
    switch (joinOf(rows, count, blank)) {
    case Join::BlankTail:
        return; // the blank rows at the end grow
    case Join::Alike: {
        if (m_cellRows == 0)
            m_stride = count;
        const size_t at = m_entries.size();
        m_entries.resize(at + size_t(m_stride), CellRef(0, 0));
        std::copy(refs, refs + std::min(count, m_stride), m_entries.begin() + ptrdiff_t(at));
        ++m_cellRows;
        return;
    }
    case Join::Ragged:
        break;
    }
    makeRagged(rows);
    // Trailing empty cells take no entries.
    while (count > 0 && refs[count - 1].length == 0)
        --count;
    const size_t first = m_entries.size();
    m_entries.insert(m_entries.end(), refs, refs + count);
    m_spans.push_back(RowSpan { uint32_t(count > 0 ? first : 0), uint32_t(count) });
}

ListStore::CellIndex::Saved ListStore::CellIndex::save() const
{
    return Saved { m_entries.size(), m_spans.size(), m_stride, m_cellRows, m_ragged };
}

void ListStore::CellIndex::restore(const Saved& saved)
{
    m_entries.resize(saved.entries);
    if (saved.ragged)
        m_spans.resize(saved.spans);
    else
        std::vector<RowSpan>().swap(m_spans);
    m_stride = saved.stride;
    m_cellRows = saved.cellRows;
    m_ragged = saved.ragged;
}

ListStore::CellRef* ListStore::CellIndex::appendRoom(int before, size_t rows, int width)
{
    const size_t count = rows * size_t(width);
    checkEntryRoom(m_entries.size(), count);
    const bool alike = !m_ragged && m_cellRows == before && (m_cellRows == 0 || m_stride == width);
    if (!alike)
        makeRagged(before);
    const size_t first = m_entries.size();
    if (m_entries.capacity() < first + count)
        LargePages::reserve(m_entries, std::max(first + count, 2 * m_entries.capacity()));
    if (m_ragged) {
        reserveMore(m_spans, rows);
        for (size_t row = 0; row < rows; ++row)
            m_spans.push_back(RowSpan { uint32_t(first + row * size_t(width)), uint32_t(width) });
    } else {
        m_stride = width;
        m_cellRows = before + int(rows);
    }
    // The room is written once, by the rows that fill it.
    m_entries.resize(first + count);
    return m_entries.data() + first;
}

size_t ListStore::CellIndex::removeRow(int row)
{
    size_t bytes = 0;
    if (m_ragged) {
        const RowSpan span = m_spans[size_t(row)];
        for (uint32_t i = 0; i < span.count; ++i) {
            CellRef& ref = m_entries[size_t(span.first) + i];
            bytes += ref.length;
            ref = CellRef(0, 0);
        }
        m_deadEntries += span.count;
        m_spans.erase(m_spans.begin() + row);
        compact();
    } else if (row < m_cellRows) {
        const auto first = m_entries.begin() + ptrdiff_t(size_t(row) * size_t(m_stride));
        for (auto it = first; it != first + m_stride; ++it)
            bytes += it->length;
        m_entries.erase(first, first + m_stride);
        --m_cellRows;
    }
    return bytes;
}

size_t ListStore::CellIndex::entry(int rows, int row, int column, int columns)
{
    if (!m_ragged) {
        if (row < m_cellRows && column < m_stride)
            return size_t(row) * size_t(m_stride) + size_t(column);
        makeRagged(rows);
    }
    const RowSpan old = m_spans[size_t(row)];
    if (uint32_t(column) < old.count)
        return size_t(old.first) + size_t(column);
    // The row's entries move to the end, at least doubled in number (up to
    // the column count), so that filling a short row cell by cell costs
    // amortised O(1) a cell.
    const auto count
        = uint32_t(std::min<qint64>(columns, std::max<qint64>(column + 1, qint64(old.count) * 2)));
    checkEntryRoom(m_entries.size(), count);
    const size_t first = m_entries.size();
    m_entries.resize(first + count, CellRef(0, 0));
    CellRef* from = m_entries.data() + old.first;
    std::copy(from, from + old.count, m_entries.data() + first);
    std::fill(from, from + old.count, CellRef(0, 0));
    m_deadEntries += old.count;
    m_spans[size_t(row)] = RowSpan { uint32_t(first), count };
    compact();
    return size_t(m_spans[size_t(row)].first) + size_t(column);
}

std::vector<ListStore::CellRef> ListStore::CellIndex::cutEntries(int columns, size_t* bytes) const
{
    std::vector<CellRef> cut;
    if (m_ragged || columns >= m_stride)
        return cut;
    // Rows alike and wider than the new column count: the entries again,
    // each row cut short.
    cut.reserve(size_t(m_cellRows) * size_t(columns));
    for (size_t row = 0; row < size_t(m_cellRows); ++row) {
        const CellRef* from = m_entries.data() + row * size_t(m_stride);
        cut.insert(cut.end(), from, from + columns);
        for (int column = columns; column < m_stride; ++column)
            *bytes += from[column].length;
    }
    return cut;
}

void ListStore::CellIndex::cutColumns(int columns, std::vector<CellRef>* cut, size_t* bytes)
{
    if (m_ragged) {
        for (RowSpan& row : m_spans) {
            if (row.count <= uint32_t(columns))
                continue;
            for (uint32_t i = uint32_t(columns); i < row.count; ++i) {
                CellRef& ref = m_entries[size_t(row.first) + i];
                *bytes += ref.length;
                ref = CellRef(0, 0);
            }
            m_deadEntries += row.count - uint32_t(columns);
            row.count = uint32_t(columns);
        }
        compact();
    } else if (columns < m_stride) {
        m_entries.swap(*cut);
        m_stride = columns;
    }
}

void ListStore::CellIndex::reserveBlankRows(size_t count)
{
    if (m_ragged)
        reserveMore(m_spans, count);
}

void ListStore::CellIndex::appendBlankRows(size_t count)
{
    // Blank rows after rows alike need no entries: they are the blank rows
    // at the end. Rows that differ get an empty span each.
    if (m_ragged)
        m_spans.resize(m_spans.size() + count, RowSpan { 0, 0 });
}

ListStore::CellIndex ListStore::CellIndex::cutLines(
    const LineRows& lines, const char* text, int rows, int columns)
{
    // Each line is walked once to count its cells and once to cut them,
    // rows side by side.
    const auto cellsOfLine = [&](size_t row) {
        int count = lines.firstColumn;
        forEachField(text, lines.starts[row], lines.ends[row], lines.delimiter,
            [&](int, uint32_t, uint32_t) { return ++count < columns; });
        return uint32_t(std::min(count, columns));
    };
    const std::vector<Parallel::Chunk> chunks = Parallel::chunks(rows, Parallel::kMinimumChunkRows);
    std::vector<uint32_t> counts(static_cast<size_t>(rows));
    Parallel::forEachChunk(chunks.size(), [&](size_t c) {
        for (qint64 row = chunks[c].begin; row < chunks[c].end; ++row)
            counts[size_t(row)] = cellsOfLine(size_t(row));
    });
    CellIndex cells;
    const bool alike = std::all_of(counts.begin(), counts.end(), [&](uint32_t n) { return n == counts[0]; });
    size_t total = 0;
    if (alike) {
        checkEntryRoom(0, size_t(rows) * counts[0]);
        total = size_t(rows) * counts[0];
        cells.m_stride = int(counts[0]);
        cells.m_cellRows = rows;
    } else {
        cells.m_spans.resize(size_t(rows));
        for (size_t row = 0; row < size_t(rows); ++row) {
            checkEntryRoom(total, counts[row]);
            cells.m_spans[row] = RowSpan { uint32_t(counts[row] > 0 ? total : 0), counts[row] };
            total += counts[row];
        }
        cells.m_ragged = true;
    }
    std::vector<uint32_t>().swap(counts);
    LargePages::reserve(cells.m_entries, total);
    cells.m_entries.resize(total);
    Parallel::forEachChunk(chunks.size(), [&](size_t c) {
        for (qint64 row = chunks[c].begin; row < chunks[c].end; ++row) {
            const RowSpan span = cells.span(int(row));
            CellRef* out = cells.m_entries.data() + span.first;
            std::fill(out, out + span.count, CellRef(0, 0));
            forEachField(text, lines.starts[size_t(row)], lines.ends[size_t(row)], lines.delimiter,
                [&](int k, uint32_t start, uint32_t end) {
                    const int column = lines.firstColumn + k;
                    if (column >= int(span.count))
                        return false;
                    if (end > start)
                        out[column] = CellRef(start, end - start);
                    return true;
                });
        }
    });
    return cells;
}

void ListStore::CellIndex::makeRagged(int rows)
{
    if (m_ragged)
        return;
    // Room for one more span too, which the row that makes the rows ragged
    // mostly needs. Room made before (reserveRow) is used, so that nothing
    // fails here then.
    m_spans.reserve(size_t(rows) + 1);
    m_spans.assign(size_t(rows), RowSpan { 0, 0 });
    for (int row = 0; row < m_cellRows; ++row)
        m_spans[size_t(row)] = RowSpan { uint32_t(size_t(row) * size_t(m_stride)), uint32_t(m_stride) };
    m_cellRows = 0;
    m_stride = 0;
    m_ragged = true;
}

void ListStore::CellIndex::compact()
{
    if (m_deadEntries < kCompactEntries || m_deadEntries <= m_entries.size() / 2)
        return;
    std::vector<CellRef> entries;
    try {
        entries.reserve(m_entries.size() - m_deadEntries);
    } catch (const std::bad_alloc&) {
        return; // the dead entries only wait for the next chance
    }
    for (RowSpan& row : m_spans) {
        const CellRef* from = m_entries.data() + row.first;
        row.first = uint32_t(row.count > 0 ? entries.size() : 0);
        entries.insert(entries.end(), from, from + row.count);
    }
    m_entries.swap(entries);
    m_deadEntries = 0;
}

// ---------------------------------------------------------------------------
// CellTypes

auto ListStore::CellTypes::find(quint64 key) const -> std::vector<Entry>::const_iterator
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
        [](const Entry& entry, quint64 wanted) { return entry.key < wanted; });
}

int ListStore::CellTypes::value(int row, int column, int fallback) const
{
    const quint64 key = keyOf(row, column);
    const auto it = find(key);
    return it != m_entries.end() && it->key == key ? it->type : fallback;
}

void ListStore::CellTypes::set(int row, int column, int type)
{
    const quint64 key = keyOf(row, column);
    const auto at = m_entries.begin() + (find(key) - m_entries.cbegin());
    const bool found = at != m_entries.end() && at->key == key;
    if (type == TypeDefault) {
        if (found)
            m_entries.erase(at);
    } else if (found) {
        at->type = uint8_t(type);
    } else {
        // Either the entry goes in, or memory runs out and nothing moves.
        m_entries.insert(at, Entry { key, uint8_t(type) });
    }
}

void ListStore::CellTypes::removeRow(int row) noexcept
{
    const auto rowOf = [](const Entry& entry) { return int(entry.key >> 32); };
    std::erase_if(m_entries, [&](const Entry& entry) { return rowOf(entry) == row; });
    // The order stays: every later row moves up by the same one.
    for (Entry& entry : m_entries) {
        if (rowOf(entry) > row)
            entry.key -= quint64(1) << 32;
    }
}

void ListStore::CellTypes::cutColumns(int columns) noexcept
{
    std::erase_if(m_entries, [columns](const Entry& entry) { return int(uint32_t(entry.key)) >= columns; });
}

// ---------------------------------------------------------------------------
// RowData

ListStore::CellIndex& ListStore::RowData::ownedCells(int columns)
{
    if (m_lines.active) {
        // The lines go only once their cells' entries are whole.
        m_cells = CellIndex::cutLines(m_lines, text.parts.front().constData(), rows, columns);
        m_lines = LineRows();
    }
    return m_cells;
}

size_t ListStore::RowData::memoryBytes() const
{
    return text.partsCapacity() + size_t(text.own.capacity()) + m_cells.memoryBytes()
        + (m_lines.starts.capacity() + m_lines.ends.capacity()) * sizeof(uint32_t)
        + numbers.capacity() * sizeof(Number) + checks.capacity();
}

QByteArrayView ListStore::RowData::cell(int row, int column) const
{
    if (m_lines.active) {
        QByteArrayView out;
        cellsOfRow(row, column, 1, column + 1, &out);
        return out;
    }
    const RowSpan span = m_cells.span(row);
    if (uint32_t(column) >= span.count)
        return {};
    return text.view(m_cells.at(size_t(span.first) + size_t(column)));
}

void ListStore::RowData::cellsOfRow(
    int row, int firstColumn, int count, int columns, QByteArrayView* out) const
{
    std::fill(out, out + count, QByteArrayView());
    if (m_lines.active) {
        // One walk along the line for all the cells asked for.
        const char* const bytes = text.parts.front().constData();
        const int last = std::min(firstColumn + count, columns) - 1;
        forEachField(bytes, m_lines.starts[size_t(row)], m_lines.ends[size_t(row)], m_lines.delimiter,
            [&](int k, uint32_t start, uint32_t end) {
                const int column = m_lines.firstColumn + k;
                if (column > last)
                    return false;
                if (column >= firstColumn && end > start)
                    out[column - firstColumn] = QByteArrayView(bytes + start, qsizetype(end - start));
                return true;
            });
        return;
    }
    const RowSpan span = m_cells.span(row);
    const int last = int(std::min<qint64>(qint64(firstColumn) + count, span.count));
    for (int column = std::max(firstColumn, 0); column < last; ++column)
        out[column - firstColumn] = text.view(m_cells.at(size_t(span.first) + size_t(column)));
}

// ---------------------------------------------------------------------------
// ListStore

ListStore::ListStore(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The store's one column is announced, to nobody yet: Qt makes its
    // record of the changes being announced on the first change, and with
    // it made now, announcing rows later takes no memory of the store's own
    // (takeRows counts on that).
    beginInsertColumns(QModelIndex(), 0, 0);
    m_headings.resize(1);
    m_columnTypes.resize(1, TypeDefault);
    m_columns = 1;
    endInsertColumns();
}

int ListStore::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_data.rows;
}

int ListStore::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListStore::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_data.rows || index.column() >= m_columns)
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

QString ListStore::displayText(int row, int column) const
{
    if (isNumberColumn(column))
        return cell(row, column);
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

bool ListStore::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // This is the views' path: the user ticked a box or committed an edit.
    // Code changes cells through setCell and setCellCheck.
    if (!index.isValid() || index.row() >= m_data.rows || index.column() >= m_columns)
        return false;
    const int row = index.row();
    const int column = index.column();
    // A change that does not fit leaves the store as it was and is told
    // with a signal: nothing may be thrown into the views' event handling.
    try {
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
    } catch (const std::bad_alloc&) {
        emit changeRefused();
    } catch (const std::length_error&) {
        emit changeRefused();
    }
    return false;
}

Qt::ItemFlags ListStore::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_data.rows || index.column() >= m_columns)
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

QVariant ListStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return heading(section);
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListStore::setColumns(int n)
{
    n = std::max(1, n);
    if (n == m_columns)
        return;
    // Everything that can fail comes before the views hear of the change.
    CellIndex& cells = m_data.ownedCells(m_columns);
    // Only the columns that stay are copied: a very wide list cut to a few
    // columns needs no memory for the ones it drops.
    const size_t kept = size_t(std::min(n, m_columns));
    std::vector<QString> headings;
    headings.reserve(size_t(n));
    headings.assign(m_headings.cbegin(), m_headings.cbegin() + kept);
    headings.resize(size_t(n));
    std::vector<int> types;
    types.reserve(size_t(n));
    types.assign(m_columnTypes.cbegin(), m_columnTypes.cbegin() + kept);
    types.resize(size_t(n), TypeDefault);
    size_t cutBytes = 0;
    std::vector<CellRef> cut = cells.cutEntries(n, &cutBytes);

    const bool growing = n > m_columns;
    if (growing)
        beginInsertColumns(QModelIndex(), m_columns, n - 1);
    else
        beginRemoveColumns(QModelIndex(), n, m_columns - 1);
    // A wider list changes no row: its new cells read as empty.
    if (!growing) {
        cells.cutColumns(n, &cut, &cutBytes);
        m_data.text.deadBytes += cutBytes;
    }
    m_columns = n;
    m_headings.swap(headings);
    m_columnTypes.swap(types);
    m_data.cellTypes.cutColumns(n);
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
}

void ListStore::clear()
{
    if (m_data.rows == 0) {
        // No rows, but perhaps a text shared with another list: let it go.
        m_data = RowData();
        return;
    }
    beginRemoveRows(QModelIndex(), 0, m_data.rows - 1);
    // The memory goes back: a list that held a large file is often refilled
    // with a smaller one, and the old buffers would only count against it.
    m_data = RowData();
    endRemoveRows();
}

size_t ListStore::textLimit() const
{
    return m_textLimit >= 0 ? size_t(m_textLimit) : kTextLimit;
}

qint64 ListStore::textRoom() const
{
    const qint64 limit = qint64(textLimit());
    const qint64 held
        = qint64(m_data.text.size()) - qint64(std::min(m_data.text.deadBytes, m_data.text.size()));
    return std::max<qint64>(0, limit - held);
}

void ListStore::setTextLimit(qint64 bytes)
{
    m_textLimit = std::clamp<qint64>(bytes, 0, qint64(kTextLimit));
}

void ListStore::configureLike(const ListStore& other)
{
    if (m_data.rows != 0)
        return;
    setColumns(other.m_columns);
    setNumberColumns(other.m_numberFirst, other.m_numberCount);
    m_textLimit = other.m_textLimit;
}

bool ListStore::takeRows(ListStore& from)
{
    if (&from == this || m_data.rows != 0 || from.m_columns != m_columns
        || from.m_numberFirst != m_numberFirst || from.m_numberCount != m_numberCount)
        return false;
    if (from.m_data.rows == 0)
        return true;
    beginInsertRows(QModelIndex(), 0, from.m_data.rows - 1);
    from.beginResetModel();
    std::swap(m_data, from.m_data);
    from.m_data = RowData();
    from.endResetModel();
    endInsertRows();
    return true;
}

bool ListStore::takeColumns(Columns& columns)
{
    const size_t count = columns.headings.size();
    if (m_data.rows != 0 || count == 0 || count != columns.types.size()
        || count > size_t(std::numeric_limits<int>::max())
        || (m_numberCount > 0 && size_t(m_numberFirst) + size_t(m_numberCount) > count))
        return false;
    for (size_t column = 1; column < count; ++column) {
        if (columns.types[column] == TypeCheckBox)
            columns.types[column] = TypeDefault;
    }
    const int n = int(count);
    const int before = m_columns;
    if (n > before)
        beginInsertColumns(QModelIndex(), before, n - 1);
    else if (n < before)
        beginRemoveColumns(QModelIndex(), n, before - 1);
    m_columns = n;
    m_headings.swap(columns.headings);
    m_columnTypes.swap(columns.types);
    m_data.cellTypes.cutColumns(n);
    if (n > before)
        endInsertColumns();
    else if (n < before)
        endRemoveColumns();
    // The columns that were there before have new headings too.
    emit headerDataChanged(Qt::Horizontal, 0, std::min(before, n) - 1);
    return true;
}

bool ListStore::shareText(ListStore& other)
{
    if (m_data.rows != 0)
        return false;
    Text& from = other.m_data.text;
    from.freeze();
    RowData data;
    data.text.parts = from.parts;
    data.text.partEnds = from.partEnds;
    m_data = std::move(data);
    return true;
}

bool ListStore::textWantsSqueeze(size_t bytes) const
{
    const Text& text = m_data.text;
    const bool crowded = text.deadBytes >= kCompactText && text.deadBytes > text.size() / 2;
    return crowded || text.size() + bytes > textLimit();
}

void ListStore::makeTextRoom(size_t bytes, size_t replaced)
{
    checkTextRoom(0, bytes, textLimit());
    if (textWantsSqueeze(bytes))
        compactText(bytes, replaced == kNoEntry ? std::vector<size_t>() : std::vector<size_t> { replaced });
    else
        reserveMore(m_data.text.own, bytes);
}

void ListStore::compactText(size_t extra, const std::vector<size_t>& replaced)
{
    // Every cell's bytes, one after the other, into a new own text with room
    // for `extra` more; the shared text is let go. The replaced entries (no
    // two alike) are left out: their new texts come right after. Entries no
    // row refers to are all empty.
    std::vector<CellRef>& entries = m_data.ownedCells(m_columns).entries();
    Text& text = m_data.text;
    size_t live = 0;
    for (const CellRef& ref : entries)
        live += ref.length;
    for (const size_t i : replaced)
        live -= entries[i].length;
    // They must leave room, or nothing changes.
    checkTextRoom(live, extra, textLimit());
    QByteArray own;
    own.reserve(qsizetype(live + extra));
    own.resize(qsizetype(live));
    // Nothing below can fail.
    for (const size_t i : replaced)
        entries[i] = CellRef(0, 0);
    char* out = own.data();
    uint32_t at = 0;
    for (CellRef& ref : entries) {
        if (ref.length == 0) {
            ref = CellRef(0, 0);
            continue;
        }
        std::memcpy(out + at, text.view(ref).data(), ref.length);
        ref.offset = at;
        at += ref.length;
    }
    text.parts.clear();
    text.partEnds.clear();
    text.own.swap(own);
    text.deadBytes = 0;
}

// Appends a row given as UTF-8 cells, all but counting it: the caller
// announces the row and then counts it with commitRows().
void ListStore::appendCells(const QByteArrayView* cells, int count)
{
    if (m_data.rows == std::numeric_limits<int>::max())
        throw std::length_error("ListStore: too many rows");
    CellIndex& index = m_data.ownedCells(m_columns);
    const int used = std::clamp(count, 0, textColumns());
    size_t bytes = 0;
    for (int column = 0; column < used; ++column)
        bytes += size_t(cells[column].size());
    // Room in every part first, so that nothing below can fail half way.
    makeTextRoom(bytes);
    Text& text = m_data.text;
    index.reserveRow(m_data.rows, used, bytes == 0);
    reserveMore(m_data.numbers, size_t(m_numberCount));
    if (!m_data.checks.empty())
        reserveMore(m_data.checks, 1);

    QVarLengthArray<CellRef, 32> refs(used);
    for (int column = 0; column < used; ++column)
        refs[column] = text.append(cells[column]);
    index.appendRow(m_data.rows, refs.data(), used);
    for (int k = 0; k < m_numberCount; ++k)
        m_data.numbers.push_back(
            Number(m_numberFirst + k < count ? wholeNumberOf(cells[m_numberFirst + k]) : 0));
}

// Counts `count` rows just made at the end; their checks, where the store
// keeps checks, were made room for.
void ListStore::commitRows(int count)
{
    m_data.rows += count;
    if (!m_data.checks.empty())
        m_data.checks.resize(size_t(m_data.rows), 0);
}

int ListStore::appendRow(const QStringList& cells)
{
    const int count = std::min(int(cells.size()), m_columns);
    QVarLengthArray<QByteArray, 16> utf8(count);
    QVarLengthArray<QByteArrayView, 16> views(count);
    for (int i = 0; i < count; ++i) {
        utf8[i] = cells[i].toUtf8();
        views[i] = utf8[i];
    }
    const int row = m_data.rows;
    appendCells(views.data(), count);
    beginInsertRows(QModelIndex(), row, row);
    commitRows(1);
    endInsertRows();
    return row;
}

void ListStore::removeRowAt(int row)
{
    if (row < 0 || row >= m_data.rows)
        return;
    if (m_data.rows == 1) {
        clear();
        return;
    }
    CellIndex& index = m_data.ownedCells(m_columns);
    // Nothing below needs memory.
    beginRemoveRows(QModelIndex(), row, row);
    m_data.text.deadBytes += index.removeRow(row);
    if (m_numberCount > 0) {
        const auto at = m_data.numbers.begin() + ptrdiff_t(size_t(row) * size_t(m_numberCount));
        m_data.numbers.erase(at, at + m_numberCount);
    }
    if (!m_data.checks.empty()) {
        if (m_data.checks[size_t(row)])
            --m_data.checkedCount;
        m_data.checks.erase(m_data.checks.begin() + row);
    }
    m_data.cellTypes.removeRow(row);
    --m_data.rows;
    endRemoveRows();
}

void ListStore::appendBlankRows(int count)
{
    if (count <= 0)
        return;
    if (count > std::numeric_limits<int>::max() - m_data.rows)
        throw std::length_error("ListStore: too many rows");
    CellIndex& index = m_data.ownedCells(m_columns);
    index.reserveBlankRows(size_t(count));
    reserveMore(m_data.numbers, size_t(count) * size_t(m_numberCount));
    if (!m_data.checks.empty())
        reserveMore(m_data.checks, size_t(count));
    beginInsertRows(QModelIndex(), m_data.rows, m_data.rows + count - 1);
    index.appendBlankRows(size_t(count));
    m_data.numbers.resize(m_data.numbers.size() + size_t(count) * size_t(m_numberCount), Number(0));
    commitRows(count);
    endInsertRows();
}

bool ListStore::adoptLines(QByteArray text, std::vector<uint32_t> starts, std::vector<uint32_t> ends,
    char delimiter, int firstColumn)
{
    if (m_data.rows != 0 || m_numberCount > 0 || starts.size() != ends.size()
        || starts.size() > size_t(std::numeric_limits<int>::max()) || size_t(text.size()) > textLimit())
        return false;
    if (starts.empty())
        return true; // no rows to add
    if (firstColumn < 0 || firstColumn >= m_columns)
        return false;
    uint32_t longest = 0;
    for (size_t row = 0; row < starts.size(); ++row) {
        if (starts[row] > ends[row] || ends[row] > size_t(text.size()))
            return false;
        longest = std::max(longest, ends[row] - starts[row]);
    }

    // The rows are made aside and put in place when they are whole.
    RowData data;
    data.rows = int(starts.size());
    data.text.addPart(std::move(text));
    data.keepLines(LineRows { std::move(starts), std::move(ends), delimiter, firstColumn, true });
    // Rows kept as lines cost a scan of the line up to the cell on each
    // read, so only files of short lines and a handful of columns (logger
    // files) are kept so; the others get their cells' entries now.
    if (m_columns - firstColumn > kLineColumns || longest > kLineBytes)
        data.ownedCells(m_columns);

    beginInsertRows(QModelIndex(), 0, data.rows - 1);
    m_data = std::move(data);
    endInsertRows();
    return true;
}

// Where a cell's bytes go: a view into one of the store's parts stays a
// reference there; other bytes are copied into the chunk's own text, at
// offsets counted from the end of the parts for now (they move when the
// texts join).
inline auto ListStore::RowWriter::place(QByteArrayView cell) -> CellRef
{
    const auto at = uintptr_t(cell.data());
    const auto size = size_t(cell.size());
    for (const Part& part : m_parts) {
        const auto begin = uintptr_t(part.begin);
        if (at >= begin && at - begin <= part.size && size <= part.size - (at - begin))
            return CellRef(part.offset + uint32_t(at - begin), uint32_t(size));
    }
    checkTextRoom(m_partsSize + m_textUsed, size, m_textLimit);
    if (m_textUsed + size > size_t(m_text.size()))
        m_text.resize(qsizetype(std::max(m_textUsed + size, 2 * size_t(m_text.size()))));
    std::memcpy(m_text.data() + m_textUsed, cell.data(), size);
    const CellRef ref(uint32_t(m_partsSize + m_textUsed), uint32_t(size));
    m_textUsed += size;
    return ref;
}

void ListStore::RowWriter::append(const QByteArrayView* cells, const int32_t* numbers)
{
    if (m_left == 0)
        return;
    --m_left;
    for (int column = 0; column < m_kept; ++column)
        m_out[column] = cells[column].isEmpty() ? CellRef(0, 0) : place(cells[column]);
    m_out += m_kept;
    for (int k = 0; k < m_numberCount; ++k)
        m_numbers[k] = Number(numbers ? numbers[k] : 0);
    m_numbers += m_numberCount;
}

void ListStore::appendRows(const std::vector<size_t>& rowsPerChunk, int width,
    const std::function<void(size_t chunk, RowWriter& writer)>& fill, size_t bytesPerRow)
{
    size_t rows = 0;
    for (const size_t count : rowsPerChunk)
        rows += count;
    width = std::max(width, 0);
    if (rows == 0)
        return;
    if (rows > size_t(std::numeric_limits<int>::max() - m_data.rows))
        throw std::length_error("ListStore: too many rows");
    CellIndex& index = m_data.ownedCells(m_columns);
    const int kept = std::min(width, textColumns());
    const int before = m_data.rows;

    // The chunks' texts come after all text there is: the own text is only
    // read from now on (which changes no cell).
    m_data.text.freeze();
    // All room is made, and every chunk written, before the views hear of
    // a row; a failure on the way takes everything back.
    const CellIndex::Saved saved = index.save();
    const size_t numbersBefore = m_data.numbers.size();
    const size_t ownBefore = size_t(m_data.text.own.size());
    try {
        CellRef* const first = index.appendRoom(before, rows, kept);
        // The numbers' room too is written once, by the chunks.
        if (m_data.numbers.capacity() < numbersBefore + rows * size_t(m_numberCount))
            LargePages::reserve(m_data.numbers,
                std::max(numbersBefore + rows * size_t(m_numberCount), 2 * m_data.numbers.capacity()));
        m_data.numbers.resize(numbersBefore + rows * size_t(m_numberCount));
        if (!m_data.checks.empty())
            reserveMore(m_data.checks, rows);
        std::vector<RowWriter::Part> parts;
        for (size_t k = 0; k < m_data.text.parts.size(); ++k)
            parts.push_back(RowWriter::Part { m_data.text.parts[k].constData(),
                size_t(m_data.text.parts[k].size()), k > 0 ? m_data.text.partEnds[k - 1] : 0 });
        std::vector<RowWriter> writers(rowsPerChunk.size());
        size_t row = 0;
        for (size_t c = 0; c < rowsPerChunk.size(); ++c) {
            RowWriter& writer = writers[c];
            writer.m_out = first + row * size_t(kept);
            writer.m_numbers = m_data.numbers.data() + numbersBefore + row * size_t(m_numberCount);
            writer.m_left = rowsPerChunk[c];
            writer.m_kept = kept;
            writer.m_numberCount = m_numberCount;
            writer.m_parts = parts;
            writer.m_partsSize = m_data.text.partsSize();
            writer.m_textLimit = textLimit();
            row += rowsPerChunk[c];
        }
        const std::vector<QByteArrayView> none(size_t(std::max(width, 1)));
        Parallel::forEachChunk(rowsPerChunk.size(), [&](size_t c) {
            RowWriter& writer = writers[c];
            if (bytesPerRow > 0) {
                LargePages::reserve(writer.m_text, rowsPerChunk[c] * bytesPerRow);
                writer.m_text.resize(writer.m_text.capacity());
            }
            fill(c, writer);
            // Rows the chunk did not write are empty.
            while (writer.m_left > 0)
                writer.append(none.data());
        });
        joinChunkTexts(writers, first, rowsPerChunk, kept);
    } catch (...) {
        index.restore(saved);
        m_data.numbers.resize(numbersBefore);
        m_data.text.own.resize(qsizetype(ownBefore));
        throw;
    }
    beginInsertRows(QModelIndex(), before, before + int(rows) - 1);
    commitRows(int(rows));
    endInsertRows();
}

// The chunks' own texts join the store's text, after its parts (the own
// text is empty: appendRows froze it), each chunk's entries moving with its
// text.
void ListStore::joinChunkTexts(
    std::vector<RowWriter>& writers, CellRef* first, const std::vector<size_t>& rowsPerChunk, int kept)
{
    Text& text = m_data.text;
    size_t bytes = 0;
    std::vector<size_t> textAt(writers.size());
    for (size_t c = 0; c < writers.size(); ++c) {
        textAt[c] = bytes;
        bytes += writers[c].m_textUsed;
    }
    if (bytes == 0)
        return;
    checkTextRoom(text.size(), bytes, textLimit());
    // Much text: each chunk's text becomes a part of the text where it is,
    // without a copy. A little: it is copied into the own text, so that
    // small appends pile up no parts.
    constexpr size_t kSmallText = size_t(1) << 20;
    const bool asParts = bytes >= kSmallText;
    const auto partsSize = uint32_t(text.partsSize());
    const size_t ownBefore = size_t(text.own.size());
    if (asParts) {
        text.parts.reserve(text.parts.size() + writers.size());
        text.partEnds.reserve(text.partEnds.size() + writers.size());
        // Each part keeps only what its chunk wrote.
        for (RowWriter& writer : writers) {
            writer.m_text.resize(qsizetype(writer.m_textUsed));
            writer.m_text.squeeze();
        }
    } else {
        text.own.resize(qsizetype(ownBefore + bytes));
    }
    // Nothing below can fail.
    std::vector<CellRef*> chunkFirst(writers.size());
    size_t row = 0;
    for (size_t c = 0; c < writers.size(); ++c) {
        chunkFirst[c] = first + row * size_t(kept);
        row += rowsPerChunk[c];
    }
    Parallel::forEachChunk(writers.size(), [&](size_t c) {
        RowWriter& writer = writers[c];
        if (writer.m_textUsed == 0)
            return;
        if (!asParts)
            std::memcpy(
                text.own.data() + ownBefore + textAt[c], writer.m_text.constData(), writer.m_textUsed);
        const auto shift = uint32_t(ownBefore + textAt[c]);
        CellRef* const end = chunkFirst[c] + rowsPerChunk[c] * size_t(kept);
        for (CellRef* ref = chunkFirst[c]; ref != end; ++ref) {
            if (ref->length > 0 && ref->offset >= partsSize)
                ref->offset += shift;
        }
    });
    for (RowWriter& writer : writers) {
        if (asParts && writer.m_textUsed > 0)
            text.addPart(std::move(writer.m_text));
        writer.m_text = QByteArray();
    }
}

void ListStore::setNumberColumns(int first, int count)
{
    if (m_data.rows != 0)
        return;
    m_numberFirst = std::max(0, first);
    m_numberCount = std::max(0, count);
}

qint64 ListStore::cellNumber(int row, int column) const
{
    if (row < 0 || row >= m_data.rows || column >= m_columns || !isNumberColumn(column))
        return 0;
    return m_data.numbers[size_t(row) * size_t(m_numberCount) + size_t(column - m_numberFirst)].value;
}

QString ListStore::cell(int row, int column) const
{
    if (isNumberColumn(column))
        return row >= 0 && row < m_data.rows ? QString::number(cellNumber(row, column)) : QString();
    const QByteArrayView text = cellUtf8(row, column);
    return text.isEmpty() ? QString() : QString::fromUtf8(text);
}

QByteArrayView ListStore::cellUtf8(int row, int column) const
{
    if (row < 0 || row >= m_data.rows || column < 0 || column >= m_columns || isNumberColumn(column))
        return {};
    return m_data.cell(row, column);
}

void ListStore::cellsUtf8(int row, int firstColumn, int count, QByteArrayView* cells) const
{
    if (count <= 0)
        return;
    if (row < 0 || row >= m_data.rows || firstColumn < 0 || isNumberColumn(firstColumn)
        || (m_numberCount > 0 && firstColumn + count > m_numberFirst)) {
        for (int k = 0; k < count; ++k)
            cells[k] = cellUtf8(row, firstColumn + k);
        return;
    }
    m_data.cellsOfRow(row, firstColumn, count, m_columns, cells);
}

void ListStore::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_data.rows || column < 0 || column >= m_columns)
        return;
    const QByteArray utf8 = text.toUtf8();
    if (isNumberColumn(column)) {
        int32_t& number
            = m_data.numbers[size_t(row) * size_t(m_numberCount) + size_t(column - m_numberFirst)].value;
        const int32_t value = wholeNumberOf(utf8);
        if (number == value)
            return;
        number = value;
        notifyCells(row, row, column, column, kTextRoles);
        return;
    }
    if (cellUtf8(row, column) == QByteArrayView(utf8))
        return;
    CellIndex& index = m_data.ownedCells(m_columns);
    Text& store = m_data.text;
    const size_t at = index.entry(m_data.rows, row, column, m_columns);
    const size_t length = size_t(utf8.size());
    const CellRef old = index.at(at);
    if (length <= old.length && store.isOwn(old)) {
        // The new text fits where the old one was.
        if (length > 0)
            std::memmove(
                store.own.data() + (old.offset - uint32_t(store.partsSize())), utf8.constData(), length);
        store.deadBytes += old.length - length;
        index.at(at) = length > 0 ? CellRef(old.offset, uint32_t(length)) : CellRef(0, 0);
    } else {
        // A squeeze of the text leaves the old text out and makes room for
        // the new, so the append below cannot fail.
        makeTextRoom(length, at);
        const CellRef fresh = store.append(utf8);
        store.deadBytes += index.at(at).length;
        index.at(at) = fresh;
    }
    notifyCells(row, row, column, column, kTextRoles);
}

void ListStore::setCells(const std::vector<CellChange>& changes)
{
    const auto inList = [this](const CellChange& change) {
        return change.row >= 0 && change.row < m_data.rows && change.column >= 0 && change.column < m_columns;
    };
    const auto isText
        = [&](const CellChange& change) { return inList(change) && !isNumberColumn(change.column); };
    // Everything that can fail comes first: the rows' cell entries, an entry
    // for every cell to be written (making one may move a row's entries, or
    // give every row entries of its own where a cell lies beyond the rows
    // alike), room in the text for all new texts, counting the texts they
    // replace as dead. Then the writes, which find their entries made and
    // cannot fail; a cell changed twice keeps its last text.
    CellIndex& index = m_data.ownedCells(m_columns);
    size_t bytes = 0;
    for (const CellChange& change : changes) {
        if (!isText(change))
            continue;
        index.entry(m_data.rows, change.row, change.column, m_columns);
        bytes += size_t(change.utf8.size());
    }
    Text& text = m_data.text;
    checkTextRoom(0, bytes, textLimit());
    if (textWantsSqueeze(bytes)) {
        std::vector<size_t> replaced;
        replaced.reserve(changes.size());
        for (const CellChange& change : changes) {
            if (isText(change))
                replaced.push_back(index.entry(m_data.rows, change.row, change.column, m_columns));
        }
        std::sort(replaced.begin(), replaced.end());
        replaced.erase(std::unique(replaced.begin(), replaced.end()), replaced.end());
        compactText(bytes, replaced);
    } else {
        reserveMore(text.own, bytes);
    }

    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    int left = std::numeric_limits<int>::max();
    int right = -1;
    for (const CellChange& change : changes) {
        if (!inList(change))
            continue;
        if (isNumberColumn(change.column)) {
            m_data.numbers[size_t(change.row) * size_t(m_numberCount) + size_t(change.column - m_numberFirst)]
                = Number(wholeNumberOf(change.utf8));
        } else {
            CellRef& ref = index.at(index.entry(m_data.rows, change.row, change.column, m_columns));
            text.deadBytes += ref.length;
            ref = text.append(change.utf8);
        }
        top = std::min(top, change.row);
        bottom = std::max(bottom, change.row);
        left = std::min(left, change.column);
        right = std::max(right, change.column);
    }
    if (bottom >= 0)
        notifyCells(top, bottom, left, right, kTextRoles);
}

bool ListStore::cellCheck(int row, int column) const
{
    if (row < 0 || row >= m_data.rows || column != 0)
        return false;
    return !m_data.checks.empty() && m_data.checks[size_t(row)] != 0;
}

void ListStore::setCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= m_data.rows || column != 0 || cellCheck(row, column) == checked)
        return;
    if (m_data.checks.empty())
        m_data.checks.resize(size_t(m_data.rows), 0);
    m_data.checks[size_t(row)] = checked ? 1 : 0;
    m_data.checkedCount += checked ? 1 : -1;
    notifyCells(row, row, column, column, kCheckRoles);
}

void ListStore::setAllChecks(bool checked)
{
    if (checked)
        m_data.checks.assign(size_t(m_data.rows), 1);
    else
        std::fill(m_data.checks.begin(), m_data.checks.end(), uint8_t(0));
    m_data.checkedCount = checked ? m_data.rows : 0;
    notifyCells(0, m_data.rows - 1, 0, 0, kCheckRoles);
}

QString ListStore::heading(int column) const
{
    if (column < 0 || column >= m_columns)
        return {};
    return m_headings[size_t(column)];
}

void ListStore::setHeading(int column, const QString& text)
{
    if (column < 0 || column >= m_columns || m_headings[size_t(column)] == text)
        return;
    m_headings[size_t(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListStore::clearHeadings()
{
    for (QString& text : m_headings)
        text.clear();
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

int ListStore::columnType(int column) const
{
    if (column < 0 || column >= m_columns)
        return TypeDefault;
    return m_columnTypes[size_t(column)];
}

void ListStore::setColumnType(int column, int type)
{
    if (column < 0 || column >= m_columns || m_columnTypes[size_t(column)] == type
        || (type == TypeCheckBox && column != 0))
        return;
    m_columnTypes[size_t(column)] = type;
    notifyCells(0, m_data.rows - 1, column, column, {});
}

int ListStore::cellType(int row, int column) const
{
    return m_data.cellTypes.value(row, column, TypeDefault);
}

void ListStore::setCellType(int row, int column, int type)
{
    if (row < 0 || row >= m_data.rows || column < 0 || column >= m_columns || type < 0 || type > 255
        || (type == TypeCheckBox && column != 0))
        return;
    m_data.cellTypes.set(row, column, type);
    notifyCells(row, row, column, column, {});
}

int ListStore::effectiveType(int row, int column) const
{
    if (m_data.cellTypes.empty())
        return columnType(column);
    return m_data.cellTypes.value(row, column, columnType(column));
}

size_t ListStore::memoryBytes() const
{
    size_t bytes = m_data.memoryBytes() + m_data.cellTypes.memoryBytes()
        + m_columnTypes.capacity() * sizeof(int) + m_headings.capacity() * sizeof(QString);
    for (const QString& text : m_headings)
        bytes += size_t(text.capacity()) * sizeof(QChar);
    return bytes;
}

void ListStore::notifyCells(
    int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles)
{
    lastRow = std::min(lastRow, m_data.rows - 1);
    if (firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn), roles);
}
