/*
 * Stands in for the user, the clock and the process end while forms run under a test. The
 * constructor installs the driver as the runtime's backend, so message boxes, modal loops, yields
 * and process ends arrive here and are answered from what the test queued beforehand. Expectations
 * and scripts must therefore be in place before the input that triggers them. Input methods go
 * through deliver and require, which turn a refused input into a recorded failure. Failures are
 * collected rather than thrown, so a test carries on after one.
 */
#include "tests/support/forms/TestDriver.h"

#include <cstdio>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace forms {

namespace {

std::string describe(const Form& f) {
    return f.name() + " \"" + f.caption() + "\"";
}

// The answer of a box nobody expected: the button that does the least.
std::int16_t safeAnswer(std::int32_t style) {
    // Only the low three bits choose the button set; higher style bits are masked off, so a style
    // of 36 is compared as 4.
    switch (style & 7) {
        case kOKOnly:
            return kOK;
        case kYesNo:
            return kNo;
        default:
            return kCancel;
    }
}

// The answers a box of this style can give (its close box gives Cancel where
// it has one, and OK on an OK-only box).
bool isButtonOf(std::int16_t answer, std::int32_t style) {
    switch (style & 7) {
        case kOKOnly:
            return answer == kOK;
        case kOKCancel:
            return answer == kOK || answer == kCancel;
        case kYesNoCancel:
            return answer == kYes || answer == kNo || answer == kCancel;
        case kYesNo:
            return answer == kYes || answer == kNo;
        // Button sets not listed above accept any answer, so a wrong answer for them goes
        // unreported.
        default:
            return true;
    }
}

}  // namespace

TestDriver::TestDriver() {
    resetRuntime();
    runtime().setBackend(this);
    runtime().setClock(&clock_);
}

// The day clock is a member of this object, so it is uninstalled before it dies, but only if
// setToday put it in place.
TestDriver::~TestDriver() {
    if (dayClockInstalled_) rt::setClock(nullptr);
    resetRuntime();
}

void TestDriver::setToday(std::int32_t day) {
    dayClock_.set(day, clock_.nowMs());
    rt::setClock(&dayClock_);
    dayClockInstalled_ = true;
}

// The message is recorded in either case; a handler in onFailure_ replaces the stderr line.
void TestDriver::fail(const std::string& message) {
    failures_.push_back(message);
    if (onFailure_)
        onFailure_(message);
    else
        std::fprintf(stderr, "forms test driver: %s\n", message.c_str());
}

void TestDriver::require(bool delivered, const std::string& what) {
    if (!delivered) fail("input refused: " + what);
}

// ---- Message boxes ---------------------------------------------------------------

void TestDriver::expectBox(std::int16_t answer, std::string promptPart,
                           std::function<void()> whileUp) {
    boxes_.push_back({answer, std::move(promptPart), std::move(whileUp)});
}

std::int16_t TestDriver::messageBox(const std::string& prompt, std::int32_t style,
                                    const std::string& title) {
    // Recorded before any check, so unexpected boxes appear in shown_ too.
    shown_.push_back({prompt, style, title});
    if (boxes_.empty()) {
        fail("unexpected message box [" + title + "]: " + prompt);
        return safeAnswer(style);
    }
    // Taken off the queue before whileUp runs, so a box raised from inside whileUp meets the next
    // expectation, not this one again.
    ExpectedBox box = std::move(boxes_.front());
    boxes_.pop_front();
    if (!isButtonOf(box.answer, style))
        fail("message box [" + title + "] \"" + prompt + "\" has no button answering " +
             std::to_string(box.answer));
    // An empty promptPart matches any prompt. A mismatch is only recorded, and the queued answer
    // is still returned.
    if (!box.promptPart.empty() && prompt.find(box.promptPart) == std::string::npos)
        fail("message box [" + title + "] shows \"" + prompt + "\", expected one containing \"" +
             box.promptPart + "\"");
    if (box.whileUp) box.whileUp();
    return box.answer;
}

// ---- Modal forms ----------------------------------------------------------------

void TestDriver::onModal(Form& form, std::function<void(Form&)> script) {
    modalScripts_[&form].push_back(std::move(script));
}

void TestDriver::onModal(const std::string& formName, std::function<void(Form&)> script) {
    modalScriptsByName_[formName].push_back(std::move(script));
}

std::size_t TestDriver::pendingModalScripts() const {
    std::size_t n = 0;
    for (const auto& [_, scripts] : modalScripts_) n += scripts.size();
    for (const auto& [_, scripts] : modalScriptsByName_) n += scripts.size();
    return n;
}

