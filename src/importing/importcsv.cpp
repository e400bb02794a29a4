// The CSV import: a file and its delimiter are asked for, the whole file is
// read and split, and only when it fits does the window give up what it had
// and take the new rows.
#include "app/lingua.h"
#include "app/seams.h"
#include "app/wholefile.h"
#include "controls/listbox.h"
#include "controls/segmentedcontrol.h"
#include "importing/csvsplit.h"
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
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// The widest and longest lines an imported file may have for its rows to be
// kept as lines (see importCSVFile).
constexpr int kLineColumns = 32;
constexpr quint32 kLineBytes = 4096;

} // namespace

QString checkedStatusLine(const QString& protocolText, qint64 rows, qint64 checked)
{
    return protocolText + QStringLiteral(" / ") + QString::number(rows) + Lingua::kEntries()
        + QString::number(checked) + Lingua::kSelected();
}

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
    CsvLinesResult split = readCsvFileLines(path, char(delimiter.at(0).unicode()));
    if (split.error == CsvError::None
        && (split.lines.rowCount() >= INT_MAX || split.lines.columns >= INT_MAX / 2))
        split.error = CsvError::NotSupported; // more than the lists can address
    if (split.error != CsvError::None) {
        Seams::showMessage(
            split.error == CsvError::OutOfBounds ? Lingua::kOutOfBounds() : Lingua::kNotSupported());
        return false;
    }

    CsvLines lines = std::move(split.lines);
    const int rows = int(lines.rowCount());
    const int columns = int(lines.columns);
    const char cut = char(delimiter.at(0).unicode());

    // The new rows are put together in stores of their own while the window
    // still shows the earlier file: whatever does not fit in memory fails
    // here, and the window stays exactly as it was.
    ListBoxModel editorRows;
    ListBoxModel recordRows;
    try {
        if (Seams::tableAllocationHook)
            Seams::tableAllocationHook();
        editorRows.setColumns(columns + 1);
        // The store takes the file's text over and its cells point into it,
        // so the text is not copied. A file with one long line costs that
        // line's cells, not that many for every row.
        const QByteArray text = lines.text;
        lines.text = QByteArray();
        if (!editorRows.adoptText(text))
            throw std::length_error("the list cannot take the text");
        const char* const base = text.constData();
        // Cuts the line of a row again at the delimiter into `cells`, after
        // the empty check cell; the split has already made sure it has no
        // more fields than there are data columns.
        const auto cutLine = [&](int row, ListBoxModel::TextSpan* cells, int room) {
            quint32 at = lines.start[size_t(row)];
            const quint32 lineEnd = lines.end[size_t(row)];
            int k = 0;
            cells[k++] = ListBoxModel::TextSpan { 0, 0 };
            while (k < room) {
                const auto* next = static_cast<const char*>(std::memchr(base + at, cut, lineEnd - at));
                const quint32 fieldEnd = next ? quint32(next - base) : lineEnd;
                cells[k++] = ListBoxModel::TextSpan { at, fieldEnd - at };
                if (!next)
                    break;
                at = fieldEnd + 1;
            }
            return k;
        };
        // Rows as wide as the table keep only their lines' spans, and their
        // cells are cut again as they are read: that costs a scan of the
        // line up to the cell on each read, so only files of short lines and
        // a handful of columns are kept so (logger files are); others keep
        // an entry per cell.
        quint32 longest = 0;
        for (int row = 0; row < rows; ++row)
            longest = std::max(longest, lines.end[size_t(row)] - lines.start[size_t(row)]);
        if (lines.sameWidth && columns <= kLineColumns && longest <= kLineBytes) {
            if (!editorRows.adoptLines(std::move(lines.start), std::move(lines.end), cut, 1))
                throw std::length_error("the list cannot take the lines");
        } else {
            // An entry per cell; in a file that widens on the way, each row
            // keeps only its own cells.
            editorRows.reserveRows(rows, 0, lines.fields + rows);
            QVarLengthArray<ListBoxModel::TextSpan, 32> cells(columns + 1);
            for (int row = 0; row < rows; ++row)
                editorRows.appendRowSpans(cells.data(), cutLine(row, cells.data(), columns + 1));
        }
        lines = CsvLines();

        // One empty record row per line, until records are assembled.
        recordRows.setColumns(lstExport->columnCount());
        recordRows.appendBlankRows(rows);
    } catch (const std::exception&) {
        // The lists could not hold the file.
        Seams::showMessage(Lingua::kNotSupported());
        return false;
    }

    // From here the previous data is gone; nothing below allocates more
    // than the headings.
    resetUI();
    // The widths come before the columns, so that the columns get their
    // widths as they are added, in one pass.
    QStringList widths { QStringLiteral("25") };
    for (int k = 1; k <= columns; ++k)
        widths << QStringLiteral("150");
    lstImport->setColumnWidths(widths.join(QLatin1Char(',')));
    lstImport->setColumnCount(columns + 1);
    lstImport->setHeading(0, QStringLiteral(" "));
    for (int k = 1; k <= columns; ++k)
        lstImport->setHeading(k, Lingua::kColumn() + QLatin1Char(' ') + QString::number(k));
    lstImport->store()->takeRows(editorRows);
    lstExport->store()->takeRows(recordRows);

    setWindowTitle(QFileInfo(path).fileName());
    vChecked = rows;
    lblStatus->setText(checkedStatusLine(sActiveProtocolText, rows, vChecked));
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
            lstImport->setColumnType(k, ListBoxModel::TypeTextField);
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
    lstImport->setColumnType(0, ListBoxModel::TypeCheckBox);
    lstImport->setAllChecks(true);
    mSetButtons(viewMode());
    return true;
}
