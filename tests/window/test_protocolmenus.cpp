// The toolbar's drop-down menus: the sphere menus offer exactly the
// protocols whose rows are assigned once a date/time column is named, and
// the Send menu offers its two destinations.
#include "app/lingua.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {
// A button without a menu and a button with an empty menu both give an empty list, so an expected
// empty list in the tables holds for either.
QStringList menuTexts(QToolButton* button)
{
    QStringList texts;
    if (QMenu* menu = button->menu()) {
        for (QAction* action : menu->actions())
            texts << action->text();
    }
    return texts;
}

// Releases the menus that rebuilds have let go of.
void flushDeletes()
{
    // Objects released with deleteLater() live on until a DeferredDelete event reaches them, which
    // doesn't happen by itself while a test body runs. The null receiver delivers these events for
    // all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The captions are written out here, so the tables check the exact wording of the menu entries.
// The expected lists below keep the order of the codes in parentheses, and the comparison is by
// position.
const QString ATM = QStringLiteral("Air temperature (ATM)");
const QString BP = QStringLiteral("Barometric pressure (BP)");
const QString CO = QStringLiteral("Cloud observation (CO)");
const QString DAVAD = QStringLiteral("Davis station air data (DAVAD)");
const QString DAVSD = QStringLiteral("Davis air and soil data (DAVSD)");
const QString DLOG = QStringLiteral("Data loggers (DLOG)");
const QString PR = QStringLiteral("Precipitation liquid (PR)");
const QString PS = QStringLiteral("Precipitation snow (PS)");
const QString RH = QStringLiteral("Relative humidity (RH)");
const QString ST = QStringLiteral("Soil temperature (ST)");
const QString SWC = QStringLiteral("Surface water conductivity (SWC)");
const QString SWDO = QStringLiteral("Surface water dissolved oxygen (SWDO)");
const QString SWT = QStringLiteral("Surface water temperature (SWT)");
} // namespace

