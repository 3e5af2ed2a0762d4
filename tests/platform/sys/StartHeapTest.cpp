#include "platform/sys/StartHeap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace startheaptest {
namespace {

long minorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What a start-like run of allocations found, seen from inside the child.
struct Seen {
    long faults = -1;  // -1: the heap could not be prepared here
    // The blocks lie in a mapping the kernel was asked to back in large pages.
    bool inLargePages = false;
    std::uintptr_t block = 0, from = 0, to = 0;  // told when the test fails
    // Of that mapping's resident memory, the part the kernel backed in small
    // pages after all (it may have no large page free at a given moment).
    long smallPagesKb = 0;
    // The threads of the process once the heap was prepared, before the
    // application object would be made.
    int threadsBeforeApplication = 0;
};

int threads() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

// The mapping of /proc/self/smaps that holds `at`.
struct Mapping {
    std::uintptr_t from = 0, to = 0;
    bool largePagesAsked = false;
    long rssKb = 0, largeKb = 0;
};

Mapping mappingOf(std::uintptr_t at) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping current, found;
    bool inIt = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' &&
            line.find(':') > line.find(' ')) {
            if (inIt) return current;
            current = Mapping{from, to};
            inIt = from <= at && at < to;
            continue;
        }
        if (!inIt) continue;
        std::istringstream field(line);
        std::string name;
        field >> name;
        if (name == "Rss:") field >> current.rssKb;
        if (name == "AnonHugePages:") field >> current.largeKb;
        if (name == "VmFlags:") current.largePagesAsked = line.find(" hg") != std::string::npos;
    }
    return inIt ? current : found;
}

// In a child, whose allocator settings are its own: prepares the heap (or
// not), then allocates and writes what a start does (many small blocks, a
// few of hundreds of kilobytes, one the size of a window's backing store) and
// reports what it saw through the pipe; faults -2 when the child failed.
Seen runAStart(bool prepared) {
    Seen seen;
    seen.faults = -2;
    int fds[2];
    if (::pipe(fds) != 0) return seen;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Seen mine;
        // As the program's main does, with the application object's own
        // blocks between the two steps.
        const bool ready =
            !prepared || sys::PrepareStartHeap(std::size_t{8} << 20) >= (std::size_t{8} << 20);
        mine.threadsBeforeApplication = threads();
        std::vector<void*> early;
        for (int i = 0; prepared && ready && i < 500; ++i) early.push_back(std::malloc(96));
        if (prepared) sys::EnterStartHeap();
        if (ready) {
            const long before = minorFaults();
            std::vector<void*> blocks;
            blocks.reserve(20000);
            const auto take = [&](std::size_t size) {
                void* p = std::malloc(size);
                if (p != nullptr) std::memset(p, 1, size);
                blocks.push_back(p);
            };
            for (int i = 0; i < 16000; ++i) take(static_cast<std::size_t>(32 + i % 200));
            for (int i = 0; i < 6; ++i) take(std::size_t{300} << 10);
            take(std::size_t{1500} << 10);
            mine.faults = minorFaults() - before;
            // Small blocks may also reuse memory freed before, already backed.
            const Mapping m = mappingOf(reinterpret_cast<std::uintptr_t>(blocks.back()));
            mine.inLargePages = m.largePagesAsked;
            mine.block = reinterpret_cast<std::uintptr_t>(blocks.back());
            mine.from = m.from;
            mine.to = m.to;
            mine.smallPagesKb = m.rssKb - m.largeKb;
            for (void* p : blocks) std::free(p);
            for (void* p : early) std::free(p);
        }
        const bool sent = ::write(fds[1], &mine, sizeof mine) == sizeof mine;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    if (::read(fds[0], &seen, sizeof seen) != sizeof seen) seen.faults = -2;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

// The large pages a start fills are backed ahead of it, by a thread that
// EnterStartHeap begins: once that thread has ended, they are resident
// though the start has not touched them yet. In a child; 1 when they are,
// 0 when one is not, -1 when the heap cannot be prepared here, -2 on failure.
int backedAheadOnEntry() {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        int verdict = -1;
        if (sys::PrepareStartHeap(std::size_t{8} << 20) >= (std::size_t{8} << 20)) {
            const int before = threads();
            sys::EnterStartHeap();
            // The prepared part is the heap's mapping asked for large pages;
            // it begins on a large page's bound.
            const Mapping m = mappingOf(reinterpret_cast<std::uintptr_t>(::sbrk(0)) - 1);
            // The thread ends once it has backed them; without it this is
            // already so.
            while (threads() > before) ::sched_yield();
            constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
            verdict = m.largePagesAsked && m.from % kLarge == 0 ? 1 : -2;
            // The first large page holds the heap's own header; the next three
            // are touched by nothing but the thread.
            for (std::uintptr_t page = m.from + kLarge; verdict == 1 && page < m.from + 4 * kLarge;
                 page += kLarge) {
                unsigned char resident = 0;
                if (::mincore(reinterpret_cast<void*>(page), 4096, &resident) != 0 ||
                    (resident & 1) == 0)
                    verdict = 0;
            }
        }
        const bool sent = ::write(fds[1], &verdict, sizeof verdict) == sizeof verdict;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    int verdict = -2;
    if (::read(fds[0], &verdict, sizeof verdict) != sizeof verdict) verdict = -2;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return verdict;
}

// In a child: prepares the heap and enters it as a start does, leaves it
// when asked, then frees a block at the heap's top; reports the free space the
// heap keeps at its top after that, -1 when the heap cannot be prepared here,
// -2 on failure.
long keptAtTopAfterAFree(bool leave) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        long kept = -1;
        if (sys::PrepareStartHeap(std::size_t{8} << 20) >= (std::size_t{8} << 20)) {
            sys::EnterStartHeap();
            if (leave) sys::LeaveStartHeap();
            void* block = std::malloc(std::size_t{256} << 10);
            std::free(block);
            kept = static_cast<long>(mallinfo2().keepcost);
        }
        const bool sent = ::write(fds[1], &kept, sizeof kept) == sizeof kept;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    long kept = -2;
    if (::read(fds[0], &kept, sizeof kept) != sizeof kept) kept = -2;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return kept;
}

