// The Preferences dialog: reading the file into the slider and the radio
// buttons, the live preview on the graph, Cancel and OK.
#include "app/lingua.h"
#include "appearance/antialias.h"
#include "controls/canvas.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

// Whole, this text is the file that okWritesTheFile changes; cut at "User-ID" it is a file without
// either setting. The ID lines must come back from OK byte for byte and in this order, so an edit
// here needs the same edit in that test's expected text.
const QByteArray kFileWithIDs = "Precision<BREAK>40\nAntiAlias<BREAK>0\n"
                                "User-ID<BREAK>Field station<BREAK>U7\n"
                                "Site-ID<BREAK>River gauge<BREAK>S12\nSite-ID<BREAK>Roof<BREAK>S3\n";

// The folder is made first because QFile creates a missing file but not a missing folder.
void writeFile(const QByteArray& text)
{
    const QString path = Preferences::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the
    // calling function runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The file's bytes; a null array when there is no file.
QByteArray fileBytes()
{
    // QByteArray's == treats a null and an empty array as equal, so a test that must know there is
    // no file has to ask isNull(), as livePreview does.
    QFile file(Preferences::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Gives the index of the one checked button, -1 when none is checked and -2 when several are. With
// 0 and 2 checked, found goes from -1 to 0 and then to -2; once at -2 it can't become an index
// again, so a broken radio group never passes for a valid level.
int checkedAntiAlias(windowPrefs* dialog)
{
    int found = -1;
    for (int i = 0; i < 3; ++i)
        if (dialog->radiobuttonAntiAlias(i)->isChecked())
            found = found == -1 ? i : -2;
    return found;
}

} // namespace

// The tests share one main window, the App values and one preferences file, so each relies on
// init() to reset them and on cleanup() to end its dialog. A slot ending in _data fills the table
// its namesake reads with QFETCH; the namesake then runs once per row, with init() and cleanup()
// around each row.
class TestWindowPrefs : public WindowTest {
    Q_OBJECT
    // The detail and anti-aliasing the graph read at each paint.
    QList<QPair<qint64, qint64>> m_paints;

    App* app() { return App::instance(); }

    // Before any paint this gives (-1, -1), which no test expects, so QTRY_COMPARE keeps waiting
    // for a paint instead of calling last() on an empty list.
    QPair<qint64, qint64> lastPaint()
    {
        return m_paints.isEmpty() ? qMakePair(qint64(-1), qint64(-1)) : m_paints.last();
    }

private slots:
    void initTestCase()
    {
        // The graph on show, painting through a hook that records what it read.
        QVERIFY(openWindow());
        w->pnlMode->setCurrentIndex(int(ViewMode::Graph));
        // The hook stays in place for all tests. It reads the App values at paint time, so an
        // entry shows what was in force when the graph was drawn, not when a control was moved.
        w->cnvPlot->paint = [this](QPainter&) { m_paints.append({ app()->vDetail, app()->vAntiAlias }); };
    }

    void init()
    {
        startTest();
        // The path may hold a folder, if failedWriteKeepsTheDialogOpen stopped halfway, or a plain
        // file. Each of the two calls removes one kind and leaves the other alone.
        QDir(Preferences::filePath()).removeRecursively();
        QFile::remove(Preferences::filePath());
        // Detail 50 and level 1 are the starting values that tests without a file count on, such
        // as the "unchanged, no file" row.
        app()->vDetail = 50;
        app()->vAntiAlias = 1;
        app()->vTmpDetail = 50;
        app()->vTmpAntiAlias = 1;
        app()->aUserID = IDTable();
        app()->aSiteID = IDTable();
        // Cleared after the kept detail is back at 50, so the detail in force is 50 even if
        // clearing the box copies the kept value back.
        w->chkMaximumDetails->setChecked(false);
        m_paints.clear();
    }

    void cleanup()
    {
        // exists() is asked first because instance() makes a dialog when there is none.
        if (windowPrefs::exists())
            windowPrefs::instance()->done(QDialog::Rejected);
        // A closed dialog is freed by a deferred delete. Delivering it now keeps an old dialog out
        // of the next test, where oneDialogAtATime counts the dialogs under the main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opensWithTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("memoryDetail");
        QTest::addColumn<qint64>("memoryAntiAlias");
        QTest::addColumn<qint64>("detail");
        QTest::addColumn<qint64>("antiAlias");
        // A null array stands for "no file": the test then skips writeFile(). The values in memory
        // should pass through unchanged.
        QTest::newRow("no file, defaults")
            << QByteArray() << qint64(50) << qint64(1) << qint64(50) << qint64(1);
        QTest::newRow("no file, values in memory")
            << QByteArray() << qint64(70) << qint64(2) << qint64(70) << qint64(2);
        QTest::newRow("both values") << QByteArray("Precision<BREAK>30\nAntiAlias<BREAK>2\n") << qint64(50)
                                     << qint64(1) << qint64(30) << qint64(2);
        // Zero is a proper value for both settings, not a sign of a missing one, so it must
        // replace the 80 and 2 in memory.
        QTest::newRow("lowest values") << QByteArray("Precision<BREAK>0\nAntiAlias<BREAK>0\n") << qint64(80)
                                       << qint64(2) << qint64(0) << qint64(0);
        // Each setting is taken on its own: the detail comes from the file, while the level, which
        // has no line, stays at the 2 in memory.
        QTest::newRow("detail only") << QByteArray("Precision<BREAK>100\n") << qint64(50) << qint64(2)
                                     << qint64(100) << qint64(2);
        // Values out of range are neither clamped nor ignored: 150 gives 50, not 100 or the 20 in
        // memory, and 7 gives 1, not 2 or the 0 in memory.
        QTest::newRow("out of range") << QByteArray("Precision<BREAK>150\nAntiAlias<BREAK>7\n") << qint64(20)
                                      << qint64(0) << qint64(50) << qint64(1);
        // The lines also stand in reverse order, so reading must not depend on which setting comes
        // first.
        QTest::newRow("CR LF lines") << QByteArray("AntiAlias<BREAK>0\r\nPrecision<BREAK>45\r\n")
                                     << qint64(50) << qint64(1) << qint64(45) << qint64(0);
        QTest::newRow("IDs only") << kFileWithIDs.mid(kFileWithIDs.indexOf("User-ID")) << qint64(65)
                                  << qint64(2) << qint64(65) << qint64(2);
    }

    void opensWithTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, memoryDetail);
        QFETCH(qint64, memoryAntiAlias);
        QFETCH(qint64, detail);
        QFETCH(qint64, antiAlias);
        if (!file.isNull())
            writeFile(file);
        app()->vDetail = memoryDetail;
        app()->vAntiAlias = memoryAntiAlias;

        // Making the dialog is enough to read the file and set the App values; it need not be
        // shown.
        windowPrefs* dialog = windowPrefs::instance();
        QCOMPARE(dialog->SliderDetail->value(), int(detail));
        QCOMPARE(checkedAntiAlias(dialog), int(antiAlias));
        QCOMPARE(app()->vDetail, detail);
        QCOMPARE(app()->vAntiAlias, antiAlias);
        QCOMPARE(app()->vTmpDetail, detail);
        QCOMPARE(app()->vTmpAntiAlias, antiAlias);
        // The opening values are those in force after the file was read, not the ones memory held
        // before.
        QCOMPARE(dialog->openingDetail(), detail);
        QCOMPARE(dialog->openingAntiAlias(), antiAlias);
        // Opening writes nothing.
        QCOMPARE(fileBytes(), file);
    }

    void fullDetailBoxAtOpening_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("detail");
        QTest::newRow("no file: the user's detail") << QByteArray() << 35;
        QTest::newRow("file: its detail") << QByteArray("Precision<BREAK>60\n") << 60;
    }

    void fullDetailBoxAtOpening()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, detail);
        if (!file.isNull())
            writeFile(file);
        // The box holds the graph at full detail, the user's own detail kept aside.
        w->chkMaximumDetails->setChecked(true);
        // Both values are set after the box, so whatever checking it does to them is overwritten.
        // Without a file the dialog must then open at the kept 35, not at the 100 in force; with
        // one, the file's 60 wins over both.
        app()->vTmpDetail = 35;
        app()->vDetail = 100;

        windowPrefs* dialog = windowPrefs::instance();
        QVERIFY(!w->chkMaximumDetails->isChecked());
        QCOMPARE(dialog->SliderDetail->value(), detail);
        QCOMPARE(app()->vDetail, qint64(detail));
        QCOMPARE(dialog->openingDetail(), qint64(detail));
    }

    void livePreview()
    {
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        QVERIFY(dialog->isVisible());
        // Lets paints still pending from the opening happen before the list is cleared, so they
        // are not taken for the preview's.
        QCoreApplication::processEvents();

        m_paints.clear();
        dialog->SliderDetail->setValue(80);
        // The value changes within setValue(), so it is compared at once; the paint comes later
        // through the event loop, so it is waited for.
        QCOMPARE(app()->vDetail, qint64(80));
        QTRY_COMPARE(lastPaint(), qMakePair(qint64(80), qint64(1)));
        // One page step, as a click in the track makes.
        dialog->SliderDetail->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // The page step is 20, so 80 goes exactly to the upper limit of 100.
        QCOMPARE(app()->vDetail, qint64(100));
        QTRY_COMPARE(lastPaint(), qMakePair(qint64(100), qint64(1)));

        // The dialog opens at level 1, so starting with 2 and ending with 1 makes every click
        // change the checked button. A click on a button already checked would change nothing and
        // might bring no paint.
        for (int level : { 2, 0, 1 }) {
            m_paints.clear();
            dialog->radiobuttonAntiAlias(level)->click();
            QCOMPARE(app()->vAntiAlias, qint64(level));
            QTRY_COMPARE(lastPaint(), qMakePair(qint64(100), qint64(level)));
        }
        // Nothing is stored while the dialog is open.
        QVERIFY(fileBytes().isNull());
    }

    void otherCloseCancels_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << QStringLiteral("cancel");
        QTest::newRow("Escape key") << QStringLiteral("escape");
        QTest::newRow("window closed") << QStringLiteral("close");
    }

    void otherCloseCancels()
    {
        QFETCH(QString, way);
        const QByteArray file("Precision<BREAK>40\nAntiAlias<BREAK>0\n");
        writeFile(file);
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        // Followed past its end: an address alone may be given to the next
        // dialog once this one is freed.
        const QPointer<windowPrefs> first(dialog);
        // Each setting is changed twice, so undoing only the last step, back to 90 and 2, would
        // not pass for Cancel.
        dialog->SliderDetail->setValue(90);
        dialog->radiobuttonAntiAlias(2)->click();
        dialog->SliderDetail->setValue(10);
        dialog->radiobuttonAntiAlias(1)->click();
        QTRY_COMPARE(lastPaint(), qMakePair(qint64(10), qint64(1)));

        if (way == QLatin1String("cancel"))
            dialog->buttonCancel->click();
        else if (way == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QVERIFY(dialog->close());

        // exists() must turn false at once, although the object itself may be freed only later;
        // the next two checks allow for either state.
        QVERIFY(!windowPrefs::exists());
        QVERIFY(!first || !first->isVisible());
        // 40 and 0 come from the file read at opening. The 50 and 1 from init() would be the wrong
        // values to go back to.
        QCOMPARE(app()->vDetail, qint64(40));
        QCOMPARE(app()->vAntiAlias, qint64(0));
        QCOMPARE(fileBytes(), file);
        QTRY_COMPARE(lastPaint(), qMakePair(qint64(40), qint64(0)));
        // The closed dialog is freed, and the next is a new one, set from
        // the file again.
        QTRY_VERIFY(first.isNull());
        windowPrefs* next = windowPrefs::instance();
        QCOMPARE(next->SliderDetail->value(), 40);
        QCOMPARE(checkedAntiAlias(next), 0);
    }

    void okWritesTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("returnKey");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("radio");
        QTest::addColumn<QByteArray>("written");
        // Only the first two lines differ from kFileWithIDs, which shows that OK changes the
        // settings and keeps the IDs.
        const QByteArray changed = "Precision<BREAK>70\nAntiAlias<BREAK>2\n"
                                   "User-ID<BREAK>Field station<BREAK>U7\n"
                                   "Site-ID<BREAK>River gauge<BREAK>S12\nSite-ID<BREAK>Roof<BREAK>S3\n";
        QTest::newRow("OK button") << kFileWithIDs << false << 70 << 2 << changed;
        QTest::newRow("Return key") << kFileWithIDs << true << 70 << 2 << changed;
        // -1 means the control is left alone. OK still creates the file, with the values in force.
        QTest::newRow("unchanged, no file")
            << QByteArray() << false << -1 << -1 << QByteArray("Precision<BREAK>50\nAntiAlias<BREAK>1\n");
    }

    void okWritesTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, returnKey);
        QFETCH(int, slider);
        QFETCH(int, radio);
        QFETCH(QByteArray, written);
        if (!file.isNull())
            writeFile(file);
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        if (slider >= 0)
            dialog->SliderDetail->setValue(slider);
        if (radio >= 0)
            dialog->radiobuttonAntiAlias(radio)->click();

        // The key goes to the dialog itself, which passes Return on to its default button, OK.
        if (returnKey)
            QTest::keyClick(dialog, Qt::Key_Return);
        else
            dialog->buttonOK->click();

        QCOMPARE(fileBytes(), written);
        QVERIFY(!windowPrefs::exists());
        QVERIFY(shownMessages().isEmpty());
        // The next dialog shows what OK stored.
        windowPrefs* next = windowPrefs::instance();
        // For the row that touches nothing, the file OK has just written holds 50 and 1.
        QCOMPARE(next->SliderDetail->value(), slider >= 0 ? slider : 50);
        QCOMPARE(checkedAntiAlias(next), radio >= 0 ? radio : 1);
    }

    void failedWriteKeepsTheDialogOpen()
    {
        // A folder where the file should be: it cannot be replaced.
        QVERIFY(QDir().mkpath(Preferences::filePath()));
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        dialog->SliderDetail->setValue(65);
        dialog->buttonOK->click();
        // Exactly one message is expected, naming the path that could not be written.
        QCOMPARE(shownMessages(), QStringList { Lingua::kPreferencesUnwritable(Preferences::filePath()) });
        QVERIFY(windowPrefs::exists());
        QCOMPARE(windowPrefs::instance(), dialog);
        QVERIFY(dialog->isVisible());
        // A failed OK is not a Cancel: the previewed 65 stays in force, ready for another try.
        QCOMPARE(app()->vDetail, qint64(65));

        // Once the file can be written, OK stores and closes.
        QVERIFY(QDir(Preferences::filePath()).removeRecursively());
        dialog->buttonOK->click();
        // The 65 chosen before the failure is stored without being set again; level 1 is the one
        // from init().
        QCOMPARE(fileBytes(), QByteArray("Precision<BREAK>65\nAntiAlias<BREAK>1\n"));
        QVERIFY(!windowPrefs::exists());
    }

    void fullDetailBoxCheckedWhileOpen_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("userDetail");
        // A slider of -1 means it is not moved. The kept detail ends as the slider's 55 only when
        // it was moved and OK pressed; the other three rows end with the file's 40.
        QTest::newRow("Cancel") << false << -1 << 40;
        QTest::newRow("Cancel after a slider move") << false << 55 << 40;
        QTest::newRow("OK") << true << -1 << 40;
        QTest::newRow("OK after a slider move") << true << 55 << 55;
    }

    void fullDetailBoxCheckedWhileOpen()
    {
        QFETCH(bool, ok);
        QFETCH(int, slider);
        QFETCH(int, userDetail);
        const QByteArray file("Precision<BREAK>40\nAntiAlias<BREAK>1\n");
        writeFile(file);
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        // The user checks the box in the main window: full detail in force,
        // the detail of the moment kept aside.
        w->chkMaximumDetails->setChecked(true);
        // Set by hand after the box, as in fullDetailBoxAtOpening, so the test states the exact
        // values it starts from: 40 kept and 100 in force.
        app()->vTmpDetail = 40;
        app()->vDetail = 100;
        if (slider >= 0)
            dialog->SliderDetail->setValue(slider);

        (ok ? dialog->buttonOK : dialog->buttonCancel)->click();

        QVERIFY(!windowPrefs::exists());
        // The box still holds full detail; clearing it brings back the user's detail.
        QVERIFY(w->chkMaximumDetails->isChecked());
        // While the box is checked, neither button may lower the detail in force; the outcome
        // shows in the kept detail instead. After a move to 55 and OK, 100 is in force and 55 is
        // kept.
        QCOMPARE(app()->vDetail, qint64(100));
        QCOMPARE(app()->vTmpDetail, qint64(userDetail));
        // OK must store the user's detail, 40 or 55, and not the 100 that the box holds in force.
        if (ok)
            QCOMPARE(fileBytes(),
                QByteArray("Precision<BREAK>") + QByteArray::number(userDetail) + "\nAntiAlias<BREAK>1\n");
        else
            QCOMPARE(fileBytes(), file);
    }

    void oneDialogAtATime()
    {
        windowPrefs::showDialog();
        windowPrefs* dialog = windowPrefs::instance();
        QCOMPARE(windowPrefs::instance(), dialog);
        dialog->SliderDetail->setValue(77);
        // The command again while open: the same dialog, not opened afresh.
        windowPrefs::showDialog();
        QCOMPARE(windowPrefs::instance(), dialog);
        QCOMPARE(dialog->SliderDetail->value(), 77);
        // Still 50 and not 77: had the second command taken the opening values afresh, Cancel
        // would no longer have the first ones to return to.
        QCOMPARE(dialog->openingDetail(), qint64(50));
        QCOMPARE(app()->vTmpDetail, qint64(50));
        QCOMPARE(w->findChildren<windowPrefs*>().size(), 1);
    }

    void controlArrayAndSlider()
    {
        windowPrefs* dialog = windowPrefs::instance();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences\u2026"));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog->buttonOK->text(), QStringLiteral("OK"));
        QVERIFY(dialog->buttonOK->isDefault());
        // Members are found by their index, although made in the order 2, 1, 0.
        const QStringList captions { QStringLiteral("Off"), QStringLiteral("Default"),
            QStringLiteral("High") };
        for (int i = 0; i < 3; ++i) {
            auto* member = dialog->radiobuttonAntiAlias(i);
            QVERIFY(member);
            QCOMPARE(member->Index(), qint64(i));
            QCOMPARE(member->text(), captions[i]);
            QCOMPARE(member->parentWidget(), dialog->GroupBox1);
            QCOMPARE(
                dialog->findChild<QRadioButton*>(QStringLiteral("radiobuttonAntiAlias(%1)").arg(i)), member);
        }
        // An index without a button gives null, so a caller with an unchecked index has to test
        // the result.
        QVERIFY(!dialog->radiobuttonAntiAlias(3));
        // Arrow keys step by 1, page keys by 20, and the value stays within 0 to 100.
        dialog->SliderDetail->setValue(50);
        // The steps run 50, 51, 71, 91 and then 100, where the limit cuts off 111. Each comparison
        // reads the App value, so it also shows that keys reach the preview just as setValue()
        // does.
        QTest::keyClick(dialog->SliderDetail, Qt::Key_Right);
        QCOMPARE(app()->vDetail, qint64(51));
        QTest::keyClick(dialog->SliderDetail, Qt::Key_PageUp);
        QCOMPARE(app()->vDetail, qint64(71));
        QTest::keyClick(dialog->SliderDetail, Qt::Key_PageUp);
        QTest::keyClick(dialog->SliderDetail, Qt::Key_PageUp);
        QCOMPARE(app()->vDetail, qint64(100));
        QTest::keyClick(dialog->SliderDetail, Qt::Key_Home);
        QCOMPARE(app()->vDetail, qint64(0));
    }

    // What the graph's painter makes of each level the dialog stores.
    void antiAliasLevels_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<bool>("shapes");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("Off") << qint64(0) << false << false << false;
        QTest::newRow("Default") << qint64(1) << true << false << false;
        QTest::newRow("High") << qint64(2) << true << true << true;
        // The painter falls back to Default for a level it doesn't know, matching the "out of
        // range" row, where a 7 in the file becomes 1.
        QTest::newRow("unknown counts as Default") << qint64(7) << true << false << false;
    }

    void antiAliasLevels()
    {
        QFETCH(qint64, level);
        QFETCH(bool, shapes);
        QFETCH(bool, text);
        QFETCH(bool, pictures);
        // Nothing is drawn; the image only gives the painter a device to be active on, so that its
        // hints can be set and read.
        QImage image(8, 8, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Whatever the painter held before, the level alone decides.
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, !shapes);
        // The hints start as the opposite of the shapes column: all on for Off, which must clear
        // them, and all off for High, which must set all three.
        applyAntiAlias(painter, level);
        QCOMPARE(painter.testRenderHint(QPainter::Antialiasing), shapes);
        QCOMPARE(painter.testRenderHint(QPainter::TextAntialiasing), text);
        QCOMPARE(painter.testRenderHint(QPainter::SmoothPixmapTransform), pictures);
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
MESOLYN_TEST_MAIN(TestWindowPrefs)
#include "test_windowprefs.moc"
