// Saves pictures of the main window's pages, for looking at the layout:
// the Editor view with the sidebar's Setup page and with its Tools page, the
// Graph view and the Preview view, each at two window sizes, and the Preview
// view with air temperature records chosen from the Atmosphere menu. Usage:
//   mesolyn_screenshots OUTPUT_FOLDER
// The per-user folders are redirected to a test location, so no preferences
// are read or written.
#include "app/app.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QDir>
#include <QStackedWidget>
#include <QStandardPaths>
#include <cstdio>

namespace {
// A few rows in the editor list, as an import leaves them.
void fillEditor(windowMain* w)
{
    ListBox* list = w->lstImport;
    list->setColumnCount(4);
    list->setColumnType(0, ListBoxModel::TypeCheckBox);
    list->setHeading(0, QStringLiteral(" "));
    for (int c = 1; c < 4; ++c)
        list->setHeading(c, QStringLiteral("Column %1").arg(c));
    for (int r = 0; r < 12; ++r) {
        list->addRow({ QString(), QStringLiteral("2024.05.%1 12:00").arg(r + 1, 2, 10, QLatin1Char('0')),
            QString::number(12.5 + r * 0.25), QString::number(60 + r) });
        list->setCellCheck(r, 0, true);
    }
    list->setColumnWidths(QStringLiteral("25,150,150,150"));
    list->setHasHeading(true);
    w->segSideBar->setEnabled(true);
}

void setContentSize(windowMain* w, QSize size)
{
    for (int i = 0; i < 3 && w->content()->size() != size; ++i) {
        w->resize(w->size() + size - w->content()->size());
        QCoreApplication::processEvents();
    }
}

bool save(windowMain* w, const QString& path)
{
    QCoreApplication::processEvents();
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Shows view `mode` (and sidebar page `sidebar` in the Editor view).
void show(windowMain* w, int mode, int sidebar)
{
    w->pnlMode->setCurrentIndex(mode);
    w->pnlContext->setCurrentIndex(mode);
    w->pnlSidebar->setCurrentIndex(sidebar);
    w->segSideBar->setSelected(0, sidebar == 1);
    w->segSideBar->setSelected(1, sidebar == 2);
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
    fillEditor(w);

    bool ok = true;
    for (QSize size : { QSize(800, 704), QSize(1280, 800) }) {
        setContentSize(w, size);
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        show(w, 0, 1);
        ok &= save(w, out.filePath(QStringLiteral("editor-setup") + suffix));
        show(w, 0, 2);
        ok &= save(w, out.filePath(QStringLiteral("editor-tools") + suffix));
        show(w, 1, 1);
        ok &= save(w, out.filePath(QStringLiteral("graph") + suffix));
        show(w, 2, 1);
        ok &= save(w, out.filePath(QStringLiteral("preview") + suffix));
    }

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
    for (QSize size : { QSize(800, 704), QSize(1280, 800) }) {
        setContentSize(w, size);
        ok &= save(w, out.filePath(QStringLiteral("preview-records-%1x%2.png").arg(size.width()).arg(size.height())));
    }
    return ok ? 0 : 1;
}
