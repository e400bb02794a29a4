#include "app/parallel.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace Parallel {

int threadCount()
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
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
    const qint64 most = std::max<qint64>(1, count / std::max<qint64>(1, minimum));
    const qint64 n = std::min<qint64>(threadCount(), most);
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
    threads.reserve(chunkCount - 1);
    try {
        for (size_t i = 0; i + 1 < chunkCount; ++i)
            threads.emplace_back(guarded, i);
    } catch (...) {
        // No thread to be had: the chunks not started run here, in order.
        for (size_t i = threads.size(); i + 1 < chunkCount; ++i)
            guarded(i);
    }
    guarded(chunkCount - 1);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace Parallel
