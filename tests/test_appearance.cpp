// Light and dark icons of the toolbar and the graph-mode selector, switched
// by the application palette while the program runs.
#include "app/pictures.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Picture = QIcon (*)();

// Holds functions rather than icons, so that a picture is asked for only when a check runs. The
// table is built before the application exists, and the first test needs the dark pictures not to
// be loaded yet.
struct Target {
    // The object name of a toolbar button, or one of two labels for segments that shownIcon
    // resolves itself. It is also the message of a failed check.
    const char* name;
    Picture light;
    Picture dark;
};

// The eleven targets: nine toolbar buttons, then segments 0 and 1 of segSelect.
const Target kTargets[] = {
    { "buttonImport", icoImport, icoImportDarkMode },
    { "buttonSend", icoSend, icoSendDarkMode },
    { "buttonAtmosphere", icoAtmosphere, icoAtmosphereDarkMode },
    { "buttonBiosphere", icoBiosphere, icoBiosphereDarkMode },
    { "buttonHydrosphere", icoHydrosphere, icoHydrosphereDarkMode },
    { "buttonPedosphere", icoPedosphere, icoPedosphereDarkMode },
    { "buttonEdit", icoEdit, icoEditDarkMode },
    { "buttonGraph", icoGraph, icoGraphDarkMode },
    { "buttonView", icoPreview, icoPreviewDarkMode },
    { "segSelect 0", icoCursor, icoCursorDarkMode },
    { "segSelect 1", icoSection, icoSectionDarkMode },
};

QIcon shownIcon(const QString& name)
{
    windowMain* w = windowMain::instance();
    if (name == QLatin1String("segSelect 0"))
        return w->segSelect->segmentIcon(0);
    if (name == QLatin1String("segSelect 1"))
        return w->segSelect->segmentIcon(1);
    for (QToolButton* button : w->tlbMain->buttons())
        if (button->objectName() == name)
            return button->icon();
    // An unknown name gives a null icon, whose cache key is 0, so the comparison with a loaded
    // picture fails.
    return QIcon();
}

QPalette darkPalette()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    return p;
}

// Everything about the targets that a switch must leave alone.
QStringList otherState()
{
    windowMain* w = windowMain::instance();
    QStringList state;
    // The icons of the targets are left out, as they are meant to change.
    for (QToolButton* button : w->tlbMain->buttons())
        state << QStringLiteral("%1 %2 %3 %4").arg(button->objectName(), button->text()).arg(button->isEnabled()).arg(button->isChecked());
    state << QStringLiteral("segSelect %1 %2 %3").arg(w->segSelect->isSelected(0)).arg(w->segSelect->isSelected(1)).arg(w->segSelect->isEnabled());
    // For the sidebar switch it is noted only whether a segment has an icon, not which one.
    for (int i = 0; i < w->segSideBar->segmentCount(); ++i)
        state << QStringLiteral("segSideBar %1 %2 %3").arg(w->segSideBar->segmentTitle(i)).arg(w->segSideBar->segmentIcon(i).isNull()).arg(w->segSideBar->isSelected(i));
    return state;
}

} // namespace

// The tests share the application palette, the main window and the loaded pictures, and run in the
// order of their declaration.
class TestAppearance : public QObject {
    Q_OBJECT
    QPalette m_light;

    // Copies of one icon share a cache key, while loading the same file twice gives two keys. A
    // match therefore means the control shows the very icon that the picture function hands out. A
    // failure leaves only this helper; the calling test goes on, though it is recorded as failed.
    void verifyAll(bool dark)
    {
        for (const Target& t : kTargets) {
            const QIcon expected = dark ? t.dark() : t.light();
            // Two null icons have equal keys, so without this check a picture missing on both
            // sides would pass.
            QVERIFY2(!expected.isNull(), t.name);
            QVERIFY2(shownIcon(QString::fromLatin1(t.name)).cacheKey() == expected.cacheKey(), t.name);
        }
    }

private slots:
    void initTestCase()
    {
        m_light = QApplication::palette();
        // The tests take the starting palette as the light one; if it were dark, every check for
        // light icons would fail.
        QVERIFY(!Seams::isDarkAppearance());
    }

