// The main window's own state: the catalogue defaults and their reset, the
// return to the empty state, the status line, the splitter and resizing.
#include "app/lingua.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include "variables/catalogue.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

// Drives one real main window through Qt Test and compares its fields and widgets with exact
// expected values. The window is opened once and sized to a 1000 by 704 content area, then init()
// asks for the empty start before each test. A typical test imports a small number file or writes
// window fields directly, calls one method of the window, and reads back lists, headings, popups
// and buttons. Because all tests share the one window behind w, those that change its view page or
// its appearance override put it back at their end.
class TestMainWindowState : public WindowTest {
    Q_OBJECT

    // Resizes the window so that its content area has the given size.
    void setContentSize(int width, int height)
    {
        // The window is larger than its content by bars and frames of unknown size, so each pass
        // adds the remaining difference to the window's size. With a content width of 980 and 1000
        // wanted, the window grows by 20. A resize can change the layout in turn, hence up to
        // three passes with the events handled in between.
        QWidget* content = w->content();
        for (int i = 0; i < 3 && content->size() != QSize(width, height); ++i) {
            w->resize(w->width() + width - content->width(), w->height() + height - content->height());
            QCoreApplication::processEvents();
        }
        // A mismatch here returns from this helper, not from the test that called it.
        QCOMPARE(content->size(), QSize(width, height));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openWindow());
        setContentSize(1000, 704);
    }

    // Qt Test runs this before each test function and, for tests with data, before each row.
    void init() { startTest(Start::Empty); }

    void catalogueDefaults()
    {
        // The table is filled through restoreCatalogueRow alone, so the checks see the catalogue's
        // own defaults and nothing from the window.
        VariableTable t;
        for (int r = 0; r < 60; ++r)
            restoreCatalogueRow(t, r);
        QCOMPARE(t[0][0], QStringLiteral("Air temperature"));
        QCOMPARE(t[0][2], QStringLiteral("°C"));
        QCOMPARE(t[5][0], QStringLiteral("Temperature (Channel 1)"));
        QCOMPARE(t[55][0], QStringLiteral("Conductivity (Standard solution)"));
        QCOMPARE(t[52][2], QStringLiteral("µS/cm"));
        // The trailing blank belongs to the value. Blank, dash and empty text are distinct
        // defaults, as rows 13 and 14 and the list of rows below show.
        QCOMPARE(t[32][2], QStringLiteral("d "));
        QCOMPARE(t[14][2], QStringLiteral(" "));
        QCOMPARE(t[14][3], QString());
        for (int r : { 12, 34, 45, 46, 51 })
            QCOMPARE(t[r][1], QStringLiteral(" "));
        QCOMPARE(t[13][1], QStringLiteral("-"));
        QCOMPARE(t[46][2], QStringLiteral("DG"));
        QCOMPARE(t[46][3], QStringLiteral("contextInstrumentST"));
        QStringList names;
        for (int r = 0; r < 60; ++r) {
            // Cell 4 holds the row's own number as text. The reset tests copy it into the list
            // rows they build, so a listed row still names its table row.
            QCOMPARE(t[r][4], QString::number(r));
            names << t[r][0];
        }
        // A set drops duplicates, so a size of 60 proves that no two names are alike.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 60);
        // Only the dry-bulb row carries the dry-bulb name.
        QCOMPARE(names.count(Lingua::kTemperatureDryBulb()), 1);
        QCOMPARE(names.indexOf(Lingua::kTemperatureDryBulb()), 3);

        // Row 60 lies just past the catalogue but inside the table. Restoring 60 or -1 must change
        // nothing, and the marker text would show a write to row 60.
        t[60][0] = QStringLiteral("untouched");
        restoreCatalogueRow(t, 60);
        restoreCatalogueRow(t, -1);
        QCOMPARE(t[60][0], QStringLiteral("untouched"));
    }

    void fullAndListedReset()
    {
        QVERIFY(importNumbers(w, 4));
        // Cell 1 of a variable names the file column it is read from. Row 0 with "2" therefore
        // gives heading 2 its name, and row 21 with "3" gives heading 3.
        w->aVariables[0][1] = QStringLiteral("2");
        w->aVariables[0][2] = QStringLiteral("°F");
        w->aVariables[21][1] = QStringLiteral("3");
        w->mNameColumns();
        QCOMPARE(w->lstImport->heading(2), QStringLiteral("Air temperature"));
        QCOMPARE(w->lstImport->heading(3), QStringLiteral("Relative Humidity"));

        // A listed reset of the three rows 0, 1, 2 leaves row 21 assigned.
        w->lstVariables->removeAllRows();
        for (int r = 0; r < 3; ++r)
            w->lstVariables->addRow({ w->aVariables[r][0], w->aVariables[r][1], w->aVariables[r][2],
                w->aVariables[r][3], w->aVariables[r][4] });
        // Cleared first, so that the later check proves the reset itself set it.
        w->bDoRefresh = false;
        // The argument is the index of the last listed row, not a count: 2 for three rows, -1 for
        // an empty list, 59 for all sixty.
        w->resetVariables(2);
        QCOMPARE(w->aVariables[0][1], QStringLiteral("-"));
        QCOMPARE(w->aVariables[0][2], QStringLiteral("°C"));
        QCOMPARE(w->aVariables[21][1], QStringLiteral("3"));
        // With row 0 back at "-", no variable claims column 2 and its heading falls back to the
        // numbered text. Heading 3 still comes from row 21, which was not listed.
        QCOMPARE(w->lstImport->heading(2), QStringLiteral("Column 2"));
        QCOMPARE(w->lstImport->heading(3), QStringLiteral("Relative Humidity"));
        QVERIFY(w->bDoRefresh);
        // The list shows the filter's view again ("All").
        QCOMPARE(w->lstVariables->rowCount(), 60);

        // An empty list: no row changes, the follow-up still runs.
        w->lstVariables->removeAllRows();
        w->bDoRefresh = false;
        w->resetVariables(-1);
        QCOMPARE(w->aVariables[21][1], QStringLiteral("3"));
        QVERIFY(w->bDoRefresh);
        QCOMPARE(w->lstVariables->rowCount(), 60);

        // This reaches row 21 because the previous call refilled the list with all sixty rows.
        w->resetVariables(59);
        QCOMPARE(w->aVariables[21][1], QStringLiteral("-"));
        QCOMPARE(w->lstImport->heading(3), QStringLiteral("Column 3"));
        QVERIFY(shownMessages().isEmpty());
    }

    void dryBulbReferenceFollowsAirTemperature()
    {
        QVERIFY(importNumbers(w, 3));
        w->aVariables[0][1] = QStringLiteral("2");
        // The parentheses mark a reference: the dry-bulb row uses column 2, which belongs to the
        // air temperature in row 0.
        w->aVariables[3][1] = QStringLiteral("(2)");
        w->lstVariables->removeAllRows();
        // Only row 0 is listed, so the change expected in row 3 can come only from the reset
        // following the reference.
        w->lstVariables->addRow({ w->aVariables[0][0], w->aVariables[0][1], w->aVariables[0][2],
            w->aVariables[0][3], QStringLiteral("0") });
        w->resetVariables(0);
        QCOMPARE(w->aVariables[0][1], QStringLiteral("-"));
        QCOMPARE(w->aVariables[3][1], QStringLiteral("-"));
        // Column 2 is free again and offered as the time column.
        QVERIFY(w->cmbColumn->findText(QStringLiteral("2")) >= 0);
    }

    void columnBeyondTheFileIsOutOfBounds()
    {
        QVERIFY(importNumbers(w, 2));
        w->cmbUser->setEditText(QStringLiteral("U1"));
        // Index 3 differs from the expected 14, so the check below shows a real change back.
        w->popUTC->setCurrentIndex(3);
        w->aVariables[21][1] = QStringLiteral("7");
        // Naming the columns is also where assignments are checked. Column 7 does not exist in the
        // imported file, so one message appears, the assignment returns to "-", and the user text
        // and the time zone are reset too.
        w->mNameColumns();
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Out of bounds") });
        QCOMPARE(w->aVariables[21][1], QStringLiteral("-"));
        QCOMPARE(w->cmbUser->currentText(), QString());
        QCOMPARE(w->popUTC->currentIndex(), 14);
    }

    void headingsAndTimeColumn()
    {
        QVERIFY(importNumbers(w, 3));
        // The time column is chosen by typing its number, and resetting the variables reads it
        // into vTime without clearing the choice.
        w->cmbColumn->setEditText(QStringLiteral("2"));
        w->resetVariables(59);
        QCOMPARE(w->vTime, 2);
        QCOMPARE(w->lstImport->heading(0), QStringLiteral(" "));
        QCOMPARE(w->lstImport->heading(1), QStringLiteral("Column 1"));
        QCOMPARE(w->lstImport->heading(2), QStringLiteral("Date / Time"));
        QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("2"));
        // "All" takes index 0, so a column's index equals its number: column 2, the time column,
        // is found at index 2.
        QCOMPARE(w->popColumn->count(), 4);
        QCOMPARE(w->popColumn->itemText(0), QStringLiteral("All"));
        QCOMPARE(w->popColumn->itemText(2), QStringLiteral("Date / Time"));
    }

    void resetUIEndState()
    {
        QVERIFY(importNumbers(w, 3));
        // Each value set up here differs from the end state checked below, except for the Send
        // button and the unit, which must survive the reset.
        w->sActiveProtocol = QStringLiteral("ATM");
        w->sActiveProtocolText = Lingua::kProtocolATM();
        w->vTime = 2;
        w->bShowMarker = true;
        w->bShowStatistics = true;
        w->vSelectionMode = qint64(Graph::SelectionMode::Section);
        w->vMarkX1 = 10;
        w->lstExport->addRow({ QStringLiteral("ATM") });
        w->lstMatches->addRow({ QStringLiteral("x") });
        w->lstValues->addRow({ QStringLiteral("x") });
        w->lstStats->setCell(0, 2, QStringLiteral("9"));
        w->segSideBar->setEnabled(true);
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        w->cmbFind->addItem(QStringLiteral("old"));
        w->popFormat->setCurrentIndex(w->popFormat->count() - 1);
        w->tlbMain->buttonGraph->setEnabled(true);
        w->tlbMain->buttonSend->setEnabled(true);
        w->sUnit = QStringLiteral(" °C");

        w->resetUI();
        QCOMPARE(w->vTime, -1);
        QVERIFY(w->sActiveProtocol.isEmpty());
        QCOMPARE(w->sActiveProtocolText, QStringLiteral("No protocol selected"));
        QVERIFY(!w->bShowMarker);
        QVERIFY(!w->bShowStatistics);
        QCOMPARE(w->selectionMode(), Graph::SelectionMode::Cursor);
        QCOMPARE(w->vMarkX1, 0);
        QVERIFY(w->bDoRefresh);
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / No data available"));
        QCOMPARE(w->lstImport->rowCount(), 0);
        QCOMPARE(w->lstImport->columnCount(), 1);
        QVERIFY(!w->lstImport->hasHeading());
        QCOMPARE(w->lstExport->rowCount(), 0);
        QCOMPARE(w->lstExport->columnCount(), 16);
        QVERIFY(!w->lstExport->isEnabled());
        QCOMPARE(w->lstMatches->rowCount(), 0);
        QCOMPARE(w->lstValues->rowCount(), 0);
        // The statistics list keeps its fifteen rows and loses only the value written to cell (0,
        // 2), unlike the match and value lists, which end without rows.
        QCOMPARE(w->lstStats->rowCount(), 15);
        QCOMPARE(w->lstStats->cell(0, 2), QString());
        QVERIFY(!w->segSideBar->isEnabled());
        QVERIFY(!w->segSideBar->isSelected(int(SidebarSegment::Setup))
            && !w->segSideBar->isSelected(int(SidebarSegment::Tools)));
        QCOMPARE(w->pnlSidebar->currentIndex(), int(SidebarPage::Empty));
        QVERIFY(w->segSelect->isSelected(int(Graph::SelectionMode::Cursor))
            && !w->segSelect->isSelected(int(Graph::SelectionMode::Section)));
        // Index 14 is the neutral choice here, the same one an assignment out of bounds falls back
        // to.
        QCOMPARE(w->popUTC->currentIndex(), 14);
        QCOMPARE(w->popFormat->currentIndex(), 0);
        QCOMPARE(w->popProtocol->currentIndex(), 0);
        // Only one entry remains once there are no file columns to offer.
        QCOMPARE(w->popColumn->count(), 1);
        QCOMPARE(w->popOperator->currentIndex(), 0);
        QCOMPARE(w->cmbFind->count(), 0);
        QCOMPARE(w->cmbFind->currentText(), QString());
        QCOMPARE(w->cmbColumn->count(), 0);
        QVERIFY(!w->popView->isEnabled());
        QVERIFY(!w->chkMaximumDetails->isEnabled());
        QVERIFY(!w->btnReset->isEnabled() && !w->btnReplace->isEnabled() && !w->btnReplaceAll->isEnabled());
        QVERIFY(w->tlbMain->buttonImport->isEnabled());
        QVERIFY(!w->tlbMain->buttonEdit->isEnabled() && !w->tlbMain->buttonEdit->isChecked());
        QVERIFY(!w->tlbMain->buttonGraph->isEnabled());
        QVERIFY(w->tlbMain->buttonSend->isEnabled()); // untouched
        QCOMPARE(w->sUnit, QStringLiteral(" °C")); // untouched
        // The catalogue does not depend on a file, so this list is full even in the empty state.
        QCOMPARE(w->lstVariables->rowCount(), 60);
        QVERIFY(shownMessages().isEmpty());
    }

    void statusLine()
    {
        QVERIFY(importNumbers(w, 2));
        // The selected count in the text is read from this field, set by hand, while the number of
        // entries comes from the import.
        w->vChecked = 2;
        w->updateStatusLine();
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / 3 Entries, 2selected"));
    }

    void splitterDrag_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mouseY");
        QTest::addColumn<int>("sliderTop");
        QTest::addColumn<int>("statsHeight");
        QTest::addColumn<int>("valuesTop");
        QTest::addColumn<int>("valuesHeight");
        // All rows follow from the mouse position: the slider top is mouseY - 15, the statistics
        // height mouseY - 60 and the values top mouseY + 42. The values height is what remains
        // above a bottom margin of 55. For 704 and 300 this gives 285, 240, 342 and 704 - 55 - 342
        // = 307.
        QTest::newRow("design height") << 704 << 300 << 285 << 240 << 342 << 307;
        QTest::newRow("upper limit") << 704 << 161 << 146 << 101 << 203 << 446;
        // 438 is the lowest position accepted, since 439 is ignored below. At a height of 600 it
        // leaves the value list 600 - 55 - 480 = 65.
        QTest::newRow("minimum height, lowest") << 600 << 438 << 423 << 378 << 480 << 65;
        QTest::newRow("tall window") << 900 << 300 << 285 << 240 << 342 << 503;
    }
    void splitterDrag()
    {
        QFETCH(int, height);
        QFETCH(int, mouseY);
        QWidget* content = w->content();
        w->pnlMode->setCurrentIndex(int(ViewMode::Graph)); // the Graph page
        setContentSize(1000, height);
        w->Event_MouseDrag(0, mouseY);
        // A widget's own y is relative to its parent, so positions are mapped to the content area
        // before they are compared.
        auto top = [content](QWidget* c) { return c->mapTo(content, QPoint(0, 0)).y(); };
        QTEST(top(w->sepSlider), "sliderTop");
        QTEST(w->lstStats->height(), "statsHeight");
        QTEST(top(w->lstValues), "valuesTop");
        QTEST(w->lstValues->height(), "valuesHeight");
        QCOMPARE(top(w->lblCategory(7)), top(w->sepSlider) + 24);
        // Outside the range nothing moves.
        w->Event_MouseDrag(0, 160);
        // The accepted range is 161 to 438, both included, so 160 and 439 are the nearest values
        // outside it.
        w->Event_MouseDrag(0, 439);
        QTEST(top(w->sepSlider), "sliderTop");
        // A later resize keeps the value list's bottom 55 above the bottom.
        setContentSize(1000, height + 50);
        // All the added height goes to the value list. In the design height row its bottom moves
        // from 649 to 699 and its height from 307 to 357, while the slider stays.
        QCOMPARE(top(w->lstValues) + w->lstValues->height(), height + 50 - 55);
        QTEST(top(w->sepSlider), "sliderTop");
        w->pnlMode->setCurrentIndex(int(ViewMode::Editor));
    }

    void splitterPressTest()
    {
        QWidget* content = w->content();
        const int W = content->width();
        const int top = w->sepSlider->mapTo(content, QPoint(0, 0)).y();
        const int h = w->sepSlider->height();
        // The sensitive strip starts 429 from the right edge: at a width of 1000, x = 571 is taken
        // and 570 is not. Vertically both edges are excluded, so the valid range is top + 1 to top
        // + h - 1.
        QVERIFY(!w->Event_MouseDown(W - 430, top + 5));
        QVERIFY(w->Event_MouseDown(W - 429, top + 5));
        QVERIFY(!w->Event_MouseDown(W - 100, top));
        QVERIFY(w->Event_MouseDown(W - 100, top + 1));
        QVERIFY(w->Event_MouseDown(W - 100, top + h - 1));
        QVERIFY(!w->Event_MouseDown(W - 100, top + h));
    }

    void resizingDropsMarker()
    {
        w->bShowMarker = true;
        w->vMarkX1 = 40;
        w->vMarkX2 = 80;
        // One pixel is enough. No events are processed before the checks, so the marker must be
        // gone when resize() returns.
        w->resize(w->width() + 1, w->height());
        QVERIFY(!w->bShowMarker);
        QCOMPARE(w->vMarkX1, 0);
        QCOMPARE(w->vMarkX2, 0);
    }

    void rowShading()
    {
        QImage image(20, 10, QImage::Format_ARGB32);
        for (bool dark : { false, true }) {
            Seams::darkAppearanceOverride = dark;
            // The black ground makes the shading measurable: the first call must leave it black
            // and the second must change it.
            image.fill(Qt::black);
            QPainter p(&image);
            QVERIFY(!w->lstMatches_CellBackgroundPaint(p, QRect(0, 0, 20, 10), 1, 0));
            QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));
            QVERIFY(!w->lstMatches_CellBackgroundPaint(p, QRect(0, 0, 20, 10), 2, 3));
            // Painting has to end before the pixels are read.
            p.end();
            // The dark shade is checked by its red part alone, the light one as a full colour.
            if (dark)
                QCOMPARE(image.pixelColor(5, 5).red(), 12);
            else
                QCOMPARE(image.pixelColor(5, 5), QColor(0xF3, 0xF6, 0xFA));
        }
        // Back to the real appearance, so that nothing run later inherits the last forced value.
        Seams::darkAppearanceOverride.reset();
    }
};

MESOLYN_TEST_MAIN(TestMainWindowState)
#include "test_mainwindow_state.moc"
