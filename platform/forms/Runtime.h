#pragma once
// The runtime's global objects: the Forms collection, Screen, App, the
// message box, DoEvents, the clock and its timers, and the bookkeeping of
// activation and modal loops. One user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Backend.h"
#include "platform/forms/Types.h"

namespace forms {

class Form;
class Control;
class Timer;

// The time source of timers and of the ledger's "today".
class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// A clock that only moves when told to; tests and the headless runs use it.
class ManualClock : public IClock {
  public:
    std::int64_t nowMs() const override { return now_; }
    void set(std::int64_t ms) { now_ = ms; }

  private:
    std::int64_t now_ = 0;
};

struct ScreenInfo {
    std::int32_t width = 15360;
    std::int32_t height = 11520;
    int twipsPerPixelX = kTwipsPerPixel;
    int twipsPerPixelY = kTwipsPerPixel;
    int mousePointer = 0;  // 0 default, 11 hourglass
};

struct AppInfo {
    std::string path;
    std::string title = "家計簿";
    std::string helpFile;
    bool prevInstance = false;
    std::string exeName = "ledgrix";
};

class Runtime {
  public:
    Runtime();
    ~Runtime();

    // The backend and the clock are not owned; both must outlive their use.
    // Without a backend the runtime uses a headless one that fails every modal
    // loop and message box.
    void setBackend(Backend* backend);
    Backend& backend() const;
    void setClock(IClock* clock);
    const IClock& clock() const;
    std::int64_t nowMs() const { return clock().nowMs(); }

    // ---- Forms collection: the loaded forms in load order.
    const std::vector<Form*>& forms() const { return forms_; }
    Form* findForm(std::string_view name) const;

    ScreenInfo& screen() { return screen_; }
    AppInfo& app() { return app_; }
    // App.End: stops without raising Unload; the backend leaves the program.
    void end();
    // Shows Screen().mousePointer at once (see Backend::pointerChanged).
    void showPointer();
    bool ended() const { return ended_; }
    // Ends the process at once with code (Backend::endProcess): what is on
    // the screen goes with it, and nothing of the program runs on.
    [[noreturn]] void endProcess(int code);

    Form* activeForm() const { return activeForm_; }
    Control* activeControl() const;

    // ---- Message boxes, yields, timers.
    std::int16_t msgBox(const std::string& prompt, std::int32_t style, const std::string& title);
    // How many message boxes are up, each waiting for its answer.
    int boxesUp() const { return boxDepth_; }
    // How many message boxes have been shown so far.
    std::uint64_t boxesShown() const { return boxesShown_; }
    void doEvents();
    // Fires every enabled timer whose due time has come, earliest first.
    void fireDueTimers();
    // The earliest due time among the running timers, or -1.
    std::int64_t nextTimerDue() const;
    // Fires the one timer due first if it is due at or before `until`;
    // returns false when none is.
    bool fireNextTimer(std::int64_t until);

    // ---- Input gate: user input reaches a form only when it is loaded,
    // visible, enabled and not below the innermost modal form.
    bool acceptsInput(const Form& form) const;
    bool acceptsInput(const Control& control) const;
    const std::vector<Form*>& modalStack() const { return modalStack_; }

    // ---- Called by forms and timers.
    void formLoaded(Form& form);
    void formUnloaded(Form& form);
    void formShown(Form& form);
    void formHidden(Form& form);
    void formDestroyed(Form& form);
    void activate(Form& form);
    // Activates the form, and asks the window system for it again when the
    // runtime already holds it active (another window may have the keys).
    void bringForward(Form& form);
    void runModal(Form& form);
    void registerTimer(Timer& t);
    void unregisterTimer(Timer& t);
    void timersChanged();
    void fault(const std::string& message);

  private:
    void activateNextAfter(Form& leaving);
    void endModalIfRunning(Form& form);

    Backend* backend_ = nullptr;
    std::unique_ptr<Backend> fallback_;
    IClock* clock_ = nullptr;
    ManualClock fallbackClock_;
    std::vector<Form*> forms_;
    std::vector<Form*> zOrder_;  // visible forms, most recently active last
    std::vector<Form*> modalStack_;
    std::vector<std::int64_t> modalStartedAt_;  // show sequence when each modal loop began
    std::vector<Timer*> timers_;
    ScreenInfo screen_;
    AppInfo app_;
    Form* activeForm_ = nullptr;
    bool ended_ = false;
    int boxDepth_ = 0;              // message boxes up
    std::uint64_t boxesShown_ = 0;  // message boxes shown so far
    int activationSuspended_ = 0;   // an MDI parent's children are closing
    std::int64_t showSequence_ = 0;

    friend class Timer;
    friend class Form;
    friend void resetRuntime();
};

// The one runtime of the program.
Runtime& runtime();
// Replaces the runtime with a fresh one (tests start each case from nothing).
void resetRuntime();

// The original's global calls.
std::int16_t MsgBox(const std::string& prompt, std::int32_t style = kOKOnly,
                    const std::string& title = "");
void DoEvents();
// Whether the pointer is over the control (Backend::pointerOver).
bool PointerOver(const Control& control);
inline ScreenInfo& Screen() {
    return runtime().screen();
}
inline AppInfo& App() {
    return runtime().app();
}
inline const std::vector<Form*>& Forms() {
    return runtime().forms();
}

}  // namespace forms
