/*
 * Builds the About dialog and keeps at most one open, tracked by a static pointer that the
 * constructor sets and closing clears. The constructor fixes the window's size, creates the
 * controls and then runs their open handlers, in that order. Controls on the tab pages carry their
 * place in window coordinates as a property, which placePage turns into page coordinates after
 * creation and again when a page moves, resizes or shows. One event filter serves those page
 * events and the credits text, whose mouse and key handlers say whether an event is swallowed.
 */
#include "dialogs/windowabout.h"
#include "app/app.h"
#include "app/lingua.h"
#include "app/pictures.h"
#include "app/seams.h"
#include "controls/canvas.h"
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QUrl>

namespace {

const char* const kDesignRect = "designRect";
const QString kLineBreak = QStringLiteral("\r\n");

// A control on a page of the tab panel, designed in window coordinates.
template <class W> W* makeOnPage(const char* name, QWidget* page, const QRect& windowRect)
{
    // The rectangle is only stored here. The control has no useful geometry until placePage runs,
    // as the page's offset depends on how the style lays out the tab panel.
    auto* w = new W(page);
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty(kDesignRect, windowRect);
    return w;
}

} // namespace

// Null when no window is open. It does not own the window, which deletes itself on closing.
windowAbout* windowAbout::s_instance = nullptr;

windowAbout::windowAbout()
    : QDialog(Seams::dialogParent())
{
    s_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // The controls open with their window.
    TextAreaTranslations_Open(TextAreaTranslations);
    labelVersion_Open(labelVersion);
}

// The check matters when a closed window is deleted late: a newer one may already be in s_instance
// and must stay there. A window destroyed without being closed clears the pointer here.
windowAbout::~windowAbout()
{
    if (s_instance == this)
        s_instance = nullptr;
}

windowAbout* windowAbout::instance()
{
    // The constructor puts the new window in s_instance, so the result of new needs no keeping.
    if (!s_instance)
        new windowAbout();
    return s_instance;
}

bool windowAbout::exists()
{
    return s_instance != nullptr;
}

bool windowAbout::showDialog()
{
    windowAbout* window = instance();
    // For a window already open, show changes nothing; raise and activateWindow bring it to the
    // front.
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// Escape and reject end here as well. The pointer goes before the base call because that call
// emits the dialog's finished signals, and because Qt deletes a window closed this way only later,
// from the event loop. Until then instance() would hand out a window about to vanish.
void windowAbout::done(int result)
{
    // A closed window is never found again; the next command builds a new one.
    if (s_instance == this)
        s_instance = nullptr;
    QDialog::done(result);
}

// For a visible dialog the base handler calls reject, which has cleared the pointer through done.
// A hidden one is merely accepted, so the pointer is cleared here.
void windowAbout::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted() && s_instance == this)
        s_instance = nullptr;
}

QString windowAbout::versionText(qint64 major, qint64 minor, qint64 bug, qint64 build)
{
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor)
        + QLatin1Char('.') + QString::number(bug) + QStringLiteral(" (Build ") + QString::number(build)
        + QLatin1Char(')');
}

QString windowAbout::creditsText()
{
    // Six groups of a language heading and a line of translators, one empty
    // line between groups and no line break after the last.
    const QString translators = QStringLiteral("NUVEK volunteer translators");
    const QStringList headings { QStringLiteral("Deutsch:"), QStringLiteral("English:"),
        QStringLiteral("Espa\u00f1ol:"), QStringLiteral("Portugu\u00eas:"), QStringLiteral("Nederlands:"),
        QStringLiteral("Polski:") };
    QStringList groups;
    for (const QString& heading : headings)
        groups.append(heading + kLineBreak + translators);
    // The first line break ends the translators' line and the second makes the empty one: six
    // groups of two lines and five empty lines give 17.
    return groups.join(kLineBreak + kLineBreak);
}

QString windowAbout::copyrightText()
{
    return QStringLiteral("Developed by the Mesolyn project") + kLineBreak
        + QStringLiteral("\u00a9 2018-2020 the Mesolyn project") + kLineBreak
        + QStringLiteral("All rights reserved.");
}

QString windowAbout::programmeAddress()
{
    // The macro must expand to a string literal, since QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(MESOLYN_LINK_PROGRAMME);
}

QString windowAbout::projectAddress()
{
    return QStringLiteral(MESOLYN_LINK_PROJECT);
}

void windowAbout::Layout()
{
    setWindowTitle(Lingua::kAbout());
    // A fixed window with a close button alone. It opens at its designed
    // 440 x 470, the size its controls are placed for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(440, 470);
    setSizeGripEnabled(false);
}

void windowAbout::CreateControls()
{
    _CreateControls0();
}

