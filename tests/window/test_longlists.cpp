// The lists of a wide file's columns: the variable list's column menu and
// the two column boxes (the find tools' column and the time column). Past a
// few hundred entries each opens as a list that reads only the entries it
// shows; the keys work in it as in a menu or a box's list, and a choice does
// what the same choice does from a short one.
#include "app/lingua.h"
#include "controls/popuplist.h"
#include "testsupport.h"
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <functional>
#include <new>

namespace {

constexpr int kColumns = 5000;

// Types `keys` into `target` as a user types them: a key by its name
// ("End", "Alt+Down"), or "type:" and a text typed key by key.
void typeKeys(QWidget* target, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(target, key.mid(5));
        } else {
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        }
    }
}

// What was up while a pop-up was answered.
struct Shown {
    bool up = false;
    bool menu = false; // a QMenu, as a short menu stays
    QRect geometry;
};

// Runs `open`, which opens a pop-up and waits for it (a menu does), and
// types `keys` into the pop-up once it is up. A pop-up still up after the
// keys is closed, so that no test waits on it.
Shown openAndType(const std::function<void()>& open, const QStringList& keys)
{
    Shown shown;
    // A timer of this call's own: it never fires after the call.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&shown, &keys] {
        QPointer<QWidget> popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        shown.up = true;
        shown.menu = qobject_cast<QMenu*>(popup.data()) != nullptr;
        shown.geometry = popup->geometry();
        typeKeys(popup, keys);
        if (popup && popup->isVisible())
            popup->close();
    });
    answer.start(0);
    open();
    return shown;
}

// A list of texts that counts how often a view asks for an entry's text.
class CountingRows : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    mutable int asked = 0;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            ++asked;
        return QStringListModel::data(index, role);
    }
};

} // namespace

class TestLongLists : public WindowTest {
    Q_OBJECT

    // Space on the Column cell of variable-list row `row`, as a keyboard
    // user opens its menu.
    void spaceOnColumnCell(int row)
    {
        w->lstVariables->setFocus();
        w->lstVariables->setCurrentIndex(w->lstVariables->store()->index(row, 1));
        QTest::keyClick(w->lstVariables, Qt::Key_Space);
    }

    QComboBox* box(const QString& name) const { return w->findChild<QComboBox*>(name); }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    // A file of kColumns columns; column 2 held by the maximum temperature
    // (variable-list row 1), column 3 the time column. The menu offers
    // "n/a", 1 and 4 to kColumns.
    void init()
    {
        startTest(Start::Empty);
        QVERIFY(importNumbers(w, kColumns));
        w->cmbColumn->setEditText(QStringLiteral("3"));
        w->cmbColumn_Change();
        QVERIFY(w->applyColumnChoice(1, QStringLiteral("2")));
        QCOMPARE(w->vTime, qint64(3));
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
    }

