#include "platform/sys/Bus.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/sys/Paths.h"
#include "tests/support/sys/RecordingBus.h"

namespace bustest {
namespace {

using namespace std::chrono_literals;
using systest::TempFolder;
using Clock = std::chrono::steady_clock;

TEST(SysBus, RegisteredIdsAreStableDistinctAndIgnoreCase) {
    const char* names[] = {"NUBERA_MESSAGE", "NUBBACK_MESSAGE", "NUBMENU_MESSAGE",
                           "NUBKAKEI_MESSAGE"};
    std::set<sys::MessageId> ids;
    for (const char* name : names) {
        const sys::MessageId id = sys::registerMessage(name);
        EXPECT_GE(id, 0xC000u);
        EXPECT_LE(id, 0xFFFFu);
        EXPECT_EQ(sys::registerMessage(name), id);
        EXPECT_EQ(sys::registeredName(id), name);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(sys::registerMessage("nubkakei_message"), sys::registerMessage("NUBKAKEI_MESSAGE"));
}

TEST(SysBus, ProcessBusCanBeReplacedByARecorder) {
    sys::RecordingBus recorder;
    sys::setBus(&recorder);
    sys::broadcast(sys::registerMessage("NUBKAKEI_MESSAGE"), 3, 0);
    sys::setBus(nullptr);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0], (sys::BusMessage{sys::registerMessage("NUBKAKEI_MESSAGE"), 3, 0}));
}

TEST(SysBus, NobodyListeningAndStaleSocketsCostNothing) {
    TempFolder tmp;
    sys::SocketBus bus(tmp / "bus", 3000ms);
    auto start = Clock::now();
    EXPECT_EQ(bus.broadcast(0xC001, 3, 0), 0);  // the folder does not even exist
    EXPECT_LT(Clock::now() - start, 500ms);

    // A socket file left by a copy that died: bound, never listening.
    ASSERT_TRUE(sys::makeDirs(tmp / "bus"));
    const std::string stale = tmp / "bus/99999.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    start = Clock::now();
    EXPECT_EQ(bus.broadcast(0xC001, 3, 0), 0);
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_FALSE(sys::exists(stale));  // cleared away
}

TEST(SysBus, OwnListenerHearsItsOwnBroadcast) {
    TempFolder tmp;
    sys::SocketBus bus(tmp / "bus");
    std::vector<sys::BusMessage> heard;
    ASSERT_TRUE(bus.listen([&](const sys::BusMessage& m) { heard.push_back(m); }));
    EXPECT_GE(bus.fd(), 0);
    EXPECT_EQ(bus.broadcast(0xC123, 10, 0), 0);  // no other process answered
    EXPECT_EQ(heard, (std::vector<sys::BusMessage>{{0xC123, 10, 0}}));
    bus.stopListening();
    EXPECT_TRUE(sys::listNames(tmp / "bus/*").empty());  // the socket file is removed
}

// A deep root's folder sits in /tmp: the last copy to go takes it along, and
// a copy that ends while another listens leaves the other's folder alone.
TEST(SysBus, TheLastListenerToGoRemovesTheFolder) {
    TempFolder tmp;
    sys::SocketBus first(tmp / "bus");
    ASSERT_TRUE(first.listen([](const sys::BusMessage&) {}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sys::SocketBus second(tmp / "bus");
        const bool listened = second.listen([](const sys::BusMessage&) {});
        second.stopListening();
        ::_exit(listened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "bus")) << "the first copy still listens there";
    first.stopListening();
    EXPECT_FALSE(std::filesystem::exists(tmp / "bus"));
    // And listening again makes the folder afresh.
    ASSERT_TRUE(first.listen([](const sys::BusMessage&) {}));
    EXPECT_EQ(first.broadcast(0xC124, 1, 0), 0);
    first.stopListening();
}

// The bus folder may sit in /tmp, where another user can make it first: a
// link at its name or a folder others may write into is neither listened in
// nor sent into, and the link's target is left as it was.
TEST(SysBus, AFolderThatIsNotPrivateIsNeitherUsedNorChanged) {
    namespace fs = std::filesystem;
    TempFolder tmp;
    fs::create_directories(tmp / "elsewhere");
    fs::permissions(tmp / "elsewhere", fs::perms(0755));
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "linked");
    fs::create_directories(tmp / "open");
    fs::permissions(tmp / "open", fs::perms(0777));
    for (const char* name : {"linked", "open"}) {
        SCOPED_TRACE(name);
        sys::SocketBus bus(tmp / name);
        std::vector<sys::BusMessage> heard;
        if (std::string(name) == "linked") {
            EXPECT_FALSE(bus.listen([&](const sys::BusMessage& m) { heard.push_back(m); }));
            EXPECT_TRUE(sys::listNames(tmp / "elsewhere/*").empty());
            EXPECT_EQ(fs::status(tmp / "elsewhere").permissions(), fs::perms(0755));
        }
        // A socket planted there by somebody else never hears the message.
        const std::string at = std::string(name) == "open" ? tmp / "open" : tmp / "elsewhere";
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = at + "/4242.sock";
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(fd, 4), 0);
        EXPECT_EQ(bus.broadcast(0xC001, 3, 0), 0);
        pollfd watch{fd, POLLIN, 0};
        EXPECT_EQ(::poll(&watch, 1, 0), 0);  // nobody connected
        ::close(fd);
        ::unlink(path.c_str());
    }
}

