#include "platform/sys/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace sys {

namespace {

int gPipe[2] = {-1, -1};
volatile sig_atomic_t gLoopRuns = 0;

// Only calls that are safe in a signal handler: one write, errno kept; or,
// before the loop runs, the default action.
extern "C" void onEndSignal(int signo) {
    if (gLoopRuns == 0) {
        ::signal(signo, SIG_DFL);
        ::raise(signo);
        return;
    }
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a signal the loop has yet to take.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

int watchEndSignals() {
    if (gPipe[0] >= 0) return gPipe[0];
    if (::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : {SIGTERM, SIGHUP}) ::sigaction(signo, &action, nullptr);
    return gPipe[0];
}

void endSignalsReachTheLoop() {
    gLoopRuns = 1;
}

int takeEndSignal() {
    if (gPipe[0] < 0) return 0;
    int last = 0;
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(gPipe[0], bytes, sizeof bytes);
        if (n > 0) {
            last = bytes[n - 1];
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return last;
    }
}

}  // namespace sys
