#pragma once
// ListBoxModel: the store behind the program's lists (see controls/listbox.h
// for the view). Cell texts live in one UTF-8 arena with a small fixed-size
// index per cell, so a million rows of nine cells stay compact. Each row
// keeps index entries for its own cells only: while every row has as many
// cells as the list has columns the rows lie one after the other without any
// further index; once a row has fewer (a short line of a file, a list widened
// after its rows came), each row gets a small entry saying where its cells
// are and how many it has, and its missing cells read as empty. So memory
// follows the cells there are, never rows x widest row. Column 0 of a list
// whose column 0 is a check column keeps its check state in one byte per
// row. Rows appended wholly empty at the end of the list (the export list's
// placeholder rows after an import) take no cell index until one of their
// cells, or a later row, gets text. The rows of an imported file can also be
// kept as the lines they were cut from (adoptLines): two offsets a row, the
// cells cut again as they are read, until the first change gives every row
// its index entries.
//
// The store needs no widget: the record builder, find and the tests read and
// fill it directly.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ListBox;

class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListBoxModel(QObject* parent = nullptr);

    // Qt model interface
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Structure. The column count never drops below 1.
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void setColumns(int n);
    void clear(); // removes every row; columns stay
    // Makes room for `rows` rows in all and `cellBytes` bytes of UTF-8 cell
    // text in all, so that a fill of known size grows nothing on the way;
    // `cells` is the number of cells the rows bring, when they are not all
    // as wide as the list.
    void reserveRows(int rows, int cellBytes, qint64 cells = -1);

    // Appends one row; cells beyond the column count are ignored, missing
    // cells are empty. Returns the new row's index.
    int appendRow(const QStringList& cells);
    // Fast path for bulk filling: cells as UTF-8 byte views.
    int appendRowUtf8(const QByteArrayView* cells, int count);
    // Appends `count` rows without any text, as appendRowUtf8(nullptr, 0)
    // would one by one.
    void appendBlankRows(int count);
    void insertRowAt(int row, const QStringList& cells);
    void removeRowAt(int row);
    // Filling from one large text without copying it: adoptText() makes
    // `text` the home of the cells' bytes (on a store without rows; it returns
    // false otherwise), and appendRowSpans() then appends rows whose cells are
    // byte ranges of that text. A range that does not lie within the text
    // reads as an empty cell; the ranges of different cells must not overlap,
    // since an edit may rewrite a cell's bytes in place.
    struct TextSpan {
        uint32_t offset;
        uint32_t length;
    };
    bool adoptText(QByteArray text);
    int appendRowSpans(const TextSpan* cells, int count);
    // Moves every row of `from` (cells, checks, tags) into this store, which
    // has no rows and the same column count; `from` is left without rows.
    // It allocates nothing, so a table filled aside can be put in place
    // without any risk of failing half way. False when the stores do not
    // match, and nothing moves.
    bool takeRows(ListBoxModel& from);
    // Rows built apart (on another thread, say) and appended at once. Row r
    // of the block has the cells rowEnds[r - 1] (0 for r = 0) to
    // rowEnds[r] - 1 of `cells`. With `ownText`, the cells are byte ranges of
    // the block's `text`, which is added to the store's text; without, they
    // are byte ranges of the adopted text, as for appendRowSpans(). The rows
    // read exactly as if each had been appended on its own.
    struct RowBlock {
        QByteArray text;
        bool ownText = true;
        std::vector<TextSpan> cells;
        std::vector<uint32_t> rowEnds;
        // The rows' whole numbers for the number columns, row after row (see
        // setNumberColumns); zeros where missing.
        std::vector<int32_t> numbers;
        // Ends the row whose cells were added since the last one ended.
        void endRow() { rowEnds.push_back(uint32_t(cells.size())); }
        // A cell of the next row: its text appended to the block's text.
        void addText(QByteArrayView utf8)
        {
            cells.push_back(TextSpan { uint32_t(text.size()), uint32_t(utf8.size()) });
            text.append(utf8.data(), utf8.size());
        }
    };
    void appendRowBlock(const RowBlock& block);
    // Rows written in place, chunk by chunk, on several threads at once:
    // see appendRowsInChunks().
    class RowWriter {
    public:
        // The chunk's next row: `cells` holds the spans (byte ranges of the
        // adopted text, as for appendRowSpans()) of its first `width` cells,
        // `numbers` its whole numbers for the number columns (none when
        // null: zeros). Rows beyond the chunk's count are ignored.
        void append(const TextSpan* cells, const int32_t* numbers = nullptr);
        // The same for rows that bring their own text (RowText::Own): the
        // UTF-8 texts of the row's first `width` cells.
        void appendTexts(const QByteArrayView* cells, const int32_t* numbers = nullptr);

    private:
        friend class ListBoxModel;
        void putNumbers(const int32_t* numbers);
        ListBoxModel* m_store = nullptr; // rows written into the store's room
        RowBlock* m_block = nullptr; // or gathered into a block
        QByteArray m_text; // the chunk's own text, before it joins the store's
        size_t m_textUsed = 0; // the bytes of m_text written so far
        int m_width = 0;
        int m_numberCount = 0;
        size_t m_cellAt = 0; // where the next row's cells go in the store
        size_t m_numberAt = 0; // and its numbers
        size_t m_left = 0; // rows the chunk may still write
    };
    // Where the cells of rows written in chunks take their text from.
    enum class RowText {
        Adopted, // byte ranges of the adopted text: RowWriter::append()
        Own, // texts of their own: RowWriter::appendTexts()
    };
    // Appends rowsPerChunk[0] + rowsPerChunk[1] + ... rows of `width` cells
    // each: fill(c, writer) writes the rowsPerChunk[c] rows of chunk c, in
    // order, with the writer; the chunks come after one another. Rows
    // as wide as the rows already there are written side by side, each
    // chunk on its own thread straight into its place, so fill must be safe
    // to call from several threads at once. The rows read exactly as if
    // each had been appended on its own; a chunk that writes fewer rows
    // than its count leaves the rest empty. When fill throws, no row is
    // added.
    // `bytesPerRow` is what a row of its own text takes, about, so that a
    // chunk's text is made room for once.
    void appendRowsInChunks(const std::vector<size_t>& rowsPerChunk, int width,
        const std::function<void(size_t chunk, RowWriter& writer)>& fill, RowText text = RowText::Adopted,
        size_t bytesPerRow = 0);
    // Rows that are whole lines of the adopted text, on a store without rows
    // and without number columns: row r is the line from starts[r] to
    // ends[r] - 1, cut at `delimiter` into the cells from `firstColumn` on
    // (the cells before it are empty; fields beyond the last column are not
    // shown, missing ones are empty). The rows keep only their lines' spans,
    // 8 bytes a row instead of 8 a cell, and their cells are cut again as
    // they are read; the first change to the rows' cells or structure gives
    // every row its cell entries. False when the store does not qualify (it
    // has rows or number columns, or a line lies outside the text), and
    // nothing changes.
    bool adoptLines(
        std::vector<uint32_t> starts, std::vector<uint32_t> ends, char delimiter, int firstColumn);
    // Where the text of a cell lies in the store's text (see text()); an
    // empty span for an empty cell.
    TextSpan cellSpan(int row, int column) const;
    // The store's text, shared, not copied: a list that shows another's
    // cells (the match list) adopts it and points into it. The store's next
    // edit then works on its own copy, so the other list keeps the texts
    // it was given.
    QByteArray text() const { return m_arena; }
    // Bulk filling without a model signal per row: call endBulk() when done.
    void beginBulk();
    void endBulk();

    // Number columns: `count` columns from `first` on hold a whole number
    // per cell (four bytes) instead of a text, and read as its decimal
    // digits. A list that points at other cells (the match list's editor row
    // and column) keeps them so. Set on a store without rows; a count of 0
    // makes every column a text column again.
    void setNumberColumns(int first, int count);
    // The whole number of a number cell; 0 for any other cell.
    qint64 cellNumber(int row, int column) const;

    QString cell(int row, int column) const;
    // The text the lists show of a cell: its first kDisplayedCharacters
    // characters. Beyond them a cell would only cost time and memory in the
    // text layout of each paint, for text far wider than any column; the cell
    // itself stays whole for everything else, the in-place editor included.
    static constexpr int kDisplayedCharacters = 4000;
    QString displayText(int row, int column) const;
    // The view stays valid until the store is next changed; for a number
    // cell, only until the next number cell of that column is read.
    QByteArrayView cellUtf8(int row, int column) const;
    // cellUtf8() of `count` cells of row `row` from `firstColumn` on, into
    // `cells`: a row kept as a line is cut once for all of them.
    void cellsUtf8(int row, int firstColumn, int count, QByteArrayView* cells) const;
    void setCell(int row, int column, const QString& text);

    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    // Sets the check state of every row in column 0 at once.
    void setAllChecks(bool checked);
    int checkedCount() const; // rows whose column-0 check is set

    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);

    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    void clearHeadings();

    // Column types: 0 default (plain text), 2 check box, 3 editable text.
    enum CellType { TypeDefault = 0, TypeCheckBox = 2, TypeTextField = 3 };
    int columnType(int column) const;
    void setColumnType(int column, int type);
    // Cell type overrides the column type where set (not TypeDefault).
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);

    // Bytes of UTF-8 cell text the store can still take: its limit less the
    // text its cells hold now. A change that adds more than this does not fit.
    qint64 textRoom() const;
    // Lowers the limit textRoom() counts from, so that tests can reach it
    // with a few bytes instead of gigabytes.
    void setTextLimit(qint64 bytes);

    // Plain memory used by the store, for the benchmarks.
    size_t memoryBytes() const;

