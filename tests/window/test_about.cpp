// The About window: version line, credits text, the two links, and a
// window that opens without a logo picture.
#include "app/pictures.h"
#include "controls/canvas.h"
#include "dialogs/windowabout.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

// Tests the About window through its single shared instance: its text, geometry, focus, keys and
// the addresses its buttons hand over. openAbout() is the usual way in. cleanup() closes the
// window and flushes its pending deletion after every test function and data row, so that the next
// one starts from a newly built window. Qt Test runs the slots in the order they are declared, and
// that order counts: the first needs the logo not yet loaded, and the last closes the main window
// and ends the event loop.
const QString kCRLF = QStringLiteral("\r\n");

// A widget's own position is relative to its parent, so controls nested in the tab page are mapped
// into the window's coordinates before they are compared with one another or with the tab panel.
QRect inWindow(QWidget* control, QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

} // namespace

// Receives the addresses handed to the system's URL handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival with duplicates, so that two clicks show as two entries.
    QStringList opened;
public slots:
    // QDesktopServices calls this by its name, "open", so it must stay a slot with a QUrl
    // argument.
    void open(const QUrl& url) { opened.append(url.toString()); }
};

// The catcher is a member, not a local of the link test, so that it outlives its registration as
// URL handler.
class TestAbout : public QObject {
    Q_OBJECT
    UrlCatcher m_catcher;

    // Returns null when the window does not come up in time. QVERIFY contains a plain return and
    // cannot be used in a function with a result, so callers check the pointer themselves.
    windowAbout* openAbout()
    {
        windowAbout::showDialog();
        windowAbout* about = windowAbout::instance();
        if (!QTest::qWaitForWindowExposed(about))
            return nullptr;
        return about;
    }

private slots:
    void cleanup()
    {
        // Asked first because instance() builds a window when there is none.
        if (windowAbout::exists())
            windowAbout::instance()->close();
        // Closing only schedules the deletion. Sending the deferred deletes here, for all objects,
        // destroys the window without waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs first, before the logo has been loaded.
    void opensWithoutLogo()
    {
        QTemporaryDir empty;
        const QString original = Pictures::folder();
        Pictures::setFolder(empty.path());
        windowAbout* about = openAbout();
        // Restored before the first check: a failing QVERIFY leaves the function at once, and
        // later tests would then look for pictures in the empty folder.
        Pictures::setFolder(original);
        QVERIFY(about);
        QVERIFY(about->Canvas1Backdrop.isNull());
        QVERIFY(about->isVisible());
        QCOMPARE(about->labelVersion->text(), QStringLiteral("Version 1.3.3 (Build 493)"));
    }

    void opensAsDesigned()
    {
        windowAbout* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About NUVEK Mesolyn"));
        QCOMPARE(about->size(), QSize(440, 470));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(about->TabPanel1->count(), 2);
        QCOMPARE(about->TabPanel1->tabText(0), QStringLiteral("Information"));
        QCOMPARE(about->TabPanel1->tabText(1), QStringLiteral("Translations"));
        QCOMPARE(about->TabPanel1->currentIndex(), 0);
        QCOMPARE(about->labelAppName->text(), QStringLiteral("NUVEK Mesolyn"));
        QCOMPARE(about->labelVersion->text(), QStringLiteral("Version 1.3.3 (Build 493)"));
        QCOMPARE(about->labelCopyright->text().split(kCRLF).size(), 3);
        // A trailing line break would count as an empty third line above, so it is ruled out
        // separately.
        QVERIFY(!about->labelCopyright->text().endsWith(kCRLF));
        QCOMPARE(about->PushButton3->text(), QStringLiteral("The NUVEK Program"));
        QVERIFY(!about->Canvas1Backdrop.isNull());
        // Copies of a picture that share their data have the same cache key, so this tells the
        // picture LogoMesolyn() returns from an equal-looking second copy.
        QCOMPARE(about->Canvas1Backdrop.cacheKey(), LogoMesolyn().cacheKey());
        QVERIFY(about->TextAreaTranslations->isEnabled());
        QVERIFY(about->TextAreaTranslations->isReadOnly());

        // The controls of the first page stand where designed, one under the
        // other without overlapping; the two buttons touch.
        const QList<QWidget*> page { about->labelAppName, about->labelVersion, about->labelCopyright,
            about->Separator1, about->PushButton3, about->PushButton4 };
        QCOMPARE(inWindow(about->labelAppName, about), QRect(58, 224, 324, 20));
        QCOMPARE(inWindow(about->PushButton4, about), QRect(40, 405, 360, 25));
        for (int i = 1; i < page.size(); ++i)
            QVERIFY2(!inWindow(page[i - 1], about).intersects(inWindow(page[i], about)),
                qPrintable(page[i]->objectName()));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: with PushButton4
        // starting at 405, PushButton3 must end at 404.
        QCOMPARE(inWindow(about->PushButton3, about).bottom() + 1, inWindow(about->PushButton4, about).top());
        QVERIFY(inWindow(about->PushButton4, about).bottom() < inWindow(about->TabPanel1, about).bottom());
        // The logo shows on its canvas.
        const QImage canvas = about->Canvas1->grab().toImage();
        bool painted = false;
        // Samples every fourth pixel of the middle row and stops at the first that differs from
        // the corner; a canvas of one colour finds none and fails.
        for (int x = 0; x < canvas.width() && !painted; x += 4)
            painted = canvas.pixelColor(x, canvas.height() / 2) != canvas.pixelColor(0, 0);
        QVERIFY(painted);
    }

    void versionText_data()
    {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("text");
        QTest::newRow("this release")
            << QList<qint64> { 1, 3, 3, 493 } << QStringLiteral("Version 1.3.3 (Build 493)");
        QTest::newRow("zeros") << QList<qint64> { 0, 0, 0, 0 } << QStringLiteral("Version 0.0.0 (Build 0)");
        // Four different numbers, so that swapped arguments would show; the first row, with its
        // two 3s, cannot tell them all apart.
        QTest::newRow("several digits, no grouping")
            << QList<qint64> { 10, 20, 305, 1234567 } << QStringLiteral("Version 10.20.305 (Build 1234567)");
    }

    void versionText()
    {
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, text);
        QCOMPARE(windowAbout::versionText(numbers[0], numbers[1], numbers[2], numbers[3]), text);
    }

