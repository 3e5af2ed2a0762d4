#include "platform/forms/Runtime.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScopeExit.h"

namespace forms {

namespace {

// Used until a real backend is installed: nothing can be shown modally and no
// message box can be answered, so both are faults.
class UnattendedBackend : public Backend {
  public:
    void runModalLoop(Form& form) override {
        fault("no backend to run the modal loop of " + form.name());
        form.hide();
    }
    void doEvents() override { runtime().fireDueTimers(); }
    std::int16_t messageBox(const std::string& prompt, std::int32_t style,
                            const std::string&) override {
        fault("no backend to show the message box: " + prompt);
        return (style & 7) == kOKOnly ? kOK : kCancel;
    }
    void fault(const std::string& message) override {
        std::fprintf(stderr, "forms: %s\n", message.c_str());
    }
};

std::unique_ptr<Runtime>& instance() {
    static std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    return rt;
}

}  // namespace

Runtime& runtime() {
    return *instance();
}

void resetRuntime() {
    // Windows that outlive a runtime (module-level window objects) start the
    // next one unloaded, and their timers stay known.
    Runtime& old = *instance();
    for (Form* f : std::vector<Form*>(old.forms_)) f->discard();
    auto fresh = std::make_unique<Runtime>();
    fresh->timers_ = old.timers_;
    instance() = std::move(fresh);
}

std::int16_t MsgBox(const std::string& prompt, std::int32_t style, const std::string& title) {
    return runtime().msgBox(prompt, style, title);
}

void DoEvents() {
    runtime().doEvents();
}

bool PointerOver(const Control& control) {
    return runtime().backend().pointerOver(control);
}

Runtime::Runtime() : fallback_(std::make_unique<UnattendedBackend>()) {}

Runtime::~Runtime() = default;

void Runtime::setBackend(Backend* backend) {
    backend_ = backend;
}

Backend& Runtime::backend() const {
    return backend_ ? *backend_ : *fallback_;
}

void Runtime::setClock(IClock* clock) {
    clock_ = clock;
}

const IClock& Runtime::clock() const {
    if (clock_) return *clock_;
    return fallbackClock_;
}

Form* Runtime::findForm(std::string_view name) const {
    for (Form* f : forms_)
        if (f->name() == name) return f;
    return nullptr;
}

void Runtime::showPointer() {
    backend().pointerChanged();
}

void Runtime::end() {
    ended_ = true;
    backend().endApplication();
}

void Backend::endProcess(int code) {
    std::fflush(nullptr);
    ::_exit(code);
}

void Runtime::endProcess(int code) {
    ended_ = true;
    backend().endProcess(code);
    std::fflush(nullptr);
    ::_exit(code);
}

Control* Runtime::activeControl() const {
    return activeForm_ ? activeForm_->activeControl() : nullptr;
}

void Runtime::fault(const std::string& message) {
    backend().fault(message);
}

// ---- Message boxes, yields, timers -------------------------------------------

std::int16_t Runtime::msgBox(const std::string& prompt, std::int32_t style,
                             const std::string& title) {
    ++boxDepth_;
    ++boxesShown_;
    std::int16_t answer = 0;
    {
        ScopeExit done([this] { --boxDepth_; });
        answer = backend().messageBox(prompt, style, title.empty() ? app_.title : title);
    }
    for (Form* f : std::vector<Form*>(forms_))
        if (std::find(forms_.begin(), forms_.end(), f) != forms_.end()) f->BoxClosed();
    return answer;
}

void Runtime::doEvents() {
    backend().doEvents();
}

std::int64_t Runtime::nextTimerDue() const {
    std::int64_t next = -1;
    for (const Timer* t : timers_)
        if (t->running() && (next < 0 || t->dueAt() < next)) next = t->dueAt();
    return next;
}

bool Runtime::fireNextTimer(std::int64_t until) {
    Timer* first = nullptr;
    for (Timer* t : timers_)
        if (t->running() && t->dueAt() <= until && (!first || t->dueAt() < first->dueAt()))
            first = t;
    if (!first) return false;
    first->fire();
    return true;
}

void Runtime::fireDueTimers() {
    // Each timer due now fires once, earliest first; a handler that runs long
    // does not make the others fire twice.
    std::vector<Timer*> due;
    const std::int64_t now = nowMs();
    for (Timer* t : timers_)
        if (t->running() && t->dueAt() <= now) due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer* a, const Timer* b) { return a->dueAt() < b->dueAt(); });
    for (Timer* t : due) {
        const bool stillThere = std::find(timers_.begin(), timers_.end(), t) != timers_.end();
        if (stillThere && t->running() && t->dueAt() <= now) t->fire();
    }
}

void Runtime::registerTimer(Timer& t) {
    timers_.push_back(&t);
}

void Runtime::unregisterTimer(Timer& t) {
    std::erase(timers_, &t);
}

void Runtime::timersChanged() {
    backend().timersChanged();
}

// ---- Input gate ----------------------------------------------------------------

bool Runtime::acceptsInput(const Form& form) const {
    if (ended_ || boxDepth_ > 0) return false;
    if (!form.loaded() || !form.visible() || !form.enabled()) return false;
    if (modalStack_.empty()) return true;
    if (modalStack_.back() == &form) return true;
    // A form shown after the innermost modal form began lies above it.
    return form.showSequence_ > modalStartedAt_.back();
}

