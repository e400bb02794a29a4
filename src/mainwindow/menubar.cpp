// The menu bar's four menus and their items. Which items can be chosen is
// decided by the main window (windowMain::Event_EnableMenuItems); what a
// command does, by the handler the window connects to the item's name.
#include "mainwindow/menubar.h"
#include "app/lingua.h"
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {
QPointer<MainMenuBar> s_menuBar;
}

MainMenuBar* MainMenuBar::instance()
{
    // The bar lives for the whole run; should the window that shows it be
    // destroyed with it, the next call builds a new one.
    if (!s_menuBar)
        s_menuBar = new MainMenuBar();
    return s_menuBar;
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

QAction* MainMenuBar::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* MainMenuBar::appendMenu(QMenu* parent, const char* name, const QString& text)
{
    auto* menu = new QMenu(text, parent ? static_cast<QWidget*>(parent) : this);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(menu);
    else
        addMenu(menu);
    return menu;
}

QAction* MainMenuBar::appendItem(
    QMenu* parent, const char* name, const QString& text, bool autoEnable, const char* shortcut)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    // An item left to the window's enabling rule starts disabled; the rule
    // enables it when the window's state allows.
    action->setEnabled(autoEnable);
    if (shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    parent->addAction(action);
    return action;
}

void MainMenuBar::appendSeparator(QMenu* parent, const char* name)
{
    QAction* separator = parent->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
}

void MainMenuBar::Untitled0()
{
    QMenu* file = appendMenu(nullptr, "MenuFile", Lingua::kFile());
    appendItem(file, "MenuFileImport", Lingua::kImport(), true);
    QMenu* send = appendMenu(file, "MenuFileSend", Lingua::kSend());
    send->menuAction()->setEnabled(false);
    appendItem(send, "MenuFileSendData", Lingua::kSendData(), true);
    appendItem(send, "MenuFileSendTrainingData", Lingua::kSendTraining(), true);
    appendSeparator(file, "UntitledSeparator");
    QAction* about = appendItem(file, "MenuAbout", Lingua::kAbout(), true);
    about->setMenuRole(QAction::AboutRole);
    appendSeparator(file, "UntitledSeparator1");
    QAction* quit = appendItem(file, "MenuQuit", QStringLiteral("E&xit"), true);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void MainMenuBar::Untitled1()
{
    QMenu* edit = appendMenu(nullptr, "EditMenu", Lingua::kEdit());
    appendItem(edit, "EditUndo", Lingua::kUndo(), true, "Ctrl+Z");
    appendSeparator(edit, "EditSeparator1");
    appendItem(edit, "EditCut", Lingua::kCut(), true, "Ctrl+X");
    appendItem(edit, "EditCopy", Lingua::kCopy(), true, "Ctrl+C");
    appendItem(edit, "EditPaste", Lingua::kPaste(), true, "Ctrl+V");
    appendItem(edit, "EditClear", Lingua::kDelete(), true);
    appendSeparator(edit, "EditSeparator2");
    appendItem(edit, "EditSelectAll", Lingua::kSelectAll(), true, "Ctrl+A");
    appendSeparator(edit, "UntitledSeparator0");
    QAction* prefs = appendItem(edit, "MenuPreferences", Lingua::kPrefs(), true);
    prefs->setMenuRole(QAction::PreferencesRole);
}

void MainMenuBar::Untitled2()
{
    QMenu* measurement = appendMenu(nullptr, "MenuMeasurement", Lingua::kMeasurement());
    appendItem(measurement, "MenuMeasurementManageIDs", Lingua::kManageIDs(), true);
    QMenu* variables = appendMenu(measurement, "MenuMeasurementVariables", Lingua::kVariables());
    appendItem(variables, "MenuMeasurementVariablesReset", Lingua::kReset(), true);
    appendItem(variables, "MenuMeasurementVariablesResetAll", Lingua::kResetAll(), true);
    QMenu* presets = appendMenu(measurement, "MenuMeasurementPresets", Lingua::kPresets());
    appendItem(presets, "MenuMeasurementPresetsOpen", Lingua::kOpen(), true);
    appendItem(presets, "MenuMeasurementPresetsSaveAs", Lingua::kSaveAs(), true);
}

void MainMenuBar::Untitled3()
{
    QMenu* view = appendMenu(nullptr, "MenuView", Lingua::kView());
    appendItem(view, "MenuViewEditor", Lingua::kEditor(), true, "Ctrl+1");
    appendItem(view, "MenuViewGraph", Lingua::kGraph(), false, "Ctrl+2");
    appendItem(view, "MenuViewData", Lingua::kPreview(), false, "Ctrl+3");
}
