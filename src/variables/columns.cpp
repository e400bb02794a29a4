// The editor list's headings and the time column, and the time-column
// chooser: both follow the catalogue's column assignments.
#include "app/lingua.h"
#include "app/numbers.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "records/numberformat.h"
#include "variables/catalogue.h"
#include "variables/freecolumns.h"
#include "variables/presetfile.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <vector>

void windowMain::mNameColumns()
{
    ++m_nameColumnsDepth;
    const int n = lstImport->columnCount();

    vTime = columnNumber(cmbColumn->currentText()).value_or(0);
    if (vTime >= n) {
        // A time column the editor list lacks names none: the record
        // assembly must never read a date/time cell from a missing column.
        // It is cleared without a message, as a typed entry would be.
        const QSignalBlocker blocker(cmbColumn);
        cmbColumn->setEditText(QString());
        vTime = 0;
    }

    for (int k = 1; k < n; ++k)
        lstImport->setHeading(k, Lingua::kColumn() + QLatin1Char(' ') + QString::number(k));
    if (vTime >= 1)
        lstImport->setHeading(int(vTime), Lingua::kTimeStamp());

    for (int row = 0; row < Catalogue::kRows; ++row) {
        // The number at the start of the text, unrounded: "2.5" names
        // column 2 and fits a list of three columns or more.
        const double c = leadingNumber(aVariables[size_t(row)][1]);
        if (c < 1)
            continue; // "-", " ", "(n)" and the like hold no column
        if (c < n) {
            lstImport->setHeading(int(c), aVariables[size_t(row)][0]);
            continue;
        }
        // The row holds a column that the loaded file does not have: start
        // the set-up over. After the full reset no row holds a column, so
        // this is reached once per pass; a pass started from inside the
        // reset (or by the controls' own change handlers) skips it.
        if (m_nameColumnsDepth > 1)
            continue;
        Seams::showMessage(Lingua::kOutOfBounds());
        cmbUser->setEditText(QString());
        cmbSite->setEditText(QString());
        cmbColumn->setEditText(QString());
        popUTC->setCurrentIndex(14);
        popFormat->setCurrentIndex(0);
        resetVariables(59);
    }
    if (n >= 1)
        lstImport->setHeading(0, QStringLiteral(" "));

    {
        // Rebuilding the find tools' column choice is no choice of the
        // user's: it must not rerun a search or touch the match list.
        const QSignalBlocker blocker(popColumn);
        popColumn->clear();
        popColumn->addItem(Lingua::kAll());
        for (int k = 1; k < n; ++k) {
            lstImport->setColumnType(k, ListStore::TypeTextField);
            popColumn->addItem(lstImport->heading(k));
        }
        popColumn->setCurrentIndex(0);
    }
    lstImport->viewport()->update();
    // Every change of the assignment or of the time column ends here: a
    // protocol the set-up no longer offers is dropped at once.
    if (m_nameColumnsDepth == 1)
        dropUnavailableProtocol();
    --m_nameColumnsDepth;
}

void windowMain::refreshcmbColumn()
{
    const int n = lstImport->columnCount();
    const std::vector<bool> held = heldColumns(aVariables, n);

    const QSignalBlocker blocker(cmbColumn);
    const QString text = vTime >= 1 ? QString::number(vTime) : cmbColumn->currentText();
    cmbColumn->clear();
    for (int k = 1; k < n; ++k) {
        if (!held[size_t(k)])
            cmbColumn->addItem(QString::number(k));
    }
    cmbColumn->setCurrentIndex(-1);
    cmbColumn->setEditText(text);
}
