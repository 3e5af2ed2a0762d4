// A Japanese input method on the desktop of the test program: a session bus
// of its own and fcitx5 with anthy on it, anthy on from the first key, and
// Qt's fcitx plugin in the program. Both start before the first test (after
// the desktop, whose display they use) and end, by their process ids, after
// the last. Romaji typed with the X server's keys then reach the program as
// the input method's compositions, as a Japanese user's do.
//
// Add it once per test program, after the desktop:
//   inline const auto* const kIme =
//       ::testing::AddGlobalTestEnvironment(new testsupport::InputMethodSession);
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class InputMethodSession : public ::testing::Environment {
  public:
    static InputMethodSession* current() { return current_; }

    void SetUp() override {
        current_ = this;
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        dir_ = std::filesystem::path(base != nullptr ? base : "/tmp") /
               ("input-method-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "config/fcitx5");
        // anthy the first input method of the only group, on in every window.
        std::ofstream(dir_ / "config/fcitx5/profile")
            << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=anthy\n\n"
               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
               "[Groups/0/Items/1]\nName=anthy\nLayout=\n\n[GroupOrder]\n0=Default\n";
        std::ofstream(dir_ / "config/fcitx5/config")
            << "[Behavior]\nActiveByDefault=True\nShareInputState=No\n";
        const std::string bus = "unix:path=" + (dir_ / "bus").string();
        // A bus that starts no service when asked for one: the desktop's own
        // fcitx5 started so would race the one started here for its name.
        std::ofstream(dir_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><keep_umask/><listen>"
            << bus
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        bus_ = spawn({"dbus-daemon", "--nofork", "--config-file=" + (dir_ / "bus.conf").string()});
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(dir_ / "bus"); }))
            << "no session bus";
        fcitx_ = spawn({"env", "HOME=" + dir_.string(),
                        "XDG_CONFIG_HOME=" + (dir_ / "config").string(), "fcitx5", "--disable",
                        "all", "--enable", "xcb,dbus,dbusfrontend,keyboard,anthy,classicui"});
        ASSERT_TRUE(waitFor([&] { return run("-q").find("Default") == 0; }))
            << "fcitx5 never came up";
        ::setenv("QT_IM_MODULE", "fcitx", 1);
    }

    void TearDown() override {
        stop(fcitx_);
        stop(bus_);
        ::unsetenv("QT_IM_MODULE");
        std::error_code ignored;
        if (!::testing::UnitTest::GetInstance()->Failed())
            std::filesystem::remove_all(dir_, ignored);
        current_ = nullptr;
    }

    // Whether the input method has the keys of a window of the program, with
    // anthy on: the program's plugin talks to it over the bus, in its own time.
    static bool anthyHasTheKeys() { return run("-n").find("anthy") == 0; }

    // What fcitx5-remote prints with these arguments.
    static std::string run(const std::string& args) {
        std::string out;
        if (FILE* p = ::popen(("fcitx5-remote " + args + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
            ::pclose(p);
        }
        return out;
    }

  private:
    template <class Done>
    static bool waitFor(Done done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t spawn(const std::vector<std::string>& args) const {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            const int out = ::open((dir_ / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
                ::dup2(out, STDERR_FILENO);
            }
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    static void stop(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        if (!waitFor([&] { return ::waitpid(pid, nullptr, WNOHANG) == pid; })) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }

    static inline InputMethodSession* current_ = nullptr;
    std::filesystem::path dir_;
    pid_t bus_ = 0;
    pid_t fcitx_ = 0;
};

}  // namespace testsupport
