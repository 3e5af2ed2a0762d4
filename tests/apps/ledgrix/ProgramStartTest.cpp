// The programs started as a desktop or a shell starts them: where no window
// system can be reached each says so in one Japanese line and leaves with
// code 1, instead of the toolkit's English lines and an abort; the command
// line's own answers (the version, a refused option) come before any window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct Ended {
    int code = -1;  // the exit code; -1 when the process did not exit by itself
    std::string out;
    std::string err;
};

// Every name of the window system the child would see; those the case gives
// are set again.
constexpr const char* kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                             "XDG_RUNTIME_DIR"};

using Environment = std::vector<std::pair<const char*, std::string>>;

void readAll(int fd, std::string& into) {
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) into.append(buf, n);
    ::close(fd);
}

// Runs program from the build tree with the arguments, in a data root of its
// own, with only the window system's variables the environment names.
Ended run(const char* program, const std::vector<std::string>& args, const Environment& env,
          const std::string& root) {
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        for (const char* name : kDisplayVariables) ::unsetenv(name);
        for (const auto& [name, value] : env) ::setenv(name, value.c_str(), 1);
        ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
        const std::string path = std::string(LEDGRIX_PROGRAM_DIR) + program;
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Ended ended;
    // The outputs are small: the child never fills one pipe while the other is read.
    readAll(out[0], ended.out);
    readAll(err[0], ended.err);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    return ended;
}

TEST(ProgramStart, WithoutAReachableDisplayEachProgramSaysSoInOneJapaneseLineAndFails) {
    const testsupport::TempFolder runtime("runtime");
    // A display number no server of this machine holds, and a Wayland socket
    // that is not there.
    const std::string noX = ":4093";
    const std::string noWayland = "ledgrix-no-wayland-0";
    const std::vector<std::pair<const char*, Environment>> cases{
        {"nothing set", {}},
        {"xcb without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}},
        {"wayland without WAYLAND_DISPLAY", {{"QT_QPA_PLATFORM", "wayland"}}},
        {"a list of platforms, none reachable", {{"QT_QPA_PLATFORM", "wayland;xcb"}}},
        {"a list of platforms and DISPLAY naming no server",
         {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", noX}}},
        {"DISPLAY naming no server", {{"DISPLAY", noX}}},
        {"xcb and DISPLAY naming no server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", noX}}},
        {"WAYLAND_DISPLAY alone", {{"WAYLAND_DISPLAY", noWayland}}},
        {"wayland and WAYLAND_DISPLAY",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", noWayland}}},
    };
    for (const char* program : {"ledgrix", "auxbox"}) {
        for (auto [name, env] : cases) {
            SCOPED_TRACE(std::string(program) + ", " + name);
            env.emplace_back("XDG_RUNTIME_DIR", runtime.dir());
            const testsupport::TempFolder root("nodisplay");
            const Ended ended = run(program, {}, env, root.dir());
            EXPECT_EQ(ended.code, 1);
            EXPECT_EQ(ended.err.rfind(std::string(program) + ": ", 0), 0u) << ended.err;
            EXPECT_NE(ended.err.find("ディスプレイ"), std::string::npos) << ended.err;
            EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
            EXPECT_EQ(ended.out, "");
        }
    }
}

TEST(ProgramStart, TheCommandLineIsAnsweredBeforeAnyWindow) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int code;
        std::string out;  // what stdout starts with
        std::string err;  // what stderr's first line holds
    };
    const std::vector<Case> cases{
        {"ledgrix", {"--version"}, 0, "ledgrix " LEDGRIX_VERSION "\n", ""},
        {"auxbox", {"--version"}, 0, "auxbox " LEDGRIX_VERSION "\n", ""},
        {"ledgrix", {"--bogus"}, 2, "", "--bogus"},
        {"ledgrix", {"--backup=now"}, 2, "", "--backup=now"},
        {"ledgrix", {"--backup", "extra"}, 2, "", "extra"},
        {"ledgrix", {"--convert"}, 2, "", "--convert"},
        {"auxbox", {"--bogus"}, 2, "", "--bogus"},
        {"auxbox", {"--first", "--again"}, 2, "", "--again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.front());
        const testsupport::TempFolder root("options");
        const Ended ended = run(c.program, c.args, {}, root.dir());
        EXPECT_EQ(ended.code, c.code) << ended.err;
        EXPECT_EQ(ended.out.substr(0, c.out.size()), c.out);
        if (c.err.empty()) {
            EXPECT_EQ(ended.err, "");
            EXPECT_EQ(ended.out, c.out);
        } else {
            const std::string first = ended.err.substr(0, ended.err.find('\n'));
            EXPECT_EQ(first.rfind(std::string(c.program) + ": ", 0), 0u) << first;
            EXPECT_NE(first.find(c.err), std::string::npos) << first;
            EXPECT_NE(ended.err.find("--help"), std::string::npos) << ended.err;
        }
    }
}

}  // namespace
