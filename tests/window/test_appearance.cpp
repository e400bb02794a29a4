// Light and dark icons of the toolbar and the graph-mode selector, switched
// by the application palette while the program runs.
#include "app/app.h"
#include "app/lingua.h"
#include "app/pictures.h"
#include "app/preferences.h"
#include "appearance/readablestyle.h"
#include "controls/canvas.h"
#include "controls/controlarray.h"
#include "controls/listbox.h"
#include "controls/pagepanel.h"
#include "controls/segmentedcontrol.h"
#include "darkpalette.h"
#include "dialogs/windowabout.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "importing/windowimport.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include "viewfixture.h"
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <functional>

namespace {

using Picture = QIcon (*)();

struct Target {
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
    return QIcon();
}

// Everything about the targets that a switch must leave alone.
QStringList otherState()
{
    windowMain* w = windowMain::instance();
    QStringList state;
    for (QToolButton* button : w->tlbMain->buttons())
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(button->objectName(), button->text())
                     .arg(button->isEnabled())
                     .arg(button->isChecked());
    state << QStringLiteral("segSelect %1 %2 %3")
                 .arg(w->segSelect->isSelected(0))
                 .arg(w->segSelect->isSelected(1))
                 .arg(w->segSelect->isEnabled());
    for (int i = 0; i < w->segSideBar->segmentCount(); ++i)
        state << QStringLiteral("segSideBar %1 %2 %3")
                     .arg(w->segSideBar->segmentTitle(i))
                     .arg(w->segSideBar->segmentIcon(i).isNull())
                     .arg(w->segSideBar->isSelected(i));
    return state;
}

// The largest difference in lightness between `background` and a pixel of
// `image` inside `area`: how well the marks drawn there show.
int contrastIn(const QImage& image, const QRect& area, const QColor& background)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, std::abs(QColor(image.pixel(x, y)).lightness() - background.lightness()));
    return most;
}

// The share of an image's pixels that lie close to `colour`.
double shareNear(const QImage& image, const QColor& colour)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 40)
                ++near;
        }
    }
    return double(near) / (image.width() * image.height());
}

// The main window, shown: a window takes up a palette change once it is on
// the screen.
windowMain* shownWindow()
{
    windowMain* w = windowMain::instance();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("the main window is not shown");
    return w;
}

// Gives the application `palette` and lets the shown windows take it up.
void usePalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
}

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The marks of the Preferences dialog that must show on a dark palette.
enum class PrefsMark {
    KeyboardFocus, // the focus moved to a radio button with the Tab key
    FirstFocus, // the focus the dialog gives a control as it opens
    GroupFrame, // the frame of the dialog's group
};

// The pixels in which two pictures of one size differ, outside `apart`.
QList<QPoint> differing(const QImage& one, const QImage& other, const QRect& apart)
{
    QList<QPoint> points;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y) && !apart.contains(x, y))
                points << QPoint(x, y);
    return points;
}

// The lists whose focus a scroll must keep shown.
enum class ScrolledList {
    EdgesOnly, // no border, no current-cell frame: the focus always on bands inside the edges
    CellFrame, // no border, its current cell framed
    CellFrameBordered, // a border, its current cell framed
};

// The palettes the focus is checked in.
enum class Scheme {
    Light, // the application's own
    Dark, // a dark one with a light blue highlight
    DarkDeepHighlight, // a dark one that keeps the deep blue highlight of a light one
    DesktopDeepHighlight, // a desktop's dark scheme whose highlight is deeper still
};

const std::pair<Scheme, const char*> kSchemes[] = { { Scheme::Light, "light" }, { Scheme::Dark, "dark" },
    { Scheme::DarkDeepHighlight, "dark, deep highlight" },
    { Scheme::DesktopDeepHighlight, "desktop dark, deeper highlight" } };

QPalette schemePalette(Scheme scheme, const QPalette& light)
{
    switch (scheme) {
    case Scheme::Light:
        return light;
    case Scheme::Dark:
        return darkPalette(DarkHighlight::Light);
    case Scheme::DarkDeepHighlight:
        return darkPalette(DarkHighlight::Deep);
    case Scheme::DesktopDeepHighlight:
        return darkDeepHighlightScheme();
    }
    return light;
}

// What the keyboard focus adds to a picture of a control: the pixels in
// which it looks different with the focus (`with`) than without, outside
// `apart`, and the least contrast of one of them to what lies there
// without the focus.
struct FocusMark {
    int pixels = 0;
    double least = 0;
    double most = 0;
    QString text() const
    {
        return QStringLiteral("%1 pixels, contrast %2:1 to %3:1")
            .arg(pixels)
            .arg(least, 0, 'f', 2)
            .arg(most, 0, 'f', 2);
    }
};

FocusMark focusMarkIn(const QImage& with, const QImage& without, const QRect& apart = QRect())
{
    FocusMark mark;
    mark.least = 21;
    for (QPoint p : differing(with, without, apart)) {
        ++mark.pixels;
        mark.least = std::min(mark.least, ReadableStyle::contrast(with.pixel(p), without.pixel(p)));
        mark.most = std::max(mark.most, ReadableStyle::contrast(with.pixel(p), without.pixel(p)));
    }
    return mark;
}

// The focus mark of a control that has the keyboard focus: how it looks
// with the focus against how it looks once the focus is taken away.
FocusMark focusMarkOf(QWidget* control)
{
    const QImage with = grabbed(control);
    // A button held down (a file dialog's view mode on show) comes up as it
    // loses the focus: it is held down again, so that only the focus tells
    // the two pictures apart.
    auto* button = qobject_cast<QAbstractButton*>(control);
    const bool down = button && button->isDown();
    control->clearFocus();
    if (down)
        button->setDown(true);
    return focusMarkIn(with, grabbed(control));
}

// Air temperature records in the main window, made as a user makes them,
// unless it has them already.
void makeRecords(windowMain* w)
{
    if (w->lstExport->rowCount() != 0)
        return;
    w->setViewMode(ViewMode::Editor);
    importThroughMenu(w, QStringLiteral("views_air.csv"));
    chooseAirColumns(w);
    QTest::mouseClick(w->tlbMain->buttonView, Qt::LeftButton);
    QVERIFY(chooseFromMenu(w->tlbMain->buttonAtmosphere, Lingua::kProtocolATM()));
}

// A preferences file with `users` user IDs and `sites` site IDs.
void writeIDs(int users, int sites)
{
    QString text;
    for (int i = 0; i < users; ++i)
        text += QStringLiteral("User-ID<BREAK>Observer %1<BREAK>U%1\n").arg(i);
    for (int i = 0; i < sites; ++i)
        text += QStringLiteral("Site-ID<BREAK>Site %1<BREAK>S%1\n").arg(i);
    QDir().mkpath(QFileInfo(Preferences::filePath()).absolutePath());
    QFile file(Preferences::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(text.toUtf8()) == text.toUtf8().size());
}

