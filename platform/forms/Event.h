#pragma once
// Events of forms and controls. A handler is connected once, usually in the
// form's constructor; raising calls the handlers synchronously, in connection
// order, on a snapshot, so a handler may connect or disconnect others while it
// runs. Arguments declared as references (int16_t& for Cancel or KeyAscii) are
// shared by every handler and by the code that raised the event.
#include <functional>
#include <utility>
#include <vector>

namespace forms {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for disconnect().
    int connect(Handler handler) {
        slots_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void disconnect(int id) {
        std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
    }
    bool connected() const { return !slots_.empty(); }

    void operator()(Args... args) const {
        if (slots_.empty()) return;
        const std::vector<Slot> snapshot = slots_;
        for (const Slot& slot : snapshot) slot.handler(args...);
    }

  private:
    struct Slot {
        int id;
        Handler handler;
    };
    std::vector<Slot> slots_;
    int lastId_ = 0;
};

}  // namespace forms
