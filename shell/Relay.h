#pragma once
// The change relays: a window that wants to hear of a change adds itself; the
// window that made the change calls Notify, and the relay calls the member on
// every listener whose Keyget differs from the source.
//
// Listeners are weak: a window that unloaded (or was destroyed) without
// leaving is skipped and never loaded again. Notify walks a snapshot taken in
// registration order, so a listener that removes itself (or another) during
// the broadcast does not disturb the rest; one removed meanwhile is still
// called while it is loaded. The arguments are shared by reference between
// the sender and every listener.
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace shell {

template <auto Member, class = decltype(Member)>
class Relay;

template <auto Member, class Listener, class... Args>
class Relay<Member, void (Listener::*)(Args&...)> {
  public:
    // Adds the window unless a loaded listener with the same Keyget is
    // present; a stale entry under that key (its window unloaded without
    // leaving) gives way to the new one.
    template <class Window>
    requires std::derived_from<Window, forms::Form> && std::derived_from<Window, Listener> &&
        std::derived_from<Window, IKeyget>
    void Add(Window& frm) {
        const std::string key = frm.Keyget();
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->key != key) continue;
            if (it->ref.get()) return;
            listeners_.erase(it);
            break;
        }
        listeners_.push_back({key, forms::FormRef(frm), static_cast<Listener*>(&frm)});
    }

    void Remove(const std::string& sKey) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->key == sKey) {
                listeners_.erase(it);
                return;
            }
        }
    }

    // The sender's own variables: what a listener changes, the later
    // listeners and the sender see.
    void Notify(const std::string& sSource, Args&... args) {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.key == sSource || !e.ref.get()) continue;
            (e.listener->*Member)(args...);
        }
    }

    // Values that are not the sender's variables (literals, expressions):
    // the listeners share one copy of them.
    void Notify(const std::string& sSource, const Args&... args) requires(sizeof...(Args) > 0) {
        notifyCopies(sSource, args...);
    }

    // The listeners' keys in registration order, stale ones included.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const Entry& e : listeners_) out.push_back(e.key);
        return out;
    }

  private:
    template <class... Values>
    void notifyCopies(const std::string& sSource, Values... copies) {
        Notify(sSource, copies...);
    }

    struct Entry {
        std::string key;
        forms::FormRef ref;
        Listener* listener;
    };
    std::vector<Entry> listeners_;
};

}  // namespace shell
