// The main window's open event: first status line, compass and month
// tables, the user and site rows, the icons, and the maximised window.
#include "app/app.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/idcombos.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>
#include <QLabel>

void windowMain::Event_Open()
{
    sActiveProtocolText = Lingua::kNoProtocol();
    lblStatus->setText(sActiveProtocolText + Lingua::kNoEntries());
    aWind = QStringList { Lingua::kDirN(), Lingua::kDirNNE(), Lingua::kDirNE(), Lingua::kDirENE(),
        Lingua::kDirE(), Lingua::kDirESE(), Lingua::kDirSE(), Lingua::kDirSSE(), Lingua::kDirS(),
        Lingua::kDirSSW(), Lingua::kDirSW(), Lingua::kDirWSW(), Lingua::kDirW(), Lingua::kDirWNW(),
        Lingua::kDirNW(), Lingua::kDirNNW(), Lingua::kDirN() };
    aMonth = QStringList { Lingua::kMonthJanuary(), Lingua::kMonthFebruary(), Lingua::kMonthMarch(),
        Lingua::kMonthApril(), Lingua::kMonthMay(), Lingua::kMonthJune(), Lingua::kMonthJuly(),
        Lingua::kMonthAugust(), Lingua::kMonthSeptember(), Lingua::kMonthOctober(), Lingua::kMonthNovember(),
        Lingua::kMonthDecember() };
    if (App* app = App::instance()) {
        fillIDRows(cmbUser, app->aUserID);
        fillIDRows(cmbSite, app->aSiteID);
        app->setAppearance();
    }
    setControlTopAndHeight(popView, popView->mapTo(content(), QPoint(0, 0)).y() - 1, popView->height());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void windowMain::updateStatusLine()
{
    if (lstImport->rowCount() == 0) {
        lblStatus->setText(sActiveProtocolText + Lingua::kNoEntries());
        return;
    }
    lblStatus->setText(sActiveProtocolText + QStringLiteral(" / ") + QString::number(lstImport->rowCount())
        + Lingua::kEntries() + QString::number(vChecked) + Lingua::kSelected());
}