// The ID dialog, open and the active window.
windowID* openIDDialog()
{
    windowID* dialog = windowID::openDialog();
    if (!dialog)
        return nullptr;
    dialog->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }))
        qWarning("the ID dialog is not active");
    return dialog;
}

// Makes `window` the active window and presses Tab in it until the keyboard
// focus comes to `target`, at least once, as a user reaches a control: true
// when it got there.
bool tabTo(QWidget* window, QWidget* target)
{
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }))
        return false;
    for (int i = 0; i < 40; ++i) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : window, Qt::Key_Tab);
        if (target->hasFocus())
            return true;
    }
    return false;
}

// The windows whose keyboard order is walked.
enum class FocusWindow {
    GraphPage, // the main window's Graph page with records
    PreviewPage, // its Preview page with records
    ToolsPage, // its Editor page with the sidebar's Tools, before any search
    Preferences, // the Preferences dialog
};

// The controls the Tab key reaches from the one that has the focus, in
// order, each once.
QList<QWidget*> tabStops()
{
    QList<QWidget*> stops;
    for (int i = 0; i < 60; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at || stops.contains(at))
            break;
        stops << at;
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return stops;
}

// How a control looks with the keyboard focus brought by the Tab key.
QImage withTabFocus(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    return grabbed(control);
}

// The controls whose focus mark is measured.
enum class FocusedControl {
    Toolbar, // every toolbar button the Tab key reaches, a checked one among them
    PrefsOK, // OK, the default button of the Preferences dialog
    IDsOK, // OK, the default button of the ID dialog
    PrefsSlider, // the Preferences dialog's detail slider
};

// The file dialogs the program opens.
enum class FileDialog {
    Import, // the import's Open
    PresetOpen, // the preset files' Open
    PresetSave, // the preset files' Save As
};

const std::pair<FileDialog, const char*> kFileDialogs[] = { { FileDialog::Import, "Import" },
    { FileDialog::PresetOpen, "preset Open" }, { FileDialog::PresetSave, "preset Save As" } };

// The lists that may have nothing in them to show the focus on.
enum class EmptyList {
    FileDetails, // a file dialog's file list in its detail view
    FileNames, // a file dialog's file list in its list view
    UserIDs, // the ID dialog's user IDs
    SiteIDs, // the ID dialog's site IDs
};

// The folder of the test files: files of both kinds the file dialogs offer.
QString testFilesFolder()
{
    return QFileInfo(testDataPath(QStringLiteral("views_air.csv"))).absolutePath();
}

// Has the main window open `dialog` as a user's command does, and runs
// `look` on the file dialog that comes up (through Seams::fileDialogHook),
// which is closed unanswered after it: false when none came up.
bool lookAtFileDialog(windowMain* w, FileDialog dialog, const std::function<void(QFileDialog&)>& look)
{
    const auto unhook = qScopeGuard([] { Seams::fileDialogHook = nullptr; });
    bool opened = false;
    Seams::fileDialogHook = [&](QFileDialog& shown) {
        opened = true;
        look(shown);
        return false;
    };
    switch (dialog) {
    case FileDialog::Import:
        w->importCSV();
        break;
    case FileDialog::PresetOpen:
        w->_MenuMeasurementPresetsOpen_Action();
        break;
    case FileDialog::PresetSave:
        w->_MenuMeasurementPresetsSaveAs_Action();
        break;
    }
    return opened;
}

