#pragma once
// ListBox: the program's list control. A QTableView over a compact row store
// (ListBoxModel), with an API in the terms the rest of the program uses:
// rows and columns, cell texts, check cells, row tags, headings, a
// column-width template, selection, and hooks for cell painting and clicks.
//
// The model is the store: cell texts live in one UTF-8 arena with a small
// fixed-size index per cell, so a million rows of nine cells stay compact.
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
    // text in all, so that a fill of known size grows nothing on the way.
    void reserveRows(int rows, int cellBytes);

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
    // Bulk filling without a model signal per row: call endBulk() when done.
    void beginBulk();
    void endBulk();

    QString cell(int row, int column) const;
    // The text the lists show of a cell: its first kDisplayedCharacters
    // characters. Beyond them a cell would only cost time and memory in the
    // text layout of each paint, for text far wider than any column; the cell
    // itself stays whole for everything else, the in-place editor included.
    static constexpr int kDisplayedCharacters = 4000;
    QString displayText(int row, int column) const;
    // The view stays valid until the store is next changed.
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
        uint32_t offset;
        uint32_t length;
    };
    int effectiveType(int row, int column) const;
    void storeCell(size_t index, QByteArrayView utf8);
    void relayout(int newColumns);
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
    int m_columns = 1;
    bool m_bulk = false;
    int m_bulkFirst = 0;
    QByteArray m_arena;
    std::vector<CellRef> m_cells; // row-major, m_cellRows * m_columns
    std::vector<uint8_t> m_checks; // column-0 check state per row
    std::vector<QVariant> m_tags; // allocated on first use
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
    // One entry of a column-width template, read once when it is set.
    struct WidthEntry {
        enum Kind : uint8_t { Share, Pixels, Percent } kind;
        double value;
    };
    static std::vector<WidthEntry> parseColumnWidths(const QString& widthTemplate);
    static QList<int> columnWidthsFor(const std::vector<WidthEntry>& entries, int columns, int width);
    void applyColumnWidths();
    void selectWholeRows();
    bool consumePress(QMouseEvent* event);
    ListBoxModel* m_model;
    QString m_widths;
    std::vector<WidthEntry> m_widthEntries;
    bool m_pressConsumed = false; // the last press went to cellClick, so its release and drag do too
    bool m_inDoubleClick = false;
    bool m_quietSelection = false; // selection repairs that are no change for the user
};
