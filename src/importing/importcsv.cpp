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

#include <memory>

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
    // was, and what was made is let go before the user is told. Only then
    // does the window give up the earlier file and take the new one.
    struct Imported {
        CsvError error = CsvError::None;
        int rows = 0;
        int columns = 0;
        std::unique_ptr<ListStore> editorRows;
        std::unique_ptr<ListStore> recordRows;
        QString widths;
        QStringList headings;
        QStringList numbers;
        ListBox::RoomToShow room;
    };
    CsvError error = CsvError::None;
    const bool built = Seams::withRoom(
        [&] {
            Imported imported;
            CsvLinesResult split = readCsvFileLines(path, separator);
            imported.error = split.error;
            if (imported.error != CsvError::None)
                return imported;
            imported.rows = int(split.lines.rowCount());
            imported.columns = int(split.lines.columns);
            imported.editorRows = std::make_unique<ListStore>();
            fillEditorRows(*imported.editorRows, std::move(split.lines), separator);
            // One empty record row per line, until records are assembled.
            imported.recordRows = std::make_unique<ListStore>();
            imported.recordRows->configureLike(*lstExport->store());
            imported.recordRows->appendBlankRows(imported.rows);
            QStringList widths { QStringLiteral("25") };
            imported.headings.reserve(imported.columns);
            imported.numbers.reserve(imported.columns);
            for (int k = 1; k <= imported.columns; ++k) {
                widths << QStringLiteral("150");
                imported.headings << Lingua::kColumn() + QLatin1Char(' ') + QString::number(k);
                imported.numbers << QString::number(k);
            }
            imported.widths = widths.join(QLatin1Char(','));
            imported.room = ListBox::RoomToShow(2 * qint64(imported.rows));
            return imported;
        },
        [&](Imported& imported) {
            error = imported.error;
            if (error != CsvError::None)
                return;
            const int rows = imported.rows;
            const int columns = imported.columns;
            // From here the previous data is gone; the views get the room
            // kept for them.
            resetUI();
            // The widths come before the columns, so that the columns get
            // their widths as they are added, in one pass.
            lstImport->setColumnWidths(imported.widths);
            lstImport->setColumnCount(columns + 1);
            lstImport->setHeading(0, QStringLiteral(" "));
            for (int k = 1; k <= columns; ++k)
                lstImport->setHeading(k, imported.headings.at(k - 1));
            imported.room.release();
            lstImport->store()->takeRows(*imported.editorRows);
            lstExport->store()->takeRows(*imported.recordRows);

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
                // Each box takes its items in one go rather than one signal
                // and one update per column.
                for (int k = 1; k <= columns; ++k)
                    lstImport->setColumnType(k, ListStore::TypeTextField);
                popColumn->addItems(imported.headings);
                cmbColumn->addItems(imported.numbers);
                popColumn->setCurrentIndex(0);
                // Rows are offered, none is chosen: the time column stays
                // unnamed.
                cmbColumn->setCurrentIndex(-1);
                cmbColumn->setEditText(QString());
            }
            // The rows came checked.
            lstImport->setColumnType(0, ListStore::TypeCheckBox);
            mSetButtons(viewMode());
        });
    if (!built)
        return false;
    if (error != CsvError::None) {
        Seams::showMessage(error == CsvError::OutOfBounds ? Lingua::kOutOfBounds() : Lingua::kNotSupported());
        return false;
    }
    return true;
}
