// Saves pictures of the main window's pages, for looking at the layout:
// the Editor view with the sidebar's Setup page and with its Tools page, the
// Graph view and the Preview view, and the Graph and Preview views with air
// temperature records chosen from the Atmosphere menu; each at two window
// sizes, in the light palette and in a dark one ("light-" and "dark-" in the
// file names). The pictures are taken from the window system, as the window
// stands on the screen. Usage:
//   mesolyn_screenshots OUTPUT_FOLDER
// The per-user folders are redirected to a test location, so no preferences
// are read or written.
#include "app/app.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "darkpalette.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <cstdio>

namespace {
// A few rows in the editor list, brought in through the program's import.
bool fillEditor(windowMain* w)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shots.csv"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    for (int r = 0; r < 12; ++r) {
        file.write(QStringLiteral("2024.05.%1 12:00;%2;%3\n")
                       .arg(r + 1, 2, 10, QLatin1Char('0'))
                       .arg(12.5 + r * 0.25)
                       .arg(60 + r)
                       .toUtf8());
    }
    file.close();
    return w->importCSVFile(path, QStringLiteral(";"));
}

void setContentSize(windowMain* w, QSize size)
{
    for (int i = 0; i < 3 && w->content()->size() != size; ++i) {
        w->resize(w->size() + size - w->content()->size());
        QCoreApplication::processEvents();
    }
}

// Saves the window as the window system holds it, not painted afresh, so
// that a part the window failed to repaint shows in the picture as it does
// on the screen.
bool save(windowMain* w, const QString& path)
{
    // Let the window paint and hand its pixels to the window system.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QCoreApplication::processEvents();
    if (!w->screen()->grabWindow(w->winId()).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Shows view `mode` as its toolbar button does (and sidebar page `sidebar`
// in the Editor view).
void show(windowMain* w, ViewMode mode, SidebarPage sidebar)
{
    w->setViewMode(mode);
    w->pnlSidebar->setCurrentIndex(int(sidebar));
    w->segSideBar->setSelected(int(SidebarSegment::Setup), sidebar == SidebarPage::Setup);
    w->segSideBar->setSelected(int(SidebarSegment::Tools), sidebar == SidebarPage::Tools);
}
} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;

    windowMain* w = windowMain::instance();
    w->setWindowState(Qt::WindowNoState);
    w->show();
    if (!fillEditor(w)) {
        std::fprintf(stderr, "cannot import the sample rows\n");
        return 1;
    }

    const QPalette light = QApplication::palette();
    const QSize sizes[] = { QSize(800, 704), QSize(1600, 924) };
    // Each view in both palettes at both sizes, `records` naming the files
    // of the views with records.
    auto shootAll = [&](bool records) {
        bool shot = true;
        for (bool dark : { false, true }) {
            QApplication::setPalette(dark ? darkPalette() : light);
            for (QSize size : sizes) {
                setContentSize(w, size);
                const QString prefix = QLatin1String(dark ? "dark-" : "light-");
                const QString suffix = QStringLiteral("%1-%2x%3.png")
                                           .arg(QLatin1String(records ? "-records" : ""))
                                           .arg(size.width())
                                           .arg(size.height());
                show(w, ViewMode::Editor, SidebarPage::Setup);
                shot &= save(w, out.filePath(prefix + QStringLiteral("editor-setup") + suffix));
                show(w, ViewMode::Editor, SidebarPage::Tools);
                shot &= save(w, out.filePath(prefix + QStringLiteral("editor-tools") + suffix));
                show(w, ViewMode::Graph, SidebarPage::Setup);
                shot &= save(w, out.filePath(prefix + QStringLiteral("graph") + suffix));
                show(w, ViewMode::Preview, SidebarPage::Setup);
                shot &= save(w, out.filePath(prefix + QStringLiteral("preview") + suffix));
            }
        }
        QApplication::setPalette(light);
        return shot;
    };
    bool ok = shootAll(false);

    // Records: column 1 is the time, column 2 the air temperature in °C;
    // the protocol is chosen from the Atmosphere menu in the Preview view.
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->cmbColumn_Change();
    w->aVariables[0][1] = QStringLiteral("2");
    w->aVariables[0][2] = QStringLiteral("°C");
    w->mNameColumns();
    w->numOfChecked();
    w->tlbMain_Action(w->tlbMain->buttonView);
    bool chosen = false;
    if (QMenu* menu = w->tlbMain->buttonAtmosphere->menu()) {
        for (QAction* item : menu->actions()) {
            if (item->text() == Lingua::kProtocolATM()) {
                item->trigger();
                chosen = true;
            }
        }
    }
    if (!chosen) {
        std::fprintf(stderr, "the Atmosphere menu offers no air temperature\n");
        return 1;
    }
    // A statistics line is drawn, and the status line is as long as the
    // longest protocol captions make it.
    w->lstStats->setCellCheck(9, 0, true);
    w->setStatusLine(
        checkedStatusLine(QStringLiteral("Surface water dissolved oxygen (SWDO)"), 250000, 250000));
    ok &= shootAll(true);
    return ok ? 0 : 1;
}