// A listener in a child process: it reports through a pipe what it heard,
// after a delay that shows the sender waits for it; `deaf` never dispatches.
pid_t startListener(const std::string& folder, int report, int ready, bool deaf) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    sys::SocketBus bus(folder);
    const bool ok = bus.listen([report](const sys::BusMessage& m) {
        std::this_thread::sleep_for(200ms);
        const std::int32_t fields[3] = {static_cast<std::int32_t>(m.id), m.wParam, m.lParam};
        // A report that cannot be written ends the child with an error the
        // parent sees.
        if (::write(report, fields, sizeof fields) != sizeof fields) ::_exit(3);
    });
    const char flag = ok ? 'R' : 'F';
    if (::write(ready, &flag, 1) != 1) ::_exit(3);
    if (deaf) {
        std::this_thread::sleep_for(2s);
        ::_exit(0);
    }
    for (int i = 0; i < 100 && bus.dispatchPending(50) == 0; ++i) {
    }
    bus.stopListening();
    ::_exit(0);
}

TEST(SysBus, BroadcastReachesAListenerInAnotherProcessAndWaitsForIt) {
    TempFolder tmp;
    int report[2], ready[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = startListener(tmp / "bus", report[1], ready[1], false);
    char flag = 0;
    ASSERT_EQ(::read(ready[0], &flag, 1), 1);
    ASSERT_EQ(flag, 'R');

    sys::SocketBus bus(tmp / "bus", 3000ms);
    const auto start = Clock::now();
    EXPECT_EQ(bus.broadcast(0xCABC, 3, -7), 1);  // the other process answered
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 190ms);   // it waited for the handler
    EXPECT_LT(took, 2500ms);  // and not for the time-out

    std::int32_t fields[3] = {};
    ASSERT_EQ(::read(report[0], fields, sizeof fields), static_cast<ssize_t>(sizeof fields));
    EXPECT_EQ(fields[0], 0xCABC);
    EXPECT_EQ(fields[1], 3);
    EXPECT_EQ(fields[2], -7);
    ::waitpid(child, nullptr, 0);
}