    void creditsText()
    {
        const QString credits = windowAbout::creditsText();
        const QStringList lines = credits.split(kCRLF);
        // Six groups of heading, translators and blank line, the last without its blank: 6 * 3 - 1
        // = 17 lines, so 16 breaks.
        QCOMPARE(lines.size(), 17);
        QCOMPARE(credits.count(kCRLF), 16);
        // As many line feeds as CRLF pairs means that no line feed stands alone.
        QCOMPARE(credits.count(QLatin1Char('\n')), 16);
        QVERIFY(!credits.endsWith(kCRLF));
        const QStringList headings { QStringLiteral("Deutsch:"), QStringLiteral("English:"),
            QStringLiteral("Espa\u00f1ol:"), QStringLiteral("Portugu\u00eas:"), QStringLiteral("Nederlands:"),
            QStringLiteral("Polski:") };
        for (int g = 0; g < 6; ++g) {
            QCOMPARE(lines[3 * g], headings[g]);
            QCOMPARE(lines[3 * g + 1], QStringLiteral("NUVEK volunteer translators"));
            if (g < 5)
                QCOMPARE(lines[3 * g + 2], QString());
        }
        // The text area holds the same 17 lines.
        windowAbout* about = windowAbout::instance();
        const QTextDocument* document = about->TextAreaTranslations->document();
        QCOMPARE(document->blockCount(), 17);
        // Compared block by block because the document splits its text at the breaks and does not
        // keep the CRLF pairs.
        for (int i = 0; i < 17; ++i)
            QCOMPARE(document->findBlockByNumber(i).text(), lines[i]);
    }

