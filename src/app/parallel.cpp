#include "app/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#ifdef __linux__
#include <sched.h>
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

} // namespace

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
