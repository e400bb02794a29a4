#include "app/parallel.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif
#ifdef Q_OS_UNIX
#include <pthread.h>
#endif

namespace Parallel {

namespace {

// The chunk count set by setSerialChunks(); 0 when work goes to threads.
std::atomic<int> serialChunks { 0 };

// The CPUs the calling thread may run on (threads it starts inherit them).
// Where the affinity cannot be read (another system, or more CPUs than a
// cpu_set_t holds), all of the machine's.
int usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// How long a pool thread may take to be seen running. A thread starts in
// well under a millisecond; only one that failed takes this long.
constexpr int kThreadStartMs = 5000;

#ifdef Q_OS_UNIX
void* doNothing(void*)
{
    return nullptr;
}
#endif

// True when a thread with a stack of `stackBytes` can be started now: one
// is started and joined. The C library keeps the stack of a joined thread
// for the next thread of that size, so the pool's thread started right
// after it finds its stack already there.
bool threadStarts(size_t stackBytes)
{
#ifdef Q_OS_UNIX
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0
        && pthread_create(&thread, &attributes, doNothing, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
#else
    (void)stackBytes;
    return true;
#endif
}

} // namespace

PoolThreads keepPoolThreads(QThreadPool* pool, int count)
{
    PoolThreads kept;
    pool->setStackSize(uint(kPoolStackBytes));
    pool->setExpiryTimeout(-1);
    // Each task waits until all are asked for, so that the next task finds
    // no idle thread and the pool starts a new one for it.
    auto running = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) {
        if (!threadStarts(kPoolStackBytes))
            break;
        pool->setMaxThreadCount(i + 1);
        try {
            pool->start([running, go] {
                running->release();
                go->acquire();
            });
        } catch (...) {
            // Out of memory part way: the thread may or may not be counted.
            kept.oneMayHaveFailed = true;
            break;
        }
        if (!running->tryAcquire(1, kThreadStartMs)) {
            kept.oneMayHaveFailed = true;
            break;
        }
        ++kept.started;
    }
    go->release(count);
    pool->setMaxThreadCount(kept.started + (kept.oneMayHaveFailed ? 1 : 0));
    return kept;
}

int threadCount()
{
    if (serialChunks.load(std::memory_order_relaxed) > 0)
        return 1;
    const int cores = usableCores();
    bool set = false;
    const int asked = qEnvironmentVariableIntValue("MESOLYN_THREADS", &set);
    if (set && asked >= 1)
        return std::min(cores, asked);
    return cores;
}

std::vector<Chunk> chunks(qint64 count, qint64 minimum)
{
    std::vector<Chunk> result;
    if (count <= 0)
        return result;
    const int serial = serialChunks.load(std::memory_order_relaxed);
    const qint64 n = serial > 0
        ? std::min<qint64>(serial, count)
        : std::min<qint64>(threadCount(), std::max<qint64>(1, count / std::max<qint64>(1, minimum)));
    result.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i)
        result.push_back(Chunk { count * i / n, count * (i + 1) / n });
    return result;
}

void forEachChunk(size_t chunkCount, const std::function<void(size_t)>& work)
{
    if (chunkCount == 0)
        return;
    std::vector<std::exception_ptr> failures(chunkCount);
    auto guarded = [&work, &failures](size_t i) {
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    if (serialChunks.load(std::memory_order_relaxed) == 0) {
        threads.reserve(chunkCount - 1);
        try {
            for (size_t i = 0; i + 1 < chunkCount; ++i)
                threads.emplace_back(guarded, i);
        } catch (...) {
            // No thread to be had: the chunks not started run here, below.
        }
    }
    // The chunks not given a thread run here, in order, the last among them.
    for (size_t i = threads.size(); i < chunkCount; ++i)
        guarded(i);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

void setSerialChunks(int count)
{
    serialChunks.store(std::max(0, count), std::memory_order_relaxed);
}

} // namespace Parallel
