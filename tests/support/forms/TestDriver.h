#pragma once
// The headless backend that drives windows in tests. It owns a manual clock,
// answers message boxes from a queue of expected boxes, runs a registered
// script when a form enters its modal loop, and records everything; anything
// unexpected (an unscripted box or modal form, a wrong prompt, a fault) is a
// failure reported through the failure handler (the GoogleTest fixture in
// TestFixture.h turns it into a test failure).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/forms/Backend.h"
#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"

namespace forms {

class ListControl;

struct ShownBox {
    std::string prompt;
    std::int32_t style = 0;
    std::string title;
};

// What the driver throws where the program ends its process (after a fatal
// error): it leaves the code under test at that very point, as the end of
// the process would, up to the driver's input or timer call that started the
// work, or to endsProgram.
struct ProgramEnded {
    int code = 0;
};

class TestDriver : public Backend {
  public:
    // Installs itself and its clock in the runtime; the destructor removes them.
    TestDriver();
    ~TestDriver() override;

    using FailureHandler = std::function<void(const std::string&)>;
    void setFailureHandler(FailureHandler h) { onFailure_ = std::move(h); }
    const std::vector<std::string>& failures() const { return failures_; }

    // ---- Message boxes. The next box shown takes the oldest expectation: it
    // must contain promptPart (when not empty); it answers `answer` after
    // running `whileUp` (code that runs while the box is up, e.g. a timer or a
    // close request from outside).
    void expectBox(std::int16_t answer, std::string promptPart = "",
                   std::function<void()> whileUp = {});
    std::size_t pendingBoxes() const { return boxes_.size(); }
    const std::vector<ShownBox>& shownBoxes() const { return shown_; }
    // How many of them only told something (an OK button alone), not asked.
    std::size_t toldBoxes() const {
        std::size_t n = 0;
        for (const ShownBox& b : shown_) n += (b.style & 0xF) == 0;
        return n;
    }

    // ---- Modal forms. The script runs when the form enters its modal loop
    // (one script per entry, oldest first) and must hide or unload it.
    void onModal(Form& form, std::function<void(Form&)> script);
    // For a form the test cannot reach before it is shown (code under test
    // creates it): the script goes to the next modal form of that name. A
    // script registered for the object itself is used first.
    void onModal(const std::string& formName, std::function<void(Form&)> script);
    std::size_t pendingModalScripts() const;

    // ---- Time and yields.
    std::int64_t now() const { return clock_.nowMs(); }
    // Moves the clock forward, firing every timer at each of its due times in
    // order, as an idle message loop would.
    void advance(std::int64_t ms);
    // Fixes Today() at day serial `day` now; it moves on by one day for every
    // 24 hours the clock advances. Until called, Today() is left alone.
    void setToday(std::int32_t day);
    // Runs `action` at the n-th DoEvents from now (1 = the next one).
    void onDoEvents(int n, std::function<void()> action);
    int doEventsCount() const { return doEventsCount_; }

    // ---- Input (see Input.h); each fails the test when the input is refused
    // unless the call is a *Maybe variant.
    void click(Control& c, float x = 0, float y = 0);
    void dblClick(Control& c, float x = 0, float y = 0);
    void mouseDown(Control& c, float x, float y, std::int16_t button = kLeftButton,
                   std::int16_t shift = 0);
    void mouseUp(Control& c, float x, float y, std::int16_t button = kLeftButton,
                 std::int16_t shift = 0);
    void key(Control& c, std::int16_t keyCode, std::int16_t shift = 0);
    void key(Form& f, std::int16_t keyCode, std::int16_t shift = 0);
    void type(Control& c, std::string_view text);
    void selectItem(ListControl& list, int index);
    void closeBox(Form& f);
    void focus(Control& c);
    bool clickMaybe(Control& c) {
        return deliver([&] { return input::click(c); });
    }
    bool typeMaybe(Control& c, std::string_view text) {
        return deliver([&] { return input::type(c, text); });
    }

    // What App.End was asked.
    bool ended() const { return ended_; }
    // The code the program ended its process with; -1 while it runs. An
    // input or a timer whose handler ended the program returns normally
    // with this set.
    int endCode() const { return endCode_; }
    // Runs work that the test expects to end the program; returns the end's
    // code (also when an input inside work ended it), -1 while it runs.
    int endsProgram(const std::function<void()>& work);
    // The same in a child process that stands for the program while another
    // process holds its files: the boxes the held files bring are counted,
    // not expected, and the child ends where the program would end.
    int endsProgramHeld(const std::function<void(int code)>& end,
                        const std::function<void()>& work) {
        setFailureHandler([](const std::string&) {});
        onProcessEnd = end;
        return endsProgram(work);
    }

    // Called where the program ends its process, before the driver leaves
    // the code under test: a child process that stands for the program ends
    // there, as the program does, with nothing of the code under test run
    // after it (the stack is not unwound).
    std::function<void(int code)> onProcessEnd;

    // Called each time the program shows, in the middle of its work, that it
    // waits (the wait pointer a long wait for another program's file puts up).
    std::function<void()> onWaitShown;

    // ---- Backend.
    void runModalLoop(Form& form) override;
    void doEvents() override;
    std::int16_t messageBox(const std::string& prompt, std::int32_t style,
                            const std::string& title) override;
    void endApplication() override { ended_ = true; }
    void endProcess(int code) override;
    void pointerChanged() override {
        constexpr int kHourglass = 11;
        if (Screen().mousePointer == kHourglass && onWaitShown) onWaitShown();
    }
    void fault(const std::string& message) override { fail(message); }

    void fail(const std::string& message);

  private:
    struct ExpectedBox {
        std::int16_t answer;
        std::string promptPart;
        std::function<void()> whileUp;
    };
    void require(bool delivered, const std::string& what);
    // Delivers one input or timer; an end of the program inside it ends the
    // delivery. False when the input was refused.
    bool deliver(const std::function<bool()>& input);

    // Today() from the driver's clock.
    class DayClock : public rt::Clock {
      public:
        explicit DayClock(const ManualClock& ms) : ms_(ms) {}
        rt::DaySerial today() const override {
            return static_cast<rt::DaySerial>(base_ + (ms_.nowMs() - at_) / 86'400'000);
        }
        void set(std::int32_t day, std::int64_t at) {
            base_ = day;
            at_ = at;
        }

      private:
        const ManualClock& ms_;
        std::int64_t base_ = 0;
        std::int64_t at_ = 0;
    };

    ManualClock clock_;
    DayClock dayClock_{clock_};
    bool dayClockInstalled_ = false;
    std::deque<ExpectedBox> boxes_;
    std::vector<ShownBox> shown_;
    std::map<Form*, std::deque<std::function<void(Form&)>>> modalScripts_;
    std::map<std::string, std::deque<std::function<void(Form&)>>> modalScriptsByName_;
    std::map<int, std::vector<std::function<void()>>> doEventsActions_;
    int doEventsCount_ = 0;
    std::vector<std::string> failures_;
    FailureHandler onFailure_;
    bool ended_ = false;
    int endCode_ = -1;
};

}  // namespace forms
