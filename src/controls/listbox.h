#pragma once
// ListBox: the program's list control. A QTableView over a compact row store
// (ListBoxModel), with an API in the terms the rest of the program uses:
// rows and columns, cell texts, check cells, row tags, headings, a
// column-width template, selection, and hooks for cell painting and clicks.
//
// The model is the store: cell texts live in one UTF-8 arena with a small
// fixed-size index per cell, so a million rows of nine cells stay compact.
// Each row keeps index entries for its own cells only: while every row has
// as many cells as the list has columns the rows lie one after the other
// without any further index; once a row has fewer (a short line of a file,
// a list widened after its rows came), each row gets a small entry saying
// where its cells are and how many it has, and its missing cells read as
// empty. So memory follows the cells there are, never rows x widest row.
// Column 0 of a list whose column 0 is a check column keeps its check state
// in one byte per row. Rows appended wholly empty at the end of the list (the
// export list's placeholder rows after an import) take no cell index until
// one of their cells, or a later row, gets text.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
    // Several blocks in order, each let go once it is in. Rows that are all
    // alike are copied in by one thread per block at once.
    void appendRowBlocks(std::vector<RowBlock>& blocks);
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
    // The view stays valid until the store is next changed; for a number
    // cell, only until the next number cell of that column is read.
    QByteArrayView cellUtf8(int row, int column) const;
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
    void dropCellText(const CellRef& ref) { m_garbage += ref.length; }
    void notifyCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int>& roles);
    static quint64 cellKey(int row, int column) { return (quint64(uint32_t(row)) << 32) | uint32_t(column); }
    static void shiftRowKeys(QHash<quint64, uint8_t>& hash, int row, int delta);
    static void dropColumnKeys(QHash<quint64, uint8_t>& hash, int firstColumn);

    void materializeBlankRows();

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
    std::vector<uint8_t> m_checks; // column-0 check state per row, allocated on the first check
    std::vector<QVariant> m_tags; // allocated on first use
    int m_numberFirst = 0;
    int m_numberCount = 0;
    std::vector<int32_t> m_numbers; // m_rows * m_numberCount
    mutable std::vector<std::array<char, 12>> m_numberTexts; // the last number read of each number column
    QHash<quint64, uint8_t> m_cellChecks; // check state of cells outside column 0
    QHash<quint64, uint8_t> m_cellTypes;
    std::vector<QString> m_headings;
    std::vector<int> m_columnTypes;
    size_t m_garbage = 0; // arena bytes no cell refers to any more
    int m_checkedCount = 0; // rows whose column-0 check is set
    int m_reservedRows = 0; // from reserveRows, kept for a change of the column count
};

class ListBox : public QTableView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    ListBoxModel* store() const { return m_model; }

    // Rows and columns
    int rowCount() const { return m_model->rows(); }
    int columnCount() const { return m_model->columns(); }
    void setColumnCount(int n);
    int lastIndex() const { return m_model->rows() - 1; }
    void addRow(const QStringList& cells = {});
    void insertRow(int row, const QStringList& cells = {});
    void removeRow(int row);
    void removeAllRows();

    // Cells
    QString cell(int row, int column) const { return m_model->cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model->setCell(row, column, text); }
    bool cellCheck(int row, int column) const { return m_model->cellCheck(row, column); }
    void setCellCheck(int row, int column, bool checked) { m_model->setCellCheck(row, column, checked); }
    void setAllChecks(bool checked) { m_model->setAllChecks(checked); }
    int checkedCount() const { return m_model->checkedCount(); }
    QVariant rowTag(int row) const { return m_model->rowTag(row); }
    void setRowTag(int row, const QVariant& tag) { m_model->setRowTag(row, tag); }
    void setColumnType(int column, int type) { m_model->setColumnType(column, type); }
    void setCellType(int row, int column, int type) { m_model->setCellType(row, column, type); }

    // Headings
    QString heading(int column) const { return m_model->heading(column); }
    void setHeading(int column, const QString& text) { m_model->setHeading(column, text); }
    void clearHeadings() { m_model->clearHeadings(); }
    bool hasHeading() const;
    void setHasHeading(bool shown);

    // Column widths from a template such as "*,0,120,20%": "*" shares the
    // remaining width, "0" hides the column, a number is pixels, "n%" a share
    // of the list's width. Columns without an entry share the remaining width
    // like "*", so "195" on two columns gives column 1 the rest, and
    // "60%, 20%, 20%" on five leaves columns 3 and 4 no width. An empty
    // template gives every column the default width. A column of width 0 is
    // hidden. Widths follow the list's width as it is resized.
    QString columnWidths() const { return m_widths; }
    void setColumnWidths(const QString& widthTemplate);
    void setDefaultRowHeight(int pixels);

    // Selection
    enum SelectionKind { SingleSelection, MultipleSelection };
    void setSelectionKind(SelectionKind kind);
    // The selected row: the current one if it is selected, else the first
    // selected one; -1 for none. Removing the selected row selects no other.
    int listIndex() const;
    void setListIndex(int row); // -1 clears the selection
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    int selectedCount() const;
    QList<int> selectedRows() const;

    // Scrolling: the first visible row, and the horizontal position in pixels.
    int scrollPosition() const;
    void setScrollPosition(int row);
    int scrollPositionX() const;
    void setScrollPositionX(int x);
    void setVerticalScrollBarShown(bool shown);
    void setHorizontalScrollBarShown(bool shown);

    // Opens the in-place editor on a cell.
    void editCell(int row, int column);
    // The rectangle of a cell in viewport coordinates.
    QRect cellRect(int row, int column) const;

    // Hooks, each optional. A paint hook that returns true has taken the
    // drawing over; false leaves the list's own drawing in place. The text
    // hook may set the painter's pen for the list's own text drawing. Both get
    // the cell's rectangle in the painter's coordinates, with the painter
    // clipped to it. The background hook runs first (before the selection
    // highlight) and also for the empty rows below the last row, whose row
    // numbers lie past the end.
    std::function<bool(QPainter&, const QRect&, int row, int column)> cellBackgroundPaint;
    std::function<bool(QPainter&, const QRect&, int row, int column)> cellTextPaint;
    // A press on a cell (any button, and each press of a double click), with
    // the position inside the cell; true consumes it and its release, so the
    // press neither selects, nor ticks a box, nor opens an editor.
    std::function<bool(int row, int column, int x, int y)> cellClick;

signals:
    void change(); // the set of selected rows changed (by the user, by code, or by removing rows)
    void cellAction(int row, int column); // a check toggled or an edit was committed by the user
    void doubleClick();

public:
    // The section widths a template gives for `columns` columns in a list
    // `width` pixels wide; 0 means hidden, -1 the header's default width.
    static QList<int> columnWidthsFor(const QString& widthTemplate, int columns, int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void applyColumnWidths();
    void selectWholeRows();
    bool consumePress(QMouseEvent* event);
    ListBoxModel* m_model;
    QString m_widths;
    bool m_pressConsumed = false; // the last press went to cellClick, so its release and drag do too
    bool m_inDoubleClick = false;
    bool m_quietSelection = false; // selection repairs that are no change for the user
};
