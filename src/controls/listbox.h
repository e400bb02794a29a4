#pragma once
// ListBox: the program's list control. A QTableView over the compact row
// store ListStore (controls/liststore.h), with an API in the terms the rest
// of the program uses: rows and columns, cell texts, check cells, headings,
// a column-width template, selection, and hooks for cell painting and
// clicks.

#include "controls/liststore.h"

#include <QColor>
#include <QPainter>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>

class ListBox : public QTableView {
    Q_OBJECT
    // Where the list shows the keyboard focus, for the style, which draws it
    // on the border (ReadableStyle::kFocusOnEdges).
    Q_PROPERTY(bool focusOnEdges READ focusOnEdges)
    // One entry of a column-width template, read once when it is set.
    struct WidthEntry {
        enum Kind : uint8_t { Share, Pixels, Percent } kind;
        double value;
    };

public:
    explicit ListBox(QWidget* parent = nullptr);

    ListStore* store() const { return m_model; }
    // The memory that the views of a list take for `rows` more rows (a few
    // bytes a row, outside the store), kept while the rows are built aside
    // and given back just before they are announced, so that the views find
    // it then. Making it throws std::bad_alloc when it is not to be had: the
    // rows are then never announced.
    // With `columns`, the same for that many more columns (the header's
    // sections and the widths worked out for them).
    class RoomToShow {
    public:
        RoomToShow() = default;
        explicit RoomToShow(qint64 rows, qint64 columns = 0);
        // Gives the memory back, for the views to take.
        void release() { m_room.reset(); }

    private:
        std::unique_ptr<char[]> m_room;
    };

    // A list's columns made aside: their headings, cell types and width
    // template (see setColumnWidths), the template read already. Making
    // them throws std::bad_alloc when memory runs out.
    class ColumnSet {
    public:
        ColumnSet() = default;
        ColumnSet(std::vector<QString> headings, std::vector<int> types, const QString& widthTemplate);

    private:
        friend class ListBox;
        ListStore::Columns m_columns;
        QString m_widths;
        std::vector<WidthEntry> m_widthEntries;
    };

    // Rows and columns
    int rowCount() const { return m_model->rows(); }
    int columnCount() const { return m_model->columns(); }
    void setColumnCount(int n);
    // Gives this list, which has no rows, the columns of `set` in place of
    // its own, in one step that allocates nothing but what the views take
    // for the new columns (see RoomToShow). False, and nothing changes,
    // when the list has rows or `set` has no column.
    bool takeColumns(ColumnSet& set);
    int lastIndex() const { return m_model->rows() - 1; }
    void addRow(const QStringList& cells = {});
    void removeRow(int row);
    void removeAllRows();

    // Cells
    QString cell(int row, int column) const { return m_model->cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model->setCell(row, column, text); }
    bool cellCheck(int row, int column) const { return m_model->cellCheck(row, column); }
    void setCellCheck(int row, int column, bool checked) { m_model->setCellCheck(row, column, checked); }
    void setAllChecks(bool checked) { m_model->setAllChecks(checked); }
    int checkedCount() const { return m_model->checkedCount(); }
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
    // Columns at least as wide as their texts: with this set, no shown column
    // is narrower than its heading's text or the widest text of its cells in
    // the rows in view, the template shares out only the room left over, and
    // the list scrolls sideways when its columns need more room than it has.
    // Only the rows in view are measured (again as the list scrolls, changes
    // or is resized), so the cost does not grow with the number of rows.
    void setColumnsFitText(bool fit);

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

    // Whether the list frames its current cell (the cell Space, Return and
    // F2 act on) and shows a focus ring while it has the keyboard focus. On
    // by default; a list whose rows are only read turns it off, so that no
    // cell looks half selected. Such a list, a list without a current cell
    // (an empty one) and a list whose current cell is scrolled out of view
    // show the keyboard focus along their edges instead: on the border, or
    // inside a list without one.
    void setUseFocusRing(bool shown);
    bool useFocusRing() const { return m_useFocusRing; }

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
    // Space, Return, Enter, F2 or the menu key, pressed without a modifier
    // on the current cell: the keyboard's way to open what a click on that
    // cell opens. True consumes the key; false lets the list handle it.
    std::function<bool(int row, int column)> cellMenuKey;

signals:
    void change(); // the set of selected rows changed (by the user, by code, or by removing rows)
    void cellAction(int row, int column); // a check toggled or an edit was committed by the user
    void doubleClick();

public:
    // The section widths a template gives for `columns` columns in a list
    // `width` pixels wide; 0 means hidden, -1 the header's default width.
    static QList<int> columnWidthsFor(const QString& widthTemplate, int columns, int width);
    // The section widths for columns whose texts need `needed` pixels each in
    // a list `width` pixels wide: each column the template shows gets its
    // need, and the room left over is shared by the template as if it were
    // the whole width; a column the template hides stays 0.
    static QList<int> fittedColumnWidths(const QString& widthTemplate, const QList<int>& needed, int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    static std::vector<WidthEntry> parseColumnWidths(const QString& widthTemplate);
    static QList<int> columnWidthsFor(const std::vector<WidthEntry>& entries, int columns, int width);
    void applyColumnWidths();
    QList<int> fittedWidthsInView() const;
    QList<int> textWidthsInView(const QList<int>& shown) const;
    void scheduleFit();
    void selectWholeRows();
    bool consumePress(QMouseEvent* event);
    bool focusOnEdges() const;
    bool currentCellInView(const QModelIndex& current) const;
    QRect columnsSpan() const;
    void drawFocusEdges(QPainter& painter) const;
    void updateFocusEdges();
    void followFocusEdges();
    bool openCellMenuByKey();
    ListStore* m_model;
    QString m_widths;
    std::vector<WidthEntry> m_widthEntries;
    bool m_pressConsumed = false; // the last press went to cellClick, so its release and drag do too
    bool m_inDoubleClick = false;
    bool m_quietSelection = false; // selection repairs that are no change for the user
    bool m_fitText = false; // columns at least as wide as their texts
    bool m_fitPending = false; // a fit to changed texts is waiting for the event loop
    bool m_useFocusRing = true;
    bool m_focusEdgesShown = false; // the focus edges are painted, or about to be
};
