// The toolbar's commands and the switching between the Editor, Graph and
// Preview views: a click on a tool item, a choice from a drop-down menu, the
// View menu's commands and the toolbar button states of each view.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void windowMain::tlbMain_Action(QToolButton* item)
{
    // The Send menu and the sphere menus follow the set-up as it stands now.
    mInitExportMenu();
    initProtocolMenu();

    const QString caption = item ? item->text() : QString();
    if (sameText(caption, Lingua::kImport())) {
        importCSV();
    } else if (sameText(caption, Lingua::kEditor())) {
        setViewMode(ViewMode::Editor);
    } else if (sameText(caption, Lingua::kGraph())) {
        setViewMode(ViewMode::Graph);
        if (bDoRefresh)
            refreshOutputList();
    } else if (sameText(caption, Lingua::kPreview())) {
        setViewMode(ViewMode::Preview);
        if (bDoRefresh)
            refreshOutputList();
    }
}

void windowMain::tlbMain_DropDownMenuAction(QToolButton* /*item*/, QAction* chosen)
{
    if (!chosen)
        return;
    // Only the chosen item's text counts, not the button it came from.
    const QString text = chosen->text();
    if (sameText(text, Lingua::kSendData()))
        exportData(dataMailbox());
    else if (sameText(text, Lingua::kSendTraining()))
        exportData(trainingMailbox());
    else
        chooseProtocol(text);
}

QMenu* windowMain::createPopupMenu()
{
    // The toolbar stays for the whole run: no context menu may hide it.
    return nullptr;
}

void windowMain::setViewMode(ViewMode mode)
{
    pnlMode->setCurrentIndex(int(mode));
    pnlContext->setCurrentIndex(int(mode));
    mSetButtons(viewMode());
}

ViewMode windowMain::viewMode() const
{
    return ViewMode(pnlMode->currentIndex());
}

void windowMain::mSetButtons(ViewMode mode)
{
    toolbarWindowMain* bar = tlbMain;
    if (mode == ViewMode::Editor) {
        bar->buttonImport->setEnabled(true);
        bar->buttonSend->setEnabled(false);
        bar->buttonAtmosphere->setEnabled(false);
        bar->buttonBiosphere->setEnabled(false);
        bar->buttonHydrosphere->setEnabled(false);
        bar->buttonPedosphere->setEnabled(false);
        bar->buttonEdit->setChecked(true);
        bar->buttonGraph->setChecked(false);
        bar->buttonView->setChecked(false);
    } else if (mode == ViewMode::Graph) {
        bar->buttonImport->setEnabled(false);
        bar->buttonSend->setEnabled(false);
        bar->buttonEdit->setChecked(false);
        bar->buttonGraph->setChecked(true);
        bar->buttonView->setChecked(false);
    } else if (mode == ViewMode::Preview) {
        bar->buttonImport->setEnabled(false);
        // Records are there once the first cell holds text; an export list
        // without rows reads as an empty cell and leaves Send as it was.
        if (lstExport->rowCount() > 0 && !lstExport->cell(0, 0).isEmpty())
            bar->buttonSend->setEnabled(true);
        bar->buttonEdit->setChecked(false);
        bar->buttonGraph->setChecked(false);
        bar->buttonView->setChecked(true);
    }
    bar->buttonEdit->setEnabled(true);
    bar->buttonGraph->setEnabled(true);
    bar->buttonView->setEnabled(true);
}

bool windowMain::_MenuViewEditor_Action()
{
    initProtocolMenu();
    setViewMode(ViewMode::Editor);
    return true;
}

bool windowMain::_MenuViewGraph_Action()
{
    initProtocolMenu();
    setViewMode(ViewMode::Graph);
    if (bDoRefresh)
        refreshOutputList();
    return true;
}

bool windowMain::_MenuViewData_Action()
{
    initProtocolMenu();
    setViewMode(ViewMode::Preview);
    if (bDoRefresh)
        refreshOutputList();
    return true;
}
