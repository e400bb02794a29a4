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
    setStatusLine(emptyStatusLine(sActiveProtocolText));
    aWind = QStringList { Lingua::kDirN(), Lingua::kDirNNE(), Lingua::kDirNE(), Lingua::kDirENE(),
        Lingua::kDirE(), Lingua::kDirESE(), Lingua::kDirSE(), Lingua::kDirSSE(), Lingua::kDirS(),
        Lingua::kDirSSW(), Lingua::kDirSW(), Lingua::kDirWSW(), Lingua::kDirW(), Lingua::kDirWNW(),
        Lingua::kDirNW(), Lingua::kDirNNW(), Lingua::kDirN() };
    aMonth = QStringList { Lingua::kMonthJanuary(), Lingua::kMonthFebruary(), Lingua::kMonthMarch(),
        Lingua::kMonthApril(), Lingua::kMonthMay(), Lingua::kMonthJune(), Lingua::kMonthJuly(),
        Lingua::kMonthAugust(), Lingua::kMonthSeptember(), Lingua::kMonthOctober(), Lingua::kMonthNovember(),
        Lingua::kMonthDecember() };
    if (App* app = App::instance()) {
        fillIDRows(cmbUser, app->aUserID, cmbSite, app->aSiteID);
        app->setAppearance();
    }
    setControlTopAndHeight(popView, popView->mapTo(content(), QPoint(0, 0)).y() - 1, popView->height());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void windowMain::updateStatusLine()
{
    setStatusLine(lstImport->rowCount() == 0
            ? emptyStatusLine(sActiveProtocolText)
            : checkedStatusLine(sActiveProtocolText, lstImport->rowCount(), vChecked));
}

void windowMain::setStatusLine(const StatusLine& line)
{
    // The caption is what gives way when the line is longer than its room.
    lblStatus->setText(line.caption, line.counts);
}
