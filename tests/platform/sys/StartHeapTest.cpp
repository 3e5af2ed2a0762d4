#include "platform/sys/StartHeap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace startheaptest {
namespace {

long minorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// In a child, whose allocator settings are its own: prepares the heap (or
// not), then allocates and writes what a start does (many small blocks, a
// few of hundreds of kilobytes, one the size of a window's backing store) and
// reports its page faults through the pipe; -1 when the heap could not be
// prepared here (another allocator, a kernel without large pages on request).
long faultsOfAStart(bool prepared) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        long faults = -1;
        if (!prepared || sys::PrepareStartHeap(std::size_t{8} << 20) >= (std::size_t{8} << 20)) {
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
            faults = minorFaults() - before;
            for (void* p : blocks) std::free(p);
        }
        const bool sent = ::write(fds[1], &faults, sizeof faults) == sizeof faults;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    long faults = -2;
    if (::read(fds[0], &faults, sizeof faults) != sizeof faults) faults = -2;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return faults;
}

TEST(StartHeap, AStartsBlocksFindTheirPagesReady) {
    const long plain = faultsOfAStart(false);
    ASSERT_GE(plain, 0);
    const long prepared = faultsOfAStart(true);
    ASSERT_NE(prepared, -2);
    if (prepared == -1) GTEST_SKIP() << "the heap cannot be prepared in this process";
    // About 5 MB written: over a thousand pages first touched one by one
    // without the preparation, next to none with it.
    EXPECT_GT(plain, 1000);
    EXPECT_LT(prepared, 50) << "without preparation: " << plain;
}

}  // namespace
}  // namespace startheaptest
