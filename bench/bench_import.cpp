// Imports generated CSV files of 100,000 and 1,000,000 lines (a date/time
// and eight numbers each) into the main window through the program's own
// import, without its file and delimiter dialogs, and prints the time taken
// and the peak memory of the process; then unchecks and checks all rows
// through the Check / Uncheck box. Two more shapes are timed from the
// import to the end of the first paint of the editor list: one line of many
// fields, and one line with a single huge cell. On one line of many fields,
// the lists of its columns are timed until they are open.
//
//   bench_import              all of them, each in a fresh process
//   bench_import LINES        one file of LINES lines in this process
//   bench_import fields N     one line of N fields in this process
//   bench_import cell MB      one line whose second field is MB megabytes
//   bench_import edit N F     N lines of F fields: the first edit of a cell
//                             (the rows kept as lines get their cells), then,
//                             after a search, one more edit and one Replace
//   bench_import columns N [menu|find|time]
//                             one line of N fields: the time until the
//                             variable list's column menu, the find tools'
//                             column box or the time-column box (each of
//                             them without the last argument, each in a
//                             process of its own) is open and painted; for
//                             the menu also until a column chosen from it
//                             by keys is in place

#include "app/app.h"
#include "app/seams.h"
#include "benchsupport.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

int benchOne(int lines)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!writeSample(path, lines)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const double fileMb = double(QFileInfo(path).size()) / 1e6;

    windowMain* window = windowMain::instance();
    window->show();
    QCoreApplication::processEvents();
    const long before = statusKb("VmHWM:");

    QElapsedTimer timer;
    timer.start();
    const bool imported = window->importCSVFile(path, QStringLiteral(";"));
    const qint64 importMs = timer.elapsed();
    QCoreApplication::processEvents(); // lay out and paint the new rows
    const qint64 shownMs = timer.elapsed();
    const long after = statusKb("VmHWM:");

    if (!imported || window->lstImport->rowCount() != lines || window->lstImport->columnCount() != 10
        || window->lstExport->rowCount() != lines) {
        std::fprintf(stderr, "unexpected result: %d rows, %d columns\n", window->lstImport->rowCount(),
            window->lstImport->columnCount());
        return 1;
    }
    // Unchecking every row through the Check / Uncheck box, then checking
    // them again: one pass over the selection and one recount each.
    window->lstImport->selectAll();
    QCoreApplication::processEvents();
    timer.restart();
    window->chkMarkUnmark_Action();
    const qint64 uncheckMs = timer.elapsed();
    const qint64 uncheckedCount = window->vChecked;
    timer.restart();
    window->chkMarkUnmark_Action();
    const qint64 checkMs = timer.elapsed();
    if (uncheckedCount != 0 || window->vChecked != lines) {
        std::fprintf(stderr, "unexpected counts: %lld after unchecking, %lld after checking\n",
            qlonglong(uncheckedCount), qlonglong(window->vChecked));
        return 1;
    }

    const double peakMb = double(after) * 1024.0 / 1e6;
    const double beforeMb = double(before) * 1024.0 / 1e6;
    std::printf("%8d lines, %5.1f MB: import %5lld ms (%5lld ms with the first paint); peak RSS %6.1f MB = "
                "%.2f x the file; before the import %5.1f MB, growth %.2f x the file\n",
        lines, fileMb, qlonglong(importMs), qlonglong(shownMs), peakMb, peakMb / fileMb, beforeMb,
        (peakMb - beforeMb) / fileMb);
    std::printf(
        "%8s  uncheck all %lld ms, check all %lld ms\n", "", qlonglong(uncheckMs), qlonglong(checkMs));
    return 0;
}

// Imports `path` and paints the window once, then prints the times, the
// peak memory and the shape of the editor list.
int importAndPaint(const QString& path, const char* what)
{
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    windowMain* window = windowMain::instance();
    window->show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    const bool imported = window->importCSVFile(path, QStringLiteral(";"));
    const qint64 importMs = timer.elapsed();
    // Painted straight away rather than left to the event loop, so that the
    // time surely includes a paint of the editor list.
    window->lstImport->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 shownMs = timer.elapsed();
    const long peakKb = statusKb("VmHWM:");
    if (!imported || window->lstImport->rowCount() != 1) {
        std::fprintf(stderr, "unexpected result: %d rows\n", window->lstImport->rowCount());
        return 1;
    }
    std::printf("%s, %6.1f MB: import %5lld ms (%5lld ms with the first paint); peak RSS %6.1f MB; "
                "%d columns\n",
        what, fileMb, qlonglong(importMs), qlonglong(shownMs), double(peakKb) * 1024.0 / 1e6,
        window->lstImport->columnCount());
    return 0;
}