signals:
    // A check cell changed through the user (click or key), not through setCellCheck.
    void checkToggled(int row, int column);
    // An editable cell's text was changed by the user's in-place edit (an
    // edit committed with the text unchanged is no change).
    void cellEdited(int row, int column);

private:
    friend class ListBox;
    struct CellRef {
        // Left unset by default, so that room for many cells that are about
        // to be written is not written twice.
        CellRef() { }
        CellRef(uint32_t at, uint32_t bytes)
            : offset(at)
            , length(bytes)
        {
        }
        uint32_t offset;
        uint32_t length;
    };
    // Where a row's cells lie in m_cells, once rows differ in length.
    struct RowCells {
        uint32_t first;
        uint32_t count;
    };
    int effectiveType(int row, int column) const;
    // The cell entries row `row` has (none for a row past them).
    RowCells rowCells(int row) const;
    void makeRagged();
    bool joinsDenseRows(int count);
    void appendBlankCells();
    void appendRaggedRow(const CellRef* refs, int count);
    void widenRow(int row, int column);
    void compactCells();
    void storeCell(size_t index, QByteArrayView utf8);
    void relayout(int newColumns);
    int textColumns() const { return m_numberCount > 0 ? std::min(m_columns, m_numberFirst) : m_columns; }
    bool isNumberColumn(int column) const
    {
        return m_numberCount > 0 && column >= m_numberFirst && column < m_numberFirst + m_numberCount;
    }
    void appendNumbers(const int32_t* numbers);
    int visibleRows() const { return m_bulk ? m_bulkFirst : m_rows; }
    void flushBulk();
    void appendCells(const QByteArrayView* cells, int count);
    void arenaAppend(CellRef& ref, QByteArrayView utf8);
    void compactArena(size_t extra);
    void joinChunkTexts(std::vector<RowWriter>& writers, const std::vector<size_t>& firstCell);
    void dropCellText(const CellRef& ref) { m_garbage += ref.length; }
    void notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles);
    static quint64 cellKey(int row, int column) { return (quint64(uint32_t(row)) << 32) | uint32_t(column); }
    static void shiftRowKeys(QHash<quint64, uint8_t>& hash, int row, int delta);
    static void dropColumnKeys(QHash<quint64, uint8_t>& hash, int firstColumn);

    void materializeBlankRows();
    // Rows kept as lines (adoptLines) get their cell entries.
    void unpackLines();
    void fitRowExtras();
    // The span of cell `column` of line row `row`.
    QByteArrayView lineCell(int row, int column) const;

    int m_rows = 0;
    int m_cellRows = 0; // rows with cell entries in m_cells; rows after them are wholly empty
    int m_stride = 0; // the cells of each of those rows, while they are all alike
    int m_columns = 1;
    bool m_bulk = false;
    int m_bulkFirst = 0;
    QByteArray m_arena;
    // Row-major: m_cellRows * m_stride entries while every row has the same
    // number of cells; after that, each row's entries where m_rowCells
    // says, and entries of rows since moved or removed, cleared, between them.
    std::vector<CellRef> m_cells;
    std::vector<RowCells> m_rowCells; // one per row while m_ragged
    bool m_ragged = false; // rows differ in length: m_rowCells says where each row's cells are
    size_t m_deadCells = 0; // entries of m_cells no row refers to any more
    // While m_lines, every row is a line of the adopted text (see
    // adoptLines) and m_cells is empty.
    bool m_lines = false;
    std::vector<uint32_t> m_lineStarts;
    std::vector<uint32_t> m_lineEnds;
    char m_lineDelimiter = 0;
    int m_lineFirstColumn = 0;
    std::vector<uint8_t> m_checks; // column-0 check state per row, allocated on the first check
    std::vector<QVariant> m_tags; // allocated on first use
    int m_numberFirst = 0;
    int m_numberCount = 0;
    // Room that resize() leaves unwritten: the rows written in place fill
    // it right after, so it is not cleared first.
    template <class T> struct UnclearedAllocator : std::allocator<T> {
        template <class U> struct rebind {
            using other = UnclearedAllocator<U>;
        };
        template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
        template <class U, class... Args> void construct(U* at, Args&&... args)
        {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    std::vector<int32_t, UnclearedAllocator<int32_t>> m_numbers; // m_rows * m_numberCount
    mutable std::vector<std::array<char, 12>> m_numberTexts; // the last number read of each number column
    QHash<quint64, uint8_t> m_cellChecks; // check state of cells outside column 0
    QHash<quint64, uint8_t> m_cellTypes;
    std::vector<QString> m_headings;
    std::vector<int> m_columnTypes;
    size_t m_garbage = 0; // arena bytes no cell refers to any more
    int m_checkedCount = 0; // rows whose column-0 check is set
    int m_reservedRows = 0; // from reserveRows, kept for a change of the column count
    qint64 m_textLimit = -1; // what textRoom() counts from; -1 for the store's own limit
};
