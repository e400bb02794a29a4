// The variable list's contents, the editor list's headings and the
// time-column chooser, all derived from the variable catalogue.
#include "app/lingua.h"
#include "app/numbers.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "variables/catalogue.h"
#include <QComboBox>
#include <QSignalBlocker>

namespace {
// A catalogue column text read as a column number ("-", " " and "(n)" read 0).
qint64 columnNumber(const QString& text)
{
    return truncToInt64(leadingNumber(text)).value_or(0);
}
} // namespace

void windowMain::showVariables()
{
    lstVariables->removeAllRows();
    const QString filter = popProtocol->currentText();
    if (filter.compare(Lingua::kAll(), Qt::CaseInsensitive) == 0)
        showVariablesAll();
}

void windowMain::showVariablesAll()
{
    for (int row = 0; row < Catalogue::kRows; ++row) {
        const auto& r = aVariables[size_t(row)];
        lstVariables->addRow({ r[0], r[1], r[2], r[3], r[4] });
    }
}

void windowMain::mNameColumns()
{
    ++m_nameColumnsDepth;
    vTime = columnNumber(cmbColumn->currentText());
    const int columns = lstImport->columnCount();
    for (int k = 1; k < columns; ++k)
        lstImport->setHeading(k, Lingua::kColumn() + QLatin1Char(' ') + QString::number(k));
    if (vTime >= 1 && vTime < columns)
        lstImport->setHeading(int(vTime), Lingua::kTimeStamp());

    for (int row = 0; row < Catalogue::kRows; ++row) {
        const qint64 n = columnNumber(aVariables[size_t(row)][1]);
        if (n < 1)
            continue; // unassigned
        if (n < lstImport->columnCount()) {
            lstImport->setHeading(int(n), aVariables[size_t(row)][0]);
            continue;
        }
        // An assigned column lies beyond the imported file: start the set-up
        // over. After the full reset no row holds a column, so this branch
        // cannot be reached again from the nested headings step.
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
    lstImport->setHeading(0, QStringLiteral(" "));

    {
        const QSignalBlocker blocker(popColumn);
        popColumn->clear();
        popColumn->addItem(Lingua::kAll());
        for (int k = 1; k < lstImport->columnCount(); ++k)
            popColumn->addItem(lstImport->heading(k));
        popColumn->setCurrentIndex(0);
    }
    for (int k = 1; k < lstImport->columnCount(); ++k)
        lstImport->setColumnType(k, ListBoxModel::TypeTextField);
    lstImport->viewport()->update();
    --m_nameColumnsDepth;
}

void windowMain::refreshcmbColumn()
{
    const QSignalBlocker blocker(cmbColumn);
    const QString text = vTime >= 1 ? QString::number(vTime) : cmbColumn->currentText();
    cmbColumn->clear();
    for (int k = 1; k < lstImport->columnCount(); ++k) {
        bool held = false;
        for (int row = 0; row < Catalogue::kRows && !held; ++row)
            held = columnNumber(aVariables[size_t(row)][1]) == k;
        if (!held)
            cmbColumn->addItem(QString::number(k));
    }
    cmbColumn->setCurrentIndex(-1);
    cmbColumn->setEditText(text);
}
