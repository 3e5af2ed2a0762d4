// A private X server with a window manager for tests that need what only a
// desktop shows: stacking, transient owners, focus, real pointer input. Xvfb
// on a display of its own and openbox on it start before the first test and
// end, by their process ids, after the last; the test program then talks to
// them through Qt's xcb platform.
//
// Add it once per test program, at file scope:
//   const auto* const kDesktop =
//       ::testing::AddGlobalTestEnvironment(new testsupport::WindowManagerSession);
// and reach it in the tests through testsupport::WindowManagerSession::current().
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class WindowManagerSession : public ::testing::Environment {
  public:
    static WindowManagerSession* current() { return current_; }

    void SetUp() override {
        current_ = this;
        const char* tmp = std::getenv("LEDGRIX_TEST_TMP");
        std::filesystem::create_directories(tmp != nullptr ? tmp : "/tmp");
        log_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/window-manager-" +
               std::to_string(::getpid()) + ".log";
        ASSERT_TRUE(start()) << "no X server with openbox could be started; see " << log_;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }

    void TearDown() override {
        stop(wm_);
        stop(server_);
        current_ = nullptr;
        // The servers' output is kept only for a run that failed.
        if (!::testing::UnitTest::GetInstance()->Failed()) std::filesystem::remove(log_);
    }

    const std::string& display() const { return display_; }

    // What an X client program prints on this display (xprop, xdotool, ...),
    // or "" when it cannot run.
    std::string run(const std::string& command) const {
        const std::string line = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
            ::pclose(p);
        }
        return out;
    }

    // One property of a window as xprop prints it.
    std::string property(unsigned long window, const std::string& name) const {
        return run("xprop -id " + std::to_string(window) + " " + name);
    }

    // The managed windows from bottom to top, as the window manager stacks them.
    std::vector<unsigned long> stacking() const {
        const std::string text = run("xprop -root _NET_CLIENT_LIST_STACKING");
        std::vector<unsigned long> ids;
        const auto hash = text.find('#');
        if (hash == std::string::npos) return ids;
        std::istringstream in(text.substr(hash + 1));
        std::string item;
        while (std::getline(in, item, ','))
            if (const auto x = item.find("0x"); x != std::string::npos)
                ids.push_back(std::stoul(item.substr(x), nullptr, 16));
        return ids;
    }

    // A real pointer click through the X server, so that the window manager
    // sees it (it raises and focuses on its own).
    void clickAt(int x, int y) const {
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    // Real key strokes to the window that has the X input focus
    // (xdotool key names: "F1", "Return", "ctrl+a").
    void keys(const std::string& names) const { run("xdotool key " + names); }
    void type(const std::string& text) const { run("xdotool type -- '" + text + "'"); }

  private:
    // Displays 11 to 18 are taken by hand; parallel runs pick apart by pid.
    static constexpr int kFirstDisplay = 100;
    static constexpr int kDisplays = 800;

    bool start() {
        const int first = kFirstDisplay + static_cast<int>(::getpid() % kDisplays);
        for (int i = 0; i < 40; ++i) {
            const int n = kFirstDisplay + (first - kFirstDisplay + i * 7) % kDisplays;
            // A server of another run may hold the number by its lock file or
            // by its abstract socket alone.
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                listening(n, true) || listening(n, false))
                continue;
            display_ = ":" + std::to_string(n);
            server_ =
                spawn({"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "");
            if (server_ <= 0) return false;
            // A run that took the same number at the same moment makes one of
            // the two give up; the next number is tried then.
            // Another run that started a server on the same number a moment
            // earlier also answers on its socket, and its server ends with
            // that run: only the server whose pid the lock file holds is ours.
            if (waitFor([&] {
                    return exited(server_)                                   ? -1
                           : listening(n, false) && lockHolder(n) == server_ ? 1
                                                                             : 0;
                }) &&
                startWindowManager())
                return true;
            stop(wm_);
            stop(server_);
        }
        return false;
    }

    bool startWindowManager() {
        wm_ = spawn({"openbox", "--sm-disable"}, display_);
        if (wm_ <= 0) return false;
        return waitFor([&] {
            if (exited(wm_)) return -1;
            return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                           std::string::npos
                       ? 1
                       : 0;
        });
    }

    // Polls until check() says 1 (ready) or -1 (failed), for at most 15 s.
    template <class Check>
    static bool waitFor(Check check) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            const int state = check();
            if (state != 0) return state > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The pid the X server wrote into the display's lock file, or 0.
    static pid_t lockHolder(int n) {
        std::FILE* lock = std::fopen(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), "r");
        if (lock == nullptr) return 0;
        long pid = 0;
        if (std::fscanf(lock, "%ld", &pid) != 1) pid = 0;
        std::fclose(lock);
        return static_cast<pid_t>(pid);
    }

    static bool listening(int n, bool abstract) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path + (abstract ? 1 : 0), path.c_str(), sizeof addr.sun_path - 2);
        const auto size = static_cast<socklen_t>(
            abstract ? offsetof(sockaddr_un, sun_path) + 1 + path.size() : sizeof addr);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0;
        ::close(fd);
        return ok;
    }

    bool exited(pid_t& pid) const {
        if (pid <= 0) return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        pid = 0;
        return true;
    }

    // Starts a program with its output in the log; it is killed should this
    // process die before TearDown (a crashed test leaves no server behind).
    pid_t spawn(const std::vector<std::string>& args, const std::string& display) const {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string displayVar = "DISPLAY=" + display;
        const pid_t parent = ::getpid();
        const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
                ::dup2(out, STDERR_FILENO);
            }
            if (!display.empty()) ::putenv(const_cast<char*>(displayVar.c_str()));
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (out >= 0) ::close(out);
        return pid;
    }

    void stop(pid_t& pid) const {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        const bool gone = waitFor([&] { return exited(pid) ? 1 : 0; });
        if (!gone && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }

    static inline WindowManagerSession* current_ = nullptr;
    std::string display_;
    std::string log_;
    pid_t server_ = 0;
    pid_t wm_ = 0;
};

}  // namespace testsupport
