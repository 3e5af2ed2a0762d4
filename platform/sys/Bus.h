#pragma once
// Registered messages broadcast between the programs of the suite. The
// original sent them to every top-level window; here each listening process
// owns a Unix domain socket in one bus folder, and a broadcast goes to all of
// them and waits, bounded, until each has handled it. Nobody listening is no
// error: the broadcast then does nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sys {

using MessageId = std::uint32_t;

// The id of a named message: the same in every process for the same name
// (letter case ignored), in the original's range 0xC000..0xFFFF.
MessageId registerMessage(std::string_view name);

// The name registered in this process under id, or "".
std::string registeredName(MessageId id);

struct BusMessage {
    MessageId id = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
    bool operator==(const BusMessage&) const = default;
};

class IBus {
  public:
    virtual ~IBus() = default;
    // Returns once every listener has handled the message, or at the time-out:
    // how many other processes said they had handled it.
    virtual int broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) = 0;
    // Whether this process is the running copy of its program (it holds the
    // program's lock). Only the running copy answers: a copy that is to leave
    // answers nobody, so that a start behind a copy that hangs is not told
    // that somebody answered. The running copy answers at once while it
    // starts, before its message loop runs.
    virtual void setRunningCopy(bool /*running*/) {}
    // The folder the copies meet in, when this process cannot use it (another
    // user made it first): no copy is then told or answers. "" when usable.
    virtual std::string unusableFolder() const { return {}; }
};

using BusHandler = std::function<void(const BusMessage&)>;

// The bus over local sockets.
class SocketBus : public IBus {
  public:
    explicit SocketBus(std::string folder = defaultFolder(),
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    ~SocketBus() override;
    SocketBus(const SocketBus&) = delete;
    SocketBus& operator=(const SocketBus&) = delete;

    // $XDG_RUNTIME_DIR, else the data root, in a folder of its own per root.
    static std::string defaultFolder();

    // Starts receiving: handler runs inside dispatchPending (and for this
    // process's own broadcasts, inside broadcast). False when the socket
    // cannot be made.
    bool listen(BusHandler handler);
    void stopListening();

    // The listening socket for an event loop to watch, or -1.
    int fd() const { return listenFd_; }

    // Handles the messages that arrive within waitMs; returns how many.
    int dispatchPending(int waitMs = 0);

    int broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) override;

    // Running: calls are answered from a thread of the bus until the message
    // loop takes over (answerFromLoop); what arrives meanwhile is only
    // answered, not handled, as a copy still starting has no window to tell.
    // Not running: the socket is withdrawn and nobody is answered.
    void setRunningCopy(bool running) override;
    // The message loop runs from now on: it answers (dispatchPending).
    void answerFromLoop();
    std::string unusableFolder() const override;

    const std::string& folder() const { return folder_; }

  private:
    std::string socketPath() const;
    bool handleConnection(int connection);
    void removeFolderIfEmpty() const;

    std::string folder_;
    std::chrono::milliseconds timeout_;
    int listenFd_ = -1;
    BusHandler handler_;
    bool refusing_ = false;
    std::thread starting_;
    int wake_[2] = {-1, -1};
};

// The process's bus: a SocketBus on the default folder unless replaced.
IBus& bus();
// Replaces the process's bus (tests install one that records); nullptr restores
// the default.
void setBus(IBus* replacement);

// Broadcasts on the process's bus; returns how many other processes answered.
int broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam);

}  // namespace sys
