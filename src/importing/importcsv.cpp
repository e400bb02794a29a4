// The CSV import: a file and its delimiter are asked for, the whole file is
// read and split, and only when it fits does the window give up what it had
// and take the new rows.
#include "app/lingua.h"
#include "app/seams.h"
#include "app/wholefile.h"
#include "controls/comborows.h"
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

    // The file is read and split, and its rows, its columns and the items
    // of the two column boxes are put together aside, while the window
    // still shows the earlier file: whatever does not fit in memory fails
    // here, the window stays exactly as it was, and what was made is let go
    // before the user is told. Only then does the window give up the
    // earlier file and take the new one, in steps that allocate nothing
    // that grows with the file. Should one of them run short all the same,
    // the window is emptied, as before any import, and the user is told.
    struct Imported {
        CsvError error = CsvError::None;
        int rows = 0;
        std::unique_ptr<ListStore> editorRows;
        std::unique_ptr<ListStore> recordRows;
        ListBox::ColumnSet editorColumns;
        ComboRows columnChoices; // the find tools' "All" and each heading
        ComboRows timeChoices; // the time column's number of each column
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
            const int columns = int(split.lines.columns);
            imported.editorRows = std::make_unique<ListStore>();
            fillEditorRows(*imported.editorRows, std::move(split.lines), separator);
            // One empty record row per line, until records are assembled.
            imported.recordRows = std::make_unique<ListStore>();
            imported.recordRows->configureLike(*lstExport->store());
            imported.recordRows->appendBlankRows(imported.rows);

            // Column 0 holds the checks, the file's columns editable texts.
            std::vector<QString> headings;
            headings.reserve(size_t(columns) + 1);
            headings.push_back(QStringLiteral(" "));
            std::vector<int> types(size_t(columns) + 1, ListStore::TypeTextField);
            types[0] = ListStore::TypeCheckBox;
            QString widths = QStringLiteral("25");
            widths.reserve(2 + 4 * qsizetype(columns));
            // (A QList's reserve() is no check of its allocation once the
            // list holds anything: each list is reserved while empty.)
            QStringList columnItems;
            columnItems.reserve(qsizetype(columns) + 1);
            columnItems.append(Lingua::kAll());
            QStringList numbers;
            numbers.reserve(columns);
            const QString prefix = Lingua::kColumn() + QLatin1Char(' ');
            for (int k = 1; k <= columns; ++k) {
                QString number = QString::number(k);
                // The list and the column box share each heading's text.
                headings.push_back(prefix + number);
                columnItems.append(headings.back());
                numbers.append(std::move(number));
                widths += QStringLiteral(",150");
            }
            imported.editorColumns = ListBox::ColumnSet(std::move(headings), std::move(types), widths);
            imported.columnChoices = std::make_unique<QStringListModel>(std::move(columnItems));
            imported.timeChoices = std::make_unique<QStringListModel>(std::move(numbers));
            imported.room = ListBox::RoomToShow(2 * qint64(imported.rows), qint64(columns) + 1);
            return imported;
        },
        [&](Imported& imported) {
            error = imported.error;
            if (error != CsvError::None)
                return;
            const int rows = imported.rows;
            // From here the previous data is gone; the views get the room
            // kept for them.
            resetUI();
            imported.room.release();
            lstImport->takeColumns(imported.editorColumns);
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
            putComboRows(popColumn, std::move(imported.columnChoices), 0);
            // Rows are offered, none is chosen: the time column stays
            // unnamed.
            putComboRows(cmbColumn, std::move(imported.timeChoices), -1);
            mSetButtons(viewMode());
        },
        Seams::Refusal::Told,
        [this] {
            resetUI();
            setWindowTitle(Lingua::kNewDocument());
        });
    if (!built)
        return false;
    if (error != CsvError::None) {
        Seams::showMessage(error == CsvError::OutOfBounds ? Lingua::kOutOfBounds() : Lingua::kNotSupported());
        return false;
    }
    return true;
}
