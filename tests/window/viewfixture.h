#pragma once
// Driving the main window as a user would: an import through File > Import
// with the file and the delimiter answered through the test seams, and the
// Setup page's time column and air temperature rows.
#include "controls/listbox.h"
#include "importing/windowimport.h"
#include "mainwindow/menubar.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

// Chooses File > Import; the open-file dialog answers `name` from
// tests/data (or cancels for an empty name) and the delimiter dialog is
// confirmed with the comma.
inline void importThroughMenu(windowMain* w, const QString& name)
{
    const QString path = name.isEmpty() ? QString() : testDataPath(name);
    Seams::openFileHook = [path](const QString&, const QString&) { return path; };
    windowImport::showHook = [](windowImport* dialog) {
        dialog->open();
        dialog->buttonOK()->click();
    };
    w->MenuFileImport()->trigger();
    Seams::openFileHook = nullptr;
    windowImport::showHook = nullptr;
}

// Column 1 holds the date and time; column 2 the air temperature in °C.
inline void chooseAirColumns(windowMain* w)
{
    w->cmbColumn->setEditText(QStringLiteral("1"));
    w->cmbColumn_Change();
    w->aVariables[0][1] = QStringLiteral("2");
    w->aVariables[0][2] = QStringLiteral("°C");
    w->mNameColumns();
}

// The texts of a drop-down button's menu, empty while it has none.
inline QStringList menuTexts(QToolButton* button)
{
    QStringList texts;
    if (button->menu()) {
        for (QAction* item : button->menu()->actions())
            texts << item->text();
    }
    return texts;
}

// Chooses `caption` from the drop-down menu of `button`.
inline bool chooseFromMenu(QToolButton* button, const QString& caption)
{
    if (!button->menu())
        return false;
    for (QAction* item : button->menu()->actions()) {
        if (item->text() == caption) {
            item->trigger();
            return true;
        }
    }
    return false;
}

// The toolbar as a short text: each of the nine buttons as "+" (enabled)
// or "-" (disabled), a "*" after a pushed view button. In toolbar order:
// Import, Send, the four spheres, Editor, Graph, Preview.
inline QString toolbarState(windowMain* w)
{
    QString text;
    for (QToolButton* button : w->tlbMain->buttons()) {
        text += button->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        if (button->isChecked())
            text += QLatin1Char('*');
    }
    return text;
}

// The twelve items of the enabling rule as a short text, "+" or "-" each:
// Import, Send, the seven Measurement items, then Preview, Editor, Graph.
inline QString menuState(windowMain* w)
{
    QString text;
    for (QAction* item : { w->MenuFileImport(), w->MenuFileSend(), w->MenuMeasurementManageIDs(),
             w->MenuMeasurementVariables(), w->MenuMeasurementVariablesReset(),
             w->MenuMeasurementVariablesResetAll(), w->MenuMeasurementPresets(),
             w->MenuMeasurementPresetsOpen(), w->MenuMeasurementPresetsSaveAs(), w->MenuViewData(),
             w->MenuViewEditor(), w->MenuViewGraph() })
        text += item && item->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
    return text;
}
