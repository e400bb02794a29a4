// Light and dark icons of the toolbar buttons and the graph-mode selector.
#include "app/pictures.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QToolButton>

void windowMain::applyAppearanceIcons(bool dark)
{
    toolbarWindowMain* bar = tlbMain;
    if (dark) {
        bar->buttonImport->setIcon(icoImportDarkMode());
        bar->buttonSend->setIcon(icoSendDarkMode());
        bar->buttonAtmosphere->setIcon(icoAtmosphereDarkMode());
        bar->buttonBiosphere->setIcon(icoBiosphereDarkMode());
        bar->buttonHydrosphere->setIcon(icoHydrosphereDarkMode());
        bar->buttonPedosphere->setIcon(icoPedosphereDarkMode());
        bar->buttonEdit->setIcon(icoEditDarkMode());
        bar->buttonGraph->setIcon(icoGraphDarkMode());
        bar->buttonView->setIcon(icoPreviewDarkMode());
        segSelect->setSegmentIcon(0, icoCursorDarkMode());
        segSelect->setSegmentIcon(1, icoSectionDarkMode());
    } else {
        bar->buttonImport->setIcon(icoImport());
        bar->buttonSend->setIcon(icoSend());
        bar->buttonAtmosphere->setIcon(icoAtmosphere());
        bar->buttonBiosphere->setIcon(icoBiosphere());
        bar->buttonHydrosphere->setIcon(icoHydrosphere());
        bar->buttonPedosphere->setIcon(icoPedosphere());
        bar->buttonEdit->setIcon(icoEdit());
        bar->buttonGraph->setIcon(icoGraph());
        bar->buttonView->setIcon(icoPreview());
        segSelect->setSegmentIcon(0, icoCursor());
        segSelect->setSegmentIcon(1, icoSection());
    }
}
