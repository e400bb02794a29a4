// Find and replace on the main window's Tools page, driven through its
// controls: the search and its match list, the jump to a match, Replace and
// Replace all, the two fields, the reset and the column and operator choices.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

#include <new>

namespace {

enum Op { Contains, ContainsNot, Equals, EqualsNot, Less, Greater };

// Where a key press arrives first: at the combo box, as a key typed into
// the field does (the box has the focus), or at the box's line edit.
enum class Arrival { Box, LineEdit };

QWidget* receiver(QComboBox* combo, Arrival arrival)
{
    return arrival == Arrival::Box ? static_cast<QWidget*>(combo) : combo->lineEdit();
}

const char* arrivalName(Arrival arrival)
{
    return arrival == Arrival::Box ? "at the box" : "at the line edit";
}

// The cells the editor list is given in most tests, columns 1 to 3; rows 1
// and 3 are unchecked.
const QList<QStringList> kSmall {
    { "abc", "", "9.5" },
    { "ABC", "abc ", "10" },
    { "Bar", "abcd", "-3" },
    { "ALPHA", " x ", "9" },
};

// Records the areas the editor list's viewport is asked to repaint.
class PaintSpy : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Arrival)

class TestFindReplace : public WindowTest {
    Q_OBJECT

    // Brings `rows` in through the import, unchecks rows 1, 3, 5, ... and
    // shows the Tools page.
    [[nodiscard]] bool load(const QList<QStringList>& rows)
    {
        if (!importRows(w, rows))
            return false;
        setRowChecks(w, [](int row) { return row % 2 == 0; });
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
        w->bDoRefresh = false;
        return true;
    }

    // The same rows added one by one with the list's own addRow, laid out
    // as the import lays them out: a form no import gives, kept only as the
    // reference that imported rows are compared with.
    void addRowsOneByOne(const QList<QStringList>& rows)
    {
        w->resetUI();
        const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
        w->lstImport->setColumnCount(columns + 1);
        QString widths = QStringLiteral("25");
        for (int k = 1; k <= columns; ++k) {
            w->popColumn->addItem(QStringLiteral("Column %1").arg(k));
            widths += QStringLiteral(",150");
        }
        w->lstImport->setColumnWidths(widths);
        for (int r = 0; r < rows.size(); ++r) {
            w->lstImport->addRow(QStringList { QString() } + rows[r]);
            w->lstImport->setCellCheck(r, 0, r % 2 == 0);
        }
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
        w->bDoRefresh = false;
    }

    // Chooses column and operator while the find field is empty, then types
    // the find text and presses Return, as the user would.
    void search(int op, const QString& find, int column = 0)
    {
        w->cmbFind->setEditText(QString());
        w->popColumn->setCurrentIndex(column);
        w->popOperator->setCurrentIndex(op);
        w->cmbFind->setEditText(find);
        QTest::keyClick(w->cmbFind, Qt::Key_Return);
    }

    // The match rows as "text|row|column".
    QStringList matches() const
    {
        QStringList out;
        for (int r = 0; r < w->lstMatches->rowCount(); ++r)
            out << w->lstMatches->cell(r, 0) + '|' + w->lstMatches->cell(r, 1) + '|'
                    + w->lstMatches->cell(r, 2);
        return out;
    }

