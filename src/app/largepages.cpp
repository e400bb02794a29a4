#include "app/largepages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace LargePages {

void prefer(void* data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (data == nullptr || bytes < kWorthIt)
        return;
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    // Only whole pages inside the buffer: the ones at its edges may hold
    // other data.
    const uintptr_t begin = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace LargePages
