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

// The allocator's own values for the two settings the start changes
// (mallopt(3)).
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kDefaultTrimThreshold = 128 << 10;

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The large pages a start fills, the first included.
constexpr std::uintptr_t kStartFills = 4 * kLargePage;

// Left below the large pages for the application object's own blocks (it
// takes under a hundred kilobytes), so that it is made before any large page
// is backed.
constexpr std::uintptr_t kApplicationRoom = std::uintptr_t{512} << 10;

// Blocks small enough that the allocator takes them from its heap rather
// than mapping them apart; the heap grows by the padding at once when one no
// longer fits.
constexpr std::size_t kGrowthProbe = std::size_t{32} << 10;
constexpr int kMostProbes = 64;

// Where the large pages begin, and where those a start fills end; 0 when the
// heap was not prepared.
std::uintptr_t gBound = 0;
std::uintptr_t gFillsEnd = 0;
// The allocator's settings are the start's own until LeaveStartHeap.
bool gSettingsChanged = false;

// While the thread begun by EnterStartHeap backs the large pages: none of them
// may be handed back before it has written to it.
std::atomic<bool> gBackingAhead{false};

// Held from EnterStartHeap to LeaveStartHeap; see EnterStartHeap. Volatile: a
// block only stored would otherwise never be allocated.
void* volatile gBelowBound = nullptr;

void restoreSettings() {
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    gSettingsChanged = false;
}

std::uintptr_t programBreak() {
    return reinterpret_cast<std::uintptr_t>(::sbrk(0));
}

// Makes the heap grow once, by the padding now set: blocks are taken until
// the break moves, then given back. Returns where the break was before; 0 when
// it did not move.
std::uintptr_t growHeap() {
    const std::uintptr_t before = programBreak();
    void* probes[kMostProbes] = {};
    int taken = 0;
    while (taken < kMostProbes && programBreak() == before) {
        probes[taken] = std::malloc(kGrowthProbe);
        if (probes[taken++] == nullptr) break;
    }
    const bool grew = programBreak() != before;
    while (taken > 0) std::free(probes[--taken]);
    return grew ? before : 0;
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
    gBackingAhead.store(false);
    gBackingAhead.notify_all();
}

}  // namespace

std::size_t PrepareStartHeap(std::size_t bytes) {
    if (bytes == 0 || gBound != 0 || gSettingsChanged || !largePagesOnRequest()) return 0;
    // The heap's next growth takes the whole start's room at once, and what
    // the start frees at the heap's top is kept for its next blocks instead of
    // being handed back. Setting either turns off the allocator's own
    // adjustment of the size from which it maps blocks apart, for the rest of
    // the run (mallopt(3)); it then stays at its first value.
    const std::size_t grow = bytes + kApplicationRoom + 2 * kLargePage;
    gSettingsChanged = true;
    if (mallopt(M_TOP_PAD, static_cast<int>(grow)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(grow) * 2) == 0) {
        restoreSettings();
        return 0;
    }
    std::size_t prepared = 0;
    if (const std::uintptr_t before = growHeap(); before != 0) {
        const std::uintptr_t top = programBreak();
        const std::uintptr_t bound =
            (before + kApplicationRoom + kLargePage - 1) & ~(kLargePage - 1);
        if (top > bound && top - bound >= bytes &&
            ::madvise(reinterpret_cast<void*>(bound), top - bound, MADV_HUGEPAGE) == 0) {
            prepared = top - bound;
            gBound = bound;
            gFillsEnd = bound + std::min(prepared, kStartFills);
        }
    }
    if (prepared == 0) restoreSettings();
    return prepared;
}

void EnterStartHeap() {
    if (gBound == 0 || gBelowBound != nullptr || !gSettingsChanged) return;
    // Begun only now: while the program has a second thread, each mapping the
    // application object changes (its plugins loaded) costs a flush of the
    // other processors' address caches, 2 ms of the start.
    gBackingAhead.store(true);
    try {
        std::thread(backAhead, gBound, gFillsEnd).detach();
    } catch (const std::system_error&) {
        gBackingAhead.store(false);
    }
    // The free space at the heap's top ends at the break; what of it lies
    // below the bound is taken by a block that is never touched (it costs no
    // memory), so that the start's blocks find large pages. Were they placed
    // elsewhere, the start would only fault page by page as it did before.
    const std::uintptr_t top = programBreak();
    const std::size_t free = mallinfo2().keepcost;
    const std::uintptr_t lowEnd = top - std::min<std::uintptr_t>(free, top);
    if (lowEnd < gBound && gBound - lowEnd >= 64) gBelowBound = std::malloc(gBound - lowEnd - 32);
}

void LeaveStartHeap() {
    if (!gSettingsChanged) return;
    // The allocator's own settings hand the heap's free top back at the next
    // free, the pages the thread has still to write to among them.
    gBackingAhead.wait(true);
    restoreSettings();
    std::free(gBelowBound);
    gBelowBound = nullptr;
}

}  // namespace sys
