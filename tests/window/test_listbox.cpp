/*
 * Drives a ListBox through direct calls and simulated mouse and keyboard input, then compares its
 * state, signal counts, column geometry and painted pixels with expected values. Most tests build
 * a ShownList, set its columns up, and wait until the window is exposed before sending clicks or
 * grabbing an image. Signal spies are created after the setup they should not count, or cleared,
 * so the expected counts start from zero at that point. Functions ending in _data supply the rows
 * for the test of the same name. The main function creates the application object first, because
 * widgets cannot exist without it.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QtTest>

#include "controls/listbox.h"

namespace {

// A shown list whose viewport is exactly `width` pixels wide: no frame and
// no vertical scroll bar, so widths and positions are predictable.
struct ShownList {
    ListBox list;

    // Cells get texts such as "r2c0" for row 2, column 0, so a test can still tell which row it is
    // looking at after rows have been removed or moved. The rows are 20 pixels high and there is
    // no heading, so row 0 starts at the top of the viewport.
    ShownList(int columns, int rows, int width = 400, int height = 300)
    {
        list.setFrameShape(QFrame::NoFrame);
        list.setVerticalScrollBarShown(false);
        list.setHorizontalScrollBarShown(false);
        list.setHasHeading(false);
        list.setColumnCount(columns);
        list.setDefaultRowHeight(20);
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << QStringLiteral("r%1c%2").arg(row).arg(column);
            list.addRow(cells);
        }
        list.resize(width, height);
        list.show();
    }

    // Processes events until the window is on screen and returns false on a timeout. Tests wrap it
    // in QVERIFY, so a window that does not appear stops them before they send clicks.
    bool exposed() { return QTest::qWaitForWindowExposed(&list); }

    // The result is in viewport coordinates, which is why the tests send their mouse events to the
    // viewport and not to the list. It is worked out at the time of the call, so column widths
    // have to be set before asking for a point.
    QPoint cellPoint(int row, int column, int dx = 5, int dy = 5) const
    {
        return list.cellRect(row, column).topLeft() + QPoint(dx, dy);
    }

    // Centre of the check box the list draws in a cell.
    QPoint checkPoint(int row, int column) const
    {
        // The place of the check box depends on the style, so the style is asked instead of
        // assuming an offset. The HasCheckIndicator feature tells it that the item has a box; the
        // rectangle has to be that of the cell for the centre to land in viewport coordinates.
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.cellRect(row, column);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.widget = &list;
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    }
};

// A double click as the user makes it: press, release, then the second
// press arrives as a double-click event, and a release.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    // Where a cellClick hook is set, this makes two presses and so two hook calls;
    // cellClickPassesPress counts on that number.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

} // namespace

// Qt Test runs the private slots as test functions in the order declared here, and runs a test
// with a _data partner once per data row. The tests share no members, so each one sets up the list
// it needs.
class TestListBox : public QObject {
    Q_OBJECT
private slots:
    void userToggleAndEdit();
    void editKeepsLongCellWhole_data();
    void editKeepsLongCellWhole();
    void columnZeroSurvives();
    void headings();
    void columnWidths_data();
    void columnWidths();
    void columnWidthsFollowTheViewport();
    void cellClickConsumesPress();
    void cellClickPassesPress();
    void selection();
    void selectionSurvivesStructureChanges();
    void scrollPosition();
    void paintHooks();
    void currentCellMarkOnlyWithFocusRing_data();
    void currentCellMarkOnlyWithFocusRing();
};

void TestListBox::userToggleAndEdit()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    // In the 400-pixel viewport this gives widths of 25, 100 and 275: a narrow check box column, a
    // plain column and an editable one.
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListStore::TypeCheckBox);
    list.setColumnType(2, ListStore::TypeTextField);
    QVERIFY(shown.exposed());
    QSignalSpy toggled(list.store(), &ListStore::checkToggled);
    QSignalSpy edited(list.store(), &ListStore::cellEdited);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(2, 0));
    QVERIFY(list.cellCheck(2, 0));
    QCOMPARE(list.store()->checkedCount(), 1);
    QCOMPARE(toggled.count(), 1);
    // A toggle by the user is reported twice over: by the store as checkToggled and by the list as
    // cellAction with the row and column, here 2 and 0.
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions[0][0].toInt(), 2);
    QCOMPARE(actions[0][1].toInt(), 0);
    // Unchecking counts as an action just as checking does, so the second click takes the count
    // from 1 to 2.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(2, 0));
    QVERIFY(!list.cellCheck(2, 0));
    QCOMPARE(actions.count(), 2);

    // Cells that are not editable open no editor, and say nothing about it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    list.editCell(1, 1);
    QVERIFY(!list.viewport()->findChild<QLineEdit*>());

    list.editCell(1, 2);
    // Item views create their editors as children of the viewport, so searching there finds an
    // open one, and finding none shows that no edit has started.
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("r1c2"));
    editor->setText(QStringLiteral("µS/cm"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return does not store the text at once: the delegate queues the commit, so the comparison
    // has to be retried while events run. The counts after it are then final, with the edit as the
    // third action after the two toggles.
    QTRY_COMPARE(list.cell(1, 2), QStringLiteral("µS/cm"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(actions.count(), 3);
    QCOMPARE(actions[2][0].toInt(), 1);
    QCOMPARE(actions[2][1].toInt(), 2);

    // A double click opens the editor too.
    QTRY_VERIFY(
        !list.viewport()->findChild<QLineEdit*>() || !list.viewport()->findChild<QLineEdit*>()->isVisible());
    // The editor of the previous edit is gone or hidden by now, so a visible one found below must
    // come from the double click.
    QSignalSpy doubleClicks(&list, &ListBox::doubleClick);
    doubleClick(list.viewport(), shown.cellPoint(3, 2));
    editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("r3c2"));
    QCOMPARE(doubleClicks.count(), 1);
}

// The in-place editor holds the whole cell, however long, so committing it
// stores the whole cell back.
void TestListBox::editKeepsLongCellWhole_data()
{
    QTest::addColumn<QString>("typed");
    // With nothing typed, the text is committed just as the editor received it, which shows
    // whether merely opening and closing the editor changes a cell.
    QTest::newRow("unchanged") << QString();
    QTest::newRow("a character added at the end") << QStringLiteral("z");
}

void TestListBox::editKeepsLongCellWhole()
{
    QFETCH(QString, typed);
    // The length matters: a QLineEdit holds 32,767 characters by default, so without a raised
    // limit the editor would drop the last 7,233 of these 40,000 and the commit would write the
    // shortened text back.
    const QString text = QStringLiteral("0123456789").repeated(4000); // 40,000 characters
    ShownList shown(2, 3);
    ListBox& list = shown.list;
    list.setColumnType(1, ListStore::TypeTextField);
    list.setCell(1, 1, text);
    QVERIFY(shown.exposed());

    list.editCell(1, 1);
    // The commit is queued and the editor then deleted, so watch it safely.
    QPointer<QLineEdit> editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text().size(), text.size());
    // The view selects the whole text when it opens a line edit. End drops that selection; without
    // it, typing "z" would replace the 40,000 characters instead of adding to them.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Either state means the edit is over: the QPointer turns null once the editor is deleted, and
    // until then the editor may merely be hidden.
    QTRY_VERIFY(!editor || !editor->isVisible());
    // Comparing the sizes first makes a cut text fail with two short numbers, before the
    // comparison of the full texts is reached.
    QCOMPARE(list.cell(1, 1).size(), text.size() + typed.size());
    QCOMPARE(list.cell(1, 1), text + typed);
}

void TestListBox::columnZeroSurvives()
{
    ListBox list;
    QCOMPARE(list.columnCount(), 1);
    // Zero and negative counts are raised to one, in the list and in its store alike, so column 0
    // exists whatever count is asked for.
    list.setColumnCount(0);
    QCOMPARE(list.columnCount(), 1);
    QCOMPARE(list.store()->columnCount(), 1);
    list.setColumnCount(-5);
    QCOMPARE(list.columnCount(), 1);

    list.setColumnCount(3);
    list.addRow({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // The check has to go with its row. If it stayed behind, the new row 0 added at the end of
    // this test would start out checked.
    list.setCellCheck(0, 0, true);
    list.removeAllRows();
    QCOMPARE(list.rowCount(), 0);
    // The last index is one less than the row count, so an empty list gives -1. Removing the rows
    // leaves the column count at 3.
    QCOMPARE(list.lastIndex(), -1);
    QCOMPARE(list.columnCount(), 3);
    QCOMPARE(list.store()->checkedCount(), 0);

    list.setColumnCount(0);
    QCOMPARE(list.columnCount(), 1);
    list.addRow({ QStringLiteral("x") });
    QCOMPARE(list.cell(0, 0), QStringLiteral("x"));
    QVERIFY(!list.cellCheck(0, 0));
}

void TestListBox::headings()
{
    ListBox list;
    list.setColumnCount(3);
    list.setHeading(0, QStringLiteral("Variable"));
    list.setHeading(2, QStringLiteral("°C"));
    QCOMPARE(
        list.store()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Variable"));
    QCOMPARE(list.heading(2), QStringLiteral("°C"));
    QVERIFY(list.hasHeading());
    // The headers are tested with isHidden() because this list is not shown: isVisible() would be
    // false here whether or not a header had been hidden.
    QVERIFY(list.verticalHeader()->isHidden());
    list.setHasHeading(false);
    QVERIFY(!list.hasHeading());
    QVERIFY(list.horizontalHeader()->isHidden());
    list.setHasHeading(true);
    QVERIFY(list.hasHeading());
    // Cleared headings read back as empty texts, and sorting by a click on the heading stays off
    // throughout.
    list.clearHeadings();
    QCOMPARE(list.heading(0), QString());
    QCOMPARE(list.heading(2), QString());
    QVERIFY(!list.isSortingEnabled());
}

void TestListBox::columnWidths_data()
{
    QTest::addColumn<QString>("widthTemplate");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected"); // 0 hidden, -1 the default width

    // Fixed and percentage widths are taken first and stars get the rest: 20% of 400 is 80, so 400
    // - 120 - 80 leaves 200 for the star.
    QTest::newRow("star, hidden, pixels, percent")
        << "*,0,120,20%" << 4 << 400 << QList<int> { 200, 0, 120, 80 };
    QTest::newRow("percentages fill, rest hidden")
        << "60%, 20%, 20%" << 5 << 390 << QList<int> { 234, 78, 78, 0, 0 };
    // The expected widths match running sums rounded down: 60%, 80% and 100% of 388 are 232.8,
    // 310.4 and 388, giving edges at 232, 310 and 388. Rounding each width to the nearest pixel
    // would give 233 + 78 + 78, one pixel too many.
    QTest::newRow("percentages fill an uneven width")
        << "60%, 20%, 20%" << 5 << 388 << QList<int> { 232, 78, 78, 0, 0 };
    // A column the template leaves out shares what remains, like a star. In the two rows above,
    // the percentages use up the width, so the columns left out there end up hidden.
    QTest::newRow("left-out column takes the rest") << "195" << 2 << 390 << QList<int> { 195, 195 };
    QTest::newRow("two fixed, third the rest") << "25, 200" << 3 << 390 << QList<int> { 25, 200, 165 };
    // 100 pixels over three stars is 33 each with 1 left over, which goes to the first star.
    QTest::newRow("stars share, remainder first") << "*, *, *, 0" << 4 << 100 << QList<int> { 34, 33, 33, 0 };
    QTest::newRow("export template") << "*, *, *, *, *, *, 0, 0" << 8 << 300
                                     << QList<int> { 50, 50, 50, 50, 50, 50, 0, 0 };
    // A fixed width stands even when it exceeds the list. Nothing is left for the star, and a
    // width of 0 means hidden.
    QTest::newRow("fixed wider than the list") << "300, *" << 2 << 200 << QList<int> { 300, 0 };
    QTest::newRow("entries beyond the columns") << "50,50,50,50" << 2 << 400 << QList<int> { 50, 50 };
    // A blank entry counts as a star and the spaces are ignored: 200 - 10 - 40 leaves 150.
    QTest::newRow("blank entry shares") << " 10 ,  , 20% " << 3 << 200 << QList<int> { 10, 150, 40 };
    QTest::newRow("zero percent hides") << "0%, *" << 2 << 200 << QList<int> { 0, 200 };
    QTest::newRow("empty template") << "" << 3 << 400 << QList<int> { -1, -1, -1 };
}

void TestListBox::columnWidths()
{
    QFETCH(QString, widthTemplate);
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);

    ShownList shown(columns, 3, width);
    ListBox& list = shown.list;
    list.setColumnWidths(widthTemplate);
    QVERIFY(shown.exposed());
    // The expected numbers hold for this viewport width alone, so it is checked before the columns
    // are.
    QCOMPARE(list.viewport()->width(), width);
    QCOMPARE(list.columnWidths(), widthTemplate);
    QHeaderView* header = list.horizontalHeader();
    QList<int> actual;
    for (int column = 0; column < columns; ++column) {
        // Turns the header's state into the notation of the expected lists. The default width
        // becomes -1 for the empty template only; with another template, a column that happens to
        // have that width is still compared in pixels.
        if (header->isSectionHidden(column))
            actual << 0;
        else if (widthTemplate.isEmpty() && header->sectionSize(column) == header->defaultSectionSize())
            actual << -1;
        else
            actual << header->sectionSize(column);
    }
    QCOMPARE(actual, expected);
    // The static calculation has to agree with what the shown header did, for the same template,
    // column count and width.
    QCOMPARE(ListBox::columnWidthsFor(widthTemplate, columns, width), expected);
}

void TestListBox::columnWidthsFollowTheViewport()
{
    ShownList shown(3, 3, 300, 200);
    ListBox& list = shown.list;
    // The third column is not in the template and shares with the star: half of 300 is 150, and
    // the other 150 splits into 75 and 75.
    list.setColumnWidths(QStringLiteral("50%, *"));
    QVERIFY(shown.exposed());
    QHeaderView* header = list.horizontalHeader();
    QCOMPARE(header->sectionSize(0), 150);
    QCOMPARE(header->sectionSize(1), 75);
    QCOMPARE(header->sectionSize(2), 75);

    list.resize(500, 200);
    QTRY_COMPARE(header->sectionSize(0), 250);
    QCOMPARE(header->sectionSize(1) + header->sectionSize(2), 250);

    // A vertical scroll bar narrows the viewport: the columns still fit.
    list.setVerticalScrollBarShown(true);
    // With the first three rows this makes 53 rows of 20 pixels, 1060 in a view 200 high, so there
    // is something to scroll.
    for (int row = 0; row < 50; ++row)
        list.addRow({ QStringLiteral("more") });
    QTRY_VERIFY(list.verticalScrollBar()->isVisible());
    const int viewportWidth = list.viewport()->width();
    QVERIFY(viewportWidth < 500);
    QTRY_COMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), viewportWidth);

    // Columns added later follow the template too.
    list.setColumnCount(5);
    // Compared without a retry, so the new columns must have their widths when setColumnCount()
    // returns. The division rounds down; the sum below shows that an odd pixel is not lost but
    // goes to another column.
    QCOMPARE(header->sectionSize(0), viewportWidth / 2);
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3)
            + header->sectionSize(4),
        viewportWidth);
}

void TestListBox::cellClickConsumesPress()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListStore::TypeCheckBox);
    list.setColumnType(2, ListStore::TypeTextField);
    QVERIFY(shown.exposed());
    QList<QList<int>> clicks;
    bool consume = false;
    // The flag is captured by reference, so changing the variable later changes the hook's answer
    // without setting a new hook. Returning true consumes the press; false lets the list handle it
    // as usual.
    list.cellClick = [&clicks, &consume](int row, int column, int x, int y) {
        clicks.append({ row, column, x, y });
        return consume;
    };
    // One press let through first, so the view has a pressed cell that a
    // later release could wrongly complete.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QVERIFY(list.cellCheck(3, 0));
    // The press let through above selected row 3. Clearing that before the spies are made lets the
    // checks at the end expect no selection and no signals.
    list.setListIndex(-1);
    clicks.clear();
    consume = true;
    QSignalSpy changes(&list, &ListBox::change);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(2, 1, 7, 5));
    QCOMPARE(clicks.size(), 1);
    // The last two values are relative to the cell, not to the viewport: the click was 7 and 5
    // pixels from the cell's top left corner, and just that arrives.
    QCOMPARE(clicks[0], (QList<int> { 2, 1, 7, 5 }));
    QCOMPARE(list.listIndex(), -1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks[1][0], 3);
    QCOMPARE(clicks[1][1], 0);
    // The box was checked by the first press, so a toggle that slipped through would show up here
    // as unchecked.
    QVERIFY(list.cellCheck(3, 0));

    // Column 2 is editable, so the double click would open an editor if its presses were not
    // consumed.
    doubleClick(list.viewport(), shown.cellPoint(4, 2));
    QVERIFY(!list.viewport()->findChild<QLineEdit*>());

    // A drag that starts on a consumed press selects nothing either.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(1, 1));
    // Built by hand to describe a drag: a move event has no button that caused it, hence NoButton,
    // while the left button is given as held down.
    QMouseEvent move(QEvent::MouseMove, shown.cellPoint(4, 1),
        list.viewport()->mapToGlobal(shown.cellPoint(4, 1)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(4, 1));

    // These three cover the whole run since the hook began to consume: the plain click, the check
    // box, the double click and the drag.
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(actions.count(), 0);

    // A press below the last row is on no cell: no call.
    const int before = int(clicks.size());
    // Six rows of 20 pixels end at 120, so a click at 290 hits the empty part of the 300-pixel
    // viewport.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(50, 290));
    QCOMPARE(int(clicks.size()), before);
}

void TestListBox::cellClickPassesPress()
{
    ShownList shown(3, 6);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("25, 100, *"));
    list.setColumnType(0, ListStore::TypeCheckBox);
    QVERIFY(shown.exposed());
    int calls = 0;
    list.cellClick = [&calls](int, int, int, int) {
        ++calls;
        return false;
    };
    QSignalSpy changes(&list, &ListBox::change);
    QSignalSpy actions(&list, &ListBox::cellAction);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(2, 1));
    QCOMPARE(calls, 1);
    QCOMPARE(list.listIndex(), 2);
    QCOMPARE(changes.count(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.checkPoint(3, 0));
    QCOMPARE(calls, 2);
    QVERIFY(list.cellCheck(3, 0));
    // The click on the plain cell of row 2 selected a row but was no action; the toggle in row 3
    // is the one counted.
    QCOMPARE(actions.count(), 1);

    // Both presses of a double click reach the hook, each once.
    doubleClick(list.viewport(), shown.cellPoint(4, 1));
    QCOMPARE(calls, 4);
}

void TestListBox::selection()
{
    ShownList shown(2, 6);
    ListBox& list = shown.list;
    QVERIFY(shown.exposed());
    QSignalSpy changes(&list, &ListBox::change);

    QCOMPARE(list.listIndex(), -1);
    list.setListIndex(2);
    QCOMPARE(list.listIndex(), 2);
    QVERIFY(list.isSelected(2));
    QCOMPARE(changes.count(), 1);
    list.setSelected(4, true); // single selection: moves
    QCOMPARE(list.selectedRows(), (QList<int> { 4 }));
    QCOMPARE(list.listIndex(), 4);
    list.setListIndex(-1);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    // One change for each step so far: selecting row 2, moving to row 4, and clearing.
    QCOMPARE(changes.count(), 3);
    list.setListIndex(3);
    // The six rows have indexes 0 to 5, so 6 is the first one out of range.
    list.setListIndex(6); // past the end clears, like -1
    QCOMPARE(list.listIndex(), -1);

    list.setSelectionKind(ListBox::MultipleSelection);
    QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    list.setSelected(1, true);
    list.setSelected(3, true);
    list.setSelected(4, true);
    QCOMPARE(list.selectedRows(), (QList<int> { 1, 3, 4 }));
    QCOMPARE(list.selectedCount(), 3);
    QCOMPARE(list.listIndex(), 1); // no current row selected: the first selected one
    list.setSelected(3, false);
    QCOMPARE(list.selectedRows(), (QList<int> { 1, 4 }));

    // The user: a click, then a control-click adds a row.
    list.setListIndex(-1);
    changes.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.cellPoint(0, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, shown.cellPoint(5, 0));
    QCOMPARE(list.selectedRows(), (QList<int> { 0, 5 }));
    // The control-click made row 5 the current one, and a current row that is selected takes
    // precedence over the first selected row, which would be 0.
    QCOMPARE(list.listIndex(), 5);
    QCOMPARE(changes.count(), 2);
}

void TestListBox::selectionSurvivesStructureChanges()
{
    ShownList shown(2, 6);
    ListBox& list = shown.list;
    QVERIFY(shown.exposed());
    list.setListIndex(3);
    QSignalSpy changes(&list, &ListBox::change);

    // New columns join the selected row, quietly.
    list.setColumnCount(4);
    QVERIFY(list.isSelected(3));
    // Checks the cell in the last new column itself, since a selection that covered just the two
    // old columns would leave part of the row unselected.
    QVERIFY(list.selectionModel()->isSelected(list.store()->index(3, 3)));
    list.setColumnCount(3);
    QVERIFY(list.isSelected(3));
    QCOMPARE(changes.count(), 0);

    // Rows before the selected one go: the selection moves up with its row,
    // quietly.
    list.removeRow(0);
    QCOMPARE(list.listIndex(), 2);
    // The text shows that index 2 is the same row that was selected as index 3, not a neighbour
    // that took over its place.
    QCOMPARE(list.cell(2, 0), QStringLiteral("r3c0"));
    QCOMPARE(changes.count(), 0);

    // Removing the selected row selects no other and is a change.
    list.removeRow(2);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 1);
    list.setSelectionKind(ListBox::MultipleSelection);
    list.setSelected(1, true);
    list.setSelected(2, true);
    changes.clear();
    list.removeRow(1);
    // Rows 1 and 2 were selected. Removing row 1 takes one out of the selection, which is a
    // change, and the other moves from index 2 to 1.
    QCOMPARE(list.selectedRows(), (QList<int> { 1 }));
    QCOMPARE(changes.count(), 1);
    list.removeAllRows();
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.selectedCount(), 0);
    QCOMPARE(changes.count(), 2);
}

void TestListBox::scrollPosition()
{
    ShownList shown(2, 100, 300, 200);
    ListBox& list = shown.list;
    list.setVerticalScrollBarShown(true);
    list.setDefaultRowHeight(25);
    QVERIFY(shown.exposed());
    QCOMPARE(list.rowHeight(0), 25);
    QCOMPARE(list.scrollPosition(), 0);
    list.setScrollPosition(50);
    // The vertical position counts rows, not pixels: at 50, row 50 is the one at the top edge of
    // the viewport.
    QCOMPARE(list.scrollPosition(), 50);
    QCOMPARE(list.rowAt(0), 50);
    list.setScrollPosition(0);
    QCOMPARE(list.rowAt(0), 0);

    // Straight after a fill, before any event has run.
    list.removeAllRows();
    for (int row = 0; row < 200; ++row)
        list.addRow({ QString::number(row) });
    // Item views put off their layout until events run, so a scroll range left over from the
    // emptied list would not reach row 120. The call has to work from the new rows by itself.
    list.setScrollPosition(120);
    QCOMPARE(list.scrollPosition(), 120);
    QCOMPARE(list.rowAt(0), 120);

    list.setColumnWidths(QStringLiteral("400, 400"));
    list.setHorizontalScrollBarShown(true);
    // Unlike the vertical position, this one is in pixels: the first column starts 130 to the left
    // of the edge and, being 400 wide, still covers x = 0.
    list.setScrollPositionX(130);
    QCOMPARE(list.scrollPositionX(), 130);
    QCOMPARE(list.columnAt(0), 0);
    QCOMPARE(list.columnViewportPosition(0), -130);
}

void TestListBox::paintHooks()
{
    // Four rows of 20 pixels fill 80 of the 200, leaving an empty area below them for the check at
    // the end.
    ShownList shown(2, 4, 200, 200);
    ListBox& list = shown.list;
    list.setColumnWidths(QStringLiteral("100, 100"));
    list.setCell(0, 1, QStringLiteral("WWWWWW"));
    list.setCell(1, 1, QString());
    list.setCell(2, 0, QStringLiteral("WWWWWW"));
    QVERIFY(shown.exposed());

    const QColor shade(255, 0, 0);
    const QColor own(0, 0, 255);
    const QColor pen(0, 200, 0);
    int lastRowSeen = -1;
    QColor selectedPen;
    // May be called with row numbers past the last row, for the empty area below it, so a hook
    // must not take for granted that the row exists in the store.
    list.cellBackgroundPaint = [&](QPainter& painter, const QRect& rect, int row, int column) {
        lastRowSeen = std::max(lastRowSeen, row);
        if (row == 1 && column == 1)
            painter.fillRect(QRect(-1000, -1000, 3000, 3000), shade); // the clip keeps it to the cell
        Q_UNUSED(rect);
        return false;
    };
    list.cellTextPaint = [&](QPainter& painter, const QRect& rect, int row, int column) {
        if (row == 2 && column == 0) {
            painter.fillRect(rect, own);
            // Returning true tells the list that the text has been dealt with; false makes it draw
            // the text itself, with the pen as the hook left it.
            return true;
        }
        if (row == 0 && column == 1)
            painter.setPen(pen);
        if (row == 3 && column == 1)
            selectedPen = painter.pen().color();
        return false;
    };
    list.setListIndex(3);

    // Grabbing paints the viewport at once, which runs both hooks, so the values they record are
    // set when this line is done.
    const QImage image = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto at = [&](int row, int column, int dx, int dy) {
        const QPoint p = list.cellRect(row, column).topLeft() + QPoint(dx, dy);
        return QColor(image.pixel(p));
    };
    // Background hook, clipped to its cell.
    QCOMPARE(at(1, 1, 90, 10), shade);
    QCOMPARE(at(1, 1, 2, 2), shade);
    // The neighbours to the left, above and below are tested, since the oversized fill would have
    // covered them without the clip.
    QVERIFY(at(1, 0, 90, 10) != shade);
    QVERIFY(at(0, 1, 90, 10) != shade);
    QVERIFY(at(2, 1, 90, 10) != shade);
    // Text hook that draws the text itself.
    QCOMPARE(at(2, 0, 50, 10), own);
    QCOMPARE(at(2, 0, 5, 10), own);
    // Text hook that only sets the pen: the list's text comes out in it.
    const QRect textCell = list.cellRect(0, 1);
    int penPixels = 0;
    for (int y = textCell.top(); y <= textCell.bottom(); ++y) {
        for (int x = textCell.left(); x <= textCell.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // Text edges are smoothed, so pixels close to the pen's colour count too. The pen
            // itself, 0, 200, 0, passes, while a white background fails on its red and blue of
            // 255.
            if (c.green() > 120 && c.red() < 100 && c.blue() < 100)
                ++penPixels;
        }
    }
    QVERIFY(penPixels > 5);
    // A selected row's text starts in the highlighted-text colour.
    QCOMPARE(selectedPen, list.palette().color(QPalette::Active, QPalette::HighlightedText));
    // The empty rows below the last one get their backgrounds too.
    QVERIFY(lastRowSeen > 3);
}

void TestListBox::currentCellMarkOnlyWithFocusRing_data()
{
    QTest::addColumn<bool>("focusRing");
    QTest::newRow("focus ring") << true;
    QTest::newRow("no focus ring") << false;
}

// With the keyboard focus on the list (reached by the keyboard), the style
// marks the current cell. A list without focus ring looks the same whether
// it has a current cell or not; with one, the mark shows.
void TestListBox::currentCellMarkOnlyWithFocusRing()
{
    QFETCH(bool, focusRing);
    ShownList shown(3, 4);
    ListBox& list = shown.list;
    list.setUseFocusRing(focusRing);
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // Styles commonly draw the focus mark only after keyboard use of the window, which this
    // attribute stands for. The list is its own window here, so it is set on the list. The window
    // has to be active first, or the list could not get the focus.
    list.setAttribute(Qt::WA_KeyboardFocusChange);
    list.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list.hasFocus());

    // NoUpdate moves the current cell without selecting it. A selected row would be highlighted,
    // and the two images would then differ with or without a focus ring.
    list.selectionModel()->setCurrentIndex(list.model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(!list.isSelected(0));
    const QImage marked = list.viewport()->grab().toImage();
    list.selectionModel()->clearCurrentIndex();
    const QImage plain = list.viewport()->grab().toImage();
    // The images must differ with a focus ring and be identical without one, so a single
    // comparison serves both data rows.
    QCOMPARE(marked != plain, focusRing);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestListBox test;
    // The number of failed tests becomes the exit code, so zero means success.
    return QTest::qExec(&test, argc, argv);
}

#include "test_listbox.moc"
