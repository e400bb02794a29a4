#include "app/wholefile.h"
#include "app/seams.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace Seams {
std::function<void(const QString&)> fileSizeTakenHook;
} // namespace Seams

bool isRegularFile(const QString& path)
{
    // QFileInfo tells a regular file from a folder, a pipe, a socket or a
    // device by the file's status, without opening it.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool openRegularFile(QFile& file, ReadBuffer buffer)
{
    if (!isRegularFile(file.fileName()))
        return false;
    if (!file.open(buffer == ReadBuffer::Unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered
                                                    : QIODevice::ReadOnly))
        return false;
    // The name may have been given to something else between the check and
    // the open; what was opened must still be a plain file.
    if (file.isSequential()) {
        file.close();
        return false;
    }
    return true;
}

std::optional<QString> saveTarget(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Links are followed one at a time, as the system would, up to the
    // system's own limit; a link that leads to itself is refused.
    constexpr int kMaxLinks = 40;
    QFileInfo target(path);
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == kMaxLinks)
            return std::nullopt;
        const QString next = target.symLinkTarget();
        if (next.isEmpty())
            return std::nullopt;
        target.setFile(next);
    }
    // Nothing there yet (also at the end of a link that leads nowhere): the
    // save makes a new file. Something there must be a regular file: a
    // named pipe would block the write, and a device or a folder would be
    // replaced by a file.
    if (target.exists() && !target.isFile())
        return std::nullopt;
    return target.absoluteFilePath();
}

bool writeWholeFile(const QString& path, QByteArrayView bytes)
{
    return writeWholeFile(
        path, [bytes](QIODevice& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
}

bool writeWholeFile(const QString& path, const std::function<bool(QIODevice& file)>& writeBytes)
{
    // The new file takes the place of the one the path leads to, so that a
    // link stays a link; anything but a regular file is left as it is.
    const std::optional<QString> target = saveTarget(path);
    if (!target)
        return false;
    // Unbuffered, so that a write that does not fit (a full disk, a size
    // limit) fails at write() and not later, out of sight, while the file
    // is closed; the commit would otherwise put a short file in place of
    // the old one.
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const bool written = writeBytes(file) && file.flush() && file.error() == QFileDevice::NoError;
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
