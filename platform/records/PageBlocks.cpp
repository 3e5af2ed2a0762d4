#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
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

// SQLite's own file system but for the full name of a file it opens: it
// follows links in every folder of the path, a look at each level for every
// file opened, so that a file's journal lies beside the file a link names.
// Only a link in the last place moves it; a linked folder leads the journal
// into the folder the file is in all the same.
sqlite3_vfs gDirect{};
sqlite3_vfs* gSystemVfs = nullptr;

int fullPathname(sqlite3_vfs*, const char* name, int room, char* out) {
    const std::size_t n = std::strlen(name);
    struct stat st;
    const bool plain = name[0] == '/' && n < static_cast<std::size_t>(room) &&
                       (::lstat(name, &st) == 0 ? !S_ISLNK(st.st_mode) : errno == ENOENT);
    if (!plain) return gSystemVfs->xFullPathname(gSystemVfs, name, room, out);
    std::memcpy(out, name, n + 1);
    return SQLITE_OK;
}

void registerDirectVfs() {
    gSystemVfs = sqlite3_vfs_find(nullptr);
    if (gSystemVfs == nullptr) return;
    gDirect = *gSystemVfs;
    gDirect.zName = kDirectVfs;
    gDirect.pNext = nullptr;
    gDirect.xFullPathname = fullPathname;
    if (sqlite3_vfs_register(&gDirect, 0) != SQLITE_OK) gSystemVfs = nullptr;
}

}  // namespace

// Another file system made the default since (a test's faults) is used as
// it is.
const char* ourVfs() {
    return gSystemVfs != nullptr && sqlite3_vfs_find(nullptr) == gSystemVfs ? kDirectVfs : nullptr;
}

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
        sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &headers) != SQLITE_OK || headers <= 0) {
        registerDirectVfs();
        return;
    }
    gPageBlockBytes = (kPageBytes + headers + 7) / 8 * 8;
    kept();
    static const sqlite3_mem_methods kKeeping{takeBlock, giveBlock, resizeBlock, blockSize,
                                              roundUp,   startHeap, endHeap,     nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kKeeping) != SQLITE_OK) gPageBlockBytes = 0;
    // Last: finding SQLite's own file system starts SQLite, and the settings
    // above are taken only before it starts.
    registerDirectVfs();
}

}  // namespace btr::detail