    void creditsCanBeReadButNotChanged()
    {
        windowAbout* about = openAbout();
        QVERIFY(about);
        about->TabPanel1->setCurrentIndex(1);
        QPlainTextEdit* area = about->TextAreaTranslations;
        area->setFocus();
        QTRY_VERIFY(area->hasFocus());
        const QString text = area->toPlainText();

        // Typing, deleting and the select-all shortcut change and select nothing.
        QTest::keyClicks(area, QStringLiteral("ab 1"));
        for (Qt::Key key :
            { Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space })
            QTest::keyClick(area, key);
        QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(area->toPlainText(), text);
        QVERIFY(!area->textCursor().hasSelection());

        // Clicks and drags place no caret and select nothing.
        const QPoint start(10, 10);
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mousePress(area->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(area->viewport(), QPoint(200, 120));
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
        QVERIFY(!area->textCursor().hasSelection());
        // Position 0 shows that the clicks at (10, 10) and the drag to (200, 120) left the text
        // cursor at the start.
        QCOMPARE(area->textCursor().position(), 0);

        // The scroll keys still scroll.
        QScrollBar* bar = area->verticalScrollBar();
        // The text must be longer than the area, or the scroll checks below could not hold.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(0);
        QTest::keyClick(area, Qt::Key_Down);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(area, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(area, Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());

        // Tab and Shift+Tab move the focus on, inserting nothing.
        QTest::keyClick(area, Qt::Key_Tab);
        // Retried, since the focus change may need events to be processed.
        QTRY_VERIFY(!area->hasFocus());
        QCOMPARE(area->toPlainText(), text);
        QVERIFY(area->isEnabled());
    }

    void linksHandOverTheirAddress_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::newRow("PushButton3") << QStringLiteral("PushButton3") << windowAbout::programmeAddress();
        QTest::newRow("PushButton4") << QStringLiteral("PushButton4") << windowAbout::projectAddress();
    }

    void linksHandOverTheirAddress()
    {
        QFETCH(QString, button);
        QFETCH(QString, address);
        // If both addresses were equal, a button wired to the other's address would pass
        // unnoticed.
        QVERIFY(windowAbout::programmeAddress() != windowAbout::projectAddress());
        // Both schemes are caught, so a click reaches the catcher and no browser opens, whichever
        // of the two the address uses.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_catcher, "open");
        // The catcher is shared by the data rows and cleanup() does not empty it.
        m_catcher.opened.clear();
        windowAbout* about = openAbout();
        QVERIFY(about);
        auto* push = about->findChild<QPushButton*>(button);
        QVERIFY(push);
        push->click();
        QCOMPARE(m_catcher.opened, QStringList { address });
        // The window stays as it was; a second push hands the address over again.
        QVERIFY(about->isVisible());
        QCOMPARE(about->TabPanel1->currentIndex(), 0);
        push->click();
        QCOMPARE(m_catcher.opened, (QStringList { address, address }));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    // Escape closes the window wherever the focus stands in it, also in the
    // credits text, which takes every other key; the next command builds a
    // new window.
    void escapeCloses_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus"); // empty: where the window puts it
        QTest::newRow("as opened") << 0 << QString();
        QTest::newRow("link button") << 0 << QStringLiteral("PushButton4");
        // This is the object name Qt itself gives the tab bar inside a QTabWidget.
        QTest::newRow("tab bar") << 1 << QStringLiteral("qt_tabwidget_tabbar");
        QTest::newRow("credits text") << 1 << QStringLiteral("TextAreaTranslations");
    }

    void escapeCloses()
    {
        QFETCH(int, page);
        QFETCH(QString, focus);
        windowAbout* about = openAbout();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        // The page comes before the focus, because a widget on a hidden page cannot take it.
        about->TabPanel1->setCurrentIndex(page);
        if (!focus.isEmpty()) {
            auto* target = about->findChild<QWidget*>(focus);
            QVERIFY(target);
            target->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), target);
        }
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && about->isAncestorOf(focused));
        // A QPointer turns null when its object is destroyed, so the deletion can be checked below
        // without touching a dangling pointer.
        QPointer<windowAbout> closing = about;

        QTest::keyClick(focused, Qt::Key_Escape);
        // Reading the window is still valid here: its deletion waits until the deferred deletes
        // are sent.
        QVERIFY(!about->isVisible());
        QVERIFY(!windowAbout::exists());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closing.isNull());
        windowAbout* next = windowAbout::instance();
        QVERIFY(next);
        QCOMPARE(next->TabPanel1->currentIndex(), 0);
    }

    void oneWindowAtATime()
    {
        windowAbout* about = openAbout();
        QVERIFY(about);
        // Page 1 is not the page a new window starts on, so a rebuilt window would be noticed
        // below.
        about->TabPanel1->setCurrentIndex(1);
        // The command while open shows the same window on the page the user chose.
        windowAbout::showDialog();
        QCOMPARE(windowAbout::instance(), about);
        QCOMPARE(about->TabPanel1->currentIndex(), 1);
        // Closed, it is gone; the next command builds a new one on its first page.
        QVERIFY(about->close());
        QVERIFY(!windowAbout::exists());
        windowAbout* next = windowAbout::instance();
        // The closed window still awaits deletion, so its memory cannot have been reused and the
        // two pointers must differ.
        QVERIFY(next != about);
        QCOMPARE(next->TabPanel1->currentIndex(), 0);
    }

    // Runs last: closes the main window.
    void closingMainWindowEndsProgram()
    {
        windowMain* main = windowMain::instance();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        windowAbout::showDialog();
        windowPrefs::showDialog();
        // Both other windows must be open, since by default Qt ends the program only when the last
        // window closes; here closing the main one alone has to be enough.
        QVERIFY(windowAbout::instance()->isVisible());
        QVERIFY(windowPrefs::instance()->isVisible());
        // Closing the main window from the running event loop ends it; the
        // guard ends it with another code should the program keep running.
        QTimer::singleShot(0, main, [main] { main->close(); });
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(2); });
        // A normal quit returns 0, while the guard's 2 makes the comparison fail after ten seconds
        // instead of hanging the run.
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

MESOLYN_TEST_MAIN(TestAbout)
#include "test_about.moc"