TEST(SysBus, AListenerThatNeverAnswersCostsOnlyTheTimeOut) {
    TempFolder tmp;
    int report[2], ready[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = startListener(tmp / "bus", report[1], ready[1], true);
    char flag = 0;
    ASSERT_EQ(::read(ready[0], &flag, 1), 1);
    sys::SocketBus bus(tmp / "bus", 300ms);
    const auto start = Clock::now();
    EXPECT_EQ(bus.broadcast(0xC001, 3, 0), 0);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 290ms);
    EXPECT_LT(took, 1500ms);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(SysBus, DefaultFolderIsPerRootAndShortEnoughForASocket) {
    systest::RootOverride a("/data/one");
    const std::string first = sys::SocketBus::defaultFolder();
    systest::RootOverride b("/data/" + std::string(150, 'x'));
    const std::string second = sys::SocketBus::defaultFolder();
    EXPECT_NE(first, second);
    EXPECT_LT(second.size() + 24, sizeof(sockaddr_un{}.sun_path));
}

// Somebody else made the bus folder first, or planted a link at its name:
// every copy of this user passes it over for the same folder of its own, so
// that a second start still hears the first, and nothing lands out there.
TEST(SysBus, AFolderTakenBySomebodyElseIsPassedOverByEveryCopy) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool link;
    };
    std::string runtime;
    const bool hadRuntime = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    if (hadRuntime) runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    for (const Case& c : {Case{"a link", true}, Case{"another user's folder", false}}) {
        SCOPED_TRACE(c.what);
        // Only the superuser can make a folder that belongs to somebody else.
        if (!c.link && ::geteuid() != 0) continue;
        TempFolder tmp;
        fs::create_directories(tmp / "root");
        fs::create_directories(tmp / "elsewhere");
        const systest::RootOverride root(tmp / "root");
        std::string taken = sys::SocketBus::defaultFolder();
        taken.pop_back();
        fs::create_directories(fs::path(taken).parent_path());
        if (c.link) {
            fs::create_directory_symlink(tmp / "elsewhere", taken);
        } else {
            fs::create_directory(taken);
            ASSERT_EQ(::chown(taken.c_str(), 4242, 4242), 0);
        }
        const std::string folder = sys::SocketBus::defaultFolder();
        EXPECT_NE(folder, taken + "/");
        EXPECT_EQ(sys::SocketBus::defaultFolder(), folder) << "every copy takes the same";

        int report[2], ready[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t first = startListener(folder, report[1], ready[1], false);
        char flag = 0;
        ASSERT_EQ(::read(ready[0], &flag, 1), 1);
        EXPECT_EQ(flag, 'R') << "the first copy listens";
        sys::SocketBus second(sys::SocketBus::defaultFolder(), 5000ms);
        EXPECT_EQ(second.broadcast(0xC001, 3, 0), 1) << "and the second hears it answer";
        ::waitpid(first, nullptr, 0);
        for (int fd : {report[0], report[1], ready[0], ready[1]}) ::close(fd);
        EXPECT_TRUE(sys::listNames(tmp / "elsewhere/*").empty());
        if (!c.link) {
            EXPECT_TRUE(sys::listNames(taken + "/*").empty());
        }
        // A deep temporary root puts them in /tmp.
        std::error_code ec;
        fs::remove_all(taken, ec);
        fs::remove_all(folder, ec);
    }
    if (hadRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Every name of the bus folder taken by another user: the copies meet in a
// folder of the user's home instead.
TEST(SysBus, WithEveryNameTakenTheCopiesMeetInTheHome) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make folders of another user";
    std::string runtime;
    const bool hadRuntime = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    if (hadRuntime) runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // A short home, as a user's is: the folder in it must hold a socket's name.
    std::string ownHome = "/tmp/lgx-home-XXXXXX";
    ASSERT_NE(::mkdtemp(ownHome.data()), nullptr);
    ::setenv("HOME", ownHome.c_str(), 1);
    TempFolder tmp;
    fs::create_directories(tmp / "root");
    // What the test made, wherever the names lie (a deep root's in /tmp), goes
    // however the test ends.
    struct Made {
        std::vector<std::string> folders;
        ~Made() {
            std::error_code ec;
            for (const std::string& name : folders) fs::remove_all(name, ec);
        }
    } made;
    made.folders.push_back(ownHome);
    {
        const systest::RootOverride root(tmp / "root");
        for (int n = 0; n < 64; ++n) {
            std::string name = sys::SocketBus::defaultFolder();
            if (name.rfind(ownHome, 0) == 0) break;
            name.pop_back();
            fs::create_directories(name);
            made.folders.push_back(name);
            ASSERT_EQ(::chown(name.c_str(), 4242, 4242), 0);
        }
        const std::string folder = sys::SocketBus::defaultFolder();
        EXPECT_EQ(folder.rfind(ownHome + "/", 0), 0u) << folder;
        int report[2], ready[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t first = startListener(folder, report[1], ready[1], false);
        char flag = 0;
        ASSERT_EQ(::read(ready[0], &flag, 1), 1);
        EXPECT_EQ(flag, 'R') << "the first copy listens";
        sys::SocketBus second(sys::SocketBus::defaultFolder(), 5000ms);
        EXPECT_EQ(second.unusableFolder(), "");
        EXPECT_EQ(second.broadcast(0xC001, 3, 0), 1) << "and the second hears it answer";
        ::waitpid(first, nullptr, 0);
        for (int fd : {report[0], report[1], ready[0], ready[1]}) ::close(fd);
    }
    if (home.empty()) {
        ::unsetenv("HOME");
    } else {
        ::setenv("HOME", home.c_str(), 1);
    }
    if (hadRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
}  // namespace bustest
