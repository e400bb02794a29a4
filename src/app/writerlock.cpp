#include "app/writerlock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a writer waits between its tries of a lock another one holds.
constexpr int kRetryMs = 20;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the lock file without following a link and without waiting on a
// named pipe or a device: for reading and writing, or, when it is there and
// may not be written (a lock file left by another user), for reading, which
// is enough to lock it. -1, and why, when it cannot be opened.
int openLockFile(const QByteArray& path, bool& writable, WriterLock::Outcome& failure)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0644);
    writable = fd >= 0;
    if (fd >= 0)
        return fd;
    const int createError = errno;
    if (createError == EACCES || createError == EPERM || createError == EROFS) {
        fd = ::open(path.constData(), O_RDONLY | kFlags);
        if (fd >= 0)
            return fd;
        // Nothing there, and the folder may not be written; or a file there
        // that may not be read either.
        failure = errno == ENOENT ? WriterLock::Outcome::Unwritable : WriterLock::Outcome::InTheWay;
        return -1;
    }
    switch (createError) {
    case ENOENT: // the folder is not there
    case ENOSPC:
    case EDQUOT:
        failure = WriterLock::Outcome::Unwritable;
        break;
    default: // a link (ELOOP), a folder (EISDIR), a socket (ENXIO), ...
        failure = WriterLock::Outcome::InTheWay;
        break;
    }
    return -1;
}

// What the lock file says of its holder, as other lock files on the same
// system say it: its process, program and machine, so that another build
// that reads it sees a writer at work.
QByteArray holderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

WriterLock::WriterLock(const QString& path)
    : m_path(path)
{
}

WriterLock::~WriterLock()
{
    release();
}

WriterLock::Outcome WriterLock::acquire(int waitMs, const std::function<void()>& waiting)
{
    release();
    const QByteArray path = QFile::encodeName(m_path);
    const QDeadlineTimer deadline(waitMs);
    bool told = false;
    for (;;) {
        bool writable = false;
        Outcome failure = Outcome::InTheWay;
        const int fd = openLockFile(path, writable, failure);
        if (fd < 0)
            return failure;
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::InTheWay;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file while this one
            // opened it: the lock is the file now at the path, or none.
            struct stat atPath;
            if (::lstat(path.constData(), &atPath) == 0 && sameFile(atPath, opened)) {
                if (writable) {
                    const QByteArray text = holderText();
                    if (::ftruncate(fd, 0) == 0 && ::write(fd, text.constData(), size_t(text.size())) < 0) {
                        // What it says is only a help to other programs.
                    }
                }
                m_fd = fd;
                return Outcome::Held;
            }
            ::close(fd);
            if (deadline.hasExpired())
                return Outcome::Busy;
            continue;
        }
        const int lockError = errno;
        ::close(fd);
        if (lockError != EWOULDBLOCK && lockError != EINTR)
            return Outcome::InTheWay;
        if (deadline.hasExpired())
            return Outcome::Busy;
        if (!told && waiting) {
            told = true;
            waiting();
        }
        QThread::msleep(qMin<qint64>(kRetryMs, qMax<qint64>(1, deadline.remainingTime())));
    }
}

void WriterLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no other writer takes the file
    // being removed for the lock: one that opened it before finds, once it
    // holds it, that it is no longer the file at the path, and tries again.
    // A lock file that may not be removed (another user's, in a folder
    // that keeps it) stays for the next writer.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat opened;
    struct stat atPath;
    if (::fstat(m_fd, &opened) == 0 && ::lstat(path.constData(), &atPath) == 0 && sameFile(opened, atPath))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