void windowAbout::_CreateControls0()
{
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 176, 400, 274);
    // The pages are fetched below by the numbers 0 and 1, so neither caption may contain a CR LF,
    // which would split it into an extra page.
    const QStringList captions = (Lingua::kInfo() + kLineBreak + Lingua::kTranslations()).split(kLineBreak);
    for (const QString& caption : captions) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabPanel1Page%1").arg(TabPanel1->count()));
        TabPanel1->addTab(page, caption);
        page->installEventFilter(this);
    }
    QWidget* info = TabPanel1->widget(0);
    QWidget* translations = TabPanel1->widget(1);

    TextAreaTranslations
        = makeOnPage<QPlainTextEdit>("TextAreaTranslations", translations, QRect(40, 214, 360, 216));
    // Disabled only until the constructor calls TextAreaTranslations_Open.
    TextAreaTranslations->setEnabled(false);
    // Has to come before the interaction flags are set below, because setReadOnly replaces them
    // with ones that allow selecting by mouse.
    TextAreaTranslations->setReadOnly(true);
    TextAreaTranslations->setPlainText(creditsText());
    TextAreaTranslations->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextAreaTranslations->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With neither wrapping nor a horizontal bar, a line wider than the area is cut off at its
    // edge.
    TextAreaTranslations->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A reading text: no caret, no selection, no menu with Copy or Select All.
    TextAreaTranslations->setTextInteractionFlags(Qt::NoTextInteraction);
    TextAreaTranslations->setContextMenuPolicy(Qt::NoContextMenu);
    // Keys reach the text area itself but mouse events reach its viewport, so the filter has to
    // sit on both.
    TextAreaTranslations->installEventFilter(this);
    TextAreaTranslations->viewport()->installEventFilter(this);

    labelCopyright = makeOnPage<QLabel>("labelCopyright", info, QRect(40, 285, 360, 61));
    labelCopyright->setText(copyrightText());
    labelCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    labelAppName = makeOnPage<QLabel>("labelAppName", info, QRect(58, 224, 324, 20));
    labelAppName->setText(QStringLiteral("NUVEK Mesolyn"));
    QFont nameFont = labelAppName->font();
    nameFont.setBold(true);
    nameFont.setPointSize(16);
    labelAppName->setFont(nameFont);
    labelAppName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    labelVersion = makeOnPage<QLabel>("labelVersion", info, QRect(58, 253, 324, 22));
    labelVersion->setText(QStringLiteral("Version"));
    labelVersion->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    PushButton3 = makeOnPage<QPushButton>("PushButton3", info, QRect(40, 380, 360, 25));
    PushButton3->setText(QStringLiteral("The NUVEK Program"));
    // Push buttons in a dialog are auto-default in Qt, so without this Return could open the web
    // page from elsewhere in the window.
    PushButton3->setAutoDefault(false);
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(PushButton3); });

    PushButton4 = makeOnPage<QPushButton>("PushButton4", info, QRect(40, 405, 360, 25));
    PushButton4->setText(QStringLiteral("NUVEK and the Mesolyn project"));
    PushButton4->setAutoDefault(false);
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(PushButton4); });

    Separator1 = makeOnPage<QFrame>("Separator1", info, QRect(40, 358, 360, 4));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    Canvas1 = new PlotCanvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setMouseTracking(false);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1Backdrop = LogoMesolyn();
    Canvas1->setGeometry(20, 20, 400, 144);
    Canvas1->paint = [this](QPainter& g) {
        // The backdrop is drawn at the canvas's top left in its own size; a
        // missing logo leaves the canvas empty.
        if (Canvas1Backdrop.isNull())
            return;
        // Asks for the canvas size at the screen's pixel ratio, so the logo stays sharp: at a
        // ratio of 2, 400 x 144 asks for 800 x 288 pixels.
        const QPixmap logo = Canvas1Backdrop.pixmap(Canvas1->size(), Canvas1->devicePixelRatioF());
        g.drawPixmap(0, 0, logo);
    };

    placePage(info);
    placePage(translations);
}

// If the page lay at (22, 200) in the window, a design rectangle at (40, 358) would go to (18,
// 158) on the page. Children without the property are left alone. Calling it again is harmless,
// since it starts from the stored rectangle each time.
void windowAbout::placePage(QWidget* page)
{
    // Page controls are designed in window coordinates: take off the page's
    // own offset inside the window.
    const QPoint offset = page->mapTo(this, QPoint(0, 0));
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant design = child->property(kDesignRect);
        if (design.isValid())
            child->setGeometry(design.toRect().translated(-offset));
    }
}

bool windowAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A page's parent is the tab widget's internal stack, whose parent is the panel, hence the two
    // steps up. The event is not swallowed: it still goes on to the base filter.
    if (TabPanel1 && watched->parent() && watched->parent()->parent() == TabPanel1
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Show)) {
        placePage(static_cast<QWidget*>(watched));
    } else if (TextAreaTranslations && watched == TextAreaTranslations && event->type() == QEvent::KeyPress) {
        return TextAreaTranslations_KeyDown(TextAreaTranslations, static_cast<QKeyEvent*>(event));
    } else if (TextAreaTranslations && watched == TextAreaTranslations->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Moves and releases share the press handler, so a drag cannot select either. Wheel
            // events are not listed and still scroll the text.
            return TextAreaTranslations_MouseDown(TextAreaTranslations, p.x(), p.y());
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void windowAbout::TextAreaTranslations_Open(QPlainTextEdit* area)
{
    area->setEnabled(true);
}

bool windowAbout::TextAreaTranslations_MouseDown(QPlainTextEdit*, qint64, qint64)
{
    return true;
}

bool windowAbout::TextAreaTranslations_KeyDown(QPlainTextEdit*, QKeyEvent* key)
{
    // Only the key counts, not its modifiers: Ctrl+C arrives as the C key and is swallowed, while
    // Ctrl+Home passes as Home.
    switch (key->key()) {
    // Escape goes on through the text area to the window, which it closes.
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    default:
        return true;
    }
}

void windowAbout::labelVersion_Open(QLabel* label)
{
    // Without an application object the label keeps its designed "Version".
    if (!App::instance())
        return;
    label->setText(
        versionText(App::MajorVersion, App::MinorVersion, App::BugVersion, App::NonReleaseVersion));
}

void windowAbout::PushButton3_Action(QPushButton*)
{
    Seams::openUrl(QUrl(programmeAddress()));
}

void windowAbout::PushButton4_Action(QPushButton*)
{
    Seams::openUrl(QUrl(projectAddress()));
}
