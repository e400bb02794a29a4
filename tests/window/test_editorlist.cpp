// The editor list's events and painting, and the checked rows: recount,
// status line, view buttons and the Check / Uncheck box.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Each channel within `tolerance` of the expected colour.
bool near(QColor actual, QColor expected, int tolerance = 2)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Half of `colour` over white.
QColor halfOverWhite(QColor colour)
{
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}
} // namespace

class TestEditorList : public WindowTest {
    Q_OBJECT
    QAbstractItemModel* model() const { return w->lstImport->model(); }

    // As the user toggles a check box or commits an edit.
    void userSetsCheck(int row, bool checked)
    {
        model()->setData(model()->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Paints cell (row, column) on a white image through the window's
    // background handler and returns the image.
    QImage paintedBackground(int row, int column, QSize size = QSize(150, 25))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kWhite);
        QPainter painter(&image);
        painter.setFont(w->lstImport->font());
        const bool drawn = w->lstImport_CellBackgroundPaint(painter, QRect(QPoint(0, 0), size), row, column);
        painter.end();
        return drawn ? QImage() : image;
    }

    // The pen the text handler leaves for cell (row, column).
    QColor textPen(int row, int column)
    {
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        const QColor given(0x12, 0x34, 0x56);
        painter.setPen(given);
        if (w->lstImport_CellTextPaint(painter, QRect(0, 0, 10, 10), row, column))
            return QColor();
        return painter.pen().color();
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest();
        Seams::darkAppearanceOverride = false;
        // Three rows of four data columns, all checked; column 1 the time column.
        QVERIFY(
            w->importCSVFile(testDataPath(QStringLiteral("csv_semicolon_widen.csv")), QStringLiteral(";")));
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->mNameColumns();
        w->aHighlightCell = { 0, 0 };
    }

    void recountAfterUserChecks()
    {
        w->tlbMain->buttonEdit->setChecked(true);
        w->bDoRefresh = false;
        w->bShowMarker = true;
        w->bShowStatistics = true;
        userSetsCheck(1, false);
        QCOMPARE(w->vChecked, qint64(2));
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / 3 Entries, 2selected"));
        QVERIFY(w->bDoRefresh);
        QVERIFY(!w->bShowMarker);
        QVERIFY(!w->bShowStatistics);

        // The last checked row gone: the three view buttons go off together,
        // the Editor button keeps its pushed state.
        userSetsCheck(0, false);
        userSetsCheck(2, false);
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / 3 Entries, 0selected"));
        for (QToolButton* button :
            { w->tlbMain->buttonEdit, w->tlbMain->buttonGraph, w->tlbMain->buttonView })
            QVERIFY(!button->isEnabled());
        QVERIFY(w->tlbMain->buttonEdit->isChecked());
        userSetsCheck(2, true);
        for (QToolButton* button :
            { w->tlbMain->buttonEdit, w->tlbMain->buttonGraph, w->tlbMain->buttonView })
            QVERIFY(button->isEnabled());

        // A finished edit of a data cell recounts too; the count stays.
        w->bDoRefresh = false;
        w->bShowMarker = true;
        model()->setData(model()->index(0, 2), QStringLiteral("14.0"), Qt::EditRole);
        QCOMPARE(w->vChecked, qint64(1));
        QVERIFY(w->bDoRefresh);
        QVERIFY(!w->bShowMarker);

        // The protocol caption leads the line.
        w->sActiveProtocolText = Lingua::kProtocolATM();
        w->numOfChecked();
        QCOMPARE(w->lblStatus->text(), Lingua::kProtocolATM() + QStringLiteral(" / 3 Entries, 1selected"));
    }

    void recountOfAnEmptyList()
    {
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_empty.csv")), QStringLiteral(";")));
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / 0 Entries, 0selected"));
        w->numOfChecked();
        QCOMPARE(w->vChecked, qint64(0));
        QCOMPARE(w->lblStatus->text(), QStringLiteral("No protocol selected / 0 Entries, 0selected"));
        QVERIFY(!w->tlbMain->buttonGraph->isEnabled());
    }