    void cleanup()
    {
        // Runs after a failed test too. changeWithoutMainWindowMakesIt ends in the dark palette,
        // and opensLight after it counts on a light start.
        QApplication::setPalette(m_light);
    }

    // Runs first, before any dark picture is loaded: a folder holds every
    // picture but the dark Biosphere icon.
    void missingDarkPictureLeavesThatTargetBlank()
    {
        windowMain::instance();
        verifyAll(false);
        QTemporaryDir dir;
        const QString original = Pictures::folder();
        for (const QString& name : QDir(original).entryList({ QStringLiteral("*.png") }))
            if (!name.startsWith(QLatin1String("icoBiosphereDarkMode")))
                QVERIFY(QFile::copy(original + QLatin1Char('/') + name, dir.filePath(name)));
        // Set before the palette changes, because the switch is what first asks for the dark
        // pictures.
        Pictures::setFolder(dir.path());

        QApplication::setPalette(darkPalette());
        QVERIFY(shownIcon(QStringLiteral("buttonBiosphere")).isNull());
        // verifyAll cannot be used here, as it insists that every expected icon exists; the other
        // ten targets are compared one by one.
        for (const Target& t : kTargets) {
            if (qstrcmp(t.name, "buttonBiosphere") != 0)
                QVERIFY2(shownIcon(QString::fromLatin1(t.name)).cacheKey() == t.dark().cacheKey(), t.name);
        }
        // cleanup restores only the palette, so the folder is put back here. The next test expects
        // all dark icons, Biosphere's included, so the failed load must not be remembered.
        Pictures::setFolder(original);
        QApplication::setPalette(m_light);
        verifyAll(false);
    }

    void changeWithoutMainWindowMakesIt()
    {
        // instance() makes a window when there is none, so there is one to delete even if this
        // test runs alone.
        delete windowMain::instance();
        QVERIFY(!windowMain::exists());
        QApplication::setPalette(darkPalette());
        QVERIFY(Seams::isDarkAppearance());
        // Asked before verifyAll, which calls instance() through shownIcon and would make the
        // window itself.
        QVERIFY(windowMain::exists());
        verifyAll(true);
    }

    void opensLight()
    {
        // A new window is needed: its icons come from opening in light, not from an earlier
        // switch.
        delete windowMain::instance();
        QVERIFY(!windowMain::exists());
        windowMain::instance();
        verifyAll(false);
        // The spaces and separators carry no icon; the sidebar switch keeps
        // its captions.
        toolbarWindowMain* bar = windowMain::instance()->tlbMain;
        QVERIFY(bar->ToolItem1->icon().isNull());
        QVERIFY(bar->ToolItem3->icon().isNull());
        QVERIFY(!windowMain::instance()->segSideBar->segmentTitle(0).isEmpty());
    }

    void switchesBothWays()
    {
        windowMain* w = windowMain::instance();
        // A state set by hand, so that a switch which resets the selection or the button shows up
        // in the comparison.
        w->segSelect->setSelected(0, false);
        w->segSelect->setSelected(1, true);
        w->tlbMain->buttonGraph->setEnabled(true);
        const QStringList before = otherState();

        QApplication::setPalette(darkPalette());
        // No event loop runs in between, so the switch must be complete when setPalette returns.
        verifyAll(true);
        QCOMPARE(otherState(), before);

        QApplication::setPalette(m_light);
        verifyAll(false);
        QCOMPARE(otherState(), before);

        // Back and forth again: the kept pictures are used, no file is read.
        const int read = Pictures::filesRead();
        // Both sets have been shown by now, so the count taken above already includes them.
        // verifyAll asks for every picture again, and that must not read a file either.
        QApplication::setPalette(darkPalette());
        verifyAll(true);
        QApplication::setPalette(m_light);
        verifyAll(false);
        QCOMPARE(Pictures::filesRead(), read);
    }
};

MESOLYN_TEST_MAIN(TestAppearance)
#include "test_appearance.moc"
