// Choosing a protocol as the user does, on a file of 1,000,000 lines (a date
// and eight readings): the file imported, every row checked, three air
// temperatures assigned, Preview shown, then Atmosphere > ATM chosen through
// the sphere menu's handler, timed until the window has painted: records,
// statistics, value list, status line and first paint. Then the same in
// the Graph view, and the graph's first paint after the new records at
// detail 100 on its own.
//
// Targets (all cores): the choice at most 0.3 s, the graph's first paint at
// most 20 ms. MESOLYN_THREADS=1 measures with one thread.
//
//   bench_protocol [lines]     default 1000000

#include "app/app.h"
#include "app/lingua.h"
#include "benchsupport.h"
#include "controls/canvas.h"
#include "controls/listbox.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace {

QAction* menuItem(QToolButton* button, const QString& text)
{
    if (!button->menu())
        return nullptr;
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The window's events handled, so that what was changed has been painted.
void paintNow(windowMain* w)
{
    QApplication::processEvents();
    w->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!dir.isValid() || !writeSample(path, lines)) {
        std::fprintf(stderr, "could not write the sample file\n");
        return 1;
    }

    windowMain* w = windowMain::instance();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1400, 900);
    w->show();
    QApplication::processEvents();
    if (!w->importCSVFile(path, QStringLiteral(";"))) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    paintNow(w);
    w->cmbUser->setEditText(QStringLiteral("U1 (Observer)"));
    w->cmbSite->setEditText(QStringLiteral("S1 (Garden)"));
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->vTime = 1;
    // The date format that reads the sample's "2024.03.01 00:00".
    for (int i = 0; i < w->popFormat->count(); ++i) {
        w->popFormat->setCurrentIndex(i);
        if (w->parseDate(QStringLiteral("2024.03.01 00:00")) != QLatin1String("X"))
            break;
    }
    w->aVariables[0][1] = QStringLiteral("2");
    w->aVariables[0][2] = QStringLiteral("°C");
    w->aVariables[1][1] = QStringLiteral("3");
    w->aVariables[1][2] = QStringLiteral("°F");
    w->aVariables[2][1] = QStringLiteral("4");
    w->aVariables[2][2] = QStringLiteral("K");
    toolbarWindowMain* bar = w->tlbMain;

    std::printf("%d rows, %lld checked; ", w->lstImport->rowCount(), static_cast<long long>(w->vChecked));
    printThreads();

    const struct {
        QToolButton* view;
        const char* name;
    } views[] = { { bar->buttonView, "Preview" }, { bar->buttonGraph, "Graph" } };
    for (const auto& view : views) {
        w->tlbMain_Action(view.view);
        paintNow(w);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // tlbMain_Action fills the sphere menus from the set-up.
            QAction* atm = menuItem(bar->buttonAtmosphere, Lingua::kProtocolATM());
            if (!atm) {
                std::fprintf(stderr, "no ATM item in the Atmosphere menu\n");
                return 1;
            }
            QElapsedTimer timer;
            timer.start();
            w->tlbMain_DropDownMenuAction(bar->buttonAtmosphere, atm);
            const double chosen = double(timer.nsecsElapsed()) / 1e9;
            paintNow(w);
            const double painted = double(timer.nsecsElapsed()) / 1e9;
            std::printf("%-7s ATM chosen: %d records in %.3f s, painted at %.3f s; target 0.3 s\n", view.name,
                w->lstExport->rowCount(), chosen, painted);
        }
    }

    // The graph's first paint after new records, at detail 100.
    app.vDetail = 100;
    QAction* atm = menuItem(bar->buttonAtmosphere, Lingua::kProtocolATM());
    for (int repeat = 0; repeat < 3; ++repeat) {
        w->tlbMain_DropDownMenuAction(bar->buttonAtmosphere, atm);
        QElapsedTimer timer;
        timer.start();
        w->cnvPlot->repaint();
        std::printf("graph first paint after new records (detail 100): %.1f ms; target 20 ms\n",
            double(timer.nsecsElapsed()) / 1e6);
    }
    return 0;
}
