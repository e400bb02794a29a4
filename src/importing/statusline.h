#pragma once
// The status line of the editor: the protocol caption, the number of rows
// and the number of checked rows, as in
// "No protocol selected / 25 Entries, 20selected".
#include <QString>
#include <QtGlobal>

QString checkedStatusLine(const QString& protocolText, qint64 rows, qint64 checked);
