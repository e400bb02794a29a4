#pragma once
// The status line of the editor: the protocol caption, the number of rows
// and the number of checked rows, as in
// "No protocol selected / 25 Entries, 20selected". It is kept in two parts
// so that the label can shorten the caption when room is short and still
// show the counts whole.
#include <QString>
#include <QtGlobal>

struct StatusLine {
    // The caption of the active protocol (or "No protocol selected").
    QString caption;
    // Everything after the caption: the counts with their words, or the
    // note that there is no data.
    QString counts;

    QString text() const { return caption + counts; }
};

// The line while rows are listed: caption " / " rows " Entries, " checked "selected".
StatusLine checkedStatusLine(const QString& protocolText, qint64 rows, qint64 checked);
// The line while there is no data: the caption followed by " / No data available".
StatusLine emptyStatusLine(const QString& protocolText);