    void columnMenuByKeys_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("stored");
        const int air = Catalogue::kAirTemperature;
        const QString last = QString::number(kColumns);
        QTest::newRow("End: the last column") << false << air << QStringList { "End", "Return" } << last;
        QTest::newRow("clicked, Up: the last column")
            << true << air << QStringList { "Up", "Return" } << last;
        QTest::newRow("Home, Down: the first column")
            << false << air << QStringList { "Home", "Down", "Return" } << "1";
        QTest::newRow("typed column") << false << air << QStringList { "type:1234", "Return" } << "1234";
        QTest::newRow("typed, the held and the time column passed over")
            << false << air << QStringList { "type:2", "Return" } << "20";
        QTest::newRow("typed, then Down")
            << false << air << QStringList { "type:49", "Down", "Return" } << "50";
        QTest::newRow("typed, then Page Down and Page Up")
            << false << air << QStringList { "type:100", "PgDown", "PgUp", "Return" } << "100";
        QTest::newRow("typed on the dry bulb: the air temperature")
            << false << int(Catalogue::kDryBulb) << QStringList { "type:a", "Return" } << "(-)";
        QTest::newRow("Escape: nothing chosen") << false << air << QStringList { "End", "Escape" } << "-";
        QTest::newRow("clicked, Escape") << true << air << QStringList { "type:7", "Escape" } << "-";
    }
    void columnMenuByKeys()
    {
        QFETCH(bool, byClick);
        QFETCH(int, row);
        QFETCH(QStringList, keys);
        QFETCH(QString, stored);
        QCOMPARE(w->aVariables[size_t(row)][1], QStringLiteral("-"));
        const Shown shown = openAndType(
            [&] {
                if (byClick)
                    w->lstVariables_CellClick(row, 1, 0, 0);
                else
                    spaceOnColumnCell(row);
            },
            keys);
        QVERIFY(shown.up);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w->aVariables[size_t(row)][1], stored);
        QCOMPARE(w->lstVariables->cell(row, 1), stored);
        QCOMPARE(shownMessages(), QStringList());
        if (stored != QLatin1String("-") && !stored.startsWith(QLatin1Char('('))) {
            // The choice names the column, as one from a short menu does.
            QCOMPARE(w->lstImport->heading(stored.toInt()), w->aVariables[size_t(row)][0]);
            QVERIFY(!columnMenuItems(w, 5).contains(stored));
        }
    }

    // A menu of a few columns is a menu as it always was; a wide file's
    // drops from the cell as the menu does, as a list.
    void columnMenuOpensAtTheCell_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("menu");
        QTest::newRow("a few columns: a menu") << 5 << true;
        QTest::newRow("many columns: a list") << kColumns << false;
    }
    void columnMenuOpensAtTheCell()
    {
        QFETCH(int, columns);
        QFETCH(bool, menu);
        QVERIFY(importNumbers(w, columns));
        const Shown shown = openAndType([this] { spaceOnColumnCell(0); }, { "Escape" });
        QVERIFY(shown.up);
        QCOMPARE(shown.menu, menu);
        const QPoint corner
            = w->lstVariables->viewport()->mapToGlobal(w->lstVariables->cellRect(0, 1).bottomLeft());
        QCOMPARE(shown.geometry.top(), corner.y());
        QVERIFY(shown.geometry.left() <= corner.x() && shown.geometry.right() >= corner.x());
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->lstVariables));
        QCOMPARE(w->lstVariables->currentIndex(), w->lstVariables->store()->index(0, 1));
    }

    // The free columns are listed once for an opening and the choice that
    // follows, aside (through the allocation seam); with no room for them
    // the menu does not open, the user is told, and nothing changes.
    void columnMenuListsTheColumnsOnce()
    {
        int listed = 0;
        Seams::tableAllocationHook = [&listed] { ++listed; };
        openAndType([this] { spaceOnColumnCell(0); }, { "End", "Return" });
        QCOMPARE(w->aVariables[0][1], QString::number(kColumns));
        QCOMPARE(listed, 1);

        Seams::tableAllocationHook = [] { throw std::bad_alloc(); };
        const QStringList headings { w->lstImport->heading(1), w->lstImport->heading(kColumns - 1) };
        const Shown shown = openAndType([this] { spaceOnColumnCell(3); }, { "End", "Return" });
        Seams::tableAllocationHook = nullptr;
        QVERIFY(!shown.up);
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(w->aVariables[3][1], QStringLiteral("-"));
        QCOMPARE((QStringList { w->lstImport->heading(1), w->lstImport->heading(kColumns - 1) }), headings);
    }

    // The pointer highlights the entry under it, and a click chooses it.
    void columnMenuByPointer()
    {
        bool clicked = false;
        QTimer::singleShot(0, [&clicked] {
            auto* list = qobject_cast<PopupList*>(QApplication::activePopupWidget());
            QVERIFY(list);
            // Rows: n/a, a separator, 1, 4, 5, ...
            const int rowHeight = list->viewport()->height() / list->visibleRows();
            const QPoint onFive(10, 4 * rowHeight + rowHeight / 2);
            QTest::mouseMove(list->viewport(), QPoint(10, rowHeight + rowHeight / 2));
            QCOMPARE(list->currentRow(), -1); // a separator is never highlighted
            QTest::mouseMove(list->viewport(), onFive);
            QCOMPARE(list->currentRow(), 4);
            clicked = true;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onFive);
        });
        spaceOnColumnCell(0);
        QVERIFY(clicked);
        QCOMPARE(w->aVariables[0][1], QStringLiteral("5"));
    }

    void columnBoxByKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown"); // the box's text after
        const QString lastHeading = Lingua::kColumn() + QStringLiteral(" ") + QString::number(kColumns);
        QTest::newRow("find column, F4, End") << "popColumn"
                                              << "F4" << QStringList { "End", "Return" } << lastHeading;
        QTest::newRow("find column, Alt+Down, typed")
            << "popColumn"
            << "Alt+Down" << QStringList { "type:column 12", "Return" }
            << Lingua::kColumn() + QStringLiteral(" 12");
        QTest::newRow("find column, Escape") << "popColumn"
                                             << "F4" << QStringList { "End", "Escape" } << Lingua::kAll();
        QTest::newRow("find column, Alt+Up closes")
            << "popColumn"
            << "F4" << QStringList { "Down", "Alt+Up" } << Lingua::kAll();
        QTest::newRow("time column, typed") << "cmbColumn"
                                            << "F4" << QStringList { "type:4321", "Return" } << "4321";
        QTest::newRow("time column, Home, Down")
            << "cmbColumn"
            << "Alt+Down" << QStringList { "Home", "Down", "Down", "Return" } << "4";
        QTest::newRow("time column, Escape") << "cmbColumn"
                                             << "F4" << QStringList { "End", "Escape" } << "3";
    }
    void columnBoxByKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, open);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QComboBox* combo = box(name);
        QVERIFY(combo);
        QVERIFY(combo->count() > PopupList::kLongList);
        w->pnlSidebar->setCurrentIndex(int(combo == w->popColumn ? SidebarPage::Tools : SidebarPage::Setup));
        combo->setFocus();
        QSignalSpy activated(combo, &QComboBox::activated);
        typeKeys(combo, { open });
        auto* list = qobject_cast<PopupList*>(QApplication::activePopupWidget());
        QVERIFY(list);
        // The list drops below the box, the box's entry highlighted.
        QCOMPARE(list->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y());
        QCOMPARE(list->currentRow(), combo->currentIndex());
        typeKeys(list, keys);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(combo->currentText(), shown);
        const bool chosen = keys.constLast() == QLatin1String("Return");
        QCOMPARE(activated.size(), chosen ? 1 : 0);
        if (combo == w->cmbColumn)
            QCOMPARE(w->vTime, qint64(shown.toInt())); // the time column follows at once
        else
            QCOMPARE(w->popColumn->currentIndex(), combo->findText(shown));
    }

    // A long box's list reads the texts of the entries it shows and of a
    // few at each end (for its width), never of every entry.
    void longBoxListReadsWhatItShows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("find column") << "popColumn";
        QTest::newRow("time column") << "cmbColumn";
    }
    void longBoxListReadsWhatItShows()
    {
        QFETCH(QString, name);
        QComboBox* combo = box(name);
        QStringList texts;
        for (int k = 1; k <= kColumns; ++k)
            texts << QString::number(k);
        auto* rows = new CountingRows(texts, combo);
        combo->setModel(rows);
        rows->asked = 0;
        w->pnlSidebar->setCurrentIndex(int(combo == w->popColumn ? SidebarPage::Tools : SidebarPage::Setup));
        combo->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        popup->repaint();
        QVERIFY2(rows->asked < kColumns / 10, qPrintable(QString::number(rows->asked)));
        combo->hidePopup();
        QVERIFY(!QApplication::activePopupWidget());
    }

    // A box drops down as it always did up to kLongList entries.
    void shortBoxListIsQts()
    {
        QVERIFY(importNumbers(w, PopupList::kLongList - 1));
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
        w->popColumn->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QVERIFY(!qobject_cast<PopupList*>(popup));
        QCOMPARE(popup, w->popColumn->view()->window());
        w->popColumn->hidePopup();
    }

    // With no room for the list's window, the box says so and stays as it
    // was.
    void columnBoxWithoutRoom()
    {
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
        Seams::tableAllocationHook = [] { throw std::bad_alloc(); };
        w->popColumn->showPopup();
        Seams::tableAllocationHook = nullptr;
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Not supported") });
        QCOMPARE(w->popColumn->currentIndex(), 0);
        shownMessages().clear();
        w->popColumn->showPopup();
        QVERIFY(qobject_cast<PopupList*>(QApplication::activePopupWidget()));
        w->popColumn->hidePopup();
        QCOMPARE(shownMessages(), QStringList());
    }
};

MESOLYN_TEST_MAIN(TestLongLists)
#include "test_longlists.moc"
