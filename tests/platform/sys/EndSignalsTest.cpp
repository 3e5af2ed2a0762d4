// SIGTERM and SIGHUP in a process of their own: before the event loop takes
// them they end the process as their default action does (a start that hangs
// still ends when told to); once the loop watches the pipe they wait there
// for the program's own closing.
#include "platform/sys/EndSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The wait status of a child that installs the handlers, lets the loop take
// them or not, and raises signo; it exits with the signal it then reads
// from the pipe.
int childStatus(int signo, bool loopRuns) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (sys::watchEndSignals() < 0) ::_exit(100);
        if (loopRuns) sys::endSignalsReachTheLoop();
        ::raise(signo);
        ::_exit(sys::takeEndSignal());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(EndSignals, BeforeTheLoopRunsASignalEndsTheProcessAfterwardsItWaitsForTheLoop) {
    for (int signo : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signo);
        const int before = childStatus(signo, false);
        EXPECT_TRUE(WIFSIGNALED(before) && WTERMSIG(before) == signo) << before;
        const int after = childStatus(signo, true);
        EXPECT_TRUE(WIFEXITED(after) && WEXITSTATUS(after) == signo) << after;
    }
}

}  // namespace
