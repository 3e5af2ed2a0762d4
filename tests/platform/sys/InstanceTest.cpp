#include "platform/sys/Instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"

namespace instancetest {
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
            if (::write(ready[1], &state, 1) != 1) ::_exit(3);
            // Holds the lock until the parent closes its end (end of file).
            char c;
            if (::read(hold[0], &c, 1) < 0) ::_exit(3);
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

// A process that forked a child (a library's helper that never got to run
// its program) and then ended leaves no lock behind: the child does not
// keep it.
TEST(SysInstance, TheLockEndsWithItsProcessThoughAChildItForkedLivesOn) {
    TempFolder tmp;
    RootOverride root(tmp.path());
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        const bool acquired = sys::acquireInstance("ledgrix") == sys::InstanceState::Acquired;
        if (::fork() == 0) {
            // The child waits until the test lets it go (end of file).
            char c;
            if (::read(hold[0], &c, 1) < 0) ::_exit(3);
            ::_exit(0);
        }
        const char state = acquired ? 'A' : 'F';
        if (::write(ready[1], &state, 1) != 1) ::_exit(3);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'A');
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(sys::prevInstance("ledgrix"));
    EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Acquired);
    sys::releaseInstance("ledgrix");
    ::close(hold[1]);  // the child ends; it was reparented, so nobody here waits for it
}

// Another user on the same data root is kept out too: the lock is the data
// root's, not the user's.
TEST(SysInstance, AnotherUserOnTheSameRootDoesNotGetTheLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    TempFolder tmp;
    RootOverride root(tmp.path());
    ASSERT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Acquired);
    // Both may make files there, so only the lock can keep the other out.
    for (const std::string& folder : {tmp.path(), tmp / ".ledgrix"})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        char state = 'X';
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            switch (sys::acquireInstance("ledgrix")) {
                case sys::InstanceState::Acquired:
                    state = 'A';
                    break;
                case sys::InstanceState::HeldByOther:
                    state = 'H';
                    break;
                case sys::InstanceState::Failed:
                    state = 'F';
                    break;
            }
        }
        if (::write(result[1], &state, 1) != 1) ::_exit(3);
        ::_exit(0);
    }
    ::close(result[1]);
    char state = 0;
    ASSERT_EQ(::read(result[0], &state, 1), 1);
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_NE(state, 'X');
    EXPECT_NE(state, 'A');
    sys::releaseInstance("ledgrix");
}

TEST(SysInstance, LockFileLivesUnderTheRootAndFailsWhereNoFolderCanBeMade) {
    TempFolder tmp;
    tmp.write("blocked");
    RootOverride root(tmp / "blocked");
    EXPECT_EQ(sys::instanceLockPath("ledgrix").rfind(tmp / "blocked/", 0), 0u);
    EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Failed);
    EXPECT_FALSE(sys::prevInstance("ledgrix"));
}

// A link planted as the lock folder or as the lock file is never followed:
// the start is refused instead of making the lock, or a file, where it points.
TEST(SysInstance, PlantedLinksAreRefusedNotFollowed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool folderIsLink;
    };
    for (const Case c : {Case{"lock folder", true}, Case{"lock file", false}}) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        RootOverride root(tmp / "root");
        fs::create_directories(tmp / "root");
        fs::create_directories(tmp / "elsewhere");
        const std::string victim = tmp / "elsewhere/ledgrix.lock";
        if (c.folderIsLink) {
            fs::create_directory_symlink(tmp / "elsewhere", tmp / "root/.ledgrix");
        } else {
            fs::create_directories(tmp / "root/.ledgrix");
            fs::create_symlink(victim, sys::instanceLockPath("ledgrix"));
        }
        EXPECT_EQ(sys::acquireInstance("ledgrix"), sys::InstanceState::Failed);
        EXPECT_FALSE(sys::prevInstance("ledgrix"));
        EXPECT_FALSE(fs::exists(victim));
        EXPECT_FALSE(sys::holdsInstance("ledgrix"));
    }
}

}  // namespace
}  // namespace instancetest