    QStringList entries(QComboBox* combo) const
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    // Chooses entry i from a combo box's list with the mouse.
    void choose(QComboBox* combo, int i)
    {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect rect = view->visualRect(view->model()->index(i, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(!view->isVisible());
    }

    bool highlighted() const { return w->aHighlightCell[1] >= 1; }

    // Return, Enter and Tab, each arriving at a field's combo box and at its
    // line edit.
    static void commitKeyArrivals()
    {
        QTest::addColumn<Arrival>("arrival");
        QTest::addColumn<int>("key");
        for (const Arrival arrival : { Arrival::Box, Arrival::LineEdit }) {
            for (const auto& [name, key] : { std::pair { "Return", Qt::Key_Return },
                     std::pair { "Enter", Qt::Key_Enter }, std::pair { "Tab", Qt::Key_Tab } })
                QTest::addRow("%s %s", name, arrivalName(arrival)) << arrival << int(key);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        w->resize(1000, 760);
    }

    void init()
    {
        startTest();
        w->lstImport->store()->setTextLimit(std::numeric_limits<qint64>::max());
        QVERIFY(load(kSmall));
    }

    void toolsPageAtStart()
    {
        w->resetUI();
        QCOMPARE(entries(w->popOperator),
            (QStringList { "contains", "does not contain", "is equal to", "is not equal to", "is less than",
                "is greater than" }));
        QCOMPARE(w->popOperator->currentIndex(), 0);
        QCOMPARE(w->lstMatches->columnCount(), 3);
        QVERIFY(w->lstMatches->isColumnHidden(1) && w->lstMatches->isColumnHidden(2));
        QVERIFY(!w->btnReset->isEnabled() && !w->btnReplace->isEnabled() && !w->btnReplaceAll->isEnabled());
        QVERIFY(!highlighted());
    }

    // Each operator through the window: which cells are listed, in which
    // order, with which text. Unchecked rows are searched; the check column
    // never is.
    void search_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("is equal to, all columns")
            << int(Equals) << "abc" << 0 << QStringList { "abc|0|1", "ABC|1|1" };
        QTest::newRow("is not equal to, column 2")
            << int(EqualsNot) << "abc" << 2 << QStringList { "|0|2", "abc |1|2", "abcd|2|2", " x |3|2" };
        QTest::newRow("contains, row-major order")
            << int(Contains) << "a" << 0
            << QStringList { "abc|0|1", "ABC|1|1", "abc |1|2", "Bar|2|1", "abcd|2|2", "ALPHA|3|1" };
        QTest::newRow("does not contain, empty cells too")
            << int(ContainsNot) << "a" << 0
            << QStringList { "|0|2", "9.5|0|3", "10|1|3", "-3|2|3", " x |3|2", "9|3|3" };
        QTest::newRow("is less than, numbers only")
            << int(Less) << "10" << 0 << QStringList { "9.5|0|3", "-3|2|3", "9|3|3" };
        QTest::newRow("is greater than, column 3")
            << int(Greater) << "9" << 3 << QStringList { "9.5|0|3", "10|1|3" };
        QTest::newRow("is greater than a text") << int(Greater) << "ten" << 0 << QStringList {};
        QTest::newRow("a blank is a find text")
            << int(Contains) << " " << 0 << QStringList { "abc |1|2", " x |3|2" };
    }

    void search()
    {
        QFETCH(int, op);
        QFETCH(QString, find);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        search(op, find, column);
        QCOMPARE(matches(), expected);
        QCOMPARE(w->lstMatches->listIndex(), -1);
    }

    // The empty find text reaches the search only by a choice from the
    // field's list; it then lists empty cells under "is equal to".
    void searchForEmptyText()
    {
        QTest::keyClick(w->cmbFind, Qt::Key_Return); // keeps an empty entry
        w->cmbFind->addItem(QStringLiteral("x"));
        w->popOperator->setCurrentIndex(Equals);
        choose(w->cmbFind, 0);
        QCOMPARE(w->cmbFind->currentText(), QString());
        QCOMPARE(matches(), QStringList { "|0|2" });

        w->popOperator->setCurrentIndex(Less);
        w->findString(QString());
        QCOMPARE(matches(), QStringList {});
    }

    void searchEmptyEditorList()
    {
        QVERIFY(load({}));
        w->cmbReplace->setEditText(QStringLiteral("r"));
        w->btnReplaceAll->setEnabled(true);
        w->highlightShow(0, 1);
        search(EqualsNot, QStringLiteral("x"));
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QVERIFY(!highlighted());
        QVERIFY(w->btnReplaceAll->isEnabled()); // the search never disables it
    }

    void searchEnablesReplaceAll()
    {
        search(Contains, QStringLiteral("a"));
        QVERIFY(!w->btnReplaceAll->isEnabled()); // no replacement text

        w->cmbReplace->setEditText(QStringLiteral("r"));
        search(Contains, QStringLiteral("a"));
        QVERIFY(w->btnReplaceAll->isEnabled());
        search(Contains, QStringLiteral("zzz"));
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QVERIFY(w->btnReplaceAll->isEnabled());
    }

    // Every cell of a larger list, the match list written in chunks on
    // several threads (ListStore::appendRows).
    void searchListsEveryCell()
    {
        QList<QStringList> rows;
        for (int r = 0; r < 20000; ++r)
            rows << QStringList { QString::number(r), QStringLiteral("v%1").arg(r % 7), QString() };
        QVERIFY(load(rows));
        search(EqualsNot, QStringLiteral("v3"));
        const int expected = 20000 * 3 - 20000 / 7 - (20000 % 7 > 3 ? 1 : 0);
        QCOMPARE(w->lstMatches->rowCount(), expected);
        QCOMPARE(matches().first(), QStringLiteral("0|0|1"));
        QCOMPARE(matches().last(), QStringLiteral("|19999|3"));
        w->lstMatches->setListIndex(w->lstMatches->rowCount() - 1);
        QCOMPARE(w->aHighlightCell[0], 19999);
        QCOMPARE(w->aHighlightCell[1], 3);
    }

    // Rows brought in through the import keep their lines and are cut as
    // they are read: every search and Replace all give what they give on the
    // same rows added one by one.
    void importedRowsSearchAsAddedRows()
    {
        QList<QStringList> rows;
        for (int r = 0; r < 3000; ++r) {
            rows << QStringList { QStringLiteral("2024.03.%1 10:00").arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                r % 5 == 0 ? QString() : QString::number(r % 97 * 0.5), QStringLiteral("v%1").arg(r % 7),
                r % 11 == 0 ? QStringLiteral("Text") : QString() };
        }

        const struct {
            int op;
            const char* find;
            int column;
        } searches[] = { { EqualsNot, "v3", 0 }, { Contains, "1", 0 }, { Equals, "", 0 }, { Less, "20", 2 },
            { Greater, "10", 0 }, { ContainsNot, "t", 4 }, { Equals, "text", 4 } };
        QList<QStringList> imported;
        QList<QStringList> added;
        for (const bool importing : { true, false }) {
            if (importing) {
                QVERIFY(importRows(w, rows));
                w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
            } else {
                addRowsOneByOne(rows);
            }
            QList<QStringList>& found = importing ? imported : added;
            for (const auto& s : searches) {
                search(s.op, QString::fromUtf8(s.find), s.column);
                found << matches();
            }
            // Replace all, then the whole editor list.
            w->cmbReplace->setEditText(QStringLiteral("new"));
            search(Contains, QStringLiteral("v2"), 0);
            w->btnReplaceAll_Action();
            QStringList cells;
            for (int r = 0; r < w->lstImport->rowCount(); ++r) {
                for (int c = 1; c < w->lstImport->columnCount(); ++c)
                    cells << w->lstImport->cell(r, c);
            }
            found << cells;
            w->cmbReplace->setEditText(QString());
        }
        QCOMPARE(imported.size(), added.size());
        for (int i = 0; i < imported.size(); ++i)
            QCOMPARE(imported[i], added[i]);
        QVERIFY(imported.first().size() > 3000);
    }

    // ---- Find field

    void commitKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }

    void commitKeys()
    {
        QFETCH(int, key);
        w->popOperator->setCurrentIndex(Equals);
        w->cmbFind->setEditText(QStringLiteral("abc"));
        QTest::keyClick(w->cmbFind, Qt::Key(key));
        QCOMPARE(entries(w->cmbFind), QStringList { "abc" });
        QCOMPARE(matches().size(), 2);
        QVERIFY(w->btnReset->isEnabled());

        // The same text again: a second entry and a fresh search.
        w->lstImport->setCell(2, 1, QStringLiteral("aBc"));
        w->cmbFind->setFocus();
        QTest::keyClick(w->cmbFind, Qt::Key(key));
        QCOMPARE(entries(w->cmbFind), (QStringList { "abc", "abc" }));
        QCOMPARE(matches().size(), 3);
    }

    void findFieldKeys()
    {
        // Character code 3 (Enter) commits like Return, and no key is consumed.
        w->cmbFind->setEditText(QStringLiteral("bar"));
        QVERIFY(!w->cmbFind_KeyDown(QString(QChar(3))));
        QCOMPARE(matches(), QStringList { "Bar|2|1" });
        QVERIFY(!w->cmbFind_KeyDown(QStringLiteral("\r")));
        QCOMPARE(w->cmbFind->count(), 2);

        // Other keys do nothing here.
        QTest::keyClick(w->cmbFind, Qt::Key_Escape);
        QTest::keyClick(w->cmbFind, Qt::Key_Left);
        QCOMPARE(w->cmbFind->count(), 2);

        // Return on an empty field keeps an empty entry and searches nothing.
        w->lstMatches->setListIndex(0);
        QVERIFY(highlighted());
        w->cmbFind->setEditText(QString());
        QVERIFY(!w->btnReset->isEnabled());
        QTest::keyClick(w->cmbFind, Qt::Key_Return);
        QCOMPARE(entries(w->cmbFind), (QStringList { "bar", "bar", "" }));
        QCOMPARE(matches(), QStringList { "Bar|2|1" });
        QCOMPARE(w->lstMatches->listIndex(), 0);
        QVERIFY(highlighted());
        QVERIFY(!w->btnReset->isEnabled());
    }

    // One commit key is one search and one entry in the Find field's list,
    // wherever the key arrives first.
    void oneKeyOneSearch_data() { commitKeyArrivals(); }

    void oneKeyOneSearch()
    {
        QFETCH(Arrival, arrival);
        QFETCH(int, key);
        QSignalSpy searches(w->lstMatches->store(), &QAbstractItemModel::rowsInserted);
        w->popOperator->setCurrentIndex(Equals);
        w->cmbFind->setEditText(QStringLiteral("abc"));
        QTest::keyClick(receiver(w->cmbFind, arrival), Qt::Key(key));
        QCOMPARE(entries(w->cmbFind), QStringList { "abc" });
        QCOMPARE(searches.count(), 1);
        QCOMPARE(matches(), (QStringList { "abc|0|1", "ABC|1|1" }));
    }

    // And one entry in the Replace field's list, which searches nothing.
    void oneKeyOneReplacementEntry_data() { commitKeyArrivals(); }

    void oneKeyOneReplacementEntry()
    {
        QFETCH(Arrival, arrival);
        QFETCH(int, key);
        QSignalSpy searches(w->lstMatches->store(), &QAbstractItemModel::rowsInserted);
        w->cmbReplace->setEditText(QStringLiteral("R"));
        QTest::keyClick(receiver(w->cmbReplace, arrival), Qt::Key(key));
        QCOMPARE(entries(w->cmbReplace), QStringList { "R" });
        QCOMPARE(searches.count(), 0);
    }

    // When memory runs short, one Return is one refusal: one "Not
    // supported", and the match list as it was, also when memory is back
    // by the time a second search would run.
    void oneKeyOneRefusal_data()
    {
        QTest::addColumn<Arrival>("arrival");
        QTest::addColumn<int>("failures"); // allocations refused before memory is back
        for (const Arrival arrival : { Arrival::Box, Arrival::LineEdit }) {
            QTest::addRow("short all along, Return %s", arrivalName(arrival)) << arrival << 1000;
            QTest::addRow("short once, Return %s", arrivalName(arrival)) << arrival << 1;
        }
    }

    void oneKeyOneRefusal()
    {
        QFETCH(Arrival, arrival);
        QFETCH(int, failures);
        search(Contains, QStringLiteral("bar"));
        QCOMPARE(matches(), QStringList { "Bar|2|1" });
        QSignalSpy searches(w->lstMatches->store(), &QAbstractItemModel::rowsInserted);
        int refused = 0;
        Seams::tableAllocationHook = [&refused, failures] {
            if (refused < failures) {
                ++refused;
                throw std::bad_alloc();
            }
        };
        w->cmbFind->setEditText(QStringLiteral("a"));
        QTest::keyClick(receiver(w->cmbFind, arrival), Qt::Key_Return);
        Seams::tableAllocationHook = nullptr;

        QCOMPARE(shownMessages(), QStringList { Lingua::kNotSupported() });
        QCOMPARE(matches(), QStringList { "Bar|2|1" });
        QCOMPARE(searches.count(), 0);
        QCOMPARE(entries(w->cmbFind), (QStringList { "bar", "a" }));
    }

    void typingNeverSearches()
    {
        search(Contains, QStringLiteral("abcd"));
        QCOMPARE(matches().size(), 1);
        w->cmbFind->setEditText(QString());
        w->cmbFind->setFocus();
        QTest::keyClicks(w->cmbFind, QStringLiteral("a"));
        QVERIFY(w->btnReset->isEnabled());
        QTest::keyClick(w->cmbFind, Qt::Key_Backspace);
        QVERIFY(!w->btnReset->isEnabled());
        QCOMPARE(matches().size(), 1);

        // A blank is text.
        QTest::keyClicks(w->cmbFind, QStringLiteral(" "));
        QVERIFY(w->btnReset->isEnabled());
    }

    void choiceFromListSearches()
    {
        search(Contains, QStringLiteral("bar"));
        search(Contains, QStringLiteral("alpha"));
        QCOMPARE(matches(), QStringList { "ALPHA|3|1" });
        choose(w->cmbFind, 0); // "bar"
        QCOMPARE(matches(), QStringList { "Bar|2|1" });
        QCOMPARE(w->cmbFind->count(), 2); // a choice adds no entry
    }

    // Each Return, Enter or Tab searches once, and so does each choice from
    // the open drop-down list. Typing an earlier find text and leaving the
    // field, or the arrow keys in the closed field, never search: a match
    // clicked in the list stays chosen.
    void findFieldSearchesOnlyWhenAsked()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QSignalSpy searches(w->lstMatches->store(), &QAbstractItemModel::rowsInserted);
        QLineEdit* field = w->cmbFind->lineEdit();
        const auto type = [&](const QString& text) {
            w->cmbFind->setFocus();
            QTRY_VERIFY(w->cmbFind->hasFocus());
            field->selectAll();
            QTest::keyClicks(w->cmbFind, text);
        };
        int count = 0;
        for (const auto& [text, key] :
            { std::pair { "abc", Qt::Key_Return }, std::pair { "bar", Qt::Key_Enter },
                std::pair { "alpha", Qt::Key_Tab }, std::pair { "bar", Qt::Key_Return } }) {
            type(QString::fromLatin1(text));
            QCOMPARE(searches.count(), count);
            QTest::keyClick(w->cmbFind, key);
            QCOMPARE(searches.count(), ++count);
        }
        QCOMPARE(entries(w->cmbFind), (QStringList { "abc", "bar", "alpha", "bar" }));
        QCOMPARE(matches(), QStringList { "Bar|2|1" });

        type(QStringLiteral("abc"));
        QTest::mouseClick(
            w->lstMatches->viewport(), Qt::LeftButton, {}, w->lstMatches->cellRect(0, 0).center());
        QTRY_VERIFY(!w->cmbFind->hasFocus());
        QCOMPARE(searches.count(), count);
        QCOMPARE(w->lstMatches->listIndex(), 0);
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 2, 1 }));

        w->cmbFind->setFocus();
        QTRY_VERIFY(w->cmbFind->hasFocus());
        QCOMPARE(w->cmbFind->currentText(), QStringLiteral("abc"));
        QTest::keyClick(w->cmbFind, Qt::Key_Down);
        QCOMPARE(w->cmbFind->currentText(), QStringLiteral("bar"));
        QTest::keyClick(w->cmbFind, Qt::Key_Down);
        QTest::keyClick(w->cmbFind, Qt::Key_Up);
        QCOMPARE(w->cmbFind->currentText(), QStringLiteral("bar"));
        QCOMPARE(searches.count(), count);
        QCOMPARE(w->lstMatches->listIndex(), 0);

        choose(w->cmbFind, 2); // "alpha"
        QCOMPARE(searches.count(), ++count);
        QCOMPARE(matches(), QStringList { "ALPHA|3|1" });
        QCOMPARE(w->cmbFind->count(), 4);
        w->lstImport->setFocus();
    }

    // ---- Match list navigation

    void jumpToMatch_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first cell: left edge, top row") << 0 << 1;
        QTest::newRow("row 40, column 4") << 40 << 4;
        QTest::newRow("last row: end of the list") << 99 << 2;
        QTest::newRow("far right column") << 50 << 10;
    }

    void jumpToMatch()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QList<QStringList> rows;
        for (int r = 0; r < 100; ++r) {
            QStringList cells;
            for (int c = 1; c <= 10; ++c)
                cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            rows << cells;
        }
        QVERIFY(load(rows));
        QApplication::processEvents();
        w->lstImport->setSelected(3, true);
        w->lstImport->setSelected(5, true);
        w->cmbReplace->setEditText(QStringLiteral("R"));
        search(Equals, QStringLiteral("r%1c%2").arg(row).arg(column));
        QCOMPARE(w->lstMatches->rowCount(), 1);

        w->lstMatches->setListIndex(0);
        QCOMPARE(w->aHighlightCell[0], row);
        QCOMPARE(w->aHighlightCell[1], column);
        QCOMPARE(w->lstImport->selectedCount(), 0);
        QVERIFY(w->btnReplace->isEnabled());

        QScrollBar* vertical = w->lstImport->verticalScrollBar();
        QScrollBar* horizontal = w->lstImport->horizontalScrollBar();
        QVERIFY(vertical->maximum() > 40 && vertical->maximum() < 99);
        QVERIFY(horizontal->maximum() > 400);
        QCOMPARE(w->lstImport->scrollPosition(), std::min(row, vertical->maximum()));
        const int wanted = column * w->lstImport->columnWidth(1) - 200;
        QCOMPARE(w->lstImport->scrollPositionX(), std::clamp(wanted, 0, horizontal->maximum()));
        // The found cell is in view.
        QVERIFY(w->lstImport->viewport()->rect().intersects(w->lstImport->cellRect(row, column)));
    }

    void matchSelectionMovesAndLosesHighlight()
    {
        w->cmbReplace->setEditText(QStringLiteral("R"));
        search(Contains, QStringLiteral("a"));
        w->lstMatches->setListIndex(0);
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 0, 1 }));
        QApplication::processEvents();

        // Another match: the highlight moves and editor rows selected in
        // between are deselected.
        w->lstImport->setSelected(2, true);
        w->lstMatches->setListIndex(4);
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 2, 2 }));
        QCOMPARE(w->lstImport->selectedCount(), 0);
        QApplication::processEvents();

        // Losing the selection: no highlight, no Replace, no scrolling, and
        // the cell is repainted without it at once.
        PaintSpy spy;
        w->lstImport->viewport()->installEventFilter(&spy);
        w->lstImport->setSelected(1, true);
        const int top = w->lstImport->scrollPosition();
        const int left = w->lstImport->scrollPositionX();
        QApplication::processEvents();
        spy.painted = QRegion();
        w->lstMatches->setListIndex(-1);
        QApplication::processEvents();
        w->lstImport->viewport()->removeEventFilter(&spy);
        QVERIFY(!highlighted());
        QCOMPARE(w->aHighlightCell[0], 2);
        QVERIFY(!w->btnReplace->isEnabled());
        QCOMPARE(w->lstImport->scrollPosition(), top);
        QCOMPARE(w->lstImport->scrollPositionX(), left);
        QCOMPARE(w->lstImport->selectedRows(), QList<int> { 1 });
        QVERIFY(spy.painted.contains(w->lstImport->cellRect(2, 2)));
    }

    void replaceFollowsReplacementText()
    {
        search(Contains, QStringLiteral("a"));
        w->lstMatches->setListIndex(1);
        QVERIFY(!w->btnReplace->isEnabled()); // no replacement text
        w->cmbReplace->setEditText(QStringLiteral(" "));
        QVERIFY(w->btnReplace->isEnabled()); // a blank counts
        w->cmbReplace->setEditText(QString());
        QVERIFY(!w->btnReplace->isEnabled()); // never empties a cell by accident
        w->lstMatches->setListIndex(-1);
        w->cmbReplace->setEditText(QStringLiteral("x"));
        QVERIFY(!w->btnReplace->isEnabled()); // no match chosen
    }

    // ---- Replace

    void replace_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        QTest::newRow("contains: every occurrence") << int(Contains) << "mm"
                                                    << "MM"
                                                    << "12 mm / 3 Mm"
                                                    << "12 MM / 3 MM";
        QTest::newRow("is equal to: other case") << int(Equals) << "n/a"
                                                 << "0"
                                                 << "N/A"
                                                 << "0";
        QTest::newRow("does not contain: empty cell") << int(ContainsNot) << "x"
                                                      << "0"
                                                      << ""
                                                      << "0";
        QTest::newRow("does not contain: whole text") << int(ContainsNot) << "x"
                                                      << "0"
                                                      << "12.5"
                                                      << "0";
        QTest::newRow("is not equal to: whole text") << int(EqualsNot) << "x"
                                                     << "y"
                                                     << "abc"
                                                     << "y";
        QTest::newRow("is less than: whole number") << int(Less) << "0"
                                                    << "R"
                                                    << "-3.5"
                                                    << "R";
        QTest::newRow("is greater than: whole number") << int(Greater) << "0"
                                                       << "R"
                                                       << "7"
                                                       << "R";
    }

    void replace()
    {
        QFETCH(int, op);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(load({ { before, "keep" } }));
        w->cmbReplace->setEditText(replacement);
        search(op, find, 1);
        QCOMPARE(w->lstMatches->rowCount(), 1);
        w->lstMatches->setListIndex(0);
        QVERIFY(highlighted());
        QVERIFY(w->btnReplace->isEnabled());
        w->btnReplace->click();

        QCOMPARE(w->lstImport->cell(0, 1), after);
        QCOMPARE(w->lstImport->cell(0, 2), QStringLiteral("keep"));
        QVERIFY(w->bDoRefresh); // the export list is stale now
        QVERIFY(!highlighted());
        QVERIFY(!w->btnReplace->isEnabled());
        QCOMPARE(w->lstMatches->listIndex(), -1);
        QCOMPARE(w->btnReplaceAll->isEnabled(), w->lstMatches->rowCount() > 0);
    }

    void replaceLastAndRemaining()
    {
        w->cmbReplace->setEditText(QStringLiteral("Z"));
        search(Contains, QStringLiteral("a"));
        QCOMPARE(w->lstMatches->rowCount(), 6);
        w->lstMatches->setListIndex(3); // Bar
        w->btnReplace->click();
        QCOMPARE(w->lstImport->cell(2, 1), QStringLiteral("BZr"));
        QCOMPARE(w->lstMatches->rowCount(), 5);
        QCOMPARE(w->lstMatches->listIndex(), -1);
        QVERIFY(!w->btnReplace->isEnabled());
        QVERIFY(w->btnReplaceAll->isEnabled());

        search(Equals, QStringLiteral("alpha"));
        w->lstMatches->setListIndex(0);
        w->btnReplace->click();
        QCOMPARE(w->lstImport->cell(3, 1), QStringLiteral("Z"));
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QVERIFY(!w->btnReplace->isEnabled());
        QVERIFY(!w->btnReplaceAll->isEnabled());
    }

    // The editor list's store holds a bounded amount of text. A replacement
    // that does not fit changes no cell and says so; one that just fits is
    // made. Each "a" or "A" becomes six letters: five bytes more each, seven
    // times over the four rows, ten in "ALPHA".
    void replacementMustFitTheList_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("fits");
        QTest::newRow("Replace all, a byte short") << true << qint64(34) << false;
        QTest::newRow("Replace all, just enough") << true << qint64(35) << true;
        QTest::newRow("Replace, a byte short") << false << qint64(9) << false;
        QTest::newRow("Replace, just enough") << false << qint64(10) << true;
    }
    void replacementMustFitTheList()
    {
        QFETCH(bool, all);
        QFETCH(qint64, room);
        QFETCH(bool, fits);
        ListStore* store = w->lstImport->store();
        const qint64 limit = 1 << 20;
        store->setTextLimit(limit);
        store->setTextLimit(limit - store->textRoom() + room);
        QCOMPARE(store->textRoom(), room);
        shownMessages().clear();

        w->cmbReplace->setEditText(QStringLiteral("ZZZZZZ"));
        search(Contains, QStringLiteral("a"));
        QCOMPARE(w->lstMatches->rowCount(), 6);
        if (all) {
            w->btnReplaceAll->click();
        } else {
            w->lstMatches->setListIndex(5);
            QCOMPARE(w->lstMatches->cell(5, 0), QStringLiteral("ALPHA"));
            w->btnReplace->click();
        }
        store->setTextLimit(std::numeric_limits<qint64>::max());

        if (!fits) {
            QCOMPARE(shownMessages(), QStringList { QStringLiteral("Out of bounds") });
            for (int row = 0; row < kSmall.size(); ++row)
                for (int column = 1; column <= 3; ++column)
                    QCOMPARE(w->lstImport->cell(row, column), kSmall[row][column - 1]);
            QCOMPARE(w->lstMatches->rowCount(), 6);
            QVERIFY(!w->bDoRefresh);
            return;
        }
        QVERIFY(shownMessages().isEmpty());
        QCOMPARE(w->lstImport->cell(3, 1), QStringLiteral("ZZZZZZLPHZZZZZZ"));
        QCOMPARE(w->lstImport->cell(0, 1), all ? QStringLiteral("ZZZZZZbc") : QStringLiteral("abc"));
        QVERIFY(w->bDoRefresh);
    }

    // A cell edited after the search changes only where it still holds the
    // matched text, and an unchanged cell does not make the export list stale.
    void replaceEditedCell()
    {
        QVERIFY(load({ { "-3.5" } }));
        w->cmbReplace->setEditText(QStringLiteral("R"));
        search(Less, QStringLiteral("0"));
        w->lstMatches->setListIndex(0);
        w->lstImport->setCell(0, 1, QStringLiteral("-4"));
        w->btnReplace->click();
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("-4"));
        QVERIFY(!w->bDoRefresh);
        QCOMPARE(matches(), QStringList { "-4|0|1" });
    }

    // The find text as it stands when Replace is pressed counts.
    void replaceWithChangedFindText()
    {
        QVERIFY(load({ { "12 mm" }, { "mm 12" } }));
        w->cmbReplace->setEditText(QStringLiteral("x"));
        search(Contains, QStringLiteral("mm"));
        w->lstMatches->setListIndex(0);
        w->cmbFind->setEditText(QStringLiteral("12")); // typed, not searched
        QCOMPARE(w->lstMatches->listIndex(), 0);
        w->btnReplace->click();
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("x mm"));
        QCOMPARE(matches(), QStringList { "mm 12|1|1" });
    }

    void replaceAll()
    {
        w->cmbReplace->setEditText(QStringLiteral("aa"));
        search(Contains, QStringLiteral("a"));
        const QStringList before = matches();
        w->lstMatches->setListIndex(2);
        PaintSpy spy;
        w->lstImport->viewport()->installEventFilter(&spy);
        QApplication::processEvents();
        QApplication::processEvents();
        spy.painted = QRegion();
        w->btnReplaceAll->click();
        QApplication::processEvents();
        w->lstImport->viewport()->removeEventFilter(&spy);
        // The list shows the new texts at once.
        QVERIFY(spy.painted.contains(w->lstImport->cellRect(3, 1)));
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("aabc"));
        QCOMPARE(w->lstImport->cell(1, 1), QStringLiteral("aaBC"));
        QCOMPARE(w->lstImport->cell(1, 2), QStringLiteral("aabc "));
        QCOMPARE(w->lstImport->cell(2, 1), QStringLiteral("Baar"));
        QCOMPARE(w->lstImport->cell(3, 1), QStringLiteral("aaLPHaa"));
        QCOMPARE(w->lstImport->cell(3, 2), QStringLiteral(" x ")); // no match, untouched
        QCOMPARE(w->lstImport->cell(0, 3), QStringLiteral("9.5"));
        QVERIFY(w->bDoRefresh);
        QVERIFY(!highlighted());
        QCOMPARE(w->lstMatches->rowCount(), before.size()); // the same cells again
        QVERIFY(w->btnReplaceAll->isEnabled());
    }

    void replaceAllOverEveryRule()
    {
        QVERIFY(load({ { "", "5", "n/a" }, { "x", "-2", "N/A" } }));
        w->cmbReplace->setEditText(QStringLiteral("0"));
        search(EqualsNot, QStringLiteral("x"), 1);
        w->btnReplaceAll->click();
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("0"));
        QCOMPARE(w->lstImport->cell(1, 1), QStringLiteral("x"));
        QVERIFY(w->btnReplaceAll->isEnabled()); // "0" is not equal to "x" either

        search(Less, QStringLiteral("0"), 2);
        w->btnReplaceAll->click();
        QCOMPARE(w->lstImport->cell(1, 2), QStringLiteral("0"));
        QCOMPARE(w->lstImport->cell(0, 2), QStringLiteral("5"));
        QVERIFY(!w->btnReplaceAll->isEnabled()); // nothing below 0 is left
    }

    void replaceAllWithNoMatch()
    {
        w->cmbReplace->setEditText(QStringLiteral("r"));
        search(Contains, QStringLiteral("a"));
        w->lstMatches->setListIndex(0);
        w->lstMatches->removeAllRows();
        w->highlightShow(0, 1);
        w->btnReplaceAll_Action();
        QCOMPARE(w->lstImport->cell(0, 1), QStringLiteral("abc"));
        QVERIFY(!w->bDoRefresh);
        QCOMPARE(w->lstMatches->rowCount(), 6); // the search ran
        QVERIFY(!highlighted());
        QVERIFY(w->btnReplaceAll->isEnabled()); // and enabled it again
    }

    // When memory runs short only for the search that follows a
    // replacement, the replacement stands and no refusal follows it: the
    // match list, which showed the old texts, is emptied with its highlight
    // and buttons. Where nothing was replaced, the search is refused as any
    // search is, with the match list as it was.
    void replacementStandsWhenTheSearchAfterItRunsShort_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("cellEditedMeanwhile"); // so that Replace changes nothing
        QTest::newRow("Replace") << false << false;
        QTest::newRow("Replace all") << true << false;
        QTest::newRow("Replace of a cell edited since the search") << false << true;
    }
    void replacementStandsWhenTheSearchAfterItRunsShort()
    {
        QFETCH(bool, all);
        QFETCH(bool, cellEditedMeanwhile);
        w->cmbReplace->setEditText(QStringLiteral("Z"));
        search(Contains, QStringLiteral("a"));
        const QStringList found = matches();
        QCOMPARE(found.size(), 6);
        w->lstMatches->setListIndex(3);
        QCOMPARE(w->lstMatches->cell(3, 0), QStringLiteral("Bar"));
        if (cellEditedMeanwhile)
            w->lstImport->setCell(2, 1, QStringLiteral("Bor"));
        shownMessages().clear();
        int calls = 0;
        Seams::tableAllocationHook = [&calls] {
            if (++calls == 2)
                throw std::bad_alloc();
        };
        (all ? w->btnReplaceAll : w->btnReplace)->click();
        Seams::tableAllocationHook = nullptr;
        QCOMPARE(calls, 2);

        if (cellEditedMeanwhile) {
            QCOMPARE(shownMessages(), QStringList { Lingua::kNotSupported() });
            QCOMPARE(w->lstImport->cell(2, 1), QStringLiteral("Bor"));
            QCOMPARE(matches(), found);
            return;
        }
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(w->lstImport->cell(2, 1), QStringLiteral("BZr"));
        QCOMPARE(w->lstImport->cell(0, 1), all ? QStringLiteral("Zbc") : QStringLiteral("abc"));
        QVERIFY(w->bDoRefresh);
        QCOMPARE(matches(), QStringList());
        QVERIFY(!highlighted());
        QVERIFY(!w->btnReplace->isEnabled());
        QVERIFY(!w->btnReplaceAll->isEnabled());

        // With memory back, a search lists what the cells hold now.
        search(Contains, QStringLiteral("Z"));
        QCOMPARE(matches().size(), all ? 6 : 1);
    }

    // ---- Replacement field

    void replacementField()
    {
        // Commit keys keep entries, also empty and repeated ones, and search nothing.
        search(Contains, QStringLiteral("abcd"));
        w->cmbReplace->setEditText(QString());
        QTest::keyClick(w->cmbReplace, Qt::Key_Return);
        w->cmbReplace->setEditText(QStringLiteral("0"));
        QTest::keyClick(w->cmbReplace, Qt::Key_Tab);
        QVERIFY(!w->cmbReplace_KeyDown(QString(QChar(3))));
        QTest::keyClick(w->cmbReplace, Qt::Key_A);
        QCOMPARE(entries(w->cmbReplace), (QStringList { "", "0", "0" }));
        QCOMPARE(matches(), QStringList { "abcd|2|2" });

        // Replace all follows the text while matches are listed.
        w->cmbReplace->setEditText(QStringLiteral(" "));
        QVERIFY(w->btnReplaceAll->isEnabled());
        w->cmbReplace->setEditText(QString());
        QVERIFY(!w->btnReplaceAll->isEnabled());
        w->lstMatches->removeAllRows();
        w->cmbReplace->setEditText(QStringLiteral("y"));
        QVERIFY(!w->btnReplaceAll->isEnabled());
    }

    // ---- Reset

    void reset()
    {
        w->cmbReplace->setEditText(QStringLiteral("r"));
        QTest::keyClick(w->cmbReplace, Qt::Key_Return);
        search(Greater, QStringLiteral("9"), 3);
        const QStringList found = matches();
        w->lstMatches->setListIndex(1);
        QVERIFY(highlighted() && w->btnReset->isEnabled() && w->btnReplace->isEnabled()
            && w->btnReplaceAll->isEnabled());

        w->btnReset->click();
        QCOMPARE(w->cmbFind->currentText(), QString());
        QCOMPARE(w->cmbReplace->currentText(), QString());
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QVERIFY(!highlighted());
        QVERIFY(!w->btnReset->isEnabled() && !w->btnReplace->isEnabled() && !w->btnReplaceAll->isEnabled());
        QCOMPARE(entries(w->cmbFind), QStringList { "9" });
        QCOMPARE(entries(w->cmbReplace), QStringList { "r" });
        QCOMPARE(w->popColumn->currentIndex(), 3);
        QCOMPARE(w->popOperator->currentIndex(), int(Greater));

        // The earlier find text, chosen again, finds the same cells.
        choose(w->cmbFind, 0);
        QCOMPARE(w->cmbFind->currentText(), QStringLiteral("9"));
        QCOMPARE(matches(), found);
    }

    void resetWithEmptyMatchList()
    {
        w->highlightShow(1, 2);
        w->btnReset_Action();
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 1, 2 }));
        QVERIFY(!w->btnReset->isEnabled() && !w->btnReplace->isEnabled() && !w->btnReplaceAll->isEnabled());
    }

    // ---- Column and operator choice

    void choicesSearchAgain()
    {
        search(Contains, QStringLiteral("a"));
        QCOMPARE(matches().size(), 6);

        w->popColumn->setCurrentIndex(2);
        QCOMPARE(matches(), (QStringList { "abc |1|2", "abcd|2|2" }));
        w->popOperator->setCurrentIndex(Equals);
        QCOMPARE(matches(), QStringList {});
        w->popOperator->setCurrentIndex(ContainsNot);
        QCOMPARE(matches(), (QStringList { "|0|2", " x |3|2" }));

        // Typed, not yet committed: the change searches for it.
        w->cmbFind->setEditText(QStringLiteral(" "));
        w->popColumn->setCurrentIndex(0);
        QCOMPARE(matches().size(), 10);
        QCOMPARE(w->cmbFind->count(), 1); // no entry added

        // An empty find field: a change does nothing at all.
        w->lstMatches->setListIndex(0);
        w->cmbFind->setEditText(QString());
        w->popOperator->setCurrentIndex(Contains);
        w->popColumn->setCurrentIndex(1);
        QCOMPARE(matches().size(), 10);
        QVERIFY(highlighted());
    }

    // ---- Highlight and the rest of the window

    void highlightMethods()
    {
        w->highlightShow(2, 0);
        QVERIFY(!highlighted()); // the check column is never highlighted
        w->highlightShow(500, 40); // beyond the list: harmless
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 500, 40 }));
        w->highlightRemove();
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 500, 0 }));
        w->highlightRemove();
        QCOMPARE(w->aHighlightCell, (std::array<qint64, 2> { 500, 0 }));

        PaintSpy spy;
        w->lstImport->viewport()->installEventFilter(&spy);
        QApplication::processEvents();
        QApplication::processEvents();
        spy.painted = QRegion();
        w->highlightShow(1, 2);
        QApplication::processEvents();
        w->lstImport->viewport()->removeEventFilter(&spy);
        QVERIFY(spy.painted.contains(w->lstImport->cellRect(1, 2)));
    }

    void emptyStateRemovesHighlight()
    {
        search(Contains, QStringLiteral("a"));
        w->lstMatches->setListIndex(2);
        QVERIFY(highlighted());
        w->resetUI();
        QVERIFY(!highlighted());
        QCOMPARE(w->lstMatches->rowCount(), 0);

        // Without a selected match row as well.
        QVERIFY(load(kSmall));
        w->highlightShow(0, 1);
        w->resetUI();
        QVERIFY(!highlighted());
    }

    // Naming the columns refills the column popup but leaves the search alone.
    void namingColumnsKeepsMatches()
    {
        search(Contains, QStringLiteral("a"), 2);
        const QStringList found = matches();
        w->lstMatches->setListIndex(0);
        w->mNameColumns();
        QCOMPARE(w->popColumn->currentIndex(), 0);
        QCOMPARE(w->popColumn->count(), 4);
        QCOMPARE(matches(), found);
        QCOMPARE(w->lstMatches->listIndex(), 0);
        QVERIFY(highlighted());
    }

    // A huge cell is shown cut in the editor list and in the match list, but
    // find reaches its end, the match keeps it whole and a replacement there
    // leaves the rest of it as it was.
    void hugeCellIsShownCutAndKeptWhole()
    {
        const QString huge = QStringLiteral("lorem ipsum ").repeated(50000) + QStringLiteral("needle");
        QVERIFY(load({ { "abc", huge, "9" } }));
        const QAbstractItemModel* editor = w->lstImport->model();
        QCOMPARE(editor->data(editor->index(0, 2), Qt::DisplayRole).toString(),
            huge.left(ListStore::kDisplayedCharacters));

        search(Contains, QStringLiteral("needle"));
        QCOMPARE(matches(), QStringList { huge + QStringLiteral("|0|2") });
        const QAbstractItemModel* found = w->lstMatches->model();
        QCOMPARE(found->data(found->index(0, 0), Qt::DisplayRole).toString(),
            huge.left(ListStore::kDisplayedCharacters));
        w->lstMatches->setListIndex(0);
        QVERIFY(highlighted());
        QVERIFY(!w->lstImport->viewport()->grab().isNull());

        w->cmbReplace->setEditText(QStringLiteral("pin"));
        w->btnReplace->click();
        QCOMPARE(w->lstImport->cell(0, 2), huge.chopped(6) + QStringLiteral("pin"));
        QCOMPARE(w->lstImport->store()->cellUtf8(0, 2),
            QByteArrayView((huge.chopped(6) + QStringLiteral("pin")).toUtf8()));
    }

    // A replaced reading reaches the records the next assembly builds.
    void replacedValueReachesTheRecords()
    {
        QVERIFY(fillEditor(w, { { "1", "202403051430", "21.5" }, { "1", "202403051445", "19" } }));
        assign(w, 0, QStringLiteral("2"), QStringLiteral("°C"));
        w->chooseProtocol(Lingua::kProtocolATM());
        QCOMPARE(w->lstExport->cell(0, 4), QStringLiteral("21.500"));
        QVERIFY(!w->bDoRefresh);

        w->cmbReplace->setEditText(QStringLiteral("22.5"));
        search(Equals, QStringLiteral("21.5"), 2);
        QCOMPARE(w->lstMatches->rowCount(), 1);
        w->lstMatches->setListIndex(0);
        w->btnReplace->click();
        QVERIFY(w->bDoRefresh);
        w->refreshOutputList();
        QCOMPARE(w->lstExport->cell(0, 4), QStringLiteral("22.500"));
        QCOMPARE(w->lstExport->cell(1, 4), QStringLiteral("19.000"));
        w->sActiveProtocol.clear();
    }
};

MESOLYN_TEST_MAIN(TestFindReplace)
#include "test_findreplace.moc"
