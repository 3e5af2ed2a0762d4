#pragma once
// What the runtime needs of a view: the headless test driver implements it for
// the tests and the Qt backend for real windows. The runtime is the model; a
// backend only mirrors it and feeds user input back through forms::input.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

class Form;
class Control;

class Backend {
  public:
    virtual ~Backend() = default;

    // A form was loaded (create its window and its controls' views) or
    // unloaded. When a form object is destroyed while loaded, formUnloaded
    // comes after its controls are gone: it must not read them.
    virtual void formLoaded(Form&) {}
    virtual void formUnloaded(Form&) {}
    // A control-array element was loaded into a loaded form (create its view),
    // or a control of a loaded form is being destroyed (only its address may
    // be used then, as a key).
    virtual void controlAdded(Control&) {}
    virtual void controlRemoved(Control&) {}
    // A property of a loaded form or of one of its controls changed; the view
    // reads the new value from the model.
    virtual void propertyChanged(Form&, std::string_view /*property*/) {}
    virtual void propertyChanged(Control&, std::string_view /*property*/) {}
    // The form became active (its window goes to the front).
    virtual void formActivated(Form&) {}
    // Where a point of a control (in the control's own twips) lies on the
    // screen, in twips; false where windows have no place on a screen.
    virtual bool toScreen(const Control&, std::int32_t& /*x*/, std::int32_t& /*y*/) const {
        return false;
    }

    // Whether the pointer is over the control's view; false where windows
    // have no place on a screen.
    virtual bool pointerOver(const Control&) const { return false; }

    // Runs a nested loop for a modal form until the runtime calls
    // endModalLoop for it (the form was hidden or unloaded).
    virtual void runModalLoop(Form& form) = 0;
    virtual void endModalLoop(Form&) {}
    // DoEvents: pending input, due timers (runtime().fireDueTimers()) and bus
    // messages; may be re-entered.
    virtual void doEvents() = 0;
    // A modal message box; returns 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual std::int16_t messageBox(const std::string& prompt, std::int32_t style,
                                    const std::string& title) = 0;
    // The next due time of the timers changed (the Qt backend re-arms its timer).
    virtual void timersChanged() {}
    // Screen().mousePointer changed in the middle of work that lets no event
    // through: shown now, not at the next turn of the event loop.
    virtual void pointerChanged() {}
    // App.End: leave the program without raising further events.
    virtual void endApplication() {}
    // The program ends here and now, with code: no handler, no destructor and
    // no exit routine runs after this call, so no caller can carry on. The
    // default ends the process; the test driver leaves the code under test
    // instead. Runtime::endProcess ends the process when this returns.
    virtual void endProcess(int code);
    // A programming fault: a control touched after its form unloaded, a modal
    // form that nothing closes in a test. Tests fail on it.
    virtual void fault(const std::string& message) = 0;
};

}  // namespace forms