// During the start the heap keeps what is freed at its top for the start's
// next blocks; once the start is over, the allocator's own settings hand it
// back and leave no more than their padding.
TEST(StartHeap, LeavingHandsTheHeapsTopBackAsTheAllocatorWould) {
    constexpr long kDefaultPadding = 128 << 10;
    const struct {
        bool leave;
        bool handedBack;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave ? "left" : "still in the start");
        const long kept = keptAtTopAfterAFree(c.leave);
        ASSERT_NE(kept, -2);
        if (kept == -1) GTEST_SKIP() << "the heap cannot be prepared in this process";
        if (c.handedBack)
            EXPECT_LE(kept, kDefaultPadding + 64 * 1024);
        else
            EXPECT_GE(kept, 8L << 20);
    }
}

TEST(StartHeap, EnteringBacksTheFirstLargePagesAhead) {
    const int verdict = backedAheadOnEntry();
    ASSERT_NE(verdict, -2);
    if (verdict == -1) GTEST_SKIP() << "the heap cannot be prepared in this process";
    EXPECT_EQ(verdict, 1);
}

TEST(StartHeap, AStartsBlocksFindTheirPagesReady) {
    const Seen plain = runAStart(false);
    ASSERT_GE(plain.faults, 0);
    const Seen prepared = runAStart(true);
    ASSERT_NE(prepared.faults, -2);
    if (prepared.faults == -1) GTEST_SKIP() << "the heap cannot be prepared in this process";
    // About 5 MB written: over a thousand pages first touched one by one
    // without the preparation; with it, the blocks lie where the kernel backs
    // memory in large pages, and only what it backed in small pages after all
    // (none when it has large pages free) is touched page by page.
    EXPECT_GT(plain.faults, 1000);
    EXPECT_TRUE(prepared.inLargePages)
        << std::hex << "block " << prepared.block << " in " << prepared.from << "-" << prepared.to;
    EXPECT_LT(prepared.faults, 50 + prepared.smallPagesKb / 4)
        << "without preparation: " << plain.faults
        << "; backed in small pages: " << prepared.smallPagesKb << " KB";
    // While the application object is made the program is one thread: with a
    // second, each mapping it changes costs a flush on the other processors.
    EXPECT_EQ(prepared.threadsBeforeApplication, 1);
}

}  // namespace
}  // namespace startheaptest
