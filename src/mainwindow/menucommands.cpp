// The menu bar's commands, the rule that decides which of them can be
// chosen, and the window's access to the bar's items by name.
#include "app/seams.h"
#include "controls/listbox.h"
#include "dialogs/windowabout.h"
#include "dialogs/windowid.h"
#include "dialogs/windowprefs.h"
#include "mainwindow/menubar.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "records/message.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

// ---- Commands ----------------------------------------------------------------

bool windowMain::_MenuAbout_Action()
{
    return windowAbout::showDialog();
}

bool windowMain::_MenuFileImport_Action()
{
    importCSV();
    return true;
}

bool windowMain::_MenuFileSendData_Action()
{
    exportData(dataMailbox());
    return true;
}

bool windowMain::_MenuFileSendTrainingData_Action()
{
    exportData(trainingMailbox());
    return true;
}

bool windowMain::_MenuPreferences_Action()
{
    return windowPrefs::showDialog();
}

bool windowMain::_MenuMeasurementManageIDs_Action()
{
    return windowID::showDialog();
}

bool windowMain::_MenuMeasurementVariablesReset_Action()
{
    // The rows the variable list shows, through its last row's index.
    resetVariables(qint64(lstVariables->rowCount()) - 1);
    return true;
}

bool windowMain::_MenuMeasurementVariablesResetAll_Action()
{
    resetVariables(59);
    return true;
}

// ---- Edit menu ---------------------------------------------------------------
// The editing commands act on the control that has the keyboard focus: a
// text field (also the text field of a combo box) or a list.

namespace {
QLineEdit* focusedLineEdit()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    return nullptr;
}

ListBox* focusedList()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* list = qobject_cast<ListBox*>(w))
            return list;
        if (w->isWindow())
            break;
    }
    return nullptr;
}
} // namespace

void windowMain::editUndo()
{
    if (QLineEdit* edit = focusedLineEdit())
        edit->undo();
}

void windowMain::editCut()
{
    if (QLineEdit* edit = focusedLineEdit())
        edit->cut();
}

void windowMain::editCopy()
{
    if (QLineEdit* edit = focusedLineEdit()) {
        edit->copy();
    } else if (ListBox* list = focusedList()) {
        if (list == lstExport) {
            copyRecords();
            return;
        }
        // A list copies the text of its current cell.
        const QModelIndex current = list->currentIndex();
        if (current.isValid())
            QApplication::clipboard()->setText(list->cell(current.row(), current.column()));
    }
}

void windowMain::editPaste()
{
    if (QLineEdit* edit = focusedLineEdit())
        edit->paste();
}

void windowMain::editClear()
{
    if (QLineEdit* edit = focusedLineEdit())
        edit->del();
}

void windowMain::editSelectAll()
{
    if (QLineEdit* edit = focusedLineEdit())
        edit->selectAll();
    else if (ListBox* list = focusedList(); list && list != lstExport)
        list->selectAll(); // the records are always taken whole: nothing to select
}

void windowMain::copyRecords()
{
    // Before the first assembly the export rows are empty: no record yet.
    if (lstExport->rowCount() == 0 || lstExport->cell(0, 0).isEmpty())
        return;
    // The columns the protocol shows: those its width template gives room
    // in a list of any width, however narrow the list is at the moment.
    const QList<int> widths
        = ListBox::columnWidthsFor(lstExport->columnWidths(), lstExport->columnCount(), 1 << 20);
    QList<int> shown;
    for (int column = 0; column < widths.size(); ++column) {
        if (widths[column] != 0)
            shown.append(column);
    }
    // The text grows with the records: when it does not fit in memory, the
    // clipboard keeps what it had.
    QString text;
    if (!Seams::withRoom([&] {
            text = Records::recordsAsTabbedText(lstExport->rowCount(), shown,
                [this](qsizetype row, int column) { return lstExport->cell(int(row), column); });
        }))
        return;
    QApplication::clipboard()->setText(text);
}