// Writes one line of `fields` short fields (numbers below 1000) to `path`.
bool writeWideLine(const QString& path, int fields)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    QByteArray line;
    for (int k = 0; k < fields; ++k) {
        if (k > 0)
            line.append(';');
        line.append(QByteArray::number(k % 1000));
    }
    line.append('\n');
    if (file.write(line) != line.size() || !file.flush()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Shows the window and imports `path` into it, the new rows painted; false
// (and said) when the import failed.
bool importIntoShownWindow(const QString& path)
{
    windowMain* window = windowMain::instance();
    window->show();
    QCoreApplication::processEvents();
    if (!window->importCSVFile(path, QStringLiteral(";"))) {
        std::fprintf(stderr, "could not import %s\n", qPrintable(path));
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// One line of `fields` short fields: the column widths are set for each.
int benchFields(int fields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    if (!dir.isValid() || !writeWideLine(path, fields))
        return 1;
    char what[64];
    std::snprintf(what, sizeof what, "one line of %7d fields", fields);
    return importAndPaint(path, what);
}

// What `bench_import columns` opens.
enum class ColumnList { Menu, FindColumn, TimeColumn };

// Opens one of the lists of a file of one line of `fields` fields: the
// variable list's column menu (Space on the first row's Column cell), the
// find tools' column box or the time-column box; prints the time from the
// key or the call until the list is on the screen and painted, then closes
// it with Escape.
int benchColumnList(int fields, ColumnList list)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    if (!dir.isValid() || !writeWideLine(path, fields) || !importIntoShownWindow(path))
        return 1;
    windowMain* window = windowMain::instance();
    const long before = statusKb("VmRSS:");

    QElapsedTimer timer;
    qint64 shownMs = -1;
    // Takes the time once the pop-up is up and painted, and closes it.
    const auto closeShown = [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        popup->repaint();
        if (shownMs < 0)
            shownMs = timer.elapsed();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popup->focusWidget() ? popup->focusWidget() : popup, &escape);
        return true;
    };
    const char* what = "";
    if (list == ColumnList::Menu) {
        what = "the column menu";
        // The menu runs its own event loop: the timer finds it there.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, closeShown);
        poll.start(0);
        window->pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
        window->lstVariables->setFocus();
        window->lstVariables->setCurrentIndex(window->lstVariables->store()->index(0, 1));
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        timer.start();
        QApplication::sendEvent(window->lstVariables, &space);
    } else {
        QComboBox* box = list == ColumnList::FindColumn ? window->popColumn : window->cmbColumn;
        what = list == ColumnList::FindColumn ? "popColumn" : "cmbColumn";
        window->pnlSidebar->setCurrentIndex(
            int(list == ColumnList::FindColumn ? SidebarPage::Tools : SidebarPage::Setup));
        QCoreApplication::processEvents();
        timer.start();
        box->showPopup();
        QCoreApplication::processEvents();
        if (!closeShown())
            shownMs = -1;
        QCoreApplication::processEvents();
    }
    const double grownMb = double(statusKb("VmRSS:") - before) / 1024.0;
    if (shownMs < 0) {
        std::fprintf(stderr, "%s did not open\n", what);
        return 1;
    }
    std::printf("%8d columns: %-16s open and painted in %6lld ms, resident memory %+7.1f MB\n", fields, what,
        qlonglong(shownMs), grownMb);
    if (list != ColumnList::Menu)
        return 0;

    // Once more, the last column chosen by keys (Up goes from no item to
    // the last): the choice names the columns again and fills both column
    // boxes again.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const Qt::Key key : { Qt::Key_Up, Qt::Key_Return }) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(popup->focusWidget() ? popup->focusWidget() : popup, &press);
            }
        }
    });
    answer.start(0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    timer.restart();
    QApplication::sendEvent(window->lstVariables, &space);
    const qint64 chosenMs = timer.elapsed();
    if (window->aVariables[0][1] != QString::number(fields)) {
        std::fprintf(
            stderr, "the last column was not chosen: \"%s\"\n", qPrintable(window->aVariables[0][1]));
        return 1;
    }
    std::printf(
        "%8d columns: %-16s the last column chosen by keys in %6lld ms\n", fields, what, qlonglong(chosenMs));
    return 0;
}