// A control's name for a failure message.
QString nameOf(const QWidget* control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// Reaches `target` in `window` with the Tab key and measures its focus mark:
// what is wrong with it for a failure message, empty when the mark keeps
// ReadableStyle::kFocusContrast to what it covers.
QString faintFocus(QWidget* window, QWidget* target)
{
    if (!tabTo(window, target))
        return nameOf(target) + QStringLiteral(" (not reached)");
    const FocusMark mark = focusMarkOf(target);
    if (mark.pixels == 0 || mark.least < ReadableStyle::kFocusContrast)
        return nameOf(target) + QStringLiteral(" (") + mark.text() + QLatin1Char(')');
    return QString();
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
    QPalette m_light;
    // The style the application wraps, restored after a test that wraps
    // another one.
    QString m_baseStyle;

    // The main window, shown, with the application in the style named
    // `style`, wrapped, and in the palette of `scheme`.
    windowMain* shownWindowIn(const QString& style, Scheme scheme)
    {
        windowMain* w = shownWindow();
        QApplication::setStyle(new ReadableStyle(style));
        usePalette(schemePalette(scheme, m_light));
        return w;
    }

    void verifyAll(bool dark)
    {
        for (const Target& t : kTargets) {
            const QIcon expected = dark ? t.dark() : t.light();
            QVERIFY2(!expected.isNull(), t.name);
            QVERIFY2(shownIcon(QString::fromLatin1(t.name)).cacheKey() == expected.cacheKey(), t.name);
        }
    }

private slots:
    void initTestCase()
    {
        m_light = QApplication::palette();
        QVERIFY(!Seams::isDarkAppearance());
        auto* style = qobject_cast<ReadableStyle*>(QApplication::style());
        QVERIFY(style && style->baseStyle());
        m_baseStyle = style->baseStyle()->name();
    }

    void cleanup()
    {
        if (windowPrefs::exists())
            delete windowPrefs::instance();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<windowID*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        if (windowAbout::exists())
            windowAbout::instance()->close();
        QFile::remove(Preferences::filePath());
        auto* style = qobject_cast<ReadableStyle*>(QApplication::style());
        if (!style || style->baseStyle()->name() != m_baseStyle)
            QApplication::setStyle(new ReadableStyle(m_baseStyle));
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
        Pictures::setFolder(dir.path());

        QApplication::setPalette(darkPalette());
        QVERIFY(shownIcon(QStringLiteral("buttonBiosphere")).isNull());
        for (const Target& t : kTargets) {
            if (qstrcmp(t.name, "buttonBiosphere") != 0)
                QVERIFY2(shownIcon(QString::fromLatin1(t.name)).cacheKey() == t.dark().cacheKey(), t.name);
        }
        Pictures::setFolder(original);
        QApplication::setPalette(m_light);
        verifyAll(false);
    }

    void changeWithoutMainWindowMakesIt()
    {
        delete windowMain::instance();
        QVERIFY(!windowMain::exists());
        QApplication::setPalette(darkPalette());
        QVERIFY(Seams::isDarkAppearance());
        QVERIFY(windowMain::exists());
        verifyAll(true);
    }

    void opensLight()
    {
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
        w->segSelect->setSelected(0, false);
        w->segSelect->setSelected(1, true);
        w->tlbMain->buttonGraph->setEnabled(true);
        const QStringList before = otherState();

        QApplication::setPalette(darkPalette());
        verifyAll(true);
        QCOMPARE(otherState(), before);

        QApplication::setPalette(m_light);
        verifyAll(false);
        QCOMPARE(otherState(), before);

        // Back and forth again: the kept pictures are used, no file is read.
        const int read = Pictures::filesRead();
        QApplication::setPalette(darkPalette());
        verifyAll(true);
        QApplication::setPalette(m_light);
        verifyAll(false);
        QCOMPARE(Pictures::filesRead(), read);
    }

    // On a dark palette the edge of every check box shows against what
    // surrounds it: the boxes of the statistics list and the context bar's
    // boxes; a disabled box dimmer, but still seen.
    void checkBoxesShowOnDark_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("least");
        QTest::newRow("chkMaximumDetails disabled") << "chkMaximumDetails" << false << 25;
        QTest::newRow("chkMaximumDetails") << "chkMaximumDetails" << true << 50;
        QTest::newRow("chkMarkUnmark") << "chkMarkUnmark" << true << 50;
        QTest::newRow("lstStats row 4") << "lstStats" << true << 50;
    }
    void checkBoxesShowOnDark()
    {
        QFETCH(QString, box);
        QFETCH(bool, enabled);
        QFETCH(int, least);
        windowMain* w = shownWindow();
        usePalette(darkPalette());
        QVERIFY(ReadableStyle::isDark(w->lstStats->palette()));
        w->pnlMode->setCurrentIndex(int(ViewMode::Graph));
        w->pnlContext->setCurrentIndex(box == QLatin1String("chkMarkUnmark") ? 0 : 1);
        QRect indicator;
        QImage image;
        QColor background;
        if (box == QLatin1String("lstStats")) {
            ListBox* list = w->lstStats;
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.rect = list->cellRect(4, 0);
            option.features = QStyleOptionViewItem::HasCheckIndicator;
            option.widget = list;
            indicator = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
            image = grabbed(list->viewport());
            background = QColor(image.pixel(option.rect.topLeft() + QPoint(1, 1)));
        } else {
            auto* check = w->findChild<QCheckBox*>(box);
            check->setEnabled(enabled);
            QStyleOptionButton option;
            option.initFrom(check);
            indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
            image = grabbed(check);
            background = QColor(image.pixel(check->width() - 2, 1));
            check->setEnabled(false);
        }
        QVERIFY(!indicator.isEmpty());
        QVERIFY2(contrastIn(image, indicator, background) >= least,
            qPrintable(QStringLiteral("contrast %1").arg(contrastIn(image, indicator, background))));
    }

    // On a dark palette an unchosen radio button (the Preferences dialog's
    // anti-aliasing, the delimiter dialog's semicolon) shows its rim, and the
    // toolbar's separators show as a line, as the check boxes and dividers do.
    void radioRimsAndSeparatorsShowOnDark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("least");
        QTest::newRow("Preferences radio button") << "radiobuttonAntiAlias" << 50;
        QTest::newRow("delimiter radio button") << "radiobuttonDelimiter" << 50;
        QTest::newRow("ToolItem1") << "ToolItem1" << 50;
        QTest::newRow("ToolItem3") << "ToolItem3" << 50;
    }
    void radioRimsAndSeparatorsShowOnDark()
    {
        QFETCH(QString, mark);
        QFETCH(int, least);
        windowMain* w = shownWindow();
        usePalette(darkPalette());
        QRect area;
        QImage image;
        QColor background;
        auto radioRim = [&](QRadioButton* radio) {
            QVERIFY(radio && !radio->isChecked());
            QStyleOptionButton option;
            option.initFrom(radio);
            area = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            image = grabbed(radio);
            background = QColor(image.pixel(radio->width() - 2, 1));
        };
        if (mark == QLatin1String("radiobuttonAntiAlias")) {
            windowPrefs* dialog = windowPrefs::instance();
            for (qint64 level = 0; level < 3 && area.isEmpty(); ++level) {
                if (!dialog->radiobuttonAntiAlias(level)->isChecked())
                    radioRim(dialog->radiobuttonAntiAlias(level));
            }
            delete dialog;
        } else if (mark == QLatin1String("radiobuttonDelimiter")) {
            windowImport* dialog = windowImport::instance();
            radioRim(dialog->radiobuttonDelimiter(1));
            delete dialog;
        } else {
            QAction* separator
                = mark == QLatin1String("ToolItem1") ? w->tlbMain->ToolItem1 : w->tlbMain->ToolItem3;
            QWidget* place = w->tlbMain->widgetForAction(separator);
            QVERIFY(place && place->isVisible());
            image = grabbed(place);
            area = image.rect();
            background = QColor(image.pixel(0, image.height() / 2));
        }
        QVERIFY(!area.isEmpty());
        const int contrast = contrastIn(image, area, background);
        QVERIFY2(contrast >= least, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
    }

    // In the Preferences dialog on a dark palette, the keyboard focus on a
    // radio button, the focus the dialog gives a control as it opens, and
    // the frame of the group show, under each of Qt's own styles; on a light
    // palette each looks exactly as the wrapped style draws it, unless the
    // style's focus mark falls short of 3:1 to what it covers, when the one
    // drawn in its place keeps that contrast. Where the wrapped style shows
    // no focus (Fusion, until the keyboard is used), none is added on either
    // palette.
    void prefsFocusAndFrameShow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<PrefsMark>("mark");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("shown");
        const std::pair<PrefsMark, const char*> marks[] = { { PrefsMark::KeyboardFocus, "keyboard focus" },
            { PrefsMark::FirstFocus, "first focus" }, { PrefsMark::GroupFrame, "group frame" } };
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [mark, name] : marks)
                for (bool dark : { true, false })
                    QTest::addRow("%s %s %s", style, name, dark ? "dark" : "light")
                        << QString::fromLatin1(style) << mark << dark
                        << !(qstrcmp(style, "Fusion") == 0 && mark == PrefsMark::FirstFocus);
    }
    void prefsFocusAndFrameShow()
    {
        QFETCH(QString, style);
        QFETCH(PrefsMark, mark);
        QFETCH(bool, dark);
        QFETCH(bool, shown);
        shownWindow();
        const QPalette palette = dark ? darkPalette() : m_light;
        auto useStyle = [&](QStyle* wanted) {
            QApplication::setStyle(wanted);
            usePalette(palette);
        };
        useStyle(new ReadableStyle(style));
        QVERIFY(windowPrefs::showDialog());
        QPointer<windowPrefs> dialog = windowPrefs::instance();
        // The dialog's window counts as active while its main window is;
        // the focus is the dialog's once the dialog is the active window.
        QTRY_VERIFY(QApplication::activeWindow() == dialog);
        QWidget* target = dialog->GroupBox1;
        if (mark == PrefsMark::KeyboardFocus) {
            for (int i = 0; i < 8 && !qobject_cast<QRadioButton*>(dialog->focusWidget()); ++i)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            target = qobject_cast<QRadioButton*>(dialog->focusWidget());
        } else if (mark == PrefsMark::FirstFocus) {
            target = dialog->focusWidget();
        }
        QVERIFY(target && (mark == PrefsMark::GroupFrame || target->hasFocus()));
        const QImage image = grabbed(target);
        // The focus mark is what the control loses with the focus; a radio
        // button's own circle may change with the focus too, and is left out.
        QRect circle;
        if (auto* radio = qobject_cast<QRadioButton*>(target)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            circle = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        }

        if (!dark) {
            useStyle(QStyleFactory::create(style));
            const QImage wrapped = grabbed(target);
            if (wrapped != image) {
                QVERIFY(mark != PrefsMark::GroupFrame);
                target->clearFocus();
                const FocusMark faint = focusMarkIn(wrapped, grabbed(target), circle);
                QVERIFY2(faint.least < ReadableStyle::kFocusContrast, qPrintable(faint.text()));
                useStyle(new ReadableStyle(style));
                const FocusMark readable = focusMarkIn(image, grabbed(target), circle);
                QVERIFY2(readable.pixels > 0 && readable.least >= ReadableStyle::kFocusContrast,
                    qPrintable(readable.text()));
            }
        } else if (mark == PrefsMark::GroupFrame) {
            // The left and bottom edges, measured against the group's inside
            // where no control stands.
            const QColor inside(image.pixel(image.width() - 8, image.height() - 10));
            const QRect left(0, image.height() / 2 - 5, 4, 10);
            const QRect bottom(image.width() / 2 - 5, image.height() - 4, 10, 4);
            for (const QRect& edge : { left, bottom }) {
                const int contrast = contrastIn(image, edge, inside);
                QVERIFY2(contrast >= 50, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
            }
        } else {
            // How far a pixel changes with the focus tells how well the mark
            // shows, be it over the window, a button or a caption.
            target->clearFocus();
            const QImage without = grabbed(target);
            const QList<QPoint> focusMark = differing(image, without, circle);
            QCOMPARE(!focusMark.isEmpty(), shown);
            int contrast = 0;
            for (QPoint p : focusMark)
                contrast = std::max(contrast,
                    std::abs(QColor(image.pixel(p)).lightness() - QColor(without.pixel(p)).lightness()));
            QVERIFY2(!shown || contrast >= 50, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
        }
    }

    // Every control the Tab key reaches on the Graph and Preview pages (with
    // records), on the Tools page before a search (its list of matches
    // empty) and in the Preferences dialog shows that it has the focus, under each
    // of Qt's own styles: with the focus brought by Tab the control looks
    // different, in pixels whose lightness changes by at least 50. On a
    // dark palette the lightest of those pixels is at least as light as the
    // mid tone of the other marks, also where the palette's highlight is a
    // deep blue, from which styles draw the focus in a dark blue. On a
    // light palette a control on which the wrapped style shows the focus
    // with a mark that keeps 3:1 to what it covers looks exactly as that
    // style draws it.
    void everyTabStopShowsTheFocus_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<FocusWindow>("window");
        QTest::addColumn<Scheme>("scheme");
        const std::pair<FocusWindow, const char*> windows[]
            = { { FocusWindow::GraphPage, "Graph page" }, { FocusWindow::PreviewPage, "Preview page" },
                  { FocusWindow::ToolsPage, "Tools page" }, { FocusWindow::Preferences, "Preferences" } };
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [window, windowName] : windows)
                for (const auto& [scheme, name] : kSchemes)
                    QTest::addRow("%s %s %s", style, windowName, name)
                        << QString::fromLatin1(style) << window << scheme;
    }
    void everyTabStopShowsTheFocus()
    {
        QFETCH(QString, style);
        QFETCH(FocusWindow, window);
        QFETCH(Scheme, scheme);
        windowMain* w = shownWindowIn(style, scheme);
        const QPalette palette = QApplication::palette();
        if (window != FocusWindow::Preferences) {
            makeRecords(w);
            QVERIFY(w->lstValues->rowCount() > 1);
            if (window == FocusWindow::ToolsPage) {
                w->setViewMode(ViewMode::Editor);
                w->pnlSidebar->setCurrentIndex(int(SidebarPage::Tools));
                QCOMPARE(w->lstMatches->rowCount(), 0);
            } else {
                w->setViewMode(window == FocusWindow::GraphPage ? ViewMode::Graph : ViewMode::Preview);
            }
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCoreApplication::processEvents(); // the lists fit their columns to the rows in view
            w->tlbMain->buttonEdit->setFocus(Qt::TabFocusReason);
        } else {
            QVERIFY(windowPrefs::showDialog());
            QTRY_VERIFY(QApplication::activeWindow() == windowPrefs::instance());
        }
        const QList<QWidget*> stops = tabStops();
        QVERIFY(stops.size() > 3);

        const int midTone = ReadableStyle::midTone(palette).lightness();
        QStringList faint;
        QList<QImage> focused;
        for (QWidget* stop : stops) {
            const QImage with = withTabFocus(stop);
            stop->clearFocus();
            const QImage without = grabbed(stop);
            int change = 0;
            int lightest = 0;
            for (QPoint p : differing(with, without, QRect())) {
                const int lightness = QColor(with.pixel(p)).lightness();
                change = std::max(change, std::abs(lightness - QColor(without.pixel(p)).lightness()));
                lightest = std::max(lightest, lightness);
            }
            if (change < 50 || (scheme != Scheme::Light && lightest < midTone))
                faint << QStringLiteral("%1 (change %2, lightest %3)")
                             .arg(nameOf(stop))
                             .arg(change)
                             .arg(lightest);
            focused << with;
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));

        if (scheme == Scheme::Light) {
            QApplication::setStyle(QStyleFactory::create(style));
            usePalette(m_light);
            for (qsizetype i = 0; i < stops.size(); ++i) {
                const QImage with = withTabFocus(stops[i]);
                stops[i]->clearFocus();
                const QImage without = grabbed(stops[i]);
                if (without != with && focusMarkIn(with, without).least >= ReadableStyle::kFocusContrast)
                    QVERIFY2(with == focused[i], qPrintable(nameOf(stops[i])));
            }
        }
    }

    // Every list shows the keyboard focus in a mark with at least 3:1
    // contrast to what it is drawn over, on a light palette, on dark ones
    // and on a desktop's dark scheme whose highlight is barely lighter than
    // the lists: the border of the statistics and value lists, the edges
    // inside the Preview list, the frame of the current cell (on a row that
    // is not selected) of the editor, variable, match and ID lists.
    void listFocusMarksAreReadable_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QString>("list");
        for (const auto& [scheme, name] : kSchemes)
            for (const char* list : { "lstImport", "lstVariables", "lstMatches", "lstExport", "lstValues",
                     "lstStats", "tableUser", "tableSite" })
                QTest::addRow("%s %s", list, name) << scheme << QString::fromLatin1(list);
    }
    void listFocusMarksAreReadable()
    {
        QFETCH(Scheme, scheme);
        QFETCH(QString, list);
        windowMain* w = shownWindow();
        usePalette(schemePalette(scheme, m_light));
        ListBox* at = nullptr;
        if (list.startsWith(QLatin1String("table"))) {
            writeIDs(4, 4);
            windowID* dialog = openIDDialog();
            QVERIFY(dialog);
            const bool site = list == QLatin1String("tableSite");
            dialog->tabpanelManageIDs()->setCurrentIndex(site ? 1 : 0);
            at = site ? dialog->tableSite() : dialog->tableUser();
        } else {
            makeRecords(w);
            if (list == QLatin1String("lstExport")) {
                w->setViewMode(ViewMode::Preview);
            } else if (list == QLatin1String("lstValues") || list == QLatin1String("lstStats")) {
                w->setViewMode(ViewMode::Graph);
            } else {
                w->setViewMode(ViewMode::Editor);
                const bool matches = list == QLatin1String("lstMatches");
                w->pnlSidebar->setCurrentIndex(int(matches ? SidebarPage::Tools : SidebarPage::Setup));
                if (matches && w->lstMatches->rowCount() < 2) {
                    w->cmbFind->setEditText(QStringLiteral("2024"));
                    QTest::keyClick(w->cmbFind, Qt::Key_Return);
                }
            }
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            at = w->findChild<ListBox*>(list);
        }
        QVERIFY(at && at->isVisible() && at->rowCount() > 1);
        if (at->useFocusRing()) {
            // The current cell on a row that is not selected, in the first
            // column shown.
            int column = 0;
            while (at->isColumnHidden(column))
                ++column;
            at->selectionModel()->clearSelection();
            at->selectionModel()->setCurrentIndex(
                at->store()->index(1, column), QItemSelectionModel::NoUpdate);
        }
        at->setFocus(Qt::TabFocusReason);
        QVERIFY(at->hasFocus());
        const FocusMark mark = focusMarkOf(at);
        QVERIFY2(mark.pixels > 0 && mark.least >= 3.0, qPrintable(mark.text()));
    }

    // The buttons of the toolbar, a checked one among them, the default OK
    // button of the Preferences and ID dialogs and the Preferences dialog's
    // slider, each reached with the Tab key, are marked with at least 3:1
    // contrast to what the mark covers, under each of Qt's own styles, on a
    // light palette and on dark ones: also where a style marks the focus
    // there in a faint tint or shade of the highlight, a keyboard user tells
    // the focused button from the others, OK from Cancel, and sees that the
    // arrow keys move the slider.
    void controlFocusIsReadable_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<FocusedControl>("control");
        QTest::addColumn<Scheme>("scheme");
        const std::pair<FocusedControl, const char*> controls[] = { { FocusedControl::Toolbar, "toolbar" },
            { FocusedControl::PrefsOK, "Preferences OK" }, { FocusedControl::IDsOK, "Manage IDs OK" },
            { FocusedControl::PrefsSlider, "Preferences slider" } };
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [control, controlName] : controls)
                for (const auto& [scheme, name] : kSchemes)
                    QTest::addRow("%s %s %s", style, controlName, name)
                        << QString::fromLatin1(style) << control << scheme;
    }
    void controlFocusIsReadable()
    {
        QFETCH(QString, style);
        QFETCH(FocusedControl, control);
        QFETCH(Scheme, scheme);
        windowMain* w = shownWindowIn(style, scheme);
        QStringList faint;
        auto measure = [&](QWidget* window, QWidget* target) {
            if (const QString fault = faintFocus(window, target); !fault.isEmpty())
                faint << fault;
        };
        if (control == FocusedControl::Toolbar) {
            // With records, the Editor view enables the Import button and
            // checks the Editor button; the Preview view enables the Send
            // button and checks its own.
            makeRecords(w);
            int measured = 0;
            for (ViewMode view : { ViewMode::Editor, ViewMode::Preview }) {
                w->setViewMode(view);
                for (QToolButton* tool : w->tlbMain->buttons()) {
                    if (tool->isEnabled()) {
                        measure(w, tool);
                        ++measured;
                    }
                }
            }
            QVERIFY(measured >= 8);
        } else if (control == FocusedControl::IDsOK) {
            writeIDs(2, 2);
            windowID* dialog = openIDDialog();
            QVERIFY(dialog);
            measure(dialog, dialog->buttonOK());
        } else {
            QVERIFY(windowPrefs::showDialog());
            windowPrefs* dialog = windowPrefs::instance();
            measure(dialog,
                control == FocusedControl::PrefsOK ? static_cast<QWidget*>(dialog->buttonOK)
                                                   : dialog->SliderDetail);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    }

    // The file list of the file dialogs the program opens (the import's,
    // the preset files' Open and Save As), reached with the Tab key, marks
    // its current row with at least 3:1 contrast to what the mark covers,
    // on the list's ground and on the selection, under each of Qt's own
    // styles, on a light palette and on dark ones, also where the selection
    // is a deep blue barely lighter than the list.
    void fileDialogListFocusIsReadable_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<FileDialog>("dialog");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<bool>("selected");
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [dialog, dialogName] : kFileDialogs)
                for (const auto& [scheme, name] : kSchemes)
                    for (bool selected : { false, true })
                        QTest::addRow("%s %s %s%s", style, dialogName, name, selected ? ", row selected" : "")
                            << QString::fromLatin1(style) << dialog << scheme << selected;
    }
    void fileDialogListFocusIsReadable()
    {
        QFETCH(QString, style);
        QFETCH(FileDialog, dialog);
        QFETCH(Scheme, scheme);
        QFETCH(bool, selected);
        windowMain* w = shownWindowIn(style, scheme);
        QString failure;
        FocusMark mark;
        const bool opened = lookAtFileDialog(w, dialog, [&](QFileDialog& shown) {
            // A folder with files of both kinds, read aside by the dialog.
            shown.setDirectory(testFilesFolder());
            shown.show();
            auto* files = shown.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            if (!files
                || !QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) > 2; })) {
                failure = QStringLiteral("no files listed");
                return;
            }
            if (!tabTo(&shown, files)) {
                failure = QStringLiteral("the Tab key does not reach the file list");
                return;
            }
            if (selected)
                QTest::keyClick(files, Qt::Key_Down);
            if (files->selectionModel()->isSelected(files->currentIndex()) != selected) {
                failure = QStringLiteral("the current row is not as asked");
                return;
            }
            mark = focusMarkOf(files);
        });
        QVERIFY2(opened, "no file dialog");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mark.pixels > 0 && mark.least >= ReadableStyle::kFocusContrast, qPrintable(mark.text()));
    }

    // The places on the left of the file dialogs the program opens (the
    // import's, the preset files' Open and Save As), the folder on show not
    // one of them, and the tool buttons above the file list, the view modes
    // among them, each reached with the Tab key, show that they have the
    // focus with at least 3:1 contrast to what the mark covers, under each
    // of Qt's own styles, on a light palette and on dark ones. The focus
    // coming to the places leaves the folder on show as it was; once the
    // Down key has gone to the next place (and its folder), the focus still
    // shows there.
    void fileDialogPartsShowTheFocus_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<FileDialog>("dialog");
        QTest::addColumn<Scheme>("scheme");
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [dialog, dialogName] : kFileDialogs)
                for (const auto& [scheme, name] : kSchemes)
                    QTest::addRow("%s %s %s", style, dialogName, name)
                        << QString::fromLatin1(style) << dialog << scheme;
    }
    void fileDialogPartsShowTheFocus()
    {
        QFETCH(QString, style);
        QFETCH(FileDialog, dialog);
        QFETCH(Scheme, scheme);
        windowMain* w = shownWindowIn(style, scheme);
        const QString shownFolder = testFilesFolder();
        QStringList faint;
        QStringList measured;
        const bool opened = lookAtFileDialog(w, dialog, [&](QFileDialog& shown) {
            shown.setDirectory(shownFolder);
            shown.show();
            auto* places = shown.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
            QList<QWidget*> parts { places };
            for (QToolButton* tool : shown.findChildren<QToolButton*>())
                if (tool->isVisibleTo(&shown) && tool->isEnabled())
                    parts << tool;
            for (QWidget* part : parts) {
                if (!part)
                    continue;
                measured << nameOf(part);
                if (const QString fault = faintFocus(&shown, part); !fault.isEmpty())
                    faint << fault;
            }
            if (QFileInfo(shown.directory().absolutePath()) != QFileInfo(shownFolder))
                faint << QStringLiteral("the folder on show went to ") + shown.directory().absolutePath();
            if (!places || !tabTo(&shown, places))
                return;
            const int at = places->currentIndex().row();
            QTest::keyClick(places, Qt::Key_Down);
            if (places->currentIndex().row() != std::min(at + 1, places->model()->rowCount() - 1))
                faint << QStringLiteral("the Down key went from place %1 to place %2")
                             .arg(at)
                             .arg(places->currentIndex().row());
            const FocusMark mark = focusMarkOf(places);
            if (mark.pixels == 0 || mark.least < ReadableStyle::kFocusContrast)
                faint << QStringLiteral("sidebar after the Down key (") + mark.text() + QLatin1Char(')');
        });
        QVERIFY2(opened, "no file dialog");
        for (const char* part : { "sidebar", "listModeButton", "detailModeButton" })
            QVERIFY2(measured.contains(QLatin1String(part)), part);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    }

    // A list with nothing in it to show the focus on, reached with the Tab
    // key, shows that it has the focus with a mark of at least 3:1 to what
    // the mark covers, under each of Qt's own styles, on a light palette and
    // on dark ones: the file list of the file dialogs the program opens (the
    // import's, the preset files' Open and Save As) on an empty folder, in
    // either view, and the ID dialog's lists without IDs. Once files come to
    // the file list while it has the focus and the Down key makes one
    // current, the focus shows on that row alone: the list's frame looks as
    // without the focus, on the screen too.
    void emptyListsShowTheFocus_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<EmptyList>("list");
        QTest::addColumn<FileDialog>("dialog");
        QTest::addColumn<Scheme>("scheme");
        const std::pair<EmptyList, const char*> views[]
            = { { EmptyList::FileDetails, "details" }, { EmptyList::FileNames, "names" } };
        for (const char* style : { "Fusion", "Windows" })
            for (const auto& [scheme, name] : kSchemes) {
                for (const auto& [dialog, dialogName] : kFileDialogs)
                    for (const auto& [list, listName] : views)
                        QTest::addRow("%s %s, files by %s, %s", style, dialogName, listName, name)
                            << QString::fromLatin1(style) << list << dialog << scheme;
                for (const auto& [list, listName] :
                    { std::pair(EmptyList::UserIDs, "user"), std::pair(EmptyList::SiteIDs, "site") })
                    QTest::addRow("%s Manage IDs, %s IDs, %s", style, listName, name)
                        << QString::fromLatin1(style) << list << FileDialog::Import << scheme;
            }
    }
    void emptyListsShowTheFocus()
    {
        QFETCH(QString, style);
        QFETCH(EmptyList, list);
        QFETCH(FileDialog, dialog);
        QFETCH(Scheme, scheme);
        windowMain* w = shownWindowIn(style, scheme);
        if (list == EmptyList::UserIDs || list == EmptyList::SiteIDs) {
            // The program and its preferences file hold no IDs, and a dialog
            // an earlier test closed has gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            App::instance()->aUserID = IDTable::unread();
            App::instance()->aSiteID = IDTable::unread();
            writeIDs(0, 0);
            windowID* ids = openIDDialog();
            QVERIFY(ids);
            const bool site = list == EmptyList::SiteIDs;
            ids->tabpanelManageIDs()->setCurrentIndex(site ? 1 : 0);
            ListBox* table = site ? ids->tableSite() : ids->tableUser();
            QVERIFY(table && table->rowCount() == 0);
            const QString fault = faintFocus(ids, table);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            return;
        }
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QStringList faults;
        const bool opened = lookAtFileDialog(w, dialog, [&](QFileDialog& shown) {
            const bool names = list == EmptyList::FileNames;
            shown.setViewMode(names ? QFileDialog::List : QFileDialog::Detail);
            shown.setDirectory(empty.path());
            shown.show();
            auto* files = shown.findChild<QAbstractItemView*>(
                names ? QStringLiteral("listView") : QStringLiteral("treeView"));
            if (!files || !files->isVisible()) {
                faults << QStringLiteral("no file list");
                return;
            }
            if (const QString fault = faintFocus(&shown, files); !fault.isEmpty())
                faults << fault;
            // The list as it is drawn, once the screen shows the same: a
            // null picture when the screen keeps showing something else.
            auto settled = [&] {
                QImage drawn;
                const bool same = QTest::qWaitFor([&] {
                    drawn = grabbed(files);
                    const QPoint at = files->mapTo(&shown, QPoint(0, 0));
                    return shown.screen()
                               ->grabWindow(shown.winId(), at.x(), at.y(), files->width(), files->height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32)
                        == drawn;
                });
                return same ? drawn : QImage();
            };
            // Files come to the list while it has the focus, with none of
            // them current; then the Down key makes one current.
            if (!tabTo(&shown, files)) {
                faults << QStringLiteral("the Tab key does not reach the file list again");
                return;
            }
            shown.setDirectory(testFilesFolder());
            if (!QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) > 2; })
                || settled().isNull()) {
                faults << QStringLiteral("no files listed");
                return;
            }
            QTest::keyClick(files, Qt::Key_Down);
            const QModelIndex current = files->currentIndex();
            if (!files->hasFocus() || !current.isValid()
                || !files->viewport()->rect().contains(files->visualRect(current))) {
                faults << QStringLiteral("no file is current in view");
                return;
            }
            const QImage with = settled();
            if (with.isNull()) {
                faults << QStringLiteral("the screen shows a mark the list no longer has");
                return;
            }
            files->clearFocus();
            const QImage without = grabbed(files);
            const int frame = files->frameWidth();
            const QRect inside = files->rect().adjusted(frame, frame, -frame, -frame);
            if (const qsizetype onFrame = differing(with, without, inside).size(); onFrame != 0)
                faults << QStringLiteral("the frame changes in %1 pixels with a file current").arg(onFrame);
            if (focusMarkIn(with, without).pixels == 0)
                faults << QStringLiteral("the current file shows no focus");
        });
        QVERIFY2(opened, "no file dialog");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // The focused tab of a tab bar reached with the Tab key (the About
    // window's, the ID dialog's) is marked with at least 3:1 contrast to
    // what the mark covers, under each of Qt's own styles, on a light
    // palette and on dark ones.
    void tabBarFocusIsReadable_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("about");
        QTest::addColumn<Scheme>("scheme");
        for (const char* style : { "Fusion", "Windows" })
            for (bool about : { true, false })
                for (const auto& [scheme, name] : kSchemes)
                    QTest::addRow("%s %s %s", style, about ? "About" : "Manage IDs", name)
                        << QString::fromLatin1(style) << about << scheme;
    }
    void tabBarFocusIsReadable()
    {
        QFETCH(QString, style);
        QFETCH(bool, about);
        QFETCH(Scheme, scheme);
        shownWindowIn(style, scheme);
        QTabBar* bar = nullptr;
        if (about) {
            QVERIFY(windowAbout::showDialog());
            bar = windowAbout::instance()->TabPanel1->tabBar();
        } else {
            writeIDs(2, 2);
            windowID* dialog = openIDDialog();
            QVERIFY(dialog);
            bar = dialog->tabpanelManageIDs()->tabBar();
        }
        QVERIFY(tabTo(bar->window(), bar));
        const FocusMark mark = focusMarkOf(bar);
        QVERIFY2(mark.pixels > 0 && mark.least >= 3.0, qPrintable(mark.text()));
    }

    // The chosen segment of each switch is filled with the palette's
    // highlight, on a light and on a dark palette; the other is not.
    void chosenSegmentStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("switchName");
        for (bool dark : { false, true })
            for (const char* name : { "segSideBar", "segSelect" })
                QTest::addRow("%s %s", dark ? "dark" : "light", name) << dark << QString::fromLatin1(name);
    }
    void chosenSegmentStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(QString, switchName);
        windowMain* w = shownWindow();
        usePalette(dark ? darkPalette() : m_light);
        auto* segments = w->findChild<SegmentedControl*>(switchName);
        QVERIFY(segments);
        const bool wasEnabled = segments->isEnabled();
        segments->setEnabled(true);
        segments->setSelected(0, true);
        segments->setSelected(1, false);
        const QColor highlight = segments->palette().color(QPalette::Active, QPalette::Highlight);
        const double chosen = shareNear(grabbed(segments->segmentButton(0)), highlight);
        const double other = shareNear(grabbed(segments->segmentButton(1)), highlight);
        segments->setEnabled(wasEnabled);
        QVERIFY2(chosen > 0.4, qPrintable(QString::number(chosen)));
        QVERIFY2(other < 0.05, qPrintable(QString::number(other)));
    }

    // A list without a border or a current-cell frame shows the focus on
    // bands inside its edges; so does a list whose current cell is scrolled
    // out of view, inside its edges or on its border. Scrolling such a list,
    // down, up and sideways, left to right and right to left, away from the
    // current cell and back to it, keeps the focus shown with at least 3:1
    // contrast on a dark palette with a deep highlight, and the window shows
    // what a full repaint shows; yet a scroll paints only the rows it brings
    // into view and the bands, not every row in view.
    void scrollingKeepsTheFocusEdgesAndPaintsLittle_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<ScrolledList>("kind");
        const std::pair<ScrolledList, const char*> kinds[] = { { ScrolledList::EdgesOnly, "edges only" },
            { ScrolledList::CellFrame, "current cell, no border" },
            { ScrolledList::CellFrameBordered, "current cell, border" } };
        for (const auto& [kind, name] : kinds) {
            QTest::addRow("left to right, %s", name) << Qt::LeftToRight << kind;
            QTest::addRow("right to left, %s", name) << Qt::RightToLeft << kind;
        }
    }
    void scrollingKeepsTheFocusEdgesAndPaintsLittle()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(ScrolledList, kind);
        QWidget top;
        top.setLayoutDirection(direction);
        top.setPalette(darkDeepHighlightScheme());
        top.resize(400, 300);
        auto* list = new ListBox(&top);
        list->setGeometry(top.rect());
        list->setFrameShape(kind == ScrolledList::CellFrameBordered ? QFrame::StyledPanel : QFrame::NoFrame);
        list->setUseFocusRing(kind != ScrolledList::EdgesOnly);
        list->setHorizontalScrollBarShown(true);
        list->setVerticalScrollBarShown(true);
        list->setColumnCount(8);
        list->setColumnWidths(QStringLiteral("100, 100, 100, 100, 100, 100, 100, 100"));
        for (int row = 0; row < 500; ++row)
            list->addRow(QStringList(8, QStringLiteral("cell %1").arg(row)));
        top.show();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->store()->index(0, 0));
        QCoreApplication::processEvents();
        QVERIFY(list->hasFocus());

        // The area of what the list's rows are painted in, per scroll.
        struct PaintedArea : QObject {
            qint64 area = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                        area += qint64(r.width()) * r.height();
                return false;
            }
        } painted;
        QWidget* viewport = list->viewport();
        viewport->installEventFilter(&painted);
        const qint64 whole = qint64(viewport->width()) * viewport->height();
        // The list as the window holds it.
        auto shown = [&] {
            const QPoint at = list->mapTo(&top, QPoint(0, 0));
            return top.screen()
                ->grabWindow(top.winId(), at.x(), at.y(), list->width(), list->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Away from the current cell (row 0), sideways, and back to it.
        const std::pair<QScrollBar*, int> steps[] = { { list->verticalScrollBar(), 3 },
            { list->verticalScrollBar(), 1 }, { list->horizontalScrollBar(), 1 },
            { list->verticalScrollBar(), 0 }, { list->horizontalScrollBar(), 0 } };
        for (const auto& [bar, value] : steps) {
            QCoreApplication::processEvents();
            painted.area = 0;
            bar->setValue(value);
            QCoreApplication::processEvents();
            const QString step = QStringLiteral("%1 at %2: ")
                                     .arg(bar == list->verticalScrollBar() ? "rows" : "columns")
                                     .arg(value);
            QVERIFY2(painted.area * 2 < whole,
                qPrintable(step + QStringLiteral("%1 of %2 pixels painted").arg(painted.area).arg(whole)));
            const QImage afterScroll = shown();
            list->repaint();
            QVERIFY2(shown() == afterScroll, qPrintable(step + QStringLiteral("stale pixels")));

            // The focus shows: the list looks different without it.
            list->clearFocus();
            QCoreApplication::processEvents();
            const FocusMark mark = focusMarkIn(afterScroll, shown());
            QVERIFY2(mark.pixels > 0 && mark.least >= 3.0, qPrintable(step + mark.text()));
            list->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(shown(), afterScroll);
        }
    }

    // The edges that show the focus of a list with a selected row on the
    // screen (without a current-cell frame, or with its current cell
    // scrolled out of view) keep at least 3:1 contrast to what they cover
    // all along, on a light palette and on dark ones, left to right and
    // right to left; where they lie on the list's ground, beside the
    // selected row too where its columns end short of the edge, they are
    // one colour.
    void focusEdgesBesideTheSelection_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<ScrolledList>("kind");
        const std::pair<ScrolledList, const char*> kinds[] = { { ScrolledList::EdgesOnly, "edges only" },
            { ScrolledList::CellFrame, "current cell scrolled away" } };
        for (const auto& [scheme, name] : kSchemes)
            for (const auto& [kind, kindName] : kinds) {
                QTest::addRow("%s, %s, left to right", name, kindName) << scheme << Qt::LeftToRight << kind;
                QTest::addRow("%s, %s, right to left", name, kindName) << scheme << Qt::RightToLeft << kind;
            }
    }
    void focusEdgesBesideTheSelection()
    {
        QFETCH(Scheme, scheme);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(ScrolledList, kind);
        QWidget top;
        top.setLayoutDirection(direction);
        top.setPalette(schemePalette(scheme, m_light));
        top.resize(400, 300);
        auto* list = new ListBox(&top);
        list->setGeometry(top.rect());
        list->setFrameShape(QFrame::NoFrame);
        list->setUseFocusRing(kind == ScrolledList::CellFrame);
        list->setVerticalScrollBarShown(true);
        // Three columns, which end well short of the list's far edge.
        list->setColumnCount(3);
        list->setColumnWidths(QStringLiteral("100, 100, 100"));
        for (int row = 0; row < 100; ++row)
            list->addRow(QStringList(3, QStringLiteral("cell %1").arg(row)));
        top.show();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        list->setFocus(Qt::TabFocusReason);
        list->setListIndex(4);
        // The current cell moves away from the selected row, and out of view.
        list->selectionModel()->setCurrentIndex(list->store()->index(0, 0), QItemSelectionModel::NoUpdate);
        list->setScrollPosition(2);
        QCoreApplication::processEvents();
        QVERIFY(list->hasFocus() && list->isSelected(4) && list->rowAt(0) == 2);

        QWidget* viewport = list->viewport();
        const QImage with = grabbed(viewport);
        list->clearFocus();
        const QImage without = grabbed(viewport);
        const QColor ground = list->palette().color(QPalette::Active, QPalette::Base);
        const int w = with.width();
        const int h = with.height();
        constexpr int kBand = 2;
        const QColor selection = list->palette().color(QPalette::Active, QPalette::Highlight);
        QStringList faults;
        QSet<QRgb> onGround;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The bands along the edges, where they cover the ground or
                // the selection (not a cell's text, cut by the bottom edge).
                const QColor covered(without.pixel(x, y));
                if ((x >= kBand && x < w - kBand && y >= kBand && y < h - kBand)
                    || (covered != ground && covered != selection))
                    continue;
                const double contrast = ReadableStyle::contrast(with.pixel(x, y), covered);
                if (contrast < ReadableStyle::kFocusContrast && faults.size() < 5)
                    faults << QStringLiteral("%1,%2 at %3:1").arg(x).arg(y).arg(contrast, 0, 'f', 2);
                if (covered == ground)
                    onGround << with.pixel(x, y);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        QVERIFY2(onGround.size() == 1,
            qPrintable(QStringLiteral("%1 colours on the ground").arg(onGround.size())));
    }

    // The contrast the focus marks are measured by (and the tests here
    // measure them by) is the ratio of relative luminances of the web's
    // accessibility guidelines, whichever colour comes first: known pairs.
    void contrastIsTheGuidelinesRatio_data()
    {
        QTest::addColumn<QColor>("one");
        QTest::addColumn<QColor>("other");
        QTest::addColumn<double>("ratio");
        QTest::addRow("black, white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::addRow("one colour") << QColor(0x3d, 0x3d, 0x3d) << QColor(0x3d, 0x3d, 0x3d) << 1.0;
        QTest::addRow("grey 76, white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.542;
        QTest::addRow("grey 94, white") << QColor(0x94, 0x94, 0x94) << QColor(Qt::white) << 3.033;
        QTest::addRow("red, white") << QColor(Qt::red) << QColor(Qt::white) << 3.998;
        QTest::addRow("deep highlight, dark list")
            << QColor(0x12, 0x60, 0x8a) << QColor(0x3d, 0x3d, 0x3d) << 1.586;
    }
    void contrastIsTheGuidelinesRatio()
    {
        QFETCH(QColor, one);
        QFETCH(QColor, other);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(ReadableStyle::contrast(one, other) - ratio) < 0.002,
            qPrintable(QString::number(ReadableStyle::contrast(one, other))));
        QVERIFY2(std::abs(ReadableStyle::contrast(other, one) - ratio) < 0.002,
            qPrintable(QString::number(ReadableStyle::contrast(other, one))));
    }

    // A group frame whose probe picture cannot be had (here: larger than the
    // address space, so that no system can give it) is drawn by the wrapped
    // style as it would draw it, rather than not at all. The focus frame
    // takes the same path.
    void frameWithoutRoomToProbeIsStillDrawn()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reports an allocation this large instead of refusing it");
#endif
        ReadableStyle style(QStringLiteral("Fusion"));
        QStyleOptionFrame option;
        option.palette = darkPalette();
        option.state = QStyle::State_Enabled;
        option.rect = QRect(0, 0, 1 << 24, 1 << 24);
        option.lineWidth = 1;
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, nullptr);
        }
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY(painted);
    }

    // The sidebar's dividers and the splitter are one line in the palette's
    // mid tone on the window's background, and nothing else: no white line
    // glares on a dark window.
    void dividersInMidTone_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void dividersInMidTone()
    {
        QFETCH(bool, dark);
        windowMain* w = shownWindow();
        usePalette(dark ? darkPalette() : m_light);
        const QPalette palette = QApplication::palette();
        const QColor line = ReadableStyle::midTone(palette);
        const QColor window = palette.color(QPalette::Window);
        QVERIFY(std::abs(line.lightness() - window.lightness()) >= 40);
        QList<QWidget*> dividers { w->sepSlider };
        for (int i = 0; i < 4; ++i)
            dividers << w->sepSidebar(i);
        for (QWidget* divider : dividers) {
            const QImage image = grabbed(divider);
            const int middle = image.height() / 2;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor expected = y == middle ? line : window;
                    QVERIFY2(QColor(image.pixel(x, y)) == expected,
                        qPrintable(QStringLiteral("%1 at %2,%3").arg(divider->objectName()).arg(x).arg(y)));
                }
            }
        }
    }
};

MESOLYN_TEST_MAIN(TestAppearance)
#include "test_appearance.moc"
