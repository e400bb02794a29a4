#pragma once
// What the value list and the statistics show of the records, made aside
// before it is shown (see windowMain::readoutAside and showReadout).
#include "analysis/statistics.h"
#include "controls/listbox.h"
#include "controls/liststore.h"
#include "mainwindow/windowmain.h"

#include <optional>
#include <vector>

// What getStats shows, made aside: the value list's rows, the values of the
// records from `first` to `last`, their statistics.
struct windowMain::Readout {
    ListStore valueRows;
    std::vector<double> rowValues;
    std::optional<Analysis::Statistics> stats;
    QStringList texts;
    qint64 last = -1;
    int column = -1;
    bool compass = false;
    bool whole = false; // the values are those of all records
    // What the views need to show the value rows (and the records made
    // with them), kept until the rows are put in place.
    ListBox::RoomToShow room;
};
