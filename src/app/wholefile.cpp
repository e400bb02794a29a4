#include "app/wholefile.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

bool writeWholeFile(const QString& path, QByteArrayView bytes)
{
    // Unbuffered, so that a write that does not fit (a full disk, a size
    // limit) fails at write() and not later, out of sight, while the file
    // is closed; the commit would otherwise put a short file in place of
    // the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()
        && file.error() == QFileDevice::NoError;
    // A file system may report a lack of room only when the data reaches
    // the disk; the commit's own sync ignores errors, so sync here first.
    // A file system that cannot sync at all (EINVAL) is no error.
    const bool synced = written && (::fsync(file.handle()) == 0 || errno == EINVAL);
    if (!synced) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
