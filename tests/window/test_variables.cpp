// The variable list by protocol, the protocol filter, the marks on the
// variable list's menu cells, the editor headings with the time column, and
// the time-column chooser.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include "variables/catalogue.h"
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <algorithm>

namespace {

// The catalogue indexes (cell 4) of the variable list's rows, in list order.
QList<int> listedRows(windowMain* w)
{
    // toInt() gives 0 for text that is not a number, so a blank index cell would be read as
    // catalogue row 0 and show up as a wrong row in the comparisons.
    QList<int> rows;
    for (int r = 0; r < w->lstVariables->rowCount(); ++r)
        rows << w->lstVariables->cell(r, 4).toInt();
    return rows;
}

// Both ends are included: range(14, 20) gives the seven rows 14 to 20. A last below first gives an
// empty list.
QList<int> range(int first, int last)
{
    QList<int> rows;
    for (int r = first; r <= last; ++r)
        rows << r;
    return rows;
}

// Assignments written as "row=column text", e.g. "0=2" or "3=(2)".
void assign(windowMain* w, const QStringList& assignments)
{
    // Only the column text of the catalogue row is written; lists, headings and choosers keep
    // their old state until the test calls mNameColumns() or refreshcmbColumn(). The text after
    // the first "=" is taken as it stands, blanks included, so "12= " stores a single blank in row
    // 12. The row number is used unchecked and must exist in the catalogue.
    for (const QString& a : assignments) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        w->aVariables[size_t(a.left(eq).toInt())][1] = a.mid(eq + 1);
    }
}

// Column 0 is included. Its heading is a blank, which is why the expected lists below begin with "
// ".
QStringList headings(windowMain* w)
{
    QStringList texts;
    for (int k = 0; k < w->lstImport->columnCount(); ++k)
        texts << w->lstImport->heading(k);
    return texts;
}

// Types a text into the time-column chooser without its change handlers, so
// the test sees the text exactly as typed.
void setChooserText(windowMain* w, const QString& text)
{
    // The blocker ends with the function, so later edits of the chooser raise their signals again.
    const QSignalBlocker blocker(w->cmbColumn);
    w->cmbColumn->setEditText(text);
}

QStringList items(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
} // namespace

// One window serves all the tests. Qt Test runs init() before each test function and again before
// each row of a data table, so a test may leave assignments, texts and filter choices behind.
class TestVariables : public WindowTest {
    Q_OBJECT

private slots:
    // If the window does not open, Qt Test runs none of the test functions, so they can use w
    // without checking it.
    void initTestCase() { QVERIFY(openWindow()); }

    void init() { startTest(Start::Empty); }

    void filterOffersFourteenItemsWithAllChosen()
    {
        // The captions are spelled out here instead of being taken from Lingua, so a changed
        // wording fails the test just as a changed order does.
        const QStringList expected {
            "All",
            "Air temperature (ATM)",
            "Barometric pressure (BP)",
            "Cloud observation (CO)",
            "Davis station air data (DAVAD)",
            "Davis air and soil data (DAVSD)",
            "Data loggers (DLOG)",
            "Precipitation liquid (PR)",
            "Precipitation snow (PS)",
            "Relative humidity (RH)",
            "Surface water conductivity (SWC)",
            "Surface water dissolved oxygen (SWDO)",
            "Surface water temperature (SWT)",
            "Soil temperature (ST)",
        };
        QCOMPARE(items(w->popProtocol), expected);
        QCOMPARE(w->popProtocol->currentIndex(), 0);
        // "All" lists every catalogue row once, list row i being catalogue row i.
        QCOMPARE(listedRows(w), range(0, 59));
    }

