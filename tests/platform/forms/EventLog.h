/*
 * Connects listeners to the signals of forms and controls, each of which appends one line to a
 * shared list, so that the order across several objects can be compared as one sequence. A test
 * attaches the log, acts, and then takes the entries, which also empties the list for the next
 * step. The listeners hold the log's address, so the log must stay in place for as long as the
 * watched signals can still be raised.
 */
#pragma once
// Records the events of forms and controls as "name.Event" (with the Index
// for array members, "cmd(99).Click", and the key for key events,
// "txt.KeyDown 65"), so that tests compare whole sequences.
#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace forms::testing {

class EventLog {
  public:
    std::vector<std::string> entries;

    void add(std::string s) { entries.push_back(std::move(s)); }
    // Swapping with an empty vector returns the entries and clears the log in one step, so each
    // comparison sees only what was raised since the last one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }

    void watch(Form& f) {
        const std::string n = f.name();
        f.Load.connect([this, n] { add(n + ".Load"); });
        f.Resize.connect([this, n] { add(n + ".Resize"); });
        f.Activate.connect([this, n] { add(n + ".Activate"); });
        f.Deactivate.connect([this, n] { add(n + ".Deactivate"); });
        // The cancel argument is left alone, so watching a form never changes whether it unloads;
        // only the mode is logged.
        f.QueryUnload.connect([this, n](std::int16_t&, std::int16_t mode) {
            add(n + ".QueryUnload " + std::to_string(mode));
        });
        f.Unload.connect([this, n](std::int16_t&) { add(n + ".Unload"); });
        f.Click.connect([this, n] { add(n + ".Click"); });
        f.KeyDown.connect(
            [this, n](std::int16_t& k, std::int16_t) { add(n + ".KeyDown " + std::to_string(k)); });
        f.KeyPress.connect(
            [this, n](std::int16_t& k) { add(n + ".KeyPress " + std::to_string(k)); });
        f.KeyUp.connect(
            [this, n](std::int16_t& k, std::int16_t) { add(n + ".KeyUp " + std::to_string(k)); });
    }

    void watch(Control& c) {
        // The name is built once, when the control is watched, and each listener keeps its own
        // copy.
        const std::string n =
            c.inArray() ? c.name() + "(" + std::to_string(c.index()) + ")" : c.name();
        c.Click.connect([this, n] { add(n + ".Click"); });
        c.DblClick.connect([this, n] { add(n + ".DblClick"); });
        c.GotFocus.connect([this, n] { add(n + ".GotFocus"); });
        c.LostFocus.connect([this, n] { add(n + ".LostFocus"); });
        c.KeyDown.connect(
            [this, n](std::int16_t& k, std::int16_t) { add(n + ".KeyDown " + std::to_string(k)); });
        c.KeyPress.connect(
            [this, n](std::int16_t& k) { add(n + ".KeyPress " + std::to_string(k)); });
        c.KeyUp.connect(
            [this, n](std::int16_t& k, std::int16_t) { add(n + ".KeyUp " + std::to_string(k)); });
        c.MouseDown.connect(
            [this, n](std::int16_t, std::int16_t, float, float) { add(n + ".MouseDown"); });
        c.MouseUp.connect(
            [this, n](std::int16_t, std::int16_t, float, float) { add(n + ".MouseUp"); });
        // Change and the other signals below belong to the derived classes, so the concrete type
        // is looked up at run time; a control of another type simply gets no such listener.
        if (auto* t = dynamic_cast<TextBox*>(&c))
            t->Change.connect([this, n] { add(n + ".Change"); });
        if (auto* l = dynamic_cast<Label*>(&c))
            l->Change.connect([this, n] { add(n + ".Change"); });
        if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
            cb->Change.connect([this, n] { add(n + ".Change"); });
            cb->DropDown.connect([this, n] { add(n + ".DropDown"); });
        }
        if (auto* s = dynamic_cast<VScrollBar*>(&c))
            s->Change.connect([this, n] { add(n + ".Change"); });
        if (auto* p = dynamic_cast<PictureBox*>(&c))
            p->Resize.connect([this, n] { add(n + ".Resize"); });
        // The signal is called Tick, but the entry reads ".Timer".
        if (auto* t = dynamic_cast<Timer*>(&c)) t->Tick.connect([this, n] { add(n + ".Timer"); });
    }

    // Covers the controls present at this moment. Watching an object a second time would log each
    // of its events twice.
    void watchAll(Form& f) {
        watch(f);
        for (Control* c : f.controls()) watch(*c);
    }
};

using Log = std::vector<std::string>;

}  // namespace forms::testing
