#include "platform/sys/StartHeap.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string_view>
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

// Left below the large pages for the application object's own blocks (it
// takes under a hundred kilobytes), so that it is made before any large page
// is backed.
constexpr std::uintptr_t kApplicationRoom = std::uintptr_t{512} << 10;

// Where the large pages begin, and where those a start fills end; 0 when the
// heap was not prepared.
std::uintptr_t gBound = 0;
std::uintptr_t gFillsEnd = 0;

// Held for the process's life; see EnterStartHeap. Volatile: a block only
// stored would otherwise never be allocated.
void* volatile gBelowBound = nullptr;

// Where the next block is carved from the heap's top: a block larger than any
// freed one and not mapped apart comes from there (the heap grows for it when
// it must), and goes back to it when freed. 0 when the allocator takes no such
// setting. Not inlined: the compiler would take the caller's later use of the
// address for a use of the freed block.
[[gnu::noinline]] std::uintptr_t topsLowEnd(std::size_t probeBytes) {
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(probeBytes) + 4096) == 0) return 0;
    void* probe = std::malloc(probeBytes);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    mallopt(M_MMAP_THRESHOLD, kDefaultMapThreshold);
    return at;
}

// "always [madvise] never": the kernel backs a region in large pages when the
// program asks for it, unless the setting is "never". Read with the system's
// own calls: the stream library's first use costs the start half a millisecond.
bool largePagesOnRequest() {
    const int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got <= 0) return false;
    const std::string_view line(text, static_cast<std::size_t>(got));
    return line.find("[never]") == std::string_view::npos &&
           line.find('[') != std::string_view::npos;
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
    if (bytes == 0 || gBound != 0 || !largePagesOnRequest()) return 0;
    // The prepared pages must not be handed back when they are freed. Later
    // blocks, large ones too, are carved from the prepared top while it lasts.
    const std::size_t grow = bytes + kApplicationRoom + 2 * kLargePage;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(grow) * 2);
    std::size_t prepared = 0;
    if (const std::uintptr_t at = topsLowEnd(grow); at != 0) {
        const auto top = reinterpret_cast<std::uintptr_t>(::sbrk(0));
        const std::uintptr_t bound = (at + kApplicationRoom + kLargePage - 1) & ~(kLargePage - 1);
        // Only at the heap's top (not mapped apart) does the next block take
        // the place the probe had.
        if (top > bound && top - bound >= bytes &&
            ::madvise(reinterpret_cast<void*>(bound), top - bound, MADV_HUGEPAGE) == 0) {
            prepared = top - bound;
            gBound = bound;
            gFillsEnd = bound + std::min(prepared, kStartFills);
        }
    }
    return prepared;
}

void EnterStartHeap() {
    if (gBound == 0 || gBelowBound != nullptr) return;
    // Begun only now: while the program has a second thread, each mapping the
    // application object changes (its plugins loaded) costs a flush of the
    // other processors' address caches, 2 ms of the start.
    try {
        std::thread(backAhead, gBound, gFillsEnd).detach();
    } catch (const std::system_error&) {
    }
    // The allocator carves blocks from the top's low end, so what is left
    // below the bound is held by a block that is never freed nor touched (it
    // costs no memory): the start's blocks then all lie in large pages.
    const std::uintptr_t at = topsLowEnd(kLargePage);
    if (at != 0 && at < gBound && gBound - at >= 64) gBelowBound = std::malloc(gBound - at - 16);
}

}  // namespace sys
