// The installed programs started from a shell on this desktop, each a process
// of its own: Qt's list of platforms to try is taken in turn, and a start
// while a copy runs hands over to that copy, which comes to the front.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::WindowManagerSession;

struct Program {
    const char* name;
    const char* firstWindow;  // the title of its first window on an empty data root
};
const Program kPrograms[] = {{"ledgrix", "家計簿新規作成ウィザード開始"},
                             {"auxbox", "ユーティリティ"}};

class ProgramStarts : public ::testing::Test {
  protected:
    ~ProgramStarts() override {
        for (pid_t pid : started_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    static WindowManagerSession& desktop() { return *WindowManagerSession::current(); }

    // Starts the program of the build on this desktop with the data root and
    // the platform list given; its output goes to a file of the root's.
    pid_t start(const char* program, const std::vector<std::string>& args, const std::string& root,
                const std::string& platforms = "xcb", bool sessionBusUnset = false) {
        const std::string path = std::string(LEDGRIX_PROGRAM_DIR) + program;
        const std::string log = root + "/" + program + ".log";
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::FILE* out = std::fopen(log.c_str(), "a");
            if (out != nullptr) {
                ::dup2(::fileno(out), 1);
                ::dup2(::fileno(out), 2);
            }
            ::setenv("DISPLAY", desktop().display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
            ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            // This process names no bus the programs could reach.
            if (sessionBusUnset) {
                ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
                ::unsetenv("XDG_RUNTIME_DIR");
            }
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
        started_.push_back(pid);
        return pid;
    }

    // The visible window titled so, once the window manager has it; 0 when
    // none comes.
    static unsigned long window(const std::string& title) {
        const std::string found = desktop().run(
            "timeout 120 xdotool search --sync --onlyvisible --name '^" + title + "$'");
        return std::strtoul(found.c_str(), nullptr, 10);
    }

    static unsigned long activeWindow() {
        return std::strtoul(desktop().run("xdotool getactivewindow").c_str(), nullptr, 10);
    }

    // How the process ended: its exit code, or -1 when a signal ended it.
    int ended(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::erase(started_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::vector<pid_t> started_;
};

// Qt's documented fallback, "wayland;xcb", reaches the X display when there
// is no Wayland compositor (or no Wayland plugin).
TEST_F(ProgramStarts, APlatformListIsTriedInTurn) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const testsupport::TempFolder root("platforms");
        const pid_t pid = start(p.name, {}, root.dir(), "wayland;xcb");
        EXPECT_NE(window(p.firstWindow), 0ul) << "no window; see " << root.dir();
        ::kill(pid, SIGTERM);  // closes it as a logout does
        EXPECT_EQ(ended(pid), 0);
    }
}

// The processes other than pid whose environment names the data root: what
// the program started, however far they went from it.
std::vector<pid_t> startedFor(const std::string& root, pid_t pid) {
    std::vector<pid_t> found;
    const std::string mark = "LEDGRIX_ROOT=" + root;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t other = static_cast<pid_t>(std::stol(name));
        if (other == pid) continue;
        std::ifstream in(e.path() / "environ", std::ios::binary);
        for (std::string item; std::getline(in, item, '\0');)
            if (item == mark) found.push_back(other);
    }
    return found;
}

// Where no session bus is named and none listens, a start does not have one
// started for it (libdbus forks a helper for that from the program's
// threads, which has hung the start): nothing else runs for the program by
// the time its window shows.
TEST_F(ProgramStarts, NoSessionBusIsStartedWhereThereIsNone) {
    const testsupport::TempFolder root("nobus");
    const pid_t pid = start("ledgrix", {}, root.dir(), "xcb", true);
    ASSERT_NE(window(kPrograms[0].firstWindow), 0ul) << "no window; see " << root.dir();
    const std::vector<pid_t> others = startedFor(root.dir(), pid);
    EXPECT_TRUE(others.empty()) << others.size() << " processes started, the first "
                                << (others.empty() ? 0 : others[0]);
    for (pid_t other : others) ::kill(other, SIGKILL);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(ended(pid), 0);
}

// A start while a copy runs leaves without a window of its own, and the
// copy that runs comes to the front in its place, whatever was in front.
TEST_F(ProgramStarts, ASecondStartBringsTheRunningCopyToTheFront) {
    struct Case {
        const Program& program;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases{
        {kPrograms[0], {}}, {kPrograms[0], {"--backup"}}, {kPrograms[1], {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program.name) + (c.args.empty() ? "" : " " + c.args[0]));
        const testsupport::TempFolder root("handover");
        const pid_t running = start(c.program.name, {}, root.dir());
        const unsigned long first = window(c.program.firstWindow);
        ASSERT_NE(first, 0ul) << "no window; see " << root.dir();
        // Another program's window in front.
        qtui::testing::app();
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.resize(300, 200);
        other.show();
        // The copy may still take the focus for its window while it ends its
        // start, after the other window came to the front: that one is put
        // in front again until it stays there.
        bool otherInFront = false;
        for (int attempt = 0; attempt < 10 && !otherInFront; ++attempt) {
            other.activateWindow();
            otherInFront = WindowManagerSession::activates(&other) &&
                           qtui::testing::pumpUntil([&] { return activeWindow() != first; }, 5000);
            desktop().quiet();
            otherInFront = otherInFront && activeWindow() != first && other.isActiveWindow();
        }
        ASSERT_TRUE(otherInFront) << "the other window never stayed in front";

        EXPECT_EQ(ended(start(c.program.name, c.args, root.dir())), 0);
        EXPECT_TRUE(qtui::testing::pumpUntil([&] { return activeWindow() == first; }, 60000))
            << "the running copy did not come to the front";
        ::kill(running, SIGTERM);
        EXPECT_EQ(ended(running), 0);
    }
}

}  // namespace
