#pragma once
// Editor rows for tests of the records, brought in through the program's
// import, and reading and assigning around the record builder.
#include "controls/listbox.h"
#include "importing/datetime.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QComboBox>
#include <QFile>

// Column 1 as the time column, its cells read as twelve-digit UTC stamps.
inline void stampsInColumnOne(windowMain* w)
{
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->vTime = 1;
    w->popFormat->setCurrentIndex(int(DateFormat::YYYYMMDDhhmm));
    w->popUTC->setCurrentIndex(14);
}

// Imports one editor row per line of `rows`, through a file of ";"
// delimited lines; the first field of a line is "1" for a checked row and
// "0" for an unchecked one, the others are its cells. Column 1 holds the
// time stamps (see stampsInColumnOne). False when the import cannot carry
// the rows as they stand (see importRows).
[[nodiscard]] inline bool fillEditor(windowMain* w, const QList<QStringList>& rows)
{
    QList<QStringList> cells;
    QList<bool> checked;
    for (QStringList row : rows) {
        checked << (row.value(0) == QLatin1String("1"));
        if (!row.isEmpty())
            row.removeFirst();
        cells << row;
    }
    if (!importRows(w, cells))
        return false;
    if (checked.contains(false))
        setRowChecks(w, [&checked](int row) { return checked.at(row); });
    stampsInColumnOne(w);
    return true;
}

// The same from a fixture file of tests/data, of comma-separated lines.
[[nodiscard]] inline bool fillEditorFromFixture(windowMain* w, const QString& name)
{
    QFile file(testDataPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("fillEditorFromFixture: cannot read %s", qPrintable(name));
        return false;
    }
    QList<QStringList> rows;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char(',')));
    }
    return fillEditor(w, rows);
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
