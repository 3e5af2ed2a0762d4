#include "platform/sys/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace sys {

namespace {

// The allocator's own threshold for blocks mapped apart when the heap has to
// grow for them.
constexpr int kDefaultMapThreshold = 128 << 10;

}  // namespace

std::size_t PrepareStartHeap(std::size_t bytes) {
    if (bytes == 0) return 0;
    // The block that grows the heap must not be mapped apart, and the
    // prepared pages must not be handed back when it is freed. Later blocks,
    // large ones too, are carved from the prepared top while it lasts.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes) + 4096) == 0) return 0;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes) * 2);
    mallopt(M_ARENA_MAX, 1);
    void* block = std::malloc(bytes);
    if (block == nullptr) return 0;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    std::size_t ready = 0;
    if (to > from && to - from >= bytes) {
        void* start = reinterpret_cast<void*>(from);
        const std::size_t length = to - from;
        // Large pages where the kernel offers them on request; the filling
        // works without them.
        (void)::madvise(start, length, MADV_HUGEPAGE);
        if (::madvise(start, length, MADV_POPULATE_WRITE) == 0) ready = length;
    }
    std::free(block);
    mallopt(M_MMAP_THRESHOLD, kDefaultMapThreshold);
    return ready;
}

}  // namespace sys
