#pragma once
// A lock file that lets one writer of a file at a time write it: a plain
// file beside it, held with the system's advisory lock (flock) for as long
// as the writer holds it.
//
// The system lets go of the lock when its holder ends, however it ends, so
// a lock file left behind by a writer that was killed holds no one up: the
// next writer takes it over at once. Nothing at the lock's path that is not
// a plain file (a folder, a link, a named pipe, a device) is opened so that
// it could block, or waited on: the writer is told at once that the path is
// in the way. A plain file there that may not be opened (another user's,
// say) is told alike, never taken for a writer at work.
#include <QString>
#include <functional>

class WriterLock {
public:
    enum class Outcome {
        Held,
        // Another writer holds the lock, and did not let go of it in time.
        Busy,
        // What is at the lock's path is not a lock file this program can
        // use: something else than a plain file, or a file it may not open.
        InTheWay,
        // The lock file cannot be made: its folder may not be written.
        Unwritable,
    };

    explicit WriterLock(const QString& path);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock, waiting up to `waitMs` for another writer to let go
    // of it; `waiting` is called once, when the wait begins.
    Outcome acquire(int waitMs, const std::function<void()>& waiting = {});
    // Lets go of the lock, and removes the lock file when it may.
    void release();

    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
