// The toolbar's drop-down menus: the four sphere menus, which offer the
// protocols the set-up is ready for, and the Send menu.
#include "variables/protocolmenus.h"
#include "app/lingua.h"
#include "app/numbers.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "variables/catalogue.h"
#include <QMenu>
#include <QToolButton>
#include <initializer_list>

bool catalogueRowAssigned(const VariableTable& table, int row)
{
    QString text = table[size_t(row)][1];
    if (row == Catalogue::kDryBulb) {
        const qsizetype bracket = text.indexOf(QLatin1Char('('));
        if (bracket >= 0)
            text.remove(bracket, 1);
    }
    return leadingNumber(text) > 0;
}

SphereMenuItems sphereMenuItems(const VariableTable& table, qint64 timeColumn)
{
    SphereMenuItems items;
    if (timeColumn < 1)
        return items;
    const auto has = [&table](int row) { return catalogueRowAssigned(table, row); };
    const auto any = [&has](std::initializer_list<int> rows) {
        for (int row : rows) {
            if (has(row))
                return true;
        }
        return false;
    };

    if (has(0))
        items.atmosphere << Lingua::kProtocolATM();
    if (has(13))
        items.atmosphere << Lingua::kProtocolBP();
    if (has(14))
        items.atmosphere << Lingua::kProtocolCO();
    if (has(0))
        items.atmosphere << Lingua::kProtocolDAVAD();
    if (has(0) && any({ 9, 10, 11, 27, 28, 29, 30 })) {
        // Air and soil data: offered under Atmosphere and under Pedosphere.
        items.atmosphere << Lingua::kProtocolDAVSD();
        items.pedosphere << Lingua::kProtocolDAVSD();
    }
    if (any({ 5, 6, 7, 8 }))
        items.atmosphere << Lingua::kProtocolDLOG();
    if (has(31) && has(32))
        items.atmosphere << Lingua::kProtocolPR();
    if (has(32) && has(35) && has(40))
        items.atmosphere << Lingua::kProtocolPS();
    if (has(3) && has(21))
        items.atmosphere << Lingua::kProtocolRH();
    if (has(48) && any({ 52, 53, 54, 55 }))
        items.hydrosphere << Lingua::kProtocolSWC();
    if (any({ 56, 57, 58 }))
        items.hydrosphere << Lingua::kProtocolSWDO();
    if (has(59) && any({ 48, 49, 50 }))
        items.hydrosphere << Lingua::kProtocolSWT();
    if (has(47) && any({ 9, 10 }))
        items.pedosphere << Lingua::kProtocolST();
    return items;
}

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
