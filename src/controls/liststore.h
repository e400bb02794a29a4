#pragma once
// ListBoxModel: the store behind the program's lists (see controls/listbox.h
// for the view). Cell texts live in one UTF-8 arena with a small fixed-size
// index per cell, so a million rows of nine cells stay compact. Column 0 of a
// list whose column 0 is a check column keeps its check state in one byte per
// row. Rows appended wholly empty at the end of the list (the export list's
// placeholder rows after an import) take no cell index until one of their
// cells, or a later row, gets text.
//
// The store needs no widget: the record builder, find and the tests read and
// fill it directly.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <cstdint>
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
    // Moves every row of `from` (cells, checks, tags) into this store, which
    // has no rows and the same column count; `from` is left without rows.
    // It allocates nothing, so a table filled aside can be put in place
    // without any risk of failing half way. False when the stores do not
    // match, and nothing moves.
    bool takeRows(ListBoxModel& from);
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
    qint64 m_textLimit = -1; // what textRoom() counts from; -1 for the store's own limit
};
