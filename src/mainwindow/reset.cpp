// The return to the empty state: no rows, no records, no protocol, no time
// column, the catalogue at its defaults and every choice at its start value.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

void windowMain::resetUI()
{
    segSideBar->setSelected(int(SidebarSegment::Setup), false);
    segSideBar->setSelected(int(SidebarSegment::Tools), false);
    segSideBar->setEnabled(false);
    pnlSidebar->setCurrentIndex(int(SidebarPage::Empty));

    vTime = -1;
    sActiveProtocol.clear();
    sActiveProtocolText = Lingua::kNoProtocol();
    sSetMode.clear();
    bShowMarker = false;
    bShowStatistics = false;

    resetVariables(59);

    setStatusLine(emptyStatusLine(sActiveProtocolText));

    lstImport->removeAllRows();
    lstImport->setColumnCount(1);
    lstImport->clearHeadings();
    lstImport->setHasHeading(false);
    lstImport->setScrollPositionX(0);

    lstExport->removeAllRows();
    lstExport->clearHeadings();
    lstExport->setHasHeading(false);
    lstExport->setEnabled(false);
    lstExport->setVerticalScrollBarShown(false);
    lstExport->setHorizontalScrollBarShown(false);

    lstMatches->removeAllRows();
    // No highlight may outlive its match rows onto the next file's cells.
    highlightRemove();
    chkMarkUnmark->setEnabled(false);

    segSelect->setEnabled(false);
    segSelect->setSelected(int(Graph::SelectionMode::Cursor), true);
    segSelect->setSelected(int(Graph::SelectionMode::Section), false);
    vSelectionMode = qint64(Graph::SelectionMode::Cursor);
    vMarkX1 = 0;
    vMarkX2 = 0;

    popUTC->setCurrentIndex(14);
    popFormat->setCurrentIndex(0);
    popProtocol->setCurrentIndex(0);

    {
        // The find field still holds its text here: a column or operator
        // choice would search again, over rows already gone, while the
        // match list is empty anyway.
        const QSignalBlocker columnBlocker(popColumn);
        const QSignalBlocker operatorBlocker(popOperator);
        popColumn->clear();
        popColumn->addItem(Lingua::kAll());
        popColumn->setCurrentIndex(0);
        popOperator->setCurrentIndex(0);
    }

    popView->setEnabled(false);
    chkMaximumDetails->setEnabled(false);

    cmbUser->setEditText(QString());
    cmbSite->setEditText(QString());
    cmbColumn->setEditText(QString());
    cmbColumn->clear();
    cmbColumn->setEditText(QString());
    cmbFind->setEditText(QString());
    cmbFind->clear();
    cmbFind->setEditText(QString());
    cmbReplace->setEditText(QString());
    cmbReplace->clear();
    cmbReplace->setEditText(QString());

    for (int row = 0; row < 15 && row < lstStats->rowCount(); ++row) {
        lstStats->setCellCheck(row, 0, false);
        lstStats->setCell(row, 2, QString());
    }
    lstValues->removeAllRows();

    btnReset->setEnabled(false);
    btnReplace->setEnabled(false);
    btnReplaceAll->setEnabled(false);

    tlbMain->buttonImport->setEnabled(true);
    tlbMain->buttonAtmosphere->setEnabled(false);
    tlbMain->buttonBiosphere->setEnabled(false);
    tlbMain->buttonHydrosphere->setEnabled(false);
    tlbMain->buttonPedosphere->setEnabled(false);
    tlbMain->buttonEdit->setEnabled(false);
    tlbMain->buttonEdit->setChecked(false);
    tlbMain->buttonGraph->setEnabled(false);
    tlbMain->buttonView->setEnabled(false);

    vTime = -1;
}
