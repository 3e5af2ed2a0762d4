#include "platform/sys/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace sys {

namespace {

// The allocator's own threshold for blocks mapped apart when the heap has to
// grow for them.
constexpr int kDefaultMapThreshold = 128 << 10;

// The bytes the filling made ready, kFilling while it runs. A plain atomic:
// the filler may still run when the program ends, and nothing may wait for
// it then.
constexpr std::size_t kFilling = ~std::size_t{0};
std::atomic<std::size_t> gFilled{0};

void fill(void* start, std::size_t length) {
    // Large pages where the kernel gives them on request: one fault and one
    // clearing for each 2 MB instead of one for each 4 KB.
    (void)::madvise(start, length, MADV_HUGEPAGE);
    const bool filled = ::madvise(start, length, MADV_POPULATE_WRITE) == 0;
    gFilled.store(filled ? length : 0);
    gFilled.notify_all();
}

}  // namespace

std::size_t PrepareStartHeap(std::size_t bytes) {
    if (bytes == 0) return 0;
    // The block that grows the heap must not be mapped apart, and the
    // prepared pages must not be handed back when it is freed. Later blocks,
    // large ones too, are carved from the prepared top while it lasts.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes) + 4096) == 0) return 0;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes) * 2);
    void* block = std::malloc(bytes);
    mallopt(M_MMAP_THRESHOLD, kDefaultMapThreshold);
    if (block == nullptr) return 0;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    std::free(block);
    if (to <= from || to - from < bytes) return 0;  // not the heap's top: mapped apart
    void* start = reinterpret_cast<void*>(from);
    const std::size_t length = to - from;
    // Filling the pages takes a few milliseconds, which the start spends on
    // its own work meanwhile. The pages stay the heap's while they are
    // filled: filling one the start has already written keeps what it wrote.
    gFilled.store(kFilling);
    try {
        std::thread(fill, start, length).detach();
    } catch (const std::system_error&) {
        fill(start, length);
    }
    return length;
}

std::size_t AwaitStartHeap() {
    std::size_t filled = gFilled.load();
    while (filled == kFilling) {
        gFilled.wait(kFilling);
        filled = gFilled.load();
    }
    return filled;
}

}  // namespace sys
