// What the window system holds of the main window, after the views have been
// switched and the window resized: each list's heading band as it is on the
// screen, compared with a fresh paint of that heading. QWidget::grab() paints
// afresh, so only the window's backing store (which QScreen::grabWindow gives
// on the offscreen platform) shows a part that was left unpainted.
#include "app/lingua.h"
#include "viewfixture.h"
#include <QHeaderView>
#include <QScreen>

namespace {

// Lets the window take up and paint every pending change.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

// The main window as the window system holds it.
QImage onScreen(windowMain* w)
{
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// What is wrong with `header`'s band in `screen`, compared with a fresh
// paint of the header in the part of it that its parents let show; empty
// when nothing is. A header that shows no text even when painted afresh, or
// that does not show, is wrong as well, so no heading passes by being left
// out of the comparison.
QString headingFault(windowMain* w, const QImage& screen, QHeaderView* header)
{
    const QImage fresh = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = header->mapTo(w, QPoint(0, 0));
    // The header's viewport covers it; what of that shows is what of the
    // header shows.
    const QRegion shown = header->viewport()->visibleRegion().translated(header->viewport()->pos());
    const int middle = header->height() / 2;
    if (fresh.size() != header->size() || !shown.contains(QRect(0, middle, header->width(), 1)))
        return QStringLiteral("not shown");
    bool uniform = true;
    for (int x = 0; x < fresh.width() && uniform; ++x)
        uniform = fresh.pixel(x, middle) == fresh.pixel(0, middle);
    if (uniform)
        return QStringLiteral("no text even when painted afresh");
    int differ = 0;
    for (const QRect& part : shown) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                differ += screen.pixel(origin + QPoint(x, y)) != fresh.pixel(x, y);
    }
    return differ == 0 ? QString() : QStringLiteral("%1 pixels differ from a fresh paint").arg(differ);
}

} // namespace

class TestOnScreen : public WindowTest {
    Q_OBJECT
    QTemporaryDir dir;

    void press(QToolButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Every list of the shown view whose heading is shown, with what is
    // wrong with its heading band on the screen (empty for nothing).
    QMap<QString, QString> headingsShown()
    {
        const QImage screen = onScreen(w);
        QMap<QString, QString> lists;
        for (ListBox* list : w->findChildren<ListBox*>()) {
            if (list->isVisible() && list->hasHeading())
                lists.insert(list->objectName(), headingFault(w, screen, list->horizontalHeader()));
        }
        return lists;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(openWindow());
        w->resize(900, 780);
        QVERIFY(w->screen());
    }

    void init() { startTest(); }

    // A file imported, its preset opened, Preview and air temperature
    // chosen; then the views switched and the window resized in each. Every
    // heading shown is on the screen as it is painted afresh, in every view.
    void headingsPaintedAfterViewChanges()
    {
        importThroughMenu(w, QStringLiteral("views_air.csv"));
        QCOMPARE(w->lstImport->rowCount(), 4);
        settle();

        // The preset names column 1 the time and column 2 the air temperature in °C.
        const QString preset = dir.filePath(QStringLiteral("air.cnf"));
        QFile file(preset);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("U1\r\nS1\r\n1\r\n14\r\n0\r\n2;\xc2\xb0"
                           "C\r\n")
            > 0);
        file.close();
        Seams::openFileHook = [preset](const QString&, const QString& filter) {
            return filter.contains(QStringLiteral("*.cnf")) ? preset : QString();
        };
        QVERIFY(w->_MenuMeasurementPresetsOpen_Action());
        Seams::openFileHook = nullptr;
        QCOMPARE(w->vTime, 1);
        settle();

        press(w->tlbMain->buttonView);
        QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
        QCOMPARE(w->lstExport->rowCount(), 4);
        settle();

        const QSize sizes[] = { QSize(1000, 820), QSize(860, 760), QSize(1100, 800) };
        QSet<QString> seen;
        int step = 0;
        for (QSize size : sizes) {
            for (QToolButton* view :
                { w->tlbMain->buttonEdit, w->tlbMain->buttonGraph, w->tlbMain->buttonView }) {
                press(view);
                const QMap<QString, QString> shown = headingsShown();
                for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
                    QVERIFY2(it.value().isEmpty(),
                        qPrintable(QStringLiteral("step %1, heading of %2 in the %3 view: %4")
                                       .arg(step)
                                       .arg(it.key(), view->text(), it.value())));
                    seen.insert(it.key());
                }
                ++step;
            }
            w->resize(size);
            settle();
        }
        QCOMPARE(seen,
            (QSet<QString> { QStringLiteral("lstExport"), QStringLiteral("lstImport"),
                QStringLiteral("lstValues"), QStringLiteral("lstVariables") }));
    }
};

MESOLYN_TEST_MAIN(TestOnScreen)
#include "test_onscreen.moc"
