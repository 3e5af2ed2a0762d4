#include "platform/sys/Bus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/base/Bytes.h"
#include "platform/sys/Paths.h"

namespace sys {

namespace {

constexpr std::uint32_t kMagic = 0x4258474C;  // "LGXB" on the wire
constexpr std::uint32_t kAck = 0x4158474C;    // "LGXA"
constexpr size_t kMessageBytes = 16;
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::map<MessageId, std::string>& registeredNames() {
    static std::map<MessageId, std::string> names;
    return names;
}

void putU32(unsigned char* out, std::uint32_t value) {
    rt::putInt32LE(rt::Field(out, 4), static_cast<std::int32_t>(value));
}

std::uint32_t getU32(const unsigned char* in) {
    return static_cast<std::uint32_t>(rt::getInt32LE(rt::ConstField(in, 4)));
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    if (path.size() > kMaxSocketPath) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads exactly n bytes from a socket whose receive time-out is set.
bool readFully(int fd, unsigned char* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::recv(fd, buffer + done, n - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// The folder's sockets carry messages that close windows and end the program,
// and a deep root's folder sits in /tmp where anyone may make it first: only a
// real folder of this user's own, closed to everybody else, is used. A link
// planted at its name is never followed, so chmod never lands elsewhere.
bool privateFolder(const std::string& folder, bool create) {
    if (create && !makeDirs(folder)) return false;
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    if (ok && create && (st.st_mode & 0777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    if (ok && !create) ok = (st.st_mode & 0022) == 0;
    ::close(fd);
    return ok;
}

// Connects to one listener and sends the message; -1 when it is not there.
int sendTo(const std::string& path, const unsigned char* message) {
    sockaddr_un address{};
    if (!fillAddress(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // A socket file that nobody listens on is left over from a copy that
        // ended without cleaning up.
        if (errno == ECONNREFUSED) ::unlink(path.c_str());
        ::close(fd);
        return -1;
    }
    if (::send(fd, message, kMessageBytes, MSG_NOSIGNAL) != static_cast<ssize_t>(kMessageBytes)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Free to make, or a real folder of this user's own that nobody else may
// write into.
bool usableFolder(const std::string& folder) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
    return privateFolder(folder, false);
}

}  // namespace

MessageId registerMessage(std::string_view name) {
    const std::string key = upperAscii(name);
    const MessageId id = 0xC000 + fnv1a(key) % 0x4000;
    registeredNames().emplace(id, std::string(name));
    return id;
}

std::string registeredName(MessageId id) {
    const auto it = registeredNames().find(id);
    return it == registeredNames().end() ? std::string() : it->second;
}

// ---- SocketBus -----------------------------------------------------------

SocketBus::SocketBus(std::string folder, std::chrono::milliseconds timeout)
    : folder_(withTrailingSlash(folder)), timeout_(timeout) {}

SocketBus::~SocketBus() {
    stopListening();
}

std::string SocketBus::defaultFolder() {
    const std::string root = dataRoot();
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", fnv1a(root));
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        folder = withTrailingSlash(runtime) + "ledgrix-bus-" + tag + "/";
    } else {
        folder = root + ".ledgrix/bus/";
    }
    // Socket addresses are short; a deep root falls back to a short folder.
    if (folder.size() + 24 > kMaxSocketPath) {
        folder = "/tmp/ledgrix-bus-" + std::to_string(::getuid()) + "-" + tag + "/";
    }
    // Somebody else may have made the folder first (in /tmp anybody can): it
    // is not ours to use, and a copy listening nowhere looks hung to the next
    // start. Every copy of this user walks the same names and takes the
    // first one that is free or a private folder of its own, so they meet.
    const std::string base = folder.substr(0, folder.size() - 1);
    for (int n = 1; n < 64 && !usableFolder(folder); ++n)
        folder = base + "-" + std::to_string(n) + "/";
    // Every name taken (in /tmp anybody can take them all): a folder in the
    // user's home, where nobody else may make one.
    if (!usableFolder(folder)) {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
            const std::string own = withTrailingSlash(home) + ".cache/ledgrix-bus-" + tag + "/";
            if (own.size() + 24 <= kMaxSocketPath && usableFolder(own)) folder = own;
        }
    }
    return folder;
}

std::string SocketBus::socketPath() const {
    return folder_ + std::to_string(::getpid()) + ".sock";
}

bool SocketBus::listen(BusHandler handler) {
    stopListening();
    const std::string finalPath = socketPath();
    const std::string tempPath = folder_ + std::to_string(::getpid()) + ".new";
    sockaddr_un address{};
    if (!fillAddress(tempPath, address)) return false;
    // A copy that ends removes the folder once it is empty, so the folder can
    // go between making it and binding in it: then it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!privateFolder(folder_, true)) return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        ::unlink(tempPath.c_str());
        // Bound and listening under a temporary name first, so that a sender
        // never mistakes a socket that is not yet listening for a stale one.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 16) == 0 && ::rename(tempPath.c_str(), finalPath.c_str()) == 0) {
            listenFd_ = fd;
            handler_ = std::move(handler);
            return true;
        }
        const int failure = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        if (failure != ENOENT) return false;
    }
    return false;
}

void SocketBus::removeFolderIfEmpty() const {
    std::string name = folder_;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    // Fails while another copy still listens there, which is as it should be;
    // a deep root's folder in /tmp would otherwise stay after every run.
    ::rmdir(name.c_str());
}

void SocketBus::stopListening() {
    answerFromLoop();
    if (listenFd_ < 0) return;
    ::close(listenFd_);
    if (!refusing_) ::unlink(socketPath().c_str());
    removeFolderIfEmpty();
    listenFd_ = -1;
    handler_ = nullptr;
    refusing_ = false;
}

void SocketBus::setRunningCopy(bool running) {
    if (listenFd_ < 0) return;
    if (!running) {
        // Withdrawn, and whoever connected already is let go unanswered. The
        // socket itself stays open for the event loop that watches it.
        answerFromLoop();
        if (!refusing_) ::unlink(socketPath().c_str());
        refusing_ = true;
        dispatchPending(0);
        return;
    }
    if (refusing_ || starting_.joinable() || ::pipe2(wake_, O_CLOEXEC) != 0) return;
    const int listening = listenFd_;
    const int wake = wake_[0];
    starting_ = std::thread([listening, wake] {
        for (;;) {
            pollfd watch[2] = {{listening, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (watch[1].revents != 0) return;
            const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;  // the loop took it, or it went
            timeval limit{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            unsigned char buffer[kMessageBytes];
            if (readFully(connection, buffer, kMessageBytes) && getU32(buffer) == kMagic) {
                unsigned char ack[4];
                putU32(ack, kAck);
                ::send(connection, ack, sizeof ack, MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    });
}

void SocketBus::answerFromLoop() {
    if (!starting_.joinable()) return;
    const char stop = 's';
    (void)!::write(wake_[1], &stop, 1);
    starting_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
}

std::string SocketBus::unusableFolder() const {
    return listenFd_ >= 0 || privateFolder(folder_, false) ? std::string() : folder_;
}

bool SocketBus::handleConnection(int connection) {
    if (refusing_) {
        ::close(connection);
        return false;
    }
    // accept4 hands out a blocking socket; the time-out bounds a silent sender.
    timeval limit{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    unsigned char buffer[kMessageBytes];
    const bool ok = readFully(connection, buffer, kMessageBytes) && getU32(buffer) == kMagic;
    if (ok) {
        const BusMessage message{getU32(buffer + 4), static_cast<std::int32_t>(getU32(buffer + 8)),
                                 static_cast<std::int32_t>(getU32(buffer + 12))};
        if (handler_) handler_(message);
        unsigned char ack[4];
        putU32(ack, kAck);
        ::send(connection, ack, sizeof ack, MSG_NOSIGNAL);  // a sender that gave up is no error
    }
    ::close(connection);
    return ok;
}

int SocketBus::dispatchPending(int waitMs) {
    if (listenFd_ < 0) return 0;
    pollfd watch{listenFd_, POLLIN, 0};
    if (::poll(&watch, 1, waitMs) <= 0) return 0;
    int handled = 0;
    for (;;) {
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (handleConnection(connection)) ++handled;
    }
    return handled;
}

int SocketBus::broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) {
    int answered = 0;
    const BusMessage message{id, wParam, lParam};
    if (listenFd_ >= 0 && handler_) handler_(message);  // the sender's own windows get it too
    unsigned char wire[kMessageBytes];
    putU32(wire, kMagic);
    putU32(wire + 4, id);
    putU32(wire + 8, static_cast<std::uint32_t>(wParam));
    putU32(wire + 12, static_cast<std::uint32_t>(lParam));

    const std::string own = listenFd_ >= 0 ? socketPath() : std::string();
    std::vector<pollfd> waiting;
    const bool others = privateFolder(folder_, false);
    for (const auto& name : others ? listNames(folder_ + "*.sock") : std::vector<std::string>{}) {
        const std::string path = folder_ + name;
        if (path == own) continue;
        const int fd = sendTo(path, wire);
        if (fd >= 0) waiting.push_back({fd, POLLIN, 0});
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    while (!waiting.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Messages sent to us meanwhile are handled, as the original handled
        // incoming sent messages while it waited; two copies broadcasting to
        // each other therefore do not wait for each other's time-out.
        std::vector<pollfd> watch = waiting;
        if (listenFd_ >= 0) watch.push_back({listenFd_, POLLIN, 0});
        if (::poll(watch.data(), watch.size(), static_cast<int>(left.count())) < 0 &&
            errno != EINTR) {
            break;
        }
        if (listenFd_ >= 0 && (watch.back().revents & POLLIN)) dispatchPending(0);
        std::vector<pollfd> still;
        for (size_t i = 0; i < waiting.size(); ++i) {
            if (watch[i].revents != 0) {
                unsigned char ack[4];
                if (::recv(waiting[i].fd, ack, sizeof ack, MSG_DONTWAIT) == sizeof ack &&
                    getU32(ack) == kAck)
                    ++answered;
                ::close(waiting[i].fd);
            } else {
                still.push_back(waiting[i]);
            }
        }
        waiting.swap(still);
    }
    for (const auto& p : waiting) ::close(p.fd);
    return answered;
}

// ---- The process's bus ---------------------------------------------------

namespace {

IBus*& currentBus() {
    static IBus* current = nullptr;
    return current;
}

}  // namespace

IBus& bus() {
    if (IBus* replaced = currentBus()) return *replaced;
    static SocketBus defaultBus;
    return defaultBus;
}

void setBus(IBus* replacement) {
    currentBus() = replacement;
}

int broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) {
    return bus().broadcast(id, wParam, lParam);
}

}  // namespace sys