    void protocolViewListsItsRowsInOrder_data()
    {
        // The numbers are catalogue rows in the order the view must show them, which is not always
        // ascending: RH starts with 45 and goes on with 3, 4 and 21. A catalogue row can belong to
        // several views, as row 0 does to ATM, DAVAD and DAVSD.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("All") << Lingua::kAll() << range(0, 59);
        QTest::newRow("ATM") << Lingua::kProtocolATM() << QList<int> { 0, 1, 2 };
        QTest::newRow("BP") << Lingua::kProtocolBP() << QList<int> { 12, 13 };
        QTest::newRow("CO") << Lingua::kProtocolCO() << range(14, 20);
        QTest::newRow("DAVAD") << Lingua::kProtocolDAVAD() << QList<int> { 0, 21, 22, 23, 24, 25, 26, 13 };
        QTest::newRow("DAVSD") << Lingua::kProtocolDAVSD() << QList<int> { 0, 9, 10, 11, 27, 28, 29, 30 };
        QTest::newRow("DLOG") << Lingua::kProtocolDLOG() << QList<int> { 5, 6, 7, 8 };
        QTest::newRow("PR") << Lingua::kProtocolPR() << QList<int> { 31, 32, 33, 34 };
        QTest::newRow("PS") << Lingua::kProtocolPS()
                            << QList<int> { 32, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 34 };
        QTest::newRow("RH") << Lingua::kProtocolRH() << QList<int> { 45, 3, 4, 21 };
        QTest::newRow("SWC") << Lingua::kProtocolSWC() << QList<int> { 48, 52, 53, 54, 55 };
        QTest::newRow("SWDO") << Lingua::kProtocolSWDO() << QList<int> { 56, 57, 58 };
        QTest::newRow("SWT") << Lingua::kProtocolSWT() << QList<int> { 59, 48, 49, 50, 51 };
        QTest::newRow("ST") << Lingua::kProtocolST() << QList<int> { 47, 9, 10, 46 };
    }
    void protocolViewListsItsRowsInOrder()
    {
        QFETCH(QString, caption);
        QFETCH(QList<int>, rows);
        // Two known values that choosing a filter entry must not touch; they are compared again at
        // the end.
        w->sActiveProtocol = QStringLiteral("BP");
        w->bDoRefresh = false;
        // Start from another view, so that choosing the caption is a change.
        w->popProtocol->setCurrentIndex(caption == Lingua::kProtocolCO() ? 1 : 3);
        // QComboBox reports no change when the current entry is chosen again. Entry 3 is the CO
        // view itself, so the CO case starts from entry 1 (ATM) instead.
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(caption));
        QCOMPARE(listedRows(w), rows);
        // The five cells must be copies of the catalogue row that the list row stands for, not of
        // the row with the same number: in the DAVAD view list row 7 is compared with catalogue
        // row 13.
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 5; ++c)
                QCOMPARE(w->lstVariables->cell(r, c), w->aVariables[size_t(rows[r])][size_t(c)]);
        }
        // A rebuild with the same choice lists the same rows once each.
        w->showVariables();
        QCOMPARE(listedRows(w), rows);
        // The filter is a view: the active protocol and the export list's
        // state stay.
        QCOMPARE(w->sActiveProtocol, QStringLiteral("BP"));
        QVERIFY(!w->bDoRefresh);
    }

    void listFollowsTheCatalogueAndTheReset()
    {
        // A column given to row 0 shows under every view that lists row 0.
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(Lingua::kProtocolATM()));
        // The value goes into the catalogue, not into the list. The change of filter on the next
        // line makes the list read it again, and DAVSD also has catalogue row 0 as its first row.
        w->aVariables[0][1] = QStringLiteral("2");
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(Lingua::kProtocolDAVSD()));
        QCOMPARE(w->lstVariables->cell(0, 1), QStringLiteral("2"));

        // The return to the empty state chooses "All" and lists each row once.
        w->resetUI();
        QCOMPARE(w->popProtocol->currentText(), Lingua::kAll());
        QCOMPARE(listedRows(w), range(0, 59));
        // The "2" given above is gone as well: the reset puts the catalogue's column back to
        // unassigned, beyond just rebuilding the list.
        QCOMPARE(w->lstVariables->cell(0, 1), QStringLiteral("-"));
    }

    void menuCellsCarryTheIndicator_data()
    {
        // Column 0 has no mark whatever its text. In column 1 only the single blank of an option
        // row goes without one. In column 2 the fixed units go without, and they are matched as
        // exact text: "d " is fixed while "d" is marked, "%" is fixed while " %" is marked, and an
        // empty cell is marked.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        QTest::newRow("variable name") << 0 << QStringLiteral("Air temperature") << false;
        QTest::newRow("variable column, even a code") << 0 << QStringLiteral("°C") << false;
        QTest::newRow("unassigned column") << 1 << QStringLiteral("-") << true;
        QTest::newRow("column number") << 1 << QStringLiteral("4") << true;
        QTest::newRow("air temperature reference") << 1 << QStringLiteral("(2)") << true;
        QTest::newRow("option row column") << 1 << QStringLiteral(" ") << false;
        QTest::newRow("unit code") << 2 << QStringLiteral("°C") << true;
        QTest::newRow("option code") << 2 << QStringLiteral("DG") << true;
        QTest::newRow("degree") << 2 << QStringLiteral("°") << false;
        QTest::newRow("percent") << 2 << QStringLiteral("%") << false;
        QTest::newRow("mg/l in capitals") << 2 << QStringLiteral("MG/L") << false;
        QTest::newRow("conductivity") << 2 << QStringLiteral("µS/cm") << false;
        QTest::newRow("days with blank") << 2 << QStringLiteral("d ") << false;
        QTest::newRow("days without blank") << 2 << QStringLiteral("d") << true;
        QTest::newRow("percent with leading blank") << 2 << QStringLiteral(" %") << true;
        QTest::newRow("empty") << 2 << QString() << true;
    }
    void menuCellsCarryTheIndicator()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        // The text is put into the real list, but the paint handler is called directly with a
        // painter on an image, so no window has to be shown and the cell's position is known
        // exactly.
        w->lstVariables->setCell(0, column, text);
        // The mark is expected in the painter's pen colour. On the white image a sampled pixel is
        // then either this ink or untouched background.
        const QColor ink(0x20, 0x40, 0xC0);
        QImage image(100, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(ink);
        // The cell lies at (10, 0); the indicator is placed relative to it.
        QVERIFY(!w->lstVariables_CellTextPaint(p, QRect(10, 0, 80, 30), 0, column));
        // The list draws the text afterwards in the colour the painter holds.
        QCOMPARE(p.pen().color(), ink);
        p.end();
        const QColor expected = marked ? ink : QColor(Qt::white);
        QCOMPARE(image.pixelColor(10 + 54, 13), expected); // upper triangle
        QCOMPARE(image.pixelColor(10 + 54, 17), expected); // lower triangle
        QCOMPARE(image.pixelColor(10 + 54, 15), QColor(Qt::white)); // the gap between them
        // Here x is 54 in the image, not in the cell. A mark placed from the image's edge,
        // ignoring the cell's left side at 10, would land on this pixel.
        QCOMPARE(image.pixelColor(54, 13), QColor(Qt::white)); // nothing outside the cell's place
    }

    void listShowsTheIndicatorOnMenuCells()
    {
        w->show();
        w->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        // Gives row 1 a fixed unit, so that the unit column has an unmarked cell to set against
        // the marked one in row 0.
        w->lstVariables->setCell(1, 2, QStringLiteral("%"));
        // Lets the pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage image = w->lstVariables->viewport()->grab().toImage();
        // Takes a point relative to the cell. The real list paints with the style's colours, which
        // the test does not know, so the checks compare a point in a triangle with the gap at y 15
        // of the same cell: different means marked, equal means unmarked.
        const auto at = [&](int row, int column, QPoint p) {
            return image.pixelColor(w->lstVariables->cellRect(row, column).topLeft() + p);
        };
        // Row 0 (Air temperature): "-" and "°C" are marked; a fixed unit
        // and the name are not.
        QVERIFY(at(0, 1, { 54, 13 }) != at(0, 1, { 54, 15 }));
        QVERIFY(at(0, 2, { 54, 17 }) != at(0, 2, { 54, 15 }));
        QCOMPARE(at(1, 2, { 54, 13 }), at(1, 2, { 54, 15 }));
        QCOMPARE(at(0, 0, { 54, 13 }), at(0, 0, { 54, 15 }));
    }

    void headingsFollowTheAssignments_data()
    {
        // A fraction counts for its whole part: time column 2.7 is column 2, and a row on 2.5
        // names column 2. A variable's name wins over "Date / Time" on the same column, though
        // vTime keeps the number. A reference such as "(2)", a blank and "-" leave the headings
        // alone.
        QTest::addColumn<int>("dataColumns");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<int>("vTime");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no time column") << 3 << QString() << QStringList() << 0
                                        << QStringList { " ", "Column 1", "Column 2", "Column 3" };
        QTest::newRow("time column 2.7") << 3 << QStringLiteral("2.7") << QStringList() << 2
                                         << QStringList { " ", "Column 1", "Date / Time", "Column 3" };
        QTest::newRow("row on column 2.5") << 2 << QStringLiteral("1") << QStringList { "0=2.5" } << 1
                                           << QStringList { " ", "Date / Time", "Air temperature" };
        QTest::newRow("dry-bulb reference names nothing")
            << 3 << QString() << QStringList { "0=2", "3=(2)" } << 0
            << QStringList { " ", "Column 1", "Air temperature", "Column 3" };
        QTest::newRow("option and unassigned rows name nothing")
            << 1 << QString() << QStringList { "12= ", "13=-" } << 0 << QStringList { " ", "Column 1" };
        QTest::newRow("two rows on one column: the later name stays")
            << 4 << QString() << QStringList { "0=4", "21=4" } << 0
            << QStringList { " ", "Column 1", "Column 2", "Column 3", "Relative Humidity" };
        QTest::newRow("a row on the time column")
            << 3 << QStringLiteral("3") << QStringList { "13=3" } << 3
            << QStringList { " ", "Column 1", "Column 2", "Barometric Pressure" };
        QTest::newRow("time column the list lacks is cleared")
            << 2 << QStringLiteral("3") << QStringList() << 0 << QStringList { " ", "Column 1", "Column 2" };
    }
    void headingsFollowTheAssignments()
    {
        QFETCH(int, dataColumns);
        QFETCH(QString, timeText);
        QFETCH(QStringList, assignments);
        QFETCH(QStringList, expected);
        QVERIFY(importNumbers(w, dataColumns));
        w->mNameColumns(); // the user's column filter points at column 2 ...
        // Entry 0 is "All", so data column k is entry k and the last entry is dataColumns. With
        // one data column the choice is therefore entry 1, still not 0, and the return to "All"
        // can be seen.
        w->popColumn->setCurrentIndex(std::min(2, dataColumns));
        // Created after the choice above, so that only changes raised from here on are counted.
        QSignalSpy filterChanges(w->popColumn, &QComboBox::currentIndexChanged);
        w->cmbColumn->setEditText(timeText);
        assign(w, assignments);

        // The second call is needed because assign() changes the catalogue alone; the headings
        // follow only here.
        w->mNameColumns();
        // QTEST needs the value and the table column to have the same type, and the column is
        // declared as int, hence the cast.
        QTEST(int(w->vTime), "vTime");
        QCOMPARE(headings(w), expected);
        // ... and goes back to "All" with the new headings, without raising
        // a change that would rerun a search.
        QStringList filter = expected.mid(1);
        // "All" takes the place of the blank heading of column 0, which keeps entry k of the
        // filter on data column k.
        filter.prepend(QStringLiteral("All"));
        QCOMPARE(items(w->popColumn), filter);
        QCOMPARE(w->popColumn->currentIndex(), 0);
        QCOMPARE(filterChanges.count(), 0);
        // A time column the list lacks is dropped silently, whereas a variable's column beyond the
        // file raises a message, as the next test shows.
        QVERIFY(shownMessages().isEmpty());
        // Applies to the last table row only: "3" with two data columns gives vTime 0, and the
        // chooser must be emptied too.
        if (w->vTime == 0 && !timeText.isEmpty())
            QCOMPARE(w->cmbColumn->currentText(), QString());
        // Every data column is edited in place.
        for (int k = 1; k <= dataColumns; ++k)
            QCOMPARE(w->lstImport->store()->columnType(k), int(ListStore::TypeTextField));
    }

    void columnBeyondTheFileResetsTheSetUp_data()
    {
        // The whole part decides again: 2.5 means column 2, which a file with one data column
        // lacks. 1e30 is a valid number that no 64-bit integer can hold, so it must be found out
        // of range as well.
        QTest::addColumn<int>("dataColumns");
        QTest::addColumn<QString>("column");
        QTest::newRow("column 7 of 3") << 3 << QStringLiteral("7");
        QTest::newRow("2.5 with one data column") << 1 << QStringLiteral("2.5");
        QTest::newRow("any column without data columns") << 0 << QStringLiteral("1");
        QTest::newRow("a number past 64 bits") << 3 << QStringLiteral("1e30");
    }
    void columnBeyondTheFileResetsTheSetUp()
    {
        QFETCH(int, dataColumns);
        QFETCH(QString, column);
        QVERIFY(importNumbers(w, dataColumns));
        // The set-up gets values that differ from the defaults checked below, so each comparison
        // shows a real reset and not a field that was never changed.
        w->cmbUser->setEditText(QStringLiteral("U1"));
        w->cmbSite->setEditText(QStringLiteral("S1"));
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->popUTC->setCurrentIndex(3);
        w->popFormat->setCurrentIndex(w->popFormat->count() - 1);
        w->aVariables[0][2] = QStringLiteral("K");
        // One bad column is enough: row 21 alone points beyond the file, yet the whole set-up is
        // expected to go back.
        w->aVariables[21][1] = column;
        w->mNameColumns();

        // The list holds exactly one entry, so the reset that follows the message must not raise a
        // second one.
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Out of bounds") });
        QCOMPARE(w->aVariables[21][1], QStringLiteral("-"));
        QCOMPARE(w->aVariables[0][2], QStringLiteral("°C"));
        QCOMPARE(w->cmbUser->currentText(), QString());
        QCOMPARE(w->cmbSite->currentText(), QString());
        QCOMPARE(w->cmbColumn->currentText(), QString());
        QCOMPARE(w->popUTC->currentIndex(), 14);
        QCOMPARE(w->popFormat->currentIndex(), 0);
        QCOMPARE(w->vTime, 0);
        QVERIFY(w->bDoRefresh);
        // With the assignments gone no variable names a column, so the headings are the numbered
        // ones. Without data columns only the blank heading is left.
        QStringList defaults { " " };
        for (int k = 1; k <= dataColumns; ++k)
            defaults << QStringLiteral("Column %1").arg(k);
        QCOMPARE(headings(w), defaults);
        defaults[0] = QStringLiteral("All");
        QCOMPARE(items(w->popColumn), defaults);
        // The imported rows survive (a file without data columns has none).
        QCOMPARE(w->lstImport->rowCount(), dataColumns > 0 ? 3 : 0);
        QCOMPARE(w->lstImport->columnCount(), dataColumns + 1);
    }

    void chooserOffersTheFreeColumns()
    {
        QVERIFY(importNumbers(w, 5));
        w->resetVariables(59);
        QCOMPARE(items(w->cmbColumn), (QStringList { "1", "2", "3", "4", "5" }));

        // Held columns are left out; the dry-bulb reference holds nothing of
        // its own.
        assign(w, { "0=2", "3=(2)", "21=4" });
        // Rows 0 and 21 hold columns 2 and 4, which leaves 1, 3 and 5. The refresh has to be
        // called because assign() does not touch the chooser.
        w->refreshcmbColumn();
        QCOMPARE(items(w->cmbColumn), (QStringList { "1", "3", "5" }));

        // With a time column its number is shown, held or not, typed or not.
        setChooserText(w, QStringLiteral("03"));
        // vTime is set by hand to show that the text comes from it and not from what was typed:
        // "03" turns into "3", and with vTime 2 the chooser shows "2" although row 0 holds that
        // column.
        w->vTime = 3;
        w->refreshcmbColumn();
        QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("3"));
        w->vTime = 2;
        w->refreshcmbColumn();
        QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("2"));

        // Without one the text stays as it was.
        for (qint64 none : { 0, -1 }) {
            // Typed anew in each round, so that 0 and -1 are each shown to leave the text alone.
            setChooserText(w, QStringLiteral("abc"));
            w->vTime = none;
            w->refreshcmbColumn();
            QCOMPARE(w->cmbColumn->currentText(), QStringLiteral("abc"));
        }

        // No data column: no rows.
        w->resetUI();
        w->refreshcmbColumn();
        QCOMPARE(w->cmbColumn->count(), 0);
    }

    void entryCheck_data()
    {
        // The upper limit applies to the number itself, not to its whole part: with five columns
        // 4.5 is kept and 5.5 is refused. Whether a column is held is judged by the whole part, so
        // "2", "02", "2.0" and "2.9" all fall on held column 2. Text that is not a number
        // throughout, such as "2a", is refused.
        QTest::addColumn<int>("dataColumns");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("last column") << 5 << QString() << QStringLiteral("5") << true;
        QTest::newRow("fraction inside") << 5 << QString() << QStringLiteral("4.5") << true;
        QTest::newRow("first column") << 5 << QString() << QStringLiteral("1") << true;
        QTest::newRow("past the last") << 5 << QString() << QStringLiteral("6") << false;
        QTest::newRow("fraction past") << 5 << QString() << QStringLiteral("5.5") << false;
        QTest::newRow("zero") << 5 << QString() << QStringLiteral("0") << false;
        QTest::newRow("negative") << 5 << QString() << QStringLiteral("-1") << false;
        QTest::newRow("letters") << 5 << QString() << QStringLiteral("abc") << false;
        QTest::newRow("number then letters") << 5 << QString() << QStringLiteral("2a") << false;
        QTest::newRow("held column") << 5 << QStringLiteral("2") << QStringLiteral("2") << false;
        QTest::newRow("held column, leading zero")
            << 5 << QStringLiteral("2") << QStringLiteral("02") << false;
        QTest::newRow("held column, decimals") << 5 << QStringLiteral("2") << QStringLiteral("2.0") << false;
        QTest::newRow("inside a held column") << 5 << QStringLiteral("2") << QStringLiteral("2.9") << false;
        QTest::newRow("beside a held column") << 5 << QStringLiteral("2") << QStringLiteral("3") << true;
        QTest::newRow("no data column") << 0 << QString() << QStringLiteral("1") << false;
    }
    void entryCheck()
    {
        QFETCH(int, dataColumns);
        QFETCH(QString, held);
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QVERIFY(importNumbers(w, dataColumns));
        // Row 13 stands for any variable that already has a column; an empty text in the table
        // means that no row holds one.
        if (!held.isEmpty())
            w->aVariables[13][1] = held;
        setChooserText(w, text);
        // Known values for the two fields the check must leave as they are, compared again below.
        w->vTime = 1;
        w->bDoRefresh = false;
        w->mCheckEntry();
        // A kept entry stays exactly as typed, "4.5" included; a refused one leaves the chooser
        // empty.
        QCOMPARE(w->cmbColumn->currentText(), kept ? text : QString());
        // The check changes nothing else; the caller's next steps do.
        QCOMPARE(w->vTime, 1);
        QVERIFY(!w->bDoRefresh);
    }
};

// The .moc file included after this line is needed because the Q_OBJECT class is declared in a
// source file, not in a header; without it the class's meta-object code would be missing when
// linking.
MESOLYN_TEST_MAIN(TestVariables)
#include "test_variables.moc"
