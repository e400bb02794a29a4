#pragma once
// Shared by the window tests: the test main, the start every test of the
// main window shares, and rows brought into the editor list through the
// program's own import.
#include "app/app.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "controls/menuitems.h"
#include "importing/windowimport.h"
#include "mailcatcher.h"
#include "mainwindow/windowmain.h"
#include "testdata.h"
#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

// Messages that would have been shown in a message box, in order.
inline QStringList& shownMessages()
{
    static QStringList messages;
    return messages;
}

// Runs a test object inside the program's own application object, with the
// per-user folders redirected to a test location and message boxes captured.
// Each test executable gets a home folder of its own, so tests that run at
// the same time never share a preferences file.
#define MESOLYN_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        qputenv("HOME", home.path().toLocal8Bit());                                                          \
        QStandardPaths::setTestModeEnabled(true);                                                            \
        App app(argc, argv);                                                                                 \
        Seams::messageHook = [](const QString& t) { shownMessages().append(t); };                            \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// ---- The start every test of the main window shares

// A test of the main window derives from this class, calls openWindow()
// first in its initTestCase() and startTest() first in its init(), and adds
// what is its own after them.
class WindowTest : public QObject {
public:
    ~WindowTest() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

protected:
    // How far the window comes up: on the screen, or also active, holding
    // the keyboard, for tests that type into it or press its shortcuts.
    enum class Show { Exposed, Active };
    // How each test function finds the window: as the one before left it,
    // or emptied of every file and set-up (windowMain::resetUI).
    enum class Start { AsLeft, Empty };

    windowMain* w = nullptr;
    // Every mail link the window hands over: no window test starts the
    // system's mail program.
    MailCatcher mail;

    // The program's one main window at its normal size, shown. False when
    // it does not come up as asked.
    [[nodiscard]] bool openWindow(Show show = Show::Exposed)
    {
        w = windowMain::instance();
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        w->setWindowState(Qt::WindowNoState);
        w->show();
        if (show == Show::Active) {
            w->activateWindow();
            return QTest::qWaitForWindowActive(w);
        }
        return QTest::qWaitForWindowExposed(w);
    }

    // What no test function may take over from the one before it: the
    // messages shown, the links mailed, and answers left in the seams
    // (files, dialogs, pop-up menus, a forced appearance, a failing
    // allocation, a file changed while it is read).
    void startTest(Start start = Start::AsLeft)
    {
        shownMessages().clear();
        mail.urls.clear();
        Seams::openFileHook = nullptr;
        Seams::saveFileHook = nullptr;
        Seams::fileDialogHook = nullptr;
        Seams::popupMenuHook = nullptr;
        Seams::tableAllocationHook = nullptr;
        Seams::fileSizeTakenHook = nullptr;
        Seams::darkAppearanceOverride.reset();
        windowImport::showHook = nullptr;
        if (start == Start::Empty)
            w->resetUI();
    }
};

// The items of variable-list row `row`'s column menu ("-" for a separator);
// none for a row without one.
inline QStringList columnMenuItems(const windowMain* w, int row)
{
    const std::unique_ptr<MenuItems> menu = w->columnMenu(row);
    return menu ? menu->texts() : QStringList();
}

// ---- Rows in the editor list, brought in as a user brings them

// Writes `rows` as the lines of a CSV file, each row's cells joined by
// ";", and imports the file with windowMain::importCSVFile, the way the
// Import command goes after its dialogs; the import checks every row.
// True when the editor list then holds exactly these texts from column 1
// on. False, with a warning saying why, when the import refused the file
// or could not carry a text as it stands: a cell holding a ";", a line
// break or a "," (which the import reads as a decimal comma, "."), a row
// without any text (an empty line, which the import passes over), or a
// row shorter than one before it ("Out of bounds").
[[nodiscard]] inline bool importRows(windowMain* w, const QList<QStringList>& rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QByteArray text;
    for (const QStringList& row : rows)
        text += row.join(QLatin1Char(';')).toUtf8() + '\n';
    if (!dir.isValid() || !writeAll(path, text)) {
        qWarning("importRows: cannot write %s", qPrintable(path));
        return false;
    }
    const qsizetype messages = shownMessages().size();
    if (!w->importCSVFile(path, QStringLiteral(";"))) {
        qWarning("importRows: the import refused the rows: %s",
            qPrintable(shownMessages().mid(messages).join(QStringLiteral(", "))));
        return false;
    }
    int columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, int(row.size()));
    if (w->lstImport->rowCount() != rows.size() || w->lstImport->columnCount() != columns + 1) {
        qWarning("importRows: %d rows of %d columns came in, not %d of %d", w->lstImport->rowCount(),
            w->lstImport->columnCount() - 1, int(rows.size()), columns);
        return false;
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 1; c <= columns; ++c) {
            const QString cell = w->lstImport->cell(r, c);
            if (cell != rows[r].value(c - 1)) {
                qWarning("importRows: row %d, column %d reads \"%s\", not \"%s\"", r, c, qPrintable(cell),
                    qPrintable(rows[r].value(c - 1)));
                return false;
            }
        }
    }
    return true;
}

// Checks each editor row or not as `checked(row)` says, changing only the
// rows that differ, as clicks on their check boxes would, and has the
// window count the checked rows again.
template <typename Checked> void setRowChecks(windowMain* w, Checked checked)
{
    for (int r = 0; r < w->lstImport->rowCount(); ++r) {
        const bool wanted = checked(r);
        if (w->lstImport->cellCheck(r, 0) != wanted)
            w->lstImport->setCellCheck(r, 0, wanted);
    }
    w->numOfChecked();
}

// Imports three lines of `dataColumns` numbers, row r holding r * 10 + c in
// data column c; all three rows come checked. Without data columns the file
// is empty, and so is the list: a file has no rows without fields.
[[nodiscard]] inline bool importNumbers(windowMain* w, int dataColumns)
{
    QList<QStringList> rows;
    for (int r = 0; r < 3 && dataColumns > 0; ++r) {
        QStringList cells;
        for (int c = 1; c <= dataColumns; ++c)
            cells << QString::number(r * 10 + c);
        rows << cells;
    }
    return importRows(w, rows);
}
