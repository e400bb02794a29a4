#pragma once
// Large buffers that are filled right after they are made (a million
// records, the cells of a big file) cost one page fault per 4 KiB page on
// their first write: several hundred thousand for a few hundred megabytes.
// Asking the system for large pages there cuts that to a few hundred. It is
// only a hint: where large pages are not to be had, nothing changes.
#include <cstddef>

namespace LargePages {

// Buffers smaller than this are left alone.
inline constexpr size_t kWorthIt = size_t(4) << 20;

// Hints that the memory from `data` on, `bytes` long, is to be backed by
// large pages. Call it before the memory is first written: pages already
// touched stay as they are.
void prefer(void* data, size_t bytes);

// Makes room for `count` elements in `container` (a std::vector, QList or
// QByteArray not yet written that far) and hints its new room as above.
template <class Container> void reserve(Container& container, size_t count)
{
    container.reserve(decltype(container.capacity())(count));
    prefer(container.data() + container.size(),
        size_t(container.capacity() - container.size()) * sizeof(*container.data()));
}

} // namespace LargePages
