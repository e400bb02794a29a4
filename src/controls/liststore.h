#pragma once
// ListStore: the rows behind the program's lists (controls/listbox.h is the
// view). It is both what a list shows and what the program reads and fills:
// the record builder, find, the statistics and the tests use it directly,
// without a widget.
//
// The cells' UTF-8 bytes lie in the store's text, and each cell is an entry
// of eight bytes saying where its bytes are, so a million rows of nine cells
// stay compact. The text has parts that are only read (the text of an
// imported file; the parts of another store, as the match list shares the
// editor's) and the store's own part, which only it writes. When another
// store comes to share the text, or rows are written in chunks, the own part
// is only read from then on too, and a new one starts: an edit never writes
// bytes that another store reads, so sharing costs no copy, now or later.
//
// Rows come in one of two forms:
// - as lines: the rows of an imported file of short lines and few columns
//   keep only where each line lies in the shared text (eight bytes a row),
//   and their cells are cut from the line as they are read. This form is
//   only read: the first change to the cells or the row structure turns it
//   into the other form, in one place (RowData::ownedCells) that every change
//   goes through.
// - as cell entries: while every row has as many entries as the first, the
//   rows lie one after the other without any further index; once rows differ
//   (a short line, a list widened after its rows came), each row gets a small
//   entry saying where its cells are and how many it has, and its missing
//   cells read as empty. Rows wholly without text at the end of the list
//   (the export list's placeholder rows after an import) take no entries.
//
// Check boxes live in column 0 only; their states take a byte a row. Number
// columns (the match list's editor row and column) keep a whole number a
// cell instead of a text.
//
// Every change either completes or, when memory runs out (std::bad_alloc) or
// the text or the index would outgrow their 32-bit offsets
// (std::length_error), throws and leaves the store exactly as it was, having
// told the views nothing. Reading is safe from several threads at once.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class ListStore : public QAbstractTableModel {
    Q_OBJECT
    // Where a cell's bytes lie in the text: the parts that are only read
    // from offset 0, one after another, the own part right after them. An empty cell is {0, 0}. The default
    // constructor leaves it unset, so that room for many entries that are
    // about to be written is not written twice.
    struct CellRef {
        CellRef() { }
        constexpr CellRef(uint32_t at, uint32_t bytes)
            : offset(at)
            , length(bytes)
        {
        }
        uint32_t offset;
        uint32_t length;
    };
    // A number cell's whole number, left unset by default for the same
    // reason.
    struct Number {
        Number() { }
        constexpr Number(int32_t number)
            : value(number)
        {
        }
        int32_t value;
    };