    void clicksAndSelection()
    {
        QTest::qWait(0);
        QWidget* viewport = w->lstImport->viewport();
        // A click in a data column leaves the records as they are.
        w->bDoRefresh = false;
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w->lstImport->cellRect(0, 2).center());
        QVERIFY(!w->bDoRefresh);
        QVERIFY(w->chkMarkUnmark->isEnabled()); // the click selected row 0
        // One in the check column marks them stale, even beside the box.
        const QRect check = w->lstImport->cellRect(1, 0);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(check.right() - 1, check.center().y()));
        QVERIFY(w->bDoRefresh);

        w->lstImport->setListIndex(-1);
        QVERIFY(!w->chkMarkUnmark->isEnabled());
        w->lstImport->setSelected(0, true);
        w->lstImport->setSelected(2, true);
        QVERIFY(w->chkMarkUnmark->isEnabled());
        w->lstImport->setSelected(0, false);
        QVERIFY(w->chkMarkUnmark->isEnabled());
    }

    // The current row decides for every selected row; other rows stay.
    void checkUncheckBox_data()
    {
        QTest::addColumn<bool>("currentChecked");
        QTest::addColumn<bool>("otherChecked");
        QTest::newRow("current checked: all selected unchecked") << true << false;
        QTest::newRow("current unchecked: all selected checked") << false << true;
    }
    void checkUncheckBox()
    {
        QFETCH(bool, currentChecked);
        QFETCH(bool, otherChecked);
        w->lstImport->setCellCheck(0, 0, currentChecked);
        w->lstImport->setCellCheck(2, 0, otherChecked);
        w->lstImport->setCellCheck(1, 0, true);
        w->lstImport->setListIndex(0);
        w->lstImport->setSelected(2, true);
        QCOMPARE(w->lstImport->listIndex(), 0);
        QVERIFY(w->chkMarkUnmark->isEnabled());
        w->chkMarkUnmark->setChecked(true); // as the window makes it: checked at rest

        QTest::mouseClick(w->chkMarkUnmark, Qt::LeftButton, {}, QPoint(8, w->chkMarkUnmark->height() / 2));
        QCOMPARE(w->lstImport->cellCheck(0, 0), !currentChecked);
        QCOMPARE(w->lstImport->cellCheck(2, 0), !currentChecked);
        QVERIFY(w->lstImport->cellCheck(1, 0)); // not selected: untouched
        QVERIFY(w->chkMarkUnmark->isChecked());
        const int expected = currentChecked ? 1 : 3;
        QCOMPARE(w->vChecked, qint64(expected));
        QCOMPARE(w->lblStatus->text(),
            QStringLiteral("No protocol selected / 3 Entries, %1selected").arg(expected));

        // A second click takes it back for the whole selection.
        QTest::mouseClick(w->chkMarkUnmark, Qt::LeftButton, {}, QPoint(8, w->chkMarkUnmark->height() / 2));
        QCOMPARE(w->lstImport->cellCheck(0, 0), currentChecked);
        QCOMPARE(w->lstImport->cellCheck(2, 0), currentChecked);
        QVERIFY(w->lstImport->cellCheck(1, 0));
    }

    void textColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void textColours()
    {
        QFETCH(bool, dark);
        Seams::darkAppearanceOverride = dark;
        const QColor given(0x12, 0x34, 0x56);
        const QColor tinted = dark ? QColor(0xAA, 0xAA, 0xAA) : w->cGreen100;
        w->lstImport->setCellCheck(1, 0, false);
        w->lstImport->setHeading(4, QStringLiteral("Column 2")); // another column's default heading
        QCOMPARE(textPen(0, 1), tinted); // the time column in a checked row
        QCOMPARE(textPen(0, 4), tinted); // named by any heading but its own default
        QCOMPARE(textPen(0, 2), given); // default heading: the list's own colour
        QCOMPARE(textPen(1, 1), given); // row not checked
        QCOMPARE(textPen(0, 0), given); // the check column
        w->aHighlightCell = { 0, 1 };
        QCOMPARE(textPen(0, 1), QColor(Qt::black));
        w->lstImport->setListIndex(0);
        QCOMPARE(textPen(0, 1), QColor(Qt::white)); // selection beats the found cell
        QCOMPARE(textPen(0, 0), QColor(Qt::white));
    }

    void backgrounds()
    {
        const QColor tint = halfOverWhite(w->cGreen25);
        w->lstImport->setCellCheck(1, 0, false);
        // Tint over the whole cell of a named column in a checked row.
        QImage image = paintedBackground(0, 1);
        QVERIFY(near(image.pixelColor(0, 0), tint));
        QVERIFY(near(image.pixelColor(149, 24), tint));
        QCOMPARE(paintedBackground(1, 1).pixelColor(75, 12), kWhite); // row not checked
        QCOMPARE(paintedBackground(0, 2).pixelColor(75, 12), kWhite); // default heading
        QCOMPARE(paintedBackground(0, 0).pixelColor(5, 12), kWhite); // check column

        // The found cell: an opaque box as wide as its text and 10 more,
        // framed, over the tint; the rest of the cell keeps the tint.
        w->aHighlightCell = { 2, 1 };
        const QString text = w->lstImport->cell(2, 1);
        const int box = QFontMetrics(w->lstImport->font()).horizontalAdvance(text) + 10;
        image = paintedBackground(2, 1);
        QCOMPARE(image.pixelColor(0, 12), w->cOrange75); // frame
        QCOMPARE(image.pixelColor(box - 1, 12), w->cOrange75);
        QCOMPARE(image.pixelColor(5, 12), w->cOrange25);
        QVERIFY(near(image.pixelColor(box + 5, 12), tint));

        // An empty found cell gets a box of 10 pixels; one with a text wider
        // than the cell a box that follows the text.
        w->lstImport->setCell(2, 3, QString());
        w->aHighlightCell = { 2, 3 };
        image = paintedBackground(2, 3);
        QCOMPARE(image.pixelColor(9, 12), w->cOrange75);
        QCOMPARE(image.pixelColor(12, 12), kWhite);
        w->lstImport->setCell(2, 3, QString(60, QLatin1Char('W')));
        image = paintedBackground(2, 3, QSize(600, 25));
        QCOMPARE(image.pixelColor(200, 12), w->cOrange25);

        // Column 0 is never the found cell; rows past the end get nothing.
        w->aHighlightCell = { 0, 0 };
        QCOMPARE(paintedBackground(0, 0).pixelColor(5, 12), kWhite);
        w->aHighlightCell = { 3, 1 };
        QCOMPARE(paintedBackground(3, 1).pixelColor(5, 12), kWhite);

        // In dark mode only the tint changes.
        Seams::darkAppearanceOverride = true;
        w->aHighlightCell = { 2, 1 };
        image = paintedBackground(2, 1);
        QVERIFY(near(image.pixelColor(box + 5, 12), halfOverWhite(QColor(0x2E, 0x30, 0x31))));
        QCOMPARE(image.pixelColor(5, 12), w->cOrange25);
    }

    // The list draws through the window's handlers.
    void listPaintsThroughTheHandlers()
    {
        w->lstImport->setListIndex(-1);
        w->lstImport->setColumnWidths(QStringLiteral("25,150,150,150,150"));
        const QImage shot = w->lstImport->viewport()->grab().toImage();
        const QRect cell = w->lstImport->cellRect(0, 1);
        const QColor base = w->lstImport->palette().color(QPalette::Base);
        const QColor expected((w->cGreen25.red() + base.red()) / 2, (w->cGreen25.green() + base.green()) / 2,
            (w->cGreen25.blue() + base.blue()) / 2);
        QVERIFY(near(shot.pixelColor(cell.right() - 3, cell.top() + 2), expected));
    }
};

MESOLYN_TEST_MAIN(TestEditorList)
#include "test_editorlist.moc"