// ---- Which items can be chosen -------------------------------------------------

void windowMain::Event_EnableMenuItems()
{
    const auto set = [](QAction* item, bool enabled) {
        if (item)
            item->setEnabled(enabled);
    };
    const ViewMode mode = viewMode();
    const bool rows = lstImport->rowCount() > 0;
    // A list without rows has no first cell: it counts as empty.
    const bool records = lstExport->rowCount() > 0 && !lstExport->cell(0, 0).isEmpty();
    const bool measurement = mode == ViewMode::Editor && rows;

    set(MenuFileImport(), mode == ViewMode::Editor);
    set(MenuFileSend(), mode == ViewMode::Preview && records);
    set(MenuMeasurementManageIDs(), measurement);
    set(MenuMeasurementVariables(), measurement);
    set(MenuMeasurementVariablesReset(), measurement);
    set(MenuMeasurementVariablesResetAll(), measurement);
    set(MenuMeasurementPresets(), measurement);
    set(MenuMeasurementPresetsOpen(), measurement);
    set(MenuMeasurementPresetsSaveAs(), measurement);
    // The View commands are the view buttons by keyboard: each can be
    // chosen exactly when its toolbar button can be clicked, whichever code
    // set the button. A view the toolbar leads to has its way back by
    // keyboard as well, and no view is offered that the toolbar refuses.
    set(MenuViewData(), tlbMain->buttonView->isEnabled());
    set(MenuViewEditor(), tlbMain->buttonEdit->isEnabled());
    set(MenuViewGraph(), tlbMain->buttonGraph->isEnabled());
}

// ---- The bar's items by name ---------------------------------------------------

QAction* windowMain::menuItem(const QString& name) const
{
    auto* bar = qobject_cast<MainMenuBar*>(menuWidget());
    return bar ? bar->item(name) : nullptr;
}