bool Runtime::acceptsInput(const Control& control) const {
    return acceptsInput(control.form()) && control.effectivelyVisible() &&
           control.effectivelyEnabled();
}

// ---- Form bookkeeping ------------------------------------------------------------

void Runtime::formLoaded(Form& form) {
    forms_.push_back(&form);
    backend().formLoaded(form);
}

void Runtime::formShown(Form& form) {
    form.showSequence_ = ++showSequence_;
    std::erase(zOrder_, &form);
    zOrder_.push_back(&form);
}

void Runtime::formHidden(Form& form) {
    std::erase(zOrder_, &form);
    if (activeForm_ == &form) {
        activeForm_ = nullptr;
        form.Deactivate();
        activateNextAfter(form);
    }
    endModalIfRunning(form);
}

void Runtime::formUnloaded(Form& form) {
    std::erase(forms_, &form);
    std::erase(zOrder_, &form);
    for (Form* f : forms_)
        if (f->owner_ == &form) f->owner_ = nullptr;
    backend().formUnloaded(form);
    endModalIfRunning(form);
    if (activeForm_ == &form) {
        activeForm_ = nullptr;
        activateNextAfter(form);
    }
}

void Runtime::formDestroyed(Form& form) {
    const bool wasLoaded = std::find(forms_.begin(), forms_.end(), &form) != forms_.end();
    std::erase(forms_, &form);
    std::erase(zOrder_, &form);
    for (Form* f : forms_)
        if (f->owner_ == &form) f->owner_ = nullptr;
    if (activeForm_ == &form) activeForm_ = nullptr;
    if (wasLoaded) backend().formUnloaded(form);
    for (std::size_t i = 0; i < modalStack_.size(); ++i)
        if (modalStack_[i] == &form) modalStack_[i] = nullptr;
}

void Runtime::activate(Form& form) {
    if (!form.loaded() || !form.visible()) return;
    std::erase(zOrder_, &form);
    zOrder_.push_back(&form);
    if (activeForm_ == &form) return;
    Form* old = activeForm_;
    activeForm_ = &form;
    backend().formActivated(form);
    if (old && old->loaded()) old->Deactivate();
    if (activeForm_ != &form) return;
    form.Activate();
    if (activeForm_ != &form || !form.loaded()) return;
    // A window come back with the field it had: the field gets the focus
    // anew, unless Activate gave it already.
    if (Control* kept = form.activeControl()) {
        if (kept->effectivelyVisible() && kept->effectivelyEnabled()) form.moveFocus(kept);
        return;
    }
    if (Control* first = form.firstTabStop()) form.moveFocus(first);
}

void Runtime::bringForward(Form& form) {
    if (!form.loaded() || !form.visible()) return;
    if (activeForm_ != &form) {
        activate(form);
        return;
    }
    std::erase(zOrder_, &form);
    zOrder_.push_back(&form);
    backend().formActivated(form);
}

// After the active form hides or unloads: the innermost modal form if it is
// still up, else the leaving form's owner, else the form most recently active.
// A window that merely stays above the main window goes back to the window
// it was used from (a pick list opened from a search window hands the keys
// back to that window, not to the book behind it).
void Runtime::activateNextAfter(Form& leaving) {
    if (activationSuspended_ > 0) return;
    auto usable = [&](Form* f) {
        return f && f != &leaving && f->loaded() && f->visible() && !f->unloading_;
    };
    Form* next = nullptr;
    if (!modalStack_.empty() && usable(modalStack_.back()) && modalStack_.back() != &leaving)
        next = modalStack_.back();
    if (!next && usable(leaving.owner_) && !leaving.owner_->isMdiParent()) next = leaving.owner_;
    for (auto it = zOrder_.rbegin(); !next && it != zOrder_.rend(); ++it)
        if (usable(*it)) next = *it;
    // The main window's keys belong to the view shown in it, as when the user
    // clicks the main window: its latest child is the form that is active.
    if (next && next->isMdiParent()) {
        for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
            if (usable(*it) && (*it)->mdiChild()) {
                next = *it;
                break;
            }
        }
    }
    if (next) activate(*next);
}

void Runtime::runModal(Form& form) {
    form.setModalState(true);
    modalStack_.push_back(&form);
    modalStartedAt_.push_back(form.showSequence_);
    {
        ScopeExit leave([this, &form] {
            const auto it = std::find(modalStack_.begin(), modalStack_.end(), &form);
            if (it != modalStack_.end()) {
                modalStartedAt_.erase(modalStartedAt_.begin() + (it - modalStack_.begin()));
                modalStack_.erase(it);
            }
            form.setModalState(false);
        });
        backend().runModalLoop(form);
    }
    // A backend that gave up on the loop leaves the form up; it may not stay
    // modal-shown behind the caller.
    if (form.loaded() && form.visible()) form.hide();
}

void Runtime::endModalIfRunning(Form& form) {
    if (std::find(modalStack_.begin(), modalStack_.end(), &form) != modalStack_.end())
        backend().endModalLoop(form);
}

}  // namespace forms