public:
    explicit ListStore(QObject* parent = nullptr);

    // Qt model interface
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // ---- Structure. The column count never drops below 1.
    int rows() const { return m_data.rows; }
    int columns() const { return m_columns; }
    void setColumns(int n);
    // Removes every row and hands their memory back; columns, headings and
    // column types stay.
    void clear();

    // ---- Ways in
    // One row; cells beyond the column count are ignored, missing cells are
    // empty. Returns the new row's index.
    int appendRow(const QStringList& cells);
    void removeRowAt(int row);
    // `count` rows without any text.
    void appendBlankRows(int count);

    // The rows of a file, on a store without rows and without number
    // columns: row r is the line from starts[r] to ends[r] - 1 of `text`, cut
    // at `delimiter` into the cells from `firstColumn` on (the cells before
    // it are empty; fields beyond the last column are not kept, missing ones
    // are empty). The store takes `text` as its shared text without copying
    // it. Files of short lines and few columns (see kLineColumns and
    // kLineBytes) keep their rows as lines; others get an entry per cell
    // that the line has. False when the store does not qualify (it has rows
    // or number columns, firstColumn is not a column, or a line lies outside
    // the text), and nothing changes.
    static constexpr int kLineColumns = 32;
    static constexpr uint32_t kLineBytes = 4096;
    bool adoptLines(QByteArray text, std::vector<uint32_t> starts, std::vector<uint32_t> ends, char delimiter,
        int firstColumn);

    // Rows built side by side on several threads: see appendRows().
    class RowWriter {
    public:
        // The chunk's next row: its first `width` cells as UTF-8 (views
        // into the shared text of the store are kept as references to it,
        // anything else is copied), and its whole numbers for the number
        // columns (zeros when null). Rows beyond the chunk's count are
        // ignored.
        void append(const QByteArrayView* cells, const int32_t* numbers = nullptr);

    private:
        friend class ListStore;
        CellRef place(QByteArrayView cell);
        CellRef* m_out = nullptr; // the chunk's next cell entries
        Number* m_numbers = nullptr; // and its next numbers
        size_t m_left = 0; // rows the chunk may still write
        int m_kept = 0; // cells kept a row: the store's text columns
        int m_numberCount = 0;
        // Where the store's parts lie: views into them are kept as
        // references.
        struct Part {
            const char* begin;
            size_t size;
            uint32_t offset;
        };
        std::vector<Part> m_parts;
        size_t m_partsSize = 0;
        size_t m_textLimit = 0; // the store's limit on its text
        QByteArray m_text; // the chunk's own text, before it joins the store's
        size_t m_textUsed = 0;
    };
    // Appends rowsPerChunk[0] + rowsPerChunk[1] + ... rows: fill(c, writer)
    // writes the rowsPerChunk[c] rows of chunk c in order, and the chunks
    // come one after another. Each chunk runs on a thread of its own, so
    // fill must be safe to call from several threads at once. A chunk that
    // writes fewer rows than its count leaves the rest empty. The rows read
    // exactly as if each had been appended on its own. `bytesPerRow` is what
    // a row's own text takes, about, so that room is made once. When fill
    // throws, or memory runs out, no row is added and the exception goes on.
    void appendRows(const std::vector<size_t>& rowsPerChunk, int width,
        const std::function<void(size_t chunk, RowWriter& writer)>& fill, size_t bytesPerRow = 0);

    // Makes the text of `other` this store's shared text too, on a store
    // without rows: rows appended afterwards whose cells are views into it
    // reference them instead of copying. The own text of `other` becomes
    // shared for that, which changes none of its cells. False (and nothing
    // changes) when this store has rows.
    bool shareText(ListStore& other);

    // Gives this store, which has no rows, the columns, number columns and
    // text limit of `other`, so that rows built here can be moved into it.
    void configureLike(const ListStore& other);
    // Moves every row of `from` into this store, which has no rows and the
    // same columns and number columns; `from` is left without rows. The
    // store allocates nothing for it, so rows built aside are put in place
    // without any risk of failing half way; the views that show the store
    // make room for the new rows as they hear of them, which the caller
    // keeps for them until now (ListBox::RoomToShow). False when the stores
    // do not match, and nothing moves.
    bool takeRows(ListStore& from);

    // Columns made aside, one heading and one cell type each, for a store
    // to take in one step (takeColumns): a list of many columns is then
    // built without touching the store, where memory may run out, and
    // nothing is allocated while the views hear of the new columns.
    struct Columns {
        std::vector<QString> headings;
        std::vector<int> types;
    };
    // Gives this store, which has no rows, the columns of `columns` in
    // place of its own, which `columns` holds afterwards. A check-box type
    // beyond column 0 reads as the default. The store allocates nothing for
    // it; the views make room for the columns as they hear of them, which
    // the caller keeps for them until now (ListBox::RoomToShow). False when
    // the store has rows, `columns` has no column or headings and types
    // differ in number, or number columns would lie beyond the columns, and
    // nothing changes.
    bool takeColumns(Columns& columns);

    // ---- Number columns: `count` columns from `first` on hold a whole
    // number per cell (four bytes) instead of a text, and read as its decimal
    // digits. Set on a store without rows (otherwise nothing changes); a
    // count of 0 makes every column a text column again.
    void setNumberColumns(int first, int count);
    // The whole number of a number cell; 0 for any other cell.
    qint64 cellNumber(int row, int column) const;

    // ---- Cells
    QString cell(int row, int column) const;
    // The text the lists show of a cell: its first kDisplayedCharacters
    // characters. Beyond them a cell would only cost time and memory in the
    // text layout of each paint, for text far wider than any column; the cell
    // itself stays whole for everything else, the in-place editor included.
    static constexpr int kDisplayedCharacters = 4000;
    QString displayText(int row, int column) const;
    // The cell's UTF-8 bytes, valid until the store is next changed. Number
    // cells have no bytes here: read them with cellNumber() or cell().
    QByteArrayView cellUtf8(int row, int column) const;
    // cellUtf8() of `count` cells of row `row` from `firstColumn` on, into
    // `cells`: a row kept as a line is cut once for all of them.
    void cellsUtf8(int row, int firstColumn, int count, QByteArrayView* cells) const;
    void setCell(int row, int column, const QString& text);
    // Many cells at once, all or none: when one cannot be written (memory
    // runs out, or the text outgrows the store's limit), the store throws
    // and none is changed. The views hear of the change once.
    struct CellChange {
        int row;
        int column;
        QByteArray utf8;
    };
    void setCells(const std::vector<CellChange>& changes);

    // ---- Checks (column 0)
    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    // Sets the check state of every row at once.
    void setAllChecks(bool checked);
    int checkedCount() const { return m_data.checkedCount; }

    // ---- Headings
    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    void clearHeadings();

    // ---- Cell types: plain text, a check box (column 0 only) or an
    // editable text. The cell type overrides the column type where set (not
    // TypeDefault).
    enum CellType { TypeDefault = 0, TypeCheckBox = 2, TypeTextField = 3 };
    int columnType(int column) const;
    void setColumnType(int column, int type);
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);

    // ---- Room
    // Bytes of UTF-8 cell text the store can still take: its limit less the
    // text its cells hold now. A change that adds more than this does not fit.
    qint64 textRoom() const;
    // Lowers the store's limit on its text (4 GiB less a byte), which
    // textRoom() counts from and beyond which a change fails with
    // std::length_error, so that tests can reach it with a few bytes
    // instead of gigabytes.
    void setTextLimit(qint64 bytes);
    // Plain memory used by the store, for the benchmarks and tests, its
    // shared text included; and that shared text alone, which other stores
    // or no other may hold too.
    size_t memoryBytes() const;
    size_t sharedTextBytes() const { return m_data.text.partsCapacity(); }