#define MESOLYN_MENU_ITEM(name)                                                                              \
    QAction* windowMain::name() const                                                                        \
    {                                                                                                        \
        return menuItem(QStringLiteral(#name));                                                              \
    }
MESOLYN_MENU_ITEM(MenuView)
MESOLYN_MENU_ITEM(MenuViewData)
MESOLYN_MENU_ITEM(MenuViewGraph)
MESOLYN_MENU_ITEM(MenuViewEditor)
MESOLYN_MENU_ITEM(MenuMeasurement)
MESOLYN_MENU_ITEM(MenuMeasurementPresets)
MESOLYN_MENU_ITEM(MenuMeasurementPresetsSaveAs)
MESOLYN_MENU_ITEM(MenuMeasurementPresetsOpen)
MESOLYN_MENU_ITEM(MenuMeasurementVariables)
MESOLYN_MENU_ITEM(MenuMeasurementVariablesResetAll)
MESOLYN_MENU_ITEM(MenuMeasurementVariablesReset)
MESOLYN_MENU_ITEM(MenuMeasurementManageIDs)
MESOLYN_MENU_ITEM(EditMenu)
MESOLYN_MENU_ITEM(MenuPreferences)
MESOLYN_MENU_ITEM(UntitledSeparator0)
MESOLYN_MENU_ITEM(EditSelectAll)
MESOLYN_MENU_ITEM(EditSeparator2)
MESOLYN_MENU_ITEM(EditClear)
MESOLYN_MENU_ITEM(EditPaste)
MESOLYN_MENU_ITEM(EditCopy)
MESOLYN_MENU_ITEM(EditCut)
MESOLYN_MENU_ITEM(EditSeparator1)
MESOLYN_MENU_ITEM(EditUndo)
MESOLYN_MENU_ITEM(MenuFile)
MESOLYN_MENU_ITEM(MenuQuit)
MESOLYN_MENU_ITEM(UntitledSeparator1)
MESOLYN_MENU_ITEM(MenuAbout)
MESOLYN_MENU_ITEM(UntitledSeparator)
MESOLYN_MENU_ITEM(MenuFileSend)
MESOLYN_MENU_ITEM(MenuFileSendTrainingData)
MESOLYN_MENU_ITEM(MenuFileSendData)
MESOLYN_MENU_ITEM(MenuFileImport)
#undef MESOLYN_MENU_ITEM

// ---- Wiring ------------------------------------------------------------------

void windowMain::AddMenuHandlers()
{
    connect(tlbMain, &toolbarWindowMain::action, this, &windowMain::tlbMain_Action);
    connect(tlbMain, &toolbarWindowMain::dropDownMenuAction, this, &windowMain::tlbMain_DropDownMenuAction);

    // Each command is bound to its item by the item's name.
    const std::pair<const char*, bool (windowMain::*)()> commands[] = {
        { "MenuAbout", &windowMain::_MenuAbout_Action },
        { "MenuFileImport", &windowMain::_MenuFileImport_Action },
        { "MenuViewData", &windowMain::_MenuViewData_Action },
        { "MenuViewEditor", &windowMain::_MenuViewEditor_Action },
        { "MenuViewGraph", &windowMain::_MenuViewGraph_Action },
        { "MenuFileSendData", &windowMain::_MenuFileSendData_Action },
        { "MenuFileSendTrainingData", &windowMain::_MenuFileSendTrainingData_Action },
        { "MenuPreferences", &windowMain::_MenuPreferences_Action },
        { "MenuMeasurementPresetsOpen", &windowMain::_MenuMeasurementPresetsOpen_Action },
        { "MenuMeasurementPresetsSaveAs", &windowMain::_MenuMeasurementPresetsSaveAs_Action },
        { "MenuMeasurementManageIDs", &windowMain::_MenuMeasurementManageIDs_Action },
        { "MenuMeasurementVariablesReset", &windowMain::_MenuMeasurementVariablesReset_Action },
        { "MenuMeasurementVariablesResetAll", &windowMain::_MenuMeasurementVariablesResetAll_Action },
    };
    for (const auto& [name, handler] : commands) {
        if (QAction* item = menuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, [this, handler = handler]() { (this->*handler)(); });
    }
    const std::pair<const char*, void (windowMain::*)()> editing[] = {
        { "EditUndo", &windowMain::editUndo },
        { "EditCut", &windowMain::editCut },
        { "EditCopy", &windowMain::editCopy },
        { "EditPaste", &windowMain::editPaste },
        { "EditClear", &windowMain::editClear },
        { "EditSelectAll", &windowMain::editSelectAll },
    };
    for (const auto& [name, command] : editing) {
        if (QAction* item = menuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, command);
    }

    // The enabling rule is run again whenever one of its facts changes, so
    // that a shortcut never finds an item in a stale state, and before a
    // menu opens.
    connect(pnlMode, &QStackedWidget::currentChanged, this, &windowMain::Event_EnableMenuItems);
    for (ListBox* list : { lstImport, lstExport }) {
        ListStore* store = list->store();
        connect(store, &QAbstractItemModel::rowsInserted, this, &windowMain::Event_EnableMenuItems);
        connect(store, &QAbstractItemModel::rowsRemoved, this, &windowMain::Event_EnableMenuItems);
        connect(store, &QAbstractItemModel::modelReset, this, &windowMain::Event_EnableMenuItems);
        connect(store, &QAbstractItemModel::layoutChanged, this, &windowMain::Event_EnableMenuItems);
    }
    connect(lstExport->store(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (topLeft.row() == 0 && topLeft.column() == 0)
            Event_EnableMenuItems();
    });
    // The View items follow the view buttons, whoever changes them.
    connect(tlbMain, &toolbarWindowMain::viewButtonsEnabledChanged, this, &windowMain::Event_EnableMenuItems);
    if (QWidget* bar = menuWidget()) {
        for (QMenu* menu : bar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, &windowMain::Event_EnableMenuItems);
    }
    Event_EnableMenuItems();
}
