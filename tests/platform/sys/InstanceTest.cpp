#include "platform/sys/Instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"

namespace {

using systest::RootOverride;
using systest::TempFolder;

// A child process that takes the lock, says so through a pipe and holds the
// lock until the parent closes its end of a second pipe.
class LockHolder {
  public:
    explicit LockHolder(const char* program) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const char state =
                sys::acquireInstance(program) == sys::InstanceState::Acquired ? 'A' : 'F';
            (void)::write(ready[1], &state, 1);
            char c;
            (void)::read(hold[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        holdFd_ = hold[1];
        char state = 0;
        acquired_ = ::read(ready[0], &state, 1) == 1 && state == 'A';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool acquired() const { return acquired_; }
    void release() {
        if (pid_ <= 0) return;
        ::close(holdFd_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
    bool acquired_ = false;
};

TEST(SysInstance, PrevInstanceWhileAnotherProcessHoldsTheLock) {
    TempFolder tmp;
    RootOverride root(tmp.path());
    EXPECT_FALSE(sys::prevInstance("ledgrix"));
    {
        LockHolder other("ledgrix");
        ASSERT_TRUE(other.acquired());
        EXPECT_TRUE(sys::prevInstance("ledgrix"));
        EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::HeldByOther);
        EXPECT_FALSE(sys::prevInstance("auxbox"));  // one lock per program
        other.release();
        EXPECT_FALSE(sys::prevInstance("ledgrix"));  // the lock ends with its process
    }
    EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Acquired);
    EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Acquired);  // again: still ours
    EXPECT_FALSE(sys::prevInstance("ledgrix"));
    {
        LockHolder other("ledgrix");
        EXPECT_FALSE(other.acquired());
    }
    sys::releaseInstance("ledgrix");
    LockHolder after("ledgrix");
    EXPECT_TRUE(after.acquired());
}

TEST(SysInstance, LockFileLivesUnderTheRootAndFailsWhereNoFolderCanBeMade) {
    TempFolder tmp;
    tmp.write("blocked");
    RootOverride root(tmp / "blocked");
    EXPECT_EQ(sys::instanceLockPath("ledgrix").rfind(tmp / "blocked/", 0), 0u);
    EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Failed);
    EXPECT_FALSE(sys::prevInstance("ledgrix"));
}

}  // namespace
