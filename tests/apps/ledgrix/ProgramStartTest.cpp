// The programs started as a desktop starts them, where no window system is
// there: each says so in one line and leaves with an error code, instead of
// the toolkit aborting the process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct Ended {
    int code = -1;  // the exit code; -1 when the process did not exit by itself
    std::string err;
};

// Runs program from the build tree with DISPLAY and WAYLAND_DISPLAY removed
// and QT_QPA_PLATFORM as given ("" removes it), in a data root of its own.
Ended runWithout(const char* program, const char* platform, const std::string& root) {
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (*platform == '\0') {
            ::unsetenv("QT_QPA_PLATFORM");
        } else {
            ::setenv("QT_QPA_PLATFORM", platform, 1);
        }
        ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
        const std::string path = std::string(LEDGRIX_PROGRAM_DIR) + program;
        ::execl(path.c_str(), program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    Ended ended;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) ended.err.append(buf, n);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    return ended;
}

TEST(ProgramStart, WithoutADisplayEachProgramSaysSoInOneLineAndFails) {
    for (const char* program : {"ledgrix", "auxbox"}) {
        for (const char* platform : {"", "xcb", "wayland"}) {
            SCOPED_TRACE(std::string(program) + " on \"" + platform + "\"");
            const testsupport::TempFolder root("nodisplay");
            const Ended ended = runWithout(program, platform, root.dir());
            EXPECT_EQ(ended.code, 1);
            EXPECT_NE(ended.err.find("ディスプレイ"), std::string::npos) << ended.err;
            EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
        }
    }
}

}  // namespace
