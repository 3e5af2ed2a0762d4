#pragma once
// A window registry: the windows registered while they are loaded, oldest
// first, each under its form name. It closes a group of windows newest first
// (stopping where one refuses), hides them, finds them by name or position,
// and carries the signal that a close was cancelled.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

namespace shell {

class CtrForms {
  public:
    // Registers the window under its name after all others; a name already
    // registered leaves the registry unchanged.
    void Add(forms::Form& frm);
    // Removes the window registered under sKey; an unknown key changes nothing.
    void Remove(const std::string& sKey);
    // Unloads registered windows newest first. Stops at the window named
    // sSource (which stays, with every older one) or when a window refused
    // by setting cancelflag to -1. Positions are read afresh at each step, as
    // a window's unload may close (and remove) further windows.
    void AllClose(const std::string& sSource);
    // Hides every registered window whose name differs from sSource.
    void AllHide(const std::string& sSource);
    // Shows, without waiting, every registered window whose name differs
    // from sSource: what AllHide took away comes back.
    void AllSHOW(const std::string& sSource);
    int16_t COUNT() const;
    // The window at a position (1 = oldest) or under a name; nullptr when none.
    forms::Form* Item(int16_t index) const;
    forms::Form* Item(const std::string& name) const;
    // Position (1 = oldest) of the window named sSource; 0 when none.
    int16_t Index(const std::string& sSource) const;
    void ActForm(forms::Form& frm);
    void ActForm(int16_t index);
    void ActForm(const std::string& name);
    forms::Form* ActForm() const;
    // True when a window named sSource is registered and visible.
    bool Visible(const std::string& sSource) const;
    int16_t cancelflag() const { return cancelflag_; }
    void cancelflag(int16_t value) { cancelflag_ = value; }
    // Makes the window named sSource accept (or refuse) input; nothing when none.
    void Enable(const std::string& sSource);
    void Disable(const std::string& sSource);

  private:
    struct Entry {
        std::string name;
        forms::FormRef ref;
    };
    // The registered window objects that still exist, in registration order.
    std::vector<Entry> live() const;
    void purgeDestroyed();

    std::vector<Entry> windows_;
    forms::FormRef active_;
    int16_t cancelflag_ = 0;
};

}  // namespace shell
