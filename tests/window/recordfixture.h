#pragma once
#include "importing/datetime.h"
// Filling the editor list for tests of the records, as an import would
// leave it: a check column, then the fields of each line.
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QComboBox>
#include <QFile>

// One editor row per line of `rows`; the first field of a line is "1" for
// a checked row and "0" for an unchecked one, the others are its cells.
// Column 1 holds the time stamps.
inline void fillEditor(windowMain* w, const QList<QStringList>& rows)
{
    w->lstImport->removeAllRows();
    int columns = 1;
    for (const QStringList& row : rows)
        columns = std::max(columns, int(row.size()));
    w->lstImport->setColumnCount(columns);
    for (const QStringList& row : rows) {
        QStringList cells = row;
        const bool checked = cells.takeFirst() == QLatin1String("1");
        cells.prepend(QString());
        w->lstImport->addRow(cells);
        w->lstImport->setCellCheck(w->lstImport->lastIndex(), 0, checked);
    }
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->vTime = 1;
    // The fixtures' time cells are written as twelve-digit UTC stamps.
    w->popFormat->setCurrentIndex(int(DateFormat::YYYYMMDDhhmm));
    w->popUTC->setCurrentIndex(14);
}

// The same from a fixture file of comma-separated lines.
inline void fillEditorFromFixture(windowMain* w, const QString& name)
{
    QFile file(testDataPath(name));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(name));
    QList<QStringList> rows;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char(',')));
    }
    fillEditor(w, rows);
}

// Assigns an editor column and a unit or option to a catalogue row.
inline void assign(windowMain* w, int row, const QString& column, const QString& attribute)
{
    w->aVariables[size_t(row)][1] = column;
    w->aVariables[size_t(row)][2] = attribute;
}

// The cells of every export row.
inline QList<QStringList> exportRows(windowMain* w)
{
    QList<QStringList> rows;
    for (int r = 0; r < w->lstExport->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < w->lstExport->columnCount(); ++c)
            cells << w->lstExport->cell(r, c);
        rows << cells;
    }
    return rows;
}