signals:
    // A check cell changed through the user (click or key), not through setCellCheck.
    void checkToggled(int row, int column);
    // An editable cell's text was changed by the user's in-place edit (an
    // edit committed with the text unchanged is no change).
    void cellEdited(int row, int column);
    // A change the user made through a view (a tick or an edit) could not be
    // made for want of memory or room; the store is as it was.
    void changeRefused();

private:
    // The cells' bytes: parts that are only read, one after another from
    // offset 0 (a file's text, or parts another store shares), then the
    // store's own part. When another store comes to share the text, the own
    // part becomes a part too (freeze) and a new own part starts: no store
    // ever writes bytes that another reads.
    struct Text {
        std::vector<QByteArray> parts;
        std::vector<uint32_t> partEnds; // the offset just after each part
        QByteArray own; // written by this store alone
        size_t deadBytes = 0; // bytes no cell refers to any more

        size_t partsSize() const { return partEnds.empty() ? 0 : size_t(partEnds.back()); }
        size_t size() const { return partsSize() + size_t(own.size()); }
        QByteArrayView view(CellRef ref) const;
        // Appends `bytes` to the own part; the caller has checked the room.
        CellRef append(QByteArrayView bytes);
        // Whether a cell's bytes lie in the own part, so that a shorter text
        // may take their place.
        bool isOwn(CellRef ref) const { return ref.offset >= partsSize(); }
        void addPart(QByteArray&& part);
        void freeze();
        size_t partsCapacity() const;
    };

    // The rows of a file kept as its lines (see adoptLines).
    struct LineRows {
        std::vector<uint32_t> starts;
        std::vector<uint32_t> ends;
        char delimiter = 0;
        int firstColumn = 0;
        bool active = false;
    };

    // The rows kept as cell entries.
    struct RowSpan {
        uint32_t first;
        uint32_t count;
    };
    class CellIndex {
    public:
        // The rows of `lines` (lines of `text`), each cut into the entries
        // of the cells it has: rows alike while every line has as many
        // fields, else each row its own count; at most `columns` a row.
        static CellIndex cutLines(const LineRows& lines, const char* text, int rows, int columns);

        // The entries of row `row` (none for a row past them).
        RowSpan span(int row) const;
        CellRef& at(size_t entry) { return m_entries[entry]; }
        const CellRef& at(size_t entry) const { return m_entries[entry]; }
        // Every entry, those of no row empty.
        std::vector<CellRef>& entries() { return m_entries; }
        bool ragged() const { return m_ragged; }
        size_t memoryBytes() const;

        // Room for one more row of `count` entries after `rows` rows
        // (`blank` when all of them are empty), so that appendRow() cannot
        // fail.
        void reserveRow(int rows, int count, bool blank);
        // Appends a row of `count` entries after `rows` rows.
        void appendRow(int rows, const CellRef* refs, int count);
        // Room for `count` blank rows, then the rows.
        void reserveBlankRows(size_t count);
        void appendBlankRows(size_t count);
        // Room for `rows` rows of `width` entries each after `before` rows,
        // left for the caller to write; returns where they start. save()
        // before and restore() after a failure take it back.
        CellRef* appendRoom(int before, size_t rows, int width);
        struct Saved {
            size_t entries;
            size_t spans;
            int stride;
            int cellRows;
            bool ragged;
        };
        Saved save() const;
        void restore(const Saved& saved);
        // Removes the row's entries; returns the bytes of text they held.
        size_t removeRow(int row);
        // The place of the entry for cell (row, column) of a list of `rows`
        // rows and `columns` columns, made if the row has none.
        size_t entry(int rows, int row, int column, int columns);
        // Cutting every row to `columns` entries: cutEntries() makes the
        // entries of rows alike anew (it may fail), cutColumns() then cuts
        // (it cannot); both add the bytes of text the cut entries held to
        // `bytes`.
        std::vector<CellRef> cutEntries(int columns, size_t* bytes) const;
        void cutColumns(int columns, std::vector<CellRef>* cut, size_t* bytes);

    private:
        // How a row of `count` entries joins `rows` rows: as one more of the
        // blank rows at the end (no entries), as one more row alike, or as a
        // row of its own, which makes the rows ragged if they are not.
        enum class Join { BlankTail, Alike, Ragged };
        Join joinOf(int rows, int count, bool blank) const;
        void makeRagged(int rows);
        void compact();

        std::vector<CellRef> m_entries;
        std::vector<RowSpan> m_spans; // one per row while m_ragged
        int m_stride = 0; // entries a row while the rows are alike
        int m_cellRows = 0; // rows with entries while alike; rows after them are blank
        bool m_ragged = false;
        size_t m_deadEntries = 0; // entries no row refers to any more
    };

    // The types set on single cells (the statistics list's check boxes):
    // few, kept in order of row and column. Taking a row out moves the
    // later rows' types up in place, without memory, so that it cannot fail
    // half way.
    class CellTypes {
    public:
        bool empty() const { return m_entries.empty(); }
        // The cell's type, or `fallback` where none is set.
        int value(int row, int column, int fallback) const;
        // Sets the type, or takes it away with TypeDefault. When memory runs
        // out it throws, and nothing changes.
        void set(int row, int column, int type);
        // Takes away the types of the row and moves those of later rows up.
        void removeRow(int row) noexcept;
        // Takes away the types of the columns from `columns` on.
        void cutColumns(int columns) noexcept;
        size_t memoryBytes() const { return m_entries.capacity() * sizeof(Entry); }

    private:
        struct Entry {
            quint64 key; // the row in the high half, the column in the low
            uint8_t type;
        };
        static quint64 keyOf(int row, int column)
        {
            return (quint64(uint32_t(row)) << 32) | uint32_t(column);
        }
        std::vector<Entry>::const_iterator find(quint64 key) const;
        std::vector<Entry> m_entries;
    };

    // Everything the store keeps per row, in one place: moved between
    // stores and reset in one statement each.
    class RowData {
    public:
        int rows = 0;
        Text text;
        std::vector<Number> numbers; // rows x number columns, row after row
        std::vector<uint8_t> checks; // column-0 check per row, made on the first check
        int checkedCount = 0;
        CellTypes cellTypes;

        // Rows kept as lines of the shared text.
        void keepLines(LineRows lines) { m_lines = std::move(lines); }
        // The one way to the cell entries for a change: rows kept as lines
        // are cut into entries first (all or nothing).
        CellIndex& ownedCells(int columns);
        // Reading, in either form.
        QByteArrayView cell(int row, int column) const;
        void cellsOfRow(int row, int firstColumn, int count, int columns, QByteArrayView* out) const;
        size_t memoryBytes() const;

    private:
        LineRows m_lines;
        CellIndex m_cells;
    };

    int effectiveType(int row, int column) const;
    int textColumns() const { return m_numberCount > 0 ? std::min(m_columns, m_numberFirst) : m_columns; }
    bool isNumberColumn(int column) const
    {
        return m_numberCount > 0 && column >= m_numberFirst && column < m_numberFirst + m_numberCount;
    }
    size_t textLimit() const;
    // Whether `bytes` more bytes of text call for squeezing the dead text
    // out first: there is much of it, or no room without.
    bool textWantsSqueeze(size_t bytes) const;
    // Makes room for `bytes` more bytes of own text, squeezing dead text out
    // when it pays or is needed; throws, with nothing changed, when they
    // cannot fit. The bytes of entry `replaced`, whose text the new bytes
    // replace, count as dead.
    static constexpr size_t kNoEntry = size_t(-1);
    void makeTextRoom(size_t bytes, size_t replaced = kNoEntry);
    void compactText(size_t extra, const std::vector<size_t>& replaced);
    void appendCells(const QByteArrayView* cells, int count);
    void commitRows(int count);
    void notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles);
    void joinChunkTexts(
        std::vector<RowWriter>& writers, CellRef* first, const std::vector<size_t>& rowsPerChunk, int kept);

    RowData m_data;
    int m_columns = 0; // 1 from the constructor on
    int m_numberFirst = 0;
    int m_numberCount = 0;
    std::vector<QString> m_headings;
    std::vector<int> m_columnTypes;
    qint64 m_textLimit = -1; // what textRoom() counts from; -1 for the store's own limit
};
