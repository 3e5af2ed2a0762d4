#include "platform/sys/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace sys {

namespace {

// The allocator's own threshold for blocks mapped apart when the heap has to
// grow for them.
constexpr int kDefaultMapThreshold = 128 << 10;
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The large pages a start fills, the first included.
constexpr std::uintptr_t kStartFills = 4 * kLargePage;

// Held for the process's life; see PrepareStartHeap. Volatile: a block only
// stored would otherwise never be allocated.
void* volatile gBelowBound = nullptr;

// "always [madvise] never": the kernel backs a region in large pages when the
// program asks for it, unless the setting is "never".
bool largePagesOnRequest() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(setting, line) && line.find("[never]") == std::string::npos &&
           line.find('[') != std::string::npos;
}

// Backs the large pages from `from` on before the start reaches them, so that
// the start does not wait while each is cleared. A write backs a page, and its
// fault takes only the region's own lock, where asking the kernel to fill the
// pages (MADV_POPULATE_WRITE) would hold the process's map, and every mapping
// the start makes meanwhile would wait. The write adds nothing to a byte,
// atomically, so that it keeps what the start may have written there already.
void backAhead(std::uintptr_t from, std::uintptr_t to) {
    for (std::uintptr_t page = from; page < to; page += kLargePage)
        std::atomic_ref<char>(*reinterpret_cast<char*>(page))
            .fetch_or(0, std::memory_order_relaxed);
}

}  // namespace

std::size_t PrepareStartHeap(std::size_t bytes) {
    if (bytes == 0 || !largePagesOnRequest()) return 0;
    // The blocks that grow the heap must not be mapped apart, and the
    // prepared pages must not be handed back when they are freed. Later
    // blocks, large ones too, are carved from the prepared top while it lasts.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kLargePage) + 4096) == 0) return 0;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes + kLargePage) * 2);
    std::size_t prepared = 0;
    void* probe = std::malloc(bytes + kLargePage);
    if (probe != nullptr) {
        const auto at = reinterpret_cast<std::uintptr_t>(probe);
        const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
        std::free(probe);
        const std::uintptr_t bound = (at + kLargePage - 1) & ~(kLargePage - 1);
        // Only at the heap's top (not mapped apart) does the next block take
        // the place the probe had. The allocator carves blocks from the top's
        // low end, so what lies below the next large page's bound is held by a
        // block that is never freed nor touched (it costs no memory): the
        // start's blocks then all lie in large pages.
        if (top > bound && top - bound >= bytes) {
            if (bound - at >= 64) gBelowBound = std::malloc(bound - at - 16);
            if (::madvise(reinterpret_cast<void*>(bound), top - bound, MADV_HUGEPAGE) == 0)
                prepared = top - bound;
        }
        // The start takes the first page at once; the next ones are backed
        // beside it.
        if (prepared > kLargePage) {
            try {
                std::thread(backAhead, bound + kLargePage, bound + std::min(prepared, kStartFills))
                    .detach();
            } catch (const std::system_error&) {
            }
        }
    }
    mallopt(M_MMAP_THRESHOLD, kDefaultMapThreshold);
    return prepared;
}

}  // namespace sys
