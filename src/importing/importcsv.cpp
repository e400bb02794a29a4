// The CSV import: a file and its delimiter are asked for, the whole file is
// read and split, and only when it fits does the window give up what it had
// and take the new rows.
#include "app/lingua.h"
#include "app/seams.h"
#include "app/wholefile.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "importing/csvsplit.h"
#include "importing/editorrows.h"
#include "importing/statusline.h"
#include "importing/windowimport.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

void windowMain::importCSV()
{
    const QString path = Seams::openFileName(Lingua::kImport(), QStringLiteral("text/csv (*.csv)"));
    if (path.isEmpty())
        return;
    // A missing file or a folder is no choice: nothing changes. Anything
    // else that is not a regular file (a named pipe, a device) cannot be
    // read without blocking, and is refused at once.
    const QFileInfo chosen(path);
    if (!chosen.exists() || chosen.isDir())
        return;
    if (!isRegularFile(path)) {
        Seams::showMessage(Lingua::kNotSupported());
        return;
    }
    // Closing the dialog without OK cancels the import: nothing changes.
    if (!windowImport::instance()->showModalWithin(this))
        return;
    importCSVFile(path, sDelimiter);
}

bool windowMain::importCSVFile(const QString& path, const QString& delimiter)
{
    if (delimiter.size() != 1 || delimiter.at(0).unicode() >= 0x80) {
        Seams::showMessage(Lingua::kNotSupported());
        return false;
    }
    const char separator = char(delimiter.at(0).unicode());

    // The file is read and split, and its rows are put together in stores
    // of their own, while the window still shows the earlier file: whatever
    // does not fit in memory fails here, the window stays exactly as it
    // was, and what was made is let go before the user is told.
    CsvError error = CsvError::None;
    int rows = 0;
    if (!Seams::withRoom([&] {
            CsvLinesResult split = readCsvFileLines(path, separator);
            error = split.error;
            if (error != CsvError::None)
                return;
            rows = int(split.lines.rowCount());
            const int columns = int(split.lines.columns);
            ListStore editorRows;
            ListStore recordRows;
            fillEditorRows(editorRows, std::move(split.lines), separator);
            // One empty record row per line, until records are assembled.
            recordRows.configureLike(*lstExport->store());
            recordRows.appendBlankRows(rows);
            ListBox::RoomToShow room(2 * qint64(rows));

            // From here the previous data is gone; nothing below allocates
            // more than the headings, and the views get the room kept for
            // them.
            resetUI();
            // The widths come before the columns, so that the columns get
            // their widths as they are added, in one pass.
            QStringList widths { QStringLiteral("25") };
            for (int k = 1; k <= columns; ++k)
                widths << QStringLiteral("150");
            lstImport->setColumnWidths(widths.join(QLatin1Char(',')));
            lstImport->setColumnCount(columns + 1);
            lstImport->setHeading(0, QStringLiteral(" "));
            for (int k = 1; k <= columns; ++k)
                lstImport->setHeading(k, Lingua::kColumn() + QLatin1Char(' ') + QString::number(k));
            room.release();
            lstImport->store()->takeRows(editorRows);
            lstExport->store()->takeRows(recordRows);
        }))
        return false;
    if (error != CsvError::None) {
        Seams::showMessage(error == CsvError::OutOfBounds ? Lingua::kOutOfBounds() : Lingua::kNotSupported());
        return false;
    }
    const int columns = lstImport->columnCount() - 1;

    setWindowTitle(QFileInfo(path).fileName());
    vChecked = rows;
    setStatusLine(checkedStatusLine(sActiveProtocolText, rows, vChecked));
    segSideBar->setEnabled(true);
    segSideBar->setSelected(int(SidebarSegment::Setup), true);
    segSideBar->setSelected(int(SidebarSegment::Tools), false);
    pnlSidebar->setCurrentIndex(int(SidebarPage::Setup));
    lstImport->setHasHeading(true);
    {
        const QSignalBlocker columnBlocker(popColumn);
        const QSignalBlocker timeBlocker(cmbColumn);
        // Each box takes its items in one go rather than one signal and one
        // update per column.
        QStringList headings;
        QStringList numbers;
        headings.reserve(columns);
        numbers.reserve(columns);
        for (int k = 1; k <= columns; ++k) {
            lstImport->setColumnType(k, ListStore::TypeTextField);
            headings << lstImport->heading(k);
            numbers << QString::number(k);
        }
        popColumn->addItems(headings);
        cmbColumn->addItems(numbers);
        popColumn->setCurrentIndex(0);
        // Rows are offered, none is chosen: the time column stays unnamed.
        cmbColumn->setCurrentIndex(-1);
        cmbColumn->setEditText(QString());
    }
    // The rows came checked.
    lstImport->setColumnType(0, ListStore::TypeCheckBox);
    mSetButtons(viewMode());
    return true;
}
