#pragma once
// Runs a clean-up when the scope ends, also when a handler throws a runtime
// error through it, so the runtime's bookkeeping (a form being unloaded, a
// message box up, a modal loop) never stays set after an error.
#include <utility>

namespace forms {

template <class F>
class ScopeExit {
  public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    F f_;
};

}  // namespace forms
