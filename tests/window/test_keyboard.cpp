// The main window by keyboard alone: every list is one stop in the tab
// order, a focused list shows its current cell, the variable list's Column
// and Attribute menus open by key, again and again on the same cell, and a
// combo box hands each key press to its window's handler once.
#include "app/lingua.h"
#include "controls/keydown.h"
#include "darkpalette.h"
#include "viewfixture.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <cstdlib>
#include <optional>

namespace {

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

} // namespace

class TestKeyboard : public WindowTest {
    Q_OBJECT
    QList<QStringList> menusShown;
    std::optional<QString> answer;

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Whether the keyboard focus is on `list` or on a part of it.
    static bool focusIn(const QWidget* list)
    {
        for (const QWidget* at = focused(); at; at = at->parentWidget()) {
            if (at == list)
                return true;
        }
        return false;
    }

    static void tab(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key_Tab, modifiers);
    }

    ListBox* list(const QString& name) const { return w->findChild<ListBox*>(name); }

    // The colour a list paints at the left edge of a cell, halfway down.
    static QColor cellEdge(ListBox* list, int row, int column)
    {
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->cellRect(row, column);
        const qreal scale = image.devicePixelRatio();
        return image.pixelColor(int((cell.left() + 1) * scale), int(cell.center().y() * scale));
    }

    static int lightnessApart(const QColor& a, const QColor& b)
    {
        return std::abs(a.lightness() - b.lightness());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow(Show::Active));

        // Rows in every list: an import, the air columns and ATM chosen.
        importThroughMenu(w, QStringLiteral("views_air.csv"));
        chooseAirColumns(w);
        QTest::mouseClick(w->tlbMain->buttonView, Qt::LeftButton);
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->lstExport->rowCount(), 4);
        QVERIFY(w->lstValues->rowCount() > 1);
        QVERIFY(w->lstStats->rowCount() > 1);
        w->setViewMode(ViewMode::Editor);
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Setup));
    }

    void init()
    {
        startTest();
        menusShown.clear();
        answer.reset();
        Seams::popupMenuHook = [this](const QStringList& items) {
            menusShown << items;
            return answer;
        };
    }

    void cleanup()
    {
        Seams::popupMenuHook = nullptr;
        if (w->viewMode() != ViewMode::Editor)
            w->setViewMode(ViewMode::Editor);
    }

    // ---- Tab order ---------------------------------------------------------

    void tabFromTheUserBoxReachesTheVariableListAndLeavesIt()
    {
        w->cmbUser->setFocus();
        QVERIFY(focusIn(w->cmbUser));
        // Round the window's tab order from the User box to the variable list.
        for (int step = 0; step < 100 && !focusIn(w->lstVariables); ++step)
            tab();
        QVERIFY(focusIn(w->lstVariables));

        // Inside the list the arrows move; Tab then goes on to the filter.
        QTest::keyClick(w->lstVariables, Qt::Key_Down);
        QTest::keyClick(w->lstVariables, Qt::Key_Right);
        const QModelIndex current = w->lstVariables->currentIndex();
        QVERIFY(current.isValid());
        tab();
        QVERIFY(focusIn(w->popProtocol));
        // Backwards: the list once, then the editor list before it.
        tab(Qt::ShiftModifier);
        QVERIFY(focusIn(w->lstVariables));
        QCOMPARE(w->lstVariables->currentIndex(), current);
        tab(Qt::ShiftModifier);
        QVERIFY(focusIn(w->lstImport));
    }

    void everyListIsOneTabStop_data()
    {
        QTest::addColumn<ViewMode>("view");
        QTest::addColumn<QString>("name");
        QTest::newRow("editor list") << ViewMode::Editor << "lstImport";
        QTest::newRow("variable list") << ViewMode::Editor << "lstVariables";
        QTest::newRow("value list") << ViewMode::Graph << "lstValues";
        QTest::newRow("statistics list") << ViewMode::Graph << "lstStats";
        QTest::newRow("export list") << ViewMode::Preview << "lstExport";
    }
    void everyListIsOneTabStop()
    {
        QFETCH(ViewMode, view);
        QFETCH(QString, name);
        w->setViewMode(view);
        ListBox* at = list(name);
        QVERIFY(at && at->isVisible());
        at->setFocus();
        QVERIFY(focusIn(at));
        // A current cell in the middle of the list, moved to by the arrows.
        QTest::keyClick(at, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(at, Qt::Key_Down);
        const int row = at->currentIndex().row();
        QCOMPARE(row, 1);

        tab();
        QVERIFY2(!focusIn(at), qPrintable(focused() ? focused()->objectName() : QStringLiteral("no focus")));
        tab(Qt::ShiftModifier);
        QVERIFY(focusIn(at));
        tab(Qt::ShiftModifier);
        QVERIFY(!focusIn(at));
        QCOMPARE(at->currentIndex().row(), row);
    }

    // ---- The current cell on screen ----------------------------------------

    // While a list has the keyboard focus its current cell is framed, clearly
    // apart from the rest of its row, in a light and in a dark palette; the
    // lists that select nothing show no current cell.
    void theCurrentCellIsFramedWhileTheListHasFocus_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<ViewMode>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("framed");
        for (const bool dark : { false, true }) {
            const char* palette = dark ? "dark" : "light";
            QTest::addRow("%s, variable list", palette) << dark << ViewMode::Editor << "lstVariables" << true;
            QTest::addRow("%s, editor list", palette) << dark << ViewMode::Editor << "lstImport" << true;
            QTest::addRow("%s, export list", palette) << dark << ViewMode::Preview << "lstExport" << false;
            QTest::addRow("%s, value list", palette) << dark << ViewMode::Graph << "lstValues" << false;
            QTest::addRow("%s, statistics list", palette) << dark << ViewMode::Graph << "lstStats" << false;
        }
    }
    void theCurrentCellIsFramedWhileTheListHasFocus()
    {
        QFETCH(bool, dark);
        QFETCH(ViewMode, view);
        QFETCH(QString, name);
        QFETCH(bool, framed);
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([before] { QApplication::setPalette(before); });
        if (dark)
            QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents(); // the palette reaches the widgets
        w->setViewMode(view);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        ListBox* at = list(name);
        QVERIFY(at && at->isVisible() && at->columnCount() > 1);
        at->setFocus(Qt::TabFocusReason);
        QVERIFY(focusIn(at));

        // The second cell of the second row is current, then the first.
        QTest::keyClick(at, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(at, Qt::Key_Down);
        QTest::keyClick(at, Qt::Key_Right);
        QCOMPARE(at->currentIndex(), at->store()->index(1, 1));
        const QColor current = cellEdge(at, 1, 1);
        QTest::keyClick(at, Qt::Key_Left);
        QCOMPARE(at->currentIndex(), at->store()->index(1, 0));
        const QColor plain = cellEdge(at, 1, 1);
        if (framed)
            QVERIFY2(lightnessApart(current, plain) >= 64,
                qPrintable(current.name() + QStringLiteral(" on ") + plain.name()));
        else
            QCOMPARE(current, plain);

        // Without the focus the same cell, still current, is drawn plain.
        QTest::keyClick(at, Qt::Key_Right);
        tab();
        QVERIFY(!focusIn(at));
        QCOMPARE(at->currentIndex(), at->store()->index(1, 1));
        QCOMPARE(cellEdge(at, 1, 1), plain);
    }

    // ---- Menus of the variable list by key --------------------------------

    void menuKeysOpenTheCellMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("choice");
        // Row 0 is the air temperature: a column menu and the temperature units.
        QTest::newRow("Space on Attribute") << int(Qt::Key_Space) << 2 << "Kelvin [K]";
        QTest::newRow("Return on Attribute") << int(Qt::Key_Return) << 2 << Lingua::kUnitFahrenheit();
        QTest::newRow("F2 on Attribute") << int(Qt::Key_F2) << 2 << "Kelvin [K]";
        QTest::newRow("menu key on Attribute") << int(Qt::Key_Menu) << 2 << "Kelvin [K]";
        QTest::newRow("Space on Column") << int(Qt::Key_Space) << 1 << "3";
        QTest::newRow("Enter on Column") << int(Qt::Key_Enter) << 1 << "3";
        QTest::newRow("F2 on Column") << int(Qt::Key_F2) << 1 << "3";
    }
    void menuKeysOpenTheCellMenu()
    {
        QFETCH(int, key);
        QFETCH(int, column);
        QFETCH(QString, choice);
        QCOMPARE(w->lstVariables->cell(0, 0), Lingua::kTemperatureAir());
        const QStringList offered = column == 2 ? w->attributeMenuItems(0) : columnMenuItems(w, 0);
        QVERIFY(offered.contains(choice));
        w->lstImport->setListIndex(1);
        w->lstVariables->setFocus();
        w->lstVariables->setCurrentIndex(w->lstVariables->store()->index(0, column));
        w->bDoRefresh = false;
        answer = choice;

        QTest::keyClick(w->lstVariables, Qt::Key(key));
        QCOMPARE(menusShown, QList<QStringList> { offered });
        const QString stored = column == 2 ? choice.mid(choice.indexOf('[') + 1).chopped(1) : choice;
        QCOMPARE(w->aVariables[0][size_t(column)], stored);
        QCOMPARE(w->lstVariables->cell(0, column), stored);
        QVERIFY(w->bDoRefresh);
        // The same frame as a click: the row selected, the editor's selection gone.
        QCOMPARE(w->lstVariables->listIndex(), 0);
        QCOMPARE(w->lstImport->selectedCount(), 0);

        // Put the air temperature back for the next case.
        w->applyAttributeChoice(0, Lingua::kUnitCelsius());
        chooseAirColumns(w);
    }

    void keysOpenNoMenuWhereAClickOpensNone()
    {
        w->lstVariables->setFocus();
        answer = QStringLiteral("Kelvin [K]");
        auto press
            = [this](int row, int column, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                  w->lstVariables->setCurrentIndex(w->lstVariables->store()->index(row, column));
                  QTest::keyClick(w->lstVariables, key, modifiers);
              };
        press(0, 0, Qt::Key_Space); // the name cell
        press(12, 1, Qt::Key_Return); // an option row's column
        press(21, 2, Qt::Key_F2); // a row without a context key
        press(0, 2, Qt::Key_Space, Qt::ControlModifier);
        press(0, 2, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(menusShown, QList<QStringList>());
        QCOMPARE(w->aVariables[0][2], QStringLiteral("°C"));
    }

    // After the menu, chosen from or left with Escape, the cell stays the
    // current one, so the same key opens its menu again at once.
    void theCellStaysCurrentAfterItsMenu_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("choose");
        QTest::newRow("Column, chosen") << 1 << true;
        QTest::newRow("Column, Escape") << 1 << false;
        QTest::newRow("Attribute, chosen") << 2 << true;
        QTest::newRow("Attribute, Escape") << 2 << false;
    }
    void theCellStaysCurrentAfterItsMenu()
    {
        QFETCH(int, column);
        QFETCH(bool, choose);
        // Put the air temperature's column and unit back for the next case.
        const auto restore = qScopeGuard([this] {
            w->applyColumnChoice(0, QStringLiteral("2"));
            w->applyAttributeChoice(0, Lingua::kUnitCelsius());
        });
        ListBox* variables = w->lstVariables;
        variables->setFocus(Qt::TabFocusReason);
        QVERIFY(focusIn(variables));
        // Onto row 0's cell by the arrows, as a keyboard user gets there.
        QTest::keyClick(variables, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < column; ++i)
            QTest::keyClick(variables, Qt::Key_Right);
        const QModelIndex cell = variables->store()->index(0, column);
        QCOMPARE(variables->currentIndex(), cell);
        const QStringList offered = column == 2 ? w->attributeMenuItems(0) : columnMenuItems(w, 0);
        if (choose)
            answer = column == 2 ? QStringLiteral("Kelvin [K]") : QStringLiteral("3");

        QTest::keyClick(variables, Qt::Key_Space);
        QCOMPARE(menusShown.size(), 1);
        QCOMPARE(variables->currentIndex(), cell);
        QCOMPARE(variables->listIndex(), 0);
        // The menu's items follow the choice just made; the same key opens it.
        const QStringList offeredNow = column == 2 ? w->attributeMenuItems(0) : columnMenuItems(w, 0);
        answer.reset();
        QTest::keyClick(variables, Qt::Key_Space);
        QCOMPARE(menusShown, (QList<QStringList> { offered, offeredNow }));
        QCOMPARE(variables->currentIndex(), cell);
    }

    // Without the hook the real menu opens, below the cell rather than at
    // the pointer, and Escape leaves everything as it was.
    void theMenuOpensAtTheCell()
    {
        Seams::popupMenuHook = nullptr;
        w->lstVariables->setFocus();
        w->lstVariables->setCurrentIndex(w->lstVariables->store()->index(0, 2));
        QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
        QRect shownAt;
        QStringList shownItems;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            shownAt = menu->geometry();
            for (QAction* item : menu->actions())
                shownItems << item->text();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::keyClick(w->lstVariables, Qt::Key_Space);
        QCOMPARE(shownItems, w->attributeMenuItems(0));
        // It drops from the cell's lower edge, moved left only as far as the
        // screen's edge asks.
        const QPoint corner
            = w->lstVariables->viewport()->mapToGlobal(w->lstVariables->cellRect(0, 2).bottomLeft());
        QCOMPARE(shownAt.top(), corner.y());
        QVERIFY(shownAt.left() <= corner.x() && shownAt.right() >= corner.x());
        QCOMPARE(w->aVariables[0][2], QStringLiteral("°C"));
        // The window's keyboard focus is still on the list (the offscreen
        // platform gives the window no activation back), on the same cell.
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->lstVariables));
        QCOMPARE(w->lstVariables->currentIndex(), w->lstVariables->store()->index(0, 2));
    }

    // ---- A combo box's key handler -------------------------------------------

    // Each key press reaches the handler once, whether it arrives at the
    // combo box (a key typed into the field, which has the focus) or at its
    // line edit, and whether the line edit takes it (a character) or leaves
    // it (Return). A key the handler swallows goes no further; any other is
    // handled as it would be without the handler: a character is typed, a
    // Return goes on to the box's parent, once.
    void comboKeyReachesItsHandlerOnce_data()
    {
        QTest::addColumn<bool>("atLineEdit");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("swallow");
        for (const bool atLineEdit : { false, true }) {
            for (const int key : { int(Qt::Key_1), int(Qt::Key_Return) }) {
                for (const bool swallow : { false, true })
                    QTest::addRow("%s at the %s, %s", key == Qt::Key_1 ? "1" : "Return",
                        atLineEdit ? "line edit" : "box", swallow ? "swallowed" : "passed on")
                        << atLineEdit << key << swallow;
            }
        }
    }

    void comboKeyReachesItsHandlerOnce()
    {
        QFETCH(bool, atLineEdit);
        QFETCH(int, key);
        QFETCH(bool, swallow);
        // An editable box as the window makes them: no list entry added by
        // Return, no completion.
        QWidget parent;
        auto* combo = new QComboBox(&parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QStringList handled;
        hookKeyDown(combo, [&handled, swallow](const QString& text) {
            handled << text;
            return swallow;
        });
        KeyCounter passedOn;
        parent.installEventFilter(&passedOn);

        QTest::keyClick(atLineEdit ? static_cast<QWidget*>(combo->lineEdit()) : combo, Qt::Key(key));
        const bool typed = key == Qt::Key_1;
        QCOMPARE(handled, QStringList { typed ? QStringLiteral("1") : QStringLiteral("\r") });
        QCOMPARE(combo->currentText(), typed && !swallow ? QStringLiteral("1") : QString());
        QCOMPARE(passedOn.presses, !typed && !swallow ? 1 : 0);

        // The next key, typed into the field, is a key of its own.
        QTest::keyClick(combo, Qt::Key(key));
        QCOMPARE(handled.size(), 2);
    }
};

MESOLYN_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
