// The main window by keyboard alone: every list is one stop in the tab
// order.
#include "app/lingua.h"
#include "viewfixture.h"
#include <QApplication>

class TestKeyboard : public QObject {
    Q_OBJECT
    windowMain* w = nullptr;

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

private slots:
    void initTestCase()
    {
        w = windowMain::instance();
        w->setWindowState(Qt::WindowNoState);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Rows in every list: an import, the air columns and ATM chosen.
        importThroughMenu(w, QStringLiteral("views_air.csv"));
        chooseAirColumns(w);
        QTest::mouseClick(w->tlbMain->buttonView, Qt::LeftButton);
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->lstExport->rowCount(), 4);
        QVERIFY(w->lstValues->rowCount() > 1);
        QVERIFY(w->lstStats->rowCount() > 1);
        w->setViewMode(0);
        QCOMPARE(w->pnlSidebar->currentIndex(), 1);
    }

    void cleanup()
    {
        if (w->pnlMode->currentIndex() != 0)
            w->setViewMode(0);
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
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("name");
        QTest::newRow("editor list") << 0 << "lstImport";
        QTest::newRow("variable list") << 0 << "lstVariables";
        QTest::newRow("value list") << 1 << "lstValues";
        QTest::newRow("statistics list") << 1 << "lstStats";
        QTest::newRow("export list") << 2 << "lstExport";
    }
    void everyListIsOneTabStop()
    {
        QFETCH(int, view);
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
};

MESOLYN_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
