#pragma once
// Work over many independent rows, spread over the processor's cores.
//
// The rows are cut into consecutive chunks, one per thread at most, and each
// chunk is worked on by its own thread into its own results; the caller then
// takes the chunks' results in chunk order, so that what comes out is the
// same, byte for byte, as one pass over all rows would give.
//
// The number of threads is the number of cores the process may run on (its
// CPU affinity, so that a process started under `taskset -c 0-2` uses
// three), or fewer when the environment variable MESOLYN_THREADS asks for
// fewer (1 works on the caller's thread alone, exactly as a plain loop).
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <vector>

class QThreadPool;

namespace Parallel {

// The fewest rows worth a thread of their own: below this, starting a thread
// costs more than the rows.
inline constexpr qint64 kMinimumChunkRows = 16384;

// A run of rows [begin, end).
struct Chunk {
    qint64 begin = 0;
    qint64 end = 0;
};

// The threads work may use: the cores the process may run on, capped by
// MESOLYN_THREADS; at least 1. With serial chunks set, 1.
int threadCount();

// [0, count) cut into at most threadCount() consecutive chunks of nearly
// equal size and of at least `minimum` rows each (one chunk when count is
// below twice that); no chunk for a count of 0. With serial chunks set, cut
// into that many chunks whatever the minimum (fewer only when count is
// smaller), each of at least one row.
std::vector<Chunk> chunks(qint64 count, qint64 minimum);

// Calls work(i) for every chunk index i, each on a thread of its own (the
// last on the caller's), and returns when all have finished. An exception
// thrown by any call is thrown again here, after all have finished. With
// serial chunks set, the calls run one after another, in index order, on the
// caller's thread.
void forEachChunk(size_t chunkCount, const std::function<void(size_t)>& work);

// The stack of a kept pool thread. Qt's paint tasks touch at most about
// 40 KB of it in the 32-bit formats a window paints in, about 164 KB in the
// floating-point formats; the default of 8 MB would cost that much address
// space per thread for nothing.
inline constexpr size_t kPoolStackBytes = size_t(512) << 10;

// What keepPoolThreads() got.
struct PoolThreads {
    // The threads seen running, kept in the pool for good.
    int started = 0;
    // A thread was asked of the pool but not seen running: it may have
    // failed to start, and the pool counts it as busy for ever, so that
    // waiting for the pool to finish would never end.
    bool oneMayHaveFailed = false;
};

// Starts `count` threads in `pool`, one at a time, with stacks of
// kPoolStackBytes, and keeps them for good, so that work handed to the pool
// later (Qt's paints hand it their large fills and wait) never needs a
// thread that cannot be had just then. Before each, a plain thread with the
// same stack is started and joined: when that fails, no more are asked of
// the pool, because a pool thread that fails to start cannot be taken back.
// The pool's maximum is set to the threads kept (counting one that may
// have failed, so that every real one stays usable).
PoolThreads keepPoolThreads(QThreadPool* pool, int count);

// Serial chunks, for the fuzz targets: from now on chunks() cuts every count
// into `count` chunks and forEachChunk() starts no thread, so that every
// input, however short, crosses chunk borders, and no input pays for
// starting threads. 0 goes back to threads over the cores. Set it before
// any work starts; the program itself never does.
void setSerialChunks(int count);

} // namespace Parallel