// One line of a date/time, a cell of `megabytes` MB of words, and a number.
int benchHugeCell(int megabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.csv"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk.append("lorem ipsum dolor ");
    chunk.truncate(1 << 20);
    bool ok = file.write("2024.03.01 00:00;") > 0;
    for (int k = 0; ok && k < megabytes; ++k)
        ok = file.write(chunk) == chunk.size();
    ok = ok && file.write(";12,5\n") > 0 && file.flush();
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    char what[64];
    std::snprintf(what, sizeof what, "one line, one cell of %4d MB", megabytes);
    return importAndPaint(path, what);
}

// The cost of changing a file kept as lines: the first edit gives every row
// its cells; after a search (whose matches share the file's text) an edit and
// a Replace must cost about one cell.
int benchEdits(int lines, int fields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edit.csv"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    QByteArray text;
    for (int row = 0; row < lines; ++row) {
        for (int k = 0; k < fields; ++k) {
            if (k > 0)
                text.append(';');
            text.append(QByteArray::number((row * 7 + k * 13) % 1000));
            text.append(",5");
        }
        text.append('\n');
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    if (file.write(text) != text.size() || !file.flush()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    if (!importIntoShownWindow(path))
        return 1;
    windowMain* window = windowMain::instance();
    QElapsedTimer timer;
    const auto step = [&](const char* what, const std::function<void()>& change) {
        const long before = statusKb("VmRSS:");
        timer.start();
        change();
        const qint64 ms = timer.elapsed();
        QCoreApplication::processEvents();
        std::printf("%8d lines x %d fields, %6.1f MB: %-28s %5lld ms, resident memory %+7.1f MB\n", lines,
            fields, fileMb, what, qlonglong(ms), double(statusKb("VmRSS:") - before) / 1024.0);
    };
    step("first edit of a cell", [&] { window->lstImport->setCell(5, 3, QStringLiteral("edited")); });
    window->popColumn->setCurrentIndex(3);
    window->popOperator->setCurrentIndex(2); // is equal to
    window->cmbFind->setEditText(QStringLiteral("20.5"));
    step("a search", [&] { window->findString(window->cmbFind->currentText()); });
    step("an edit after the search", [&] { window->lstImport->setCell(6, 3, QStringLiteral("edited too")); });
    window->cmbReplace->setEditText(QStringLiteral("replaced"));
    window->lstMatches->setListIndex(0);
    step("Replace (and the new search)", [&] { window->btnReplace_Action(); });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        QStandardPaths::setTestModeEnabled(true);
        App app(argc, argv);
        Seams::messageHook
            = [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
        if (argc > 2 && std::strcmp(argv[1], "fields") == 0)
            return benchFields(std::atoi(argv[2]));
        if (argc > 2 && std::strcmp(argv[1], "cell") == 0)
            return benchHugeCell(std::atoi(argv[2]));
        if (argc > 3 && std::strcmp(argv[1], "edit") == 0)
            return benchEdits(std::atoi(argv[2]), std::atoi(argv[3]));
        if (argc == 3 && std::strcmp(argv[1], "columns") == 0) {
            for (const char* which : { "menu", "find", "time" }) {
                const std::string command
                    = std::string("\"") + argv[0] + "\" columns " + argv[2] + " " + which;
                if (std::system(command.c_str()) != 0)
                    return 1;
            }
            return 0;
        }
        if (argc > 3 && std::strcmp(argv[1], "columns") == 0) {
            const QByteArray which = argv[3];
            if (which != "menu" && which != "find" && which != "time") {
                std::fprintf(stderr, "columns N takes menu, find or time\n");
                return 2;
            }
            return benchColumnList(std::atoi(argv[2]),
                which == "menu"       ? ColumnList::Menu
                    : which == "find" ? ColumnList::FindColumn
                                      : ColumnList::TimeColumn);
        }
        return benchOne(std::atoi(argv[1]));
    }
    // Each size in a process of its own, so that each peak is its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    printThreads();
    std::printf(
        "target for 1,000,000 lines: the import in at most 250 ms, a peak of at most 2.5 x the file\n");
    std::fflush(stdout);
    for (const char* args : { "100000", "1000000", "fields 200000", "fields 1000000", "cell 200",
             "edit 1000000 32", "columns 100000", "columns 1000000" }) {
        const int status = std::system((std::string("\"") + argv[0] + "\" " + args).c_str());
        if (status != 0)
            return 1;
    }
    return 0;
}
