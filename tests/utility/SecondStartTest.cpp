// Copies of the utility started as processes of their own: of several started
// at once exactly one runs, and each of the others tells it and leaves
// quietly; behind a copy that does not answer, a start says so and fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/Bus.h"
#include "tests/support/sys/RecordingBus.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/clsUtility.h"

namespace {

using namespace utility;

class SecondStart : public utiltest::UtilityTest {
  protected:
    // How a copy ended: what it wrote to the report pipe.
    static constexpr char kRuns = 'R';       // it is the running copy (and still runs)
    static constexpr char kQuiet = 'Q';      // it left without a word or an error
    static constexpr char kSaid = 'S';       // it left after a message, as failed
    static constexpr char kNoBus = 'B';      // it left saying the copies cannot meet
    static constexpr char kOtherwise = 'X';  // anything else

    struct Copy {
        pid_t pid = -1;
        int go[2] = {-1, -1};  // the parent's word to start, then to end
    };

    // A copy of the program in a child process, listening on the bus of the
    // data root, waiting for its word to start.
    Copy startCopy(int report) {
        Copy c;
        if (::pipe(c.go) != 0) return c;
        c.pid = ::fork();
        if (c.pid != 0) {
            ::close(c.go[0]);
            return c;
        }
        ::close(c.go[1]);
        // A message box is an outcome here, reported below, not a failure.
        driver.setFailureHandler([](const std::string&) {});
        sys::SocketBus bus(tmp / "bus/");
        sys::setBus(&bus);
        bus.listen([](const sys::BusMessage&) {});
        char word = 0;
        if (::read(c.go[0], &word, 1) != 1) ::_exit(3);
        clsUtility cls;
        const bool runs = cls.MainShow();
        char outcome = kOtherwise;
        if (runs) {
            outcome = kRuns;
        } else if (UtilityStartFailed() && driver.shownBoxes().size() == 1) {
            const std::string& prompt = driver.shownBoxes()[0].prompt;
            if (prompt.find("応答がありません") != std::string::npos) outcome = kSaid;
            if (prompt.find("連絡用のフォルダ「" + (tmp / "bus/") + "」") != std::string::npos)
                outcome = kNoBus;
        } else if (driver.shownBoxes().empty()) {
            outcome = kQuiet;
        }
        (void)!::write(report, &outcome, 1);
        // The running copy stays until it is told to end; it never reaches a
        // message loop before that, so it answers only as a starting copy.
        if (runs && ::read(c.go[0], &word, 1) != 1) ::_exit(3);
        sys::setBus(nullptr);
        ::_exit(0);
    }
    // A copy that has left reads no more: the word is lost, not a signal.
    static void say(const Copy& c) {
        struct sigaction ignore {
        }, old{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &old);
        (void)!::write(c.go[1], "g", 1);
        ::sigaction(SIGPIPE, &old, nullptr);
    }
    static int ended(Copy& c) {
        int status = -1;
        ::waitpid(c.pid, &status, 0);
        ::close(c.go[1]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SecondStart, OfCopiesStartedAtOnceOneRunsAndTheOthersLeaveQuietly) {
    constexpr int kCopies = 6;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::vector<Copy> copies;
    for (int i = 0; i < kCopies; ++i) copies.push_back(startCopy(report[1]));
    for (const Copy& c : copies) ASSERT_GT(c.pid, 0);
    for (const Copy& c : copies) say(c);
    // Every copy reports once: the running one when it is up, the others as
    // they leave.
    std::map<char, int> outcomes;
    for (int i = 0; i < kCopies; ++i) {
        char outcome = 0;
        ASSERT_EQ(::read(report[0], &outcome, 1), 1);
        ++outcomes[outcome];
    }
    EXPECT_EQ(outcomes[kRuns], 1);
    EXPECT_EQ(outcomes[kQuiet], kCopies - 1);
    for (Copy& c : copies) say(c);
    for (Copy& c : copies) EXPECT_EQ(ended(c), 0);
    ::close(report[0]);
    ::close(report[1]);
}

// Several starts at once behind a copy that hangs: each says so, none is
// answered by another that is leaving as well.
TEST_F(SecondStart, BehindACopyThatDoesNotAnswerEachStartSaysSoAndFails) {
    constexpr int kBehind = 3;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    Copy first = startCopy(report[1]);
    say(first);
    char outcome = 0;
    ASSERT_EQ(::read(report[0], &outcome, 1), 1);
    ASSERT_EQ(outcome, kRuns);
    // The running copy hangs. SIGSTOP stops the process's threads only once
    // one of them has taken it: until then its answering thread may still
    // answer, so the starts behind it begin once it has stopped.
    ASSERT_EQ(::kill(first.pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first.pid, &status, WUNTRACED), first.pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    std::vector<Copy> behind;
    for (int i = 0; i < kBehind; ++i) behind.push_back(startCopy(report[1]));
    for (const Copy& c : behind) say(c);
    for (int i = 0; i < kBehind; ++i) {
        ASSERT_EQ(::read(report[0], &outcome, 1), 1);
        EXPECT_EQ(outcome, kSaid);
    }
    for (Copy& c : behind) EXPECT_EQ(ended(c), 0);
    ::kill(first.pid, SIGKILL);
    ended(first);
    ::close(report[0]);
    ::close(report[1]);
}

// The folder the copies meet in was made by another user first: no copy can
// be called, and a start behind the running one says so rather than that it
// does not answer.
TEST_F(SecondStart, WhereTheCopiesCannotMeetASecondStartSaysWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
    const std::string folder = tmp / "bus";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    Copy first = startCopy(report[1]);
    say(first);
    char outcome = 0;
    ASSERT_EQ(::read(report[0], &outcome, 1), 1);
    ASSERT_EQ(outcome, kRuns);
    Copy second = startCopy(report[1]);
    say(second);
    ASSERT_EQ(::read(report[0], &outcome, 1), 1);
    EXPECT_EQ(outcome, kNoBus);
    EXPECT_EQ(ended(second), 0);
    say(first);
    EXPECT_EQ(ended(first), 0);
    ::close(report[0]);
    ::close(report[1]);
}

}  // namespace