// The tests write catalogue cells and the time column straight into the window and call the
// rebuild themselves, so what the menus offer is checked apart from the controls that normally
// fill those values.
class TestProtocolMenus : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    // Qt Test calls this before each data row as well as before each plain test, so a row's
    // assignments are made after a new startTest().
    void init() { startTest(Start::Empty); }

    void sphereMenusOfferTheReadyProtocols_data()
    {
        // The values -1 and 0 stand for no usable time column and must give empty menus; 1 is the
        // smallest one that opens them.
        QTest::addColumn<int>("timeColumn");
        // Catalogue rows with their column texts, as "row=text".
        QTest::addColumn<QStringList>("assigned");
        QTest::addColumn<QStringList>("atmosphere");
        QTest::addColumn<QStringList>("hydrosphere");
        QTest::addColumn<QStringList>("pedosphere");

        // Row r gets column r + 2, from "0=2" to "59=61", so no two rows share a column and none
        // sits on time column 1.
        QStringList everyRow;
        for (int r = 0; r < 60; ++r)
            everyRow << QStringLiteral("%1=%2").arg(r).arg(r + 2);
        QTest::newRow("every row, no time column")
            << -1 << everyRow << QStringList() << QStringList() << QStringList();
        QTest::newRow("every row, time column 0")
            << 0 << everyRow << QStringList() << QStringList() << QStringList();
        // DAVSD is expected in two menus, the atmosphere and the pedosphere. The biosphere has no
        // table column, because it stays empty even with every row assigned.
        QTest::newRow("every row") << 1 << everyRow
                                   << QStringList { ATM, BP, CO, DAVAD, DAVSD, DLOG, PR, PS, RH }
                                   << QStringList { SWC, SWDO, SWT } << QStringList { DAVSD, ST };
        // Row 0 alone is enough for both ATM and DAVAD. DAVSD needs a soil row besides, as the
        // next two cases show with rows 11 and 30.
        QTest::newRow("air temperature only")
            << 2 << QStringList { "0=3" } << QStringList { ATM, DAVAD } << QStringList() << QStringList();
        QTest::newRow("air and deep soil temperature")
            << 1 << QStringList { "0=3", "11=4" } << QStringList { ATM, DAVAD, DAVSD } << QStringList()
            << QStringList { DAVSD };
        QTest::newRow("air temperature and soil moisture")
            << 1 << QStringList { "0=3", "30=4" } << QStringList { ATM, DAVAD, DAVSD } << QStringList()
            << QStringList { DAVSD };
        // Row 47 with row 10 makes ST ready, while row 47 with row 11 in the next case does not,
        // although row 11 does count for DAVSD.
        QTest::newRow("soil sample number and 10 cm")
            << 1 << QStringList { "47=2", "10=3" } << QStringList() << QStringList() << QStringList { ST };
        QTest::newRow("soil sample number and 50 cm only")
            << 1 << QStringList { "47=2", "11=3" } << QStringList() << QStringList() << QStringList();
        // The parentheses in "(4)" mark a column that row 3 takes over from row 0. With row 21
        // this makes RH ready; "(-)" in the next case repeats an unassigned row 0 and must not
        // count.
        QTest::newRow("dry bulb on the air temperature column")
            << 1 << QStringList { "0=4", "3=(4)", "21=5" } << QStringList { ATM, DAVAD, RH } << QStringList()
            << QStringList();
        QTest::newRow("dry bulb on an unassigned air temperature")
            << 1 << QStringList { "3=(-)", "21=5" } << QStringList() << QStringList() << QStringList();
        QTest::newRow("dry bulb unassigned")
            << 1 << QStringList { "3=-", "21=5" } << QStringList() << QStringList() << QStringList();
        QTest::newRow("rain amount and days")
            << 1 << QStringList { "31=2", "32=3" } << QStringList { PR } << QStringList() << QStringList();
        // Row 32 belongs to PR and PS alike. Here it comes without row 31, so only PS may appear.
        QTest::newRow("snow") << 1 << QStringList { "32=3", "35=4", "40=5" } << QStringList { PS }
                              << QStringList() << QStringList();
        // Rows 48 to 50 are not enough by themselves: SWC also wants a conductivity such as row
        // 55, and SWT wants row 59, as the next two cases show.
        QTest::newRow("water temperatures alone")
            << 1 << QStringList { "48=2", "49=3", "50=4" } << QStringList() << QStringList() << QStringList();
        QTest::newRow("water temperature and standard solution")
            << 1 << QStringList { "48=2", "55=3" } << QStringList() << QStringList { SWC } << QStringList();
        QTest::newRow("water source state and sample 3")
            << 1 << QStringList { "59=2", "50=3" } << QStringList() << QStringList { SWT } << QStringList();
        QTest::newRow("dissolved oxygen")
            << 1 << QStringList { "58=2" } << QStringList() << QStringList { SWDO } << QStringList();
        QTest::newRow("logger channel, cloud cover, pressure")
            << 1 << QStringList { "8=2", "14=3", "13=4" } << QStringList { BP, CO, DLOG } << QStringList()
            << QStringList();
        QTest::newRow("columns past the file still count")
            << 1 << QStringList { "0=99" } << QStringList { ATM, DAVAD } << QStringList() << QStringList();
        // Blank, empty, non-numeric, zero and negative texts, one on each of five rows: none of
        // them may count as an assignment.
        QTest::newRow("texts that name no column")
            << 1 << QStringList { "0= ", "13=", "14=abc", "31=0", "32=-3" } << QStringList() << QStringList()
            << QStringList();
    }
    void sphereMenusOfferTheReadyProtocols()
    {
        QFETCH(int, timeColumn);
        QFETCH(QStringList, assigned);
        QVERIFY(importNumbers(w, 3)); // three checked rows
        for (const QString& a : assigned) {
            // Splits at the first equals sign: "3=(4)" gives row 3 and "(4)", "13=" gives an empty
            // text, and "0= " keeps its blank.
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            w->aVariables[size_t(a.left(eq).toInt())][1] = a.mid(eq + 1);
        }
        w->vTime = timeColumn;
        // Known values are set just before the rebuild, so that the checks after it would notice
        // if it chose a protocol, asked for a refresh or switched the Send button.
        w->sActiveProtocol = QStringLiteral("BP");
        w->bDoRefresh = false;
        const bool sendEnabled = w->tlbMain->buttonSend->isEnabled();

        w->initProtocolMenu();
        toolbarWindowMain* bar = w->tlbMain;
        QTEST(menuTexts(bar->buttonAtmosphere), "atmosphere");
        QTEST(menuTexts(bar->buttonHydrosphere), "hydrosphere");
        QTEST(menuTexts(bar->buttonPedosphere), "pedosphere");
        QCOMPARE(menuTexts(bar->buttonBiosphere), QStringList());
        for (QToolButton* button :
            { bar->buttonAtmosphere, bar->buttonBiosphere, bar->buttonHydrosphere, bar->buttonPedosphere })
            QCOMPARE(button->isEnabled(), !menuTexts(button).isEmpty());
        // The rebuild changes nothing else.
        QCOMPARE(w->sActiveProtocol, QStringLiteral("BP"));
        QVERIFY(!w->bDoRefresh);
        QCOMPARE(bar->buttonSend->isEnabled(), sendEnabled);

        // With no checked row a protocol would have no record: the menus
        // are the same, but no sphere button opens.
        const QStringList atmosphere = menuTexts(bar->buttonAtmosphere);
        // Only the checks change between the two rebuilds, so a difference in the buttons can come
        // from nothing else. Menu content follows the assignments; the enabled state also needs a
        // checked row.
        w->lstImport->setAllChecks(false);
        w->initProtocolMenu();
        QCOMPARE(menuTexts(bar->buttonAtmosphere), atmosphere);
        for (QToolButton* button :
            { bar->buttonAtmosphere, bar->buttonBiosphere, bar->buttonHydrosphere, bar->buttonPedosphere })
            QVERIFY(!button->isEnabled());
    }

    // Rows 0 and 11 make DAVSD ready, which puts it last in the atmosphere menu and first in the
    // pedosphere menu. Those are the two actions compared below.
    void rebuildsReplaceTheMenus()
    {
        w->vTime = 1;
        w->aVariables[0][1] = QStringLiteral("2");
        w->aVariables[11][1] = QStringLiteral("3");
        w->initProtocolMenu();
        toolbarWindowMain* bar = w->tlbMain;
        const QStringList atmosphere = menuTexts(bar->buttonAtmosphere);
        const QStringList pedosphere = menuTexts(bar->buttonPedosphere);
        // A QPointer becomes null when its object is destroyed, so it can show later that the old
        // menu is really gone.
        const QPointer<QMenu> oldMenu = bar->buttonAtmosphere->menu();
        // The two DAVSD entries are separate items.
        QVERIFY(bar->buttonPedosphere->menu()->actions().constFirst()
            != bar->buttonAtmosphere->menu()->actions().last());

        w->initProtocolMenu();
        QCOMPARE(menuTexts(bar->buttonAtmosphere), atmosphere);
        QCOMPARE(menuTexts(bar->buttonPedosphere), pedosphere);
        // This has to come before flushDeletes(): once the old menu is destroyed, oldMenu is null
        // and would differ from any menu.
        QVERIFY(bar->buttonAtmosphere->menu() != oldMenu);
        flushDeletes();
        QVERIFY(oldMenu.isNull()); // the replaced menu is freed, not kept

        // The empty state disables the sphere buttons and leaves the menus.
        w->resetUI();
        QVERIFY(!bar->buttonAtmosphere->isEnabled());
        QCOMPARE(menuTexts(bar->buttonAtmosphere), atmosphere);
    }

    void sendMenuOffersTwoDestinations()
    {
        toolbarWindowMain* bar = w->tlbMain;
        for (bool enabled : { false, true }) {
            bar->buttonSend->setEnabled(enabled);
            // In the second pass this is the menu that the first pass left on the button. If the
            // button has no menu yet, the pointer is null from the start and the last check holds
            // anyway.
            const QPointer<QMenu> previous = bar->buttonSend->menu();
            // Built twice in a row, so that entries added to an existing menu would show up as
            // four instead of two.
            w->mInitExportMenu();
            w->mInitExportMenu();
            QCOMPARE(
                menuTexts(bar->buttonSend), (QStringList { Lingua::kSendData(), Lingua::kSendTraining() }));
            // The comparison above ties the entries to Lingua's texts; this one fixes the words
            // themselves.
            QCOMPARE(menuTexts(bar->buttonSend), (QStringList { "Data", "Training data" }));
            QCOMPARE(bar->buttonSend->isEnabled(), enabled);
            QCOMPARE(bar->buttonSend->text(), QStringLiteral("Send"));
            flushDeletes();
            QVERIFY(previous.isNull());
        }
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it, or the
// meta-object behind Q_OBJECT would have no definition.
MESOLYN_TEST_MAIN(TestProtocolMenus)
#include "test_protocolmenus.moc"
