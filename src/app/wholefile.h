#pragma once
// Files the program writes whole: the preferences file and preset files.
//
// A file is written whole or not at all: the bytes go to a temporary file
// beside it, every step is checked (write, flush, sync), and only then does
// the temporary file take the old one's place. On any error the temporary
// file is dropped and the old file stays byte for byte.
#include <QByteArrayView>
#include <QString>

// Replaces the file at `path` with `bytes`, or leaves it as it was and
// returns false.
bool writeWholeFile(const QString& path, QByteArrayView bytes);