void TestDriver::runModalLoop(Form& form) {
    // A script queued for this very object wins over one queued for its name; the name is tried
    // only when the object has none left.
    std::deque<std::function<void(Form&)>>* queue = nullptr;
    auto byObject = modalScripts_.find(&form);
    if (byObject != modalScripts_.end() && !byObject->second.empty()) {
        queue = &byObject->second;
    } else {
        auto byName = modalScriptsByName_.find(form.name());
        if (byName != modalScriptsByName_.end() && !byName->second.empty()) queue = &byName->second;
    }
    if (!queue) {
        fail("unexpected modal form " + describe(form));
        form.hide();
        return;
    }
    // Moved out and popped first, because the script may open another modal form or queue more
    // scripts, which comes back to these same queues.
    auto script = std::move(queue->front());
    queue->pop_front();
    script(form);
    // A modal form must be closed by its script; one left open is reported and hidden so that the
    // loop can end.
    if (form.loaded() && form.visible()) {
        fail("modal form " + describe(form) + " still open after its script");
        form.hide();
    }
}

// ---- Time and yields ----------------------------------------------------------------

void TestDriver::advance(std::int64_t ms) {
    // Steps from timer to timer instead of jumping: from 0, with timers due at 100 and 250,
    // advance(300) fires them with the clock at 100 and 250, then leaves it at 300. The next due
    // time is asked afresh each round, so timers started by a handler count too.
    const std::int64_t target = clock_.nowMs() + ms;
    for (;;) {
        const std::int64_t due = runtime().nextTimerDue();
        if (due < 0 || due > target) break;
        // An overdue timer fires at the present time; the clock is not turned back to it.
        if (due > clock_.nowMs()) clock_.set(due);
        deliver([&] { return runtime().fireNextTimer(clock_.nowMs()); });
    }
    clock_.set(target);
}

void TestDriver::onDoEvents(int n, std::function<void()> action) {
    // Keyed by the absolute call count: after 3 yields, n = 2 waits for the fifth. The next yield
    // is n = 1.
    doEventsActions_[doEventsCount_ + n].push_back(std::move(action));
}

void TestDriver::doEvents() {
    const int count = ++doEventsCount_;
    auto it = doEventsActions_.find(count);
    if (it != doEventsActions_.end()) {
        // Detached from the map before running, since an action may itself yield or register
        // further actions.
        auto actions = std::move(it->second);
        doEventsActions_.erase(it);
        for (auto& action : actions) action();
    }
    runtime().fireDueTimers();
}

// ---- The end of the process --------------------------------------------------

void TestDriver::endProcess(int code) {
    // Kept before the throw, because deliver swallows ProgramEnded and endsProgram then has only
    // this to return.
    endCode_ = code;
    if (onProcessEnd) onProcessEnd(code);
    throw ProgramEnded{code};
}

int TestDriver::endsProgram(const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramEnded& e) {
        return e.code;
    }
    return endCode_;
}

// An input that ends the program counts as delivered, so require reports no refusal. Other
// exceptions pass through.
bool TestDriver::deliver(const std::function<bool()>& input) {
    try {
        return input();
    } catch (const ProgramEnded&) {
        return true;
    }
}

// ---- Input ----------------------------------------------------------------

void TestDriver::click(Control& c, float x, float y) {
    require(deliver([&] { return input::click(c, x, y); }), "click on " + c.name());
}
void TestDriver::dblClick(Control& c, float x, float y) {
    require(deliver([&] { return input::dblClick(c, x, y); }), "double click on " + c.name());
}
// The position comes first here, but input::mouseDown takes button and shift before it.
void TestDriver::mouseDown(Control& c, float x, float y, std::int16_t button, std::int16_t shift) {
    require(deliver([&] { return input::mouseDown(c, button, shift, x, y); }),
            "mouse down on " + c.name());
}
void TestDriver::mouseUp(Control& c, float x, float y, std::int16_t button, std::int16_t shift) {
    require(deliver([&] { return input::mouseUp(c, button, shift, x, y); }),
            "mouse up on " + c.name());
}
void TestDriver::key(Control& c, std::int16_t keyCode, std::int16_t shift) {
    require(deliver([&] { return input::key(c, keyCode, shift); }),
            "key " + std::to_string(keyCode) + " on " + c.name());
}
void TestDriver::key(Form& f, std::int16_t keyCode, std::int16_t shift) {
    require(deliver([&] { return input::key(f, keyCode, shift); }),
            "key " + std::to_string(keyCode) + " on " + f.name());
}
void TestDriver::type(Control& c, std::string_view text) {
    require(deliver([&] { return input::type(c, text); }),
            "typing \"" + std::string(text) + "\" into " + c.name());
}
void TestDriver::selectItem(ListControl& list, int index) {
    require(deliver([&] { return input::selectItem(list, index); }),
            "choosing item " + std::to_string(index) + " of " + list.name());
}
void TestDriver::closeBox(Form& f) {
    require(deliver([&] { return input::closeBox(f); }), "close box of " + f.name());
}
void TestDriver::focus(Control& c) {
    require(deliver([&] { return input::focus(c); }), "focus to " + c.name());
}

}  // namespace forms
