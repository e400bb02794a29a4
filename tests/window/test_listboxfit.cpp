// Columns that fit their texts: the widths from what the texts need and the
// template, the rows in view as the only rows measured, and the export list
// of a wide protocol in a narrow and a wide window.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "recordfixture.h"
#include "testsupport.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The pixels a text takes in a list's cells or in its heading.
int cellTextWidth(const ListBox* list, const QString& text)
{
    return list->fontMetrics().horizontalAdvance(text);
}
int headingTextWidth(const ListBox* list, const QString& text)
{
    return list->horizontalHeader()->fontMetrics().horizontalAdvance(text);
}

} // namespace

class TestListBoxFit : public QObject {
    Q_OBJECT

    // The window's content area made `width` pixels wide.
    static void setContentWidth(windowMain* w, int width)
    {
        QWidget* content = w->content();
        for (int i = 0; i < 3 && content->width() != width; ++i) {
            w->resize(w->width() + width - content->width(), w->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(content->width(), width);
        QCoreApplication::processEvents();
    }

    // Every shown column of the export list at least as wide as its heading
    // and the texts of its cells in view.
    static void checkNothingCut(const ListBox* list, int shownColumns)
    {
        for (int column = 0; column < shownColumns; ++column) {
            const int width = list->columnWidth(column);
            const QString heading = list->heading(column);
            QVERIFY2(width > headingTextWidth(list, heading),
                qPrintable(QStringLiteral("%1: %2 px for its heading").arg(heading).arg(width)));
            for (int row = 0; row < list->rowCount(); ++row) {
                const QString text = list->cell(row, column);
                QVERIFY2(width > cellTextWidth(list, text),
                    qPrintable(QStringLiteral("%1: %2 px for %3").arg(heading).arg(width).arg(text)));
            }
        }
        for (int column = shownColumns; column < list->columnCount(); ++column)
            QVERIFY(list->isColumnHidden(column));
    }

private slots:
    void widthsFromNeedsAndTemplate_data()
    {
        QTest::addColumn<QString>("widthTemplate");
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("room over, shared equally")
            << "*, *, 0" << QList<int> { 50, 80, 30 } << 300 << QList<int> { 135, 165, 0 };
        QTest::newRow("room over, by shares")
            << "50%, 25%, 25%" << QList<int> { 10, 10, 10 } << 430 << QList<int> { 210, 110, 110 };
        QTest::newRow("odd pixels go left") << "*, *" << QList<int> { 10, 10 } << 25 << QList<int> { 13, 12 };
        QTest::newRow("exactly enough")
            << "*, *, 0" << QList<int> { 50, 80, 30 } << 130 << QList<int> { 50, 80, 0 };
        QTest::newRow("too little: the needs stand")
            << "*, *, 0" << QList<int> { 50, 80, 30 } << 100 << QList<int> { 50, 80, 0 };
        QTest::newRow("hidden need takes no room")
            << "*, 0, *" << QList<int> { 10, 500, 10 } << 120 << QList<int> { 60, 0, 60 };
        QTest::newRow("columns past the template")
            << "60%, 20%, 20%" << QList<int> { 10, 10, 10, 10, 10 } << 130 << QList<int> { 70, 30, 30, 0, 0 };
    }
    void widthsFromNeedsAndTemplate()
    {
        QFETCH(QString, widthTemplate);
        QFETCH(QList<int>, needed);
        QFETCH(int, width);
        QTEST(ListBox::fittedColumnWidths(widthTemplate, needed, width), "expected");
    }

    // Only the rows in view are measured: a long text far down widens its
    // column once it is scrolled into view, and a wide heading counts too.
    void onlyTheRowsInViewAreMeasured()
    {
        ListBox list;
        list.setFrameShape(QFrame::NoFrame);
        list.setColumnCount(2);
        list.setHasHeading(true);
        list.setHeading(0, QStringLiteral("A"));
        list.setHeading(1, QStringLiteral("A heading far wider than any cell below it"));
        list.setDefaultRowHeight(20);
        list.setColumnWidths(QStringLiteral("*, *"));
        const QString longText = QStringLiteral("a cell text that needs far more room than the others");
        for (int row = 0; row < 20000; ++row)
            list.addRow({ row == 15000 ? longText : QString::number(row), QStringLiteral("x") });
        list.setColumnsFitText(true);
        list.setHorizontalScrollBarShown(true);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();

        QVERIFY(list.columnWidth(1) > headingTextWidth(&list, list.heading(1)));
        QVERIFY(list.columnWidth(0) < cellTextWidth(&list, longText));
        list.setScrollPosition(14995);
        QCoreApplication::processEvents();
        QVERIFY(list.columnWidth(0) > cellTextWidth(&list, longText));
        QVERIFY(list.horizontalScrollBar()->maximum() > 0);
        // Scrolled away again, the column is as narrow as before.
        list.setScrollPosition(0);
        QCoreApplication::processEvents();
        QVERIFY(list.columnWidth(0) < cellTextWidth(&list, longText));

        // A changed text in view is fitted too.
        list.setCell(1, 0, longText);
        QCoreApplication::processEvents();
        QVERIFY(list.columnWidth(0) > cellTextWidth(&list, longText));
    }

    // The weather station's soil records: cut at 800 pixels before, now
    // scrolled sideways; at a wide window the room over is shared.
    void wideProtocolInTheExportList()
    {
        windowMain* w = windowMain::instance();
        w->setWindowState(Qt::WindowNoState);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(fillEditorFromFixture(w, QStringLiteral("protocol_davsd.csv")));
        // After the import, which empties the ID boxes.
        w->cmbUser->setEditText(QStringLiteral("OBSERVER42 (Alice)"));
        w->cmbSite->setEditText(QStringLiteral("SITE7731 (Pond)"));
        for (const QStringList& a : QList<QStringList> { { "0", "2", "°C" }, { "9", "3", "°F" },
                 { "10", "4", "°F" }, { "11", "5", "K" }, { "27", "6", " " }, { "28", "7", " " },
                 { "29", "8", " " }, { "30", "9", " " } })
            assign(w, a.at(0).toInt(), a.at(1), a.at(2));
        w->chooseProtocol(Lingua::kProtocolDAVSD());
        w->setViewMode(ViewMode::Preview);
        ListBox* list = w->lstExport;
        QVERIFY(list->isVisible());
        QCOMPARE(list->heading(5), QStringLiteral("Soil temperature (5 cm) [°C]"));
        QCOMPARE(list->cell(0, 2), QStringLiteral("SITE_ID:SITE7731 "));
        const int shown = 12; // the header fields and the protocol's eight

        setContentWidth(w, 800);
        checkNothingCut(list, shown);
        QVERIFY(list->horizontalScrollBar()->isVisible());
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
        // The last column can be scrolled fully into view.
        list->setScrollPositionX(list->horizontalScrollBar()->maximum());
        QCOMPARE(list->columnViewportPosition(shown - 1) + list->columnWidth(shown - 1),
            list->viewport()->width());

        setContentWidth(w, 2400);
        checkNothingCut(list, shown);
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QList<int> before;
        int total = 0;
        for (int column = 0; column < shown; ++column) {
            before << list->columnWidth(column);
            total += list->columnWidth(column);
        }
        QCOMPARE(total, list->viewport()->width());
        // Another 240 pixels go to the twelve shown columns alike.
        setContentWidth(w, 2640);
        for (int column = 0; column < shown; ++column)
            QCOMPARE(list->columnWidth(column), before[column] + 20);
        setContentWidth(w, 800);
    }
};

MESOLYN_TEST_MAIN(TestListBoxFit)
#include "test_listboxfit.moc"
