#pragma once
// Files the program reads and writes whole: the preferences file and preset
// files (and the CSV file it imports).
//
// A file is opened for reading only when it is a regular file: a named pipe
// or a device would block the open, or never end, so anything else is
// refused before it is opened.
//
// A file is written whole or not at all: the bytes go to a temporary file
// beside it, every step is checked (write, flush, sync), and only then does
// the temporary file take the old one's place. On any error the temporary
// file is dropped and the old file stays byte for byte.
#include <QByteArrayView>
#include <QString>
#include <functional>

class QFile;
class QIODevice;

// True when `path` names a regular file (or a link to one).
bool isRegularFile(const QString& path);

// Opens `file` (its name already set) for reading when it is a regular file;
// false, without opening anything, when it is not or cannot be opened.
// `unbuffered`: the reader reads in large blocks of its own, which the
// device's buffer would only copy once more.
enum class ReadBuffer { Buffered, Unbuffered };
bool openRegularFile(QFile& file, ReadBuffer buffer = ReadBuffer::Buffered);

// The file a save to `path` replaces: `path` with its links followed, as an
// absolute path, whether a file is there yet or not. Empty when what the
// path leads to exists and is not a regular file (a named pipe, a device, a
// socket, a folder), or when its links never end (a loop).
std::optional<QString> saveTarget(const QString& path);

// Replaces the file at `path` (the file it leads to, for a link) with
// `bytes`, or leaves it as it was and returns false; false without a
// change when the path leads to something that is not a regular file.
bool writeWholeFile(const QString& path, QByteArrayView bytes);
// The same for bytes that `writeBytes` writes to the new file as it makes
// them, so that a file need not be whole in memory first; it returns false
// (or a write fails) to give up, and the old file stays. The device is
// unbuffered: each write reaches the file at once, so write in large parts.
bool writeWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& writeBytes);
