#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/records/StoreShared.h"

namespace btr::detail {

namespace {

// The blocks SQLite asks for a page of its caches: the page and its headers,
// the largest of which PCACHE_HDRSZ gives. Every such request gets a block of
// one size, so that any block kept serves any of them.
constexpr int kPageBytes = 4096;  // the size our files are made with
int gPageBlockBytes = 0;
// What the heap tells as the size of such a block, once one is made: a
// block freed with that size is one of them.
std::atomic<int> gPageBlockSize{-1};

// At most as many blocks as one connection's whole page cache holds are
// kept: no more than were in use at once before.
constexpr std::size_t kMostKept = std::size_t{kPageCacheKiB} * 1024 / kPageBytes;

sqlite3_mem_methods gHeap{};
std::mutex gKeptLock;
// Room for every block it may keep is made at once: a block is given back
// inside SQLite's call, which nothing may leave by an exception.
std::vector<void*>& kept() {
    static auto* blocks = [] {
        auto* v = new std::vector<void*>;
        v->reserve(kMostKept);
        return v;
    }();
    return *blocks;
}

bool pageRequest(int n) {
    return n > kPageBytes && n <= gPageBlockBytes;
}

void* takeBlock(int n) {
    if (pageRequest(n)) {
        {
            const std::lock_guard lock(gKeptLock);
            std::vector<void*>& blocks = kept();
            if (!blocks.empty()) {
                void* p = blocks.back();
                blocks.pop_back();
                return p;
            }
        }
        void* p = gHeap.xMalloc(gPageBlockBytes);
        if (p != nullptr) gPageBlockSize.store(gHeap.xSize(p), std::memory_order_relaxed);
        return p;
    }
    return gHeap.xMalloc(n);
}

void giveBlock(void* p) {
    if (p != nullptr && gHeap.xSize(p) == gPageBlockSize.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(gKeptLock);
        std::vector<void*>& blocks = kept();
        if (blocks.size() < kMostKept) {
            blocks.push_back(p);
            return;
        }
    }
    gHeap.xFree(p);
}

void* resizeBlock(void* p, int n) {
    return gHeap.xRealloc(p, n);
}
int blockSize(void* p) {
    return gHeap.xSize(p);
}
int roundUp(int n) {
    return gHeap.xRoundup(pageRequest(n) ? gPageBlockBytes : n);
}
int startHeap(void* data) {
    return gHeap.xInit(data);
}
void endHeap(void* data) {
    gHeap.xShutdown(data);
}

}  // namespace

void configureSqlite() {
    // Pages are made as they are read: every connection would begin its page
    // cache with a block of twenty pages made at once, and a start opens
    // several files side by side; each block cost the start its page faults
    // before a page was read.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    // Nothing reads SQLite's count of its memory in use, and keeping it took
    // a process-wide lock around every allocation and every free: about a
    // tenth of the instructions of a year-end carry-over.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // The pages a connection read go back to the heap when it closes, and
    // the heap handed them back to the system: the next opening of the same
    // file (the year before's, at every trend run) had each page made,
    // faulted in and cleared again, a fifth of the run. Freed pages are kept
    // for the next connection's instead.
    int headers = 0;
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gHeap) != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &headers) != SQLITE_OK || headers <= 0)
        return;
    gPageBlockBytes = (kPageBytes + headers + 7) / 8 * 8;
    kept();
    static const sqlite3_mem_methods kKeeping{takeBlock, giveBlock, resizeBlock, blockSize,
                                              roundUp,   startHeap, endHeap,     nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kKeeping) != SQLITE_OK) gPageBlockBytes = 0;
}

}  // namespace btr::detail
