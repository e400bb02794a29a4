/*
 * Builds the main toolbar and turns what happens to its buttons into the bar's own signals. The
 * constructor's calls append buttons, spaces and separators from left to right, so their order is
 * the order on screen. Clicks on push and toggle buttons leave through a connection made with the
 * button; drop-down presses and enabled changes of the view buttons are caught by the bar's event
 * filter.
 */
#include "mainwindow/toolbar.h"
#include "app/lingua.h"
#include "app/pictures.h"
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {
enum class Kind { Push, DropDown, Toggle };

QToolButton* makeButton(toolbarWindowMain* bar, const char* name, Kind kind, const QString& caption,
    const QIcon& icon, bool enabled)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setEnabled(enabled);
    button->setToolTip(QString());
    // A click flips the checked state before action goes out, and the bar itself does not uncheck
    // the other toggles.
    if (kind == Kind::Toggle)
        button->setCheckable(true);
    // The event filter recognises drop-down buttons by this popup mode.
    if (kind == Kind::DropDown)
        button->setPopupMode(QToolButton::InstantPopup);
    // Installed after the initial setEnabled, so the starting state is not reported as a change.
    if (kind != Kind::Push)
        button->installEventFilter(bar);
    bar->addWidget(button);
    // Drop-down buttons are left out because the event filter already emits action for their
    // press.
    if (kind != Kind::DropDown)
        QObject::connect(button, &QToolButton::clicked, bar, [bar, button]() { emit bar->action(button); });
    return button;
}

QWidget* makeSpace(toolbarWindowMain* bar, const char* name)
{
    auto* space = new QWidget(bar);
    space->setObjectName(QString::fromLatin1(name));
    space->setFixedWidth(12);
    space->setEnabled(false);
    bar->addWidget(space);
    return space;
}

QAction* makeSeparator(toolbarWindowMain* bar, const char* name)
{
    QAction* separator = bar->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}
} // namespace

toolbarWindowMain::toolbarWindowMain(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("tlbMain"));
    setMovable(false);
    setFloatable(false);
    buttonImport = makeButton(this, "buttonImport", Kind::Push, Lingua::kImport(), icoImport(), true);
    buttonSend = makeButton(this, "buttonSend", Kind::DropDown, Lingua::kSend(), icoSend(), false);
    ToolItem2 = makeSpace(this, "ToolItem2");
    ToolItem1 = makeSeparator(this, "ToolItem1");
    buttonAtmosphere
        = makeButton(this, "buttonAtmosphere", Kind::DropDown, Lingua::kAtmosphere(), icoAtmosphere(), false);
    buttonBiosphere
        = makeButton(this, "buttonBiosphere", Kind::DropDown, Lingua::kBiosphere(), icoBiosphere(), false);
    buttonHydrosphere = makeButton(
        this, "buttonHydrosphere", Kind::DropDown, Lingua::kHydrosphere(), icoHydrosphere(), false);
    buttonPedosphere
        = makeButton(this, "buttonPedosphere", Kind::DropDown, Lingua::kPedosphere(), icoPedosphere(), false);
    ToolItem10 = makeSpace(this, "ToolItem10");
    ToolItem3 = makeSeparator(this, "ToolItem3");
    buttonEdit = makeButton(this, "buttonEdit", Kind::Toggle, Lingua::kEditor(), icoEdit(), false);
    // setChecked does not emit clicked, so this starting choice sends no action.
    buttonEdit->setChecked(true);
    buttonGraph = makeButton(this, "buttonGraph", Kind::Toggle, Lingua::kGraph(), icoGraph(), false);
    buttonView = makeButton(this, "buttonView", Kind::Toggle, Lingua::kPreview(), icoPreview(), false);
}

bool toolbarWindowMain::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter sees a press before the button does, even on a disabled button, hence the
        // isEnabled test. A directly connected receiver can thus replace the menu before it opens.
        if (button && button->isEnabled() && button->popupMode() == QToolButton::InstantPopup
            && buttons().contains(button) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit action(button);
    } else if (event->type() == QEvent::EnabledChange) {
        // The event arrives after the state has changed, so receivers can read the new value from
        // isEnabled().
        if (button && (button == buttonEdit || button == buttonGraph || button == buttonView))
            emit viewButtonsEnabledChanged();
    }
    // The press is passed on; swallowing it would keep the menu shut.
    return QToolBar::eventFilter(watched, event);
}

QList<QToolButton*> toolbarWindowMain::buttons() const
{
    return { buttonImport, buttonSend, buttonAtmosphere, buttonBiosphere, buttonHydrosphere, buttonPedosphere,
        buttonEdit, buttonGraph, buttonView };
}
