// The toolbar's drop-down menus: the four sphere menus, which offer the
// protocols the set-up is ready for, and the Send menu.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "variables/protocolmenus.h"
#include <QMenu>
#include <QToolButton>

namespace {
// Gives a drop-down button a new menu of plain text items, whose choice the
// toolbar reports through dropDownMenuAction. The button's previous menu and
// its items are freed; deleteLater, because a rebuild may run while that
// menu is still delivering the choice that led to it.
void installMenu(toolbarWindowMain* toolbar, QToolButton* button, const QStringList& texts)
{
    auto* menu = new QMenu(button);
    for (const QString& text : texts)
        menu->addAction(text);
    QObject::connect(menu, &QMenu::triggered, toolbar,
        [toolbar, button](QAction* chosen) { emit toolbar->dropDownMenuAction(button, chosen); });
    QMenu* previous = button->menu();
    button->setMenu(menu);
    if (previous)
        previous->deleteLater();
}
} // namespace

void windowMain::initProtocolMenu()
{
    const SphereMenuItems items = sphereMenuItems(aVariables, vTime);
    const std::pair<QToolButton*, const QStringList*> spheres[] = {
        { tlbMain->buttonAtmosphere, &items.atmosphere },
        { tlbMain->buttonBiosphere, &items.biosphere },
        { tlbMain->buttonHydrosphere, &items.hydrosphere },
        { tlbMain->buttonPedosphere, &items.pedosphere },
    };
    for (const auto& [button, texts] : spheres)
        installMenu(tlbMain, button, *texts);
    // With no checked row a protocol would have no record to build: the
    // spheres stay shut, as the view buttons do.
    const bool records = lstImport->checkedCount() > 0;
    for (const auto& [button, texts] : spheres)
        button->setEnabled(records && !texts->isEmpty());
}

void windowMain::mInitExportMenu()
{
    installMenu(tlbMain, tlbMain->buttonSend, { Lingua::kSendData(), Lingua::kSendTraining() });
}
