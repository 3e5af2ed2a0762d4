/*
 * Keeps a current tab, one caption per tab, and a list saying which tab each child control sits
 * on. A mouse click, an arrow key, setTab and a shrinking tab count all end in changeTab, the one
 * place that raises Click. restoreDesign writes the fields directly, so going back to the design
 * state raises no Click from here.
 */
#include "platform/forms/TabStrip.h"

#include <algorithm>

namespace forms {

namespace {
// A named object, because tabCaption returns a reference and needs something that outlives the
// call.
const std::string kNoCaption;
}

// One empty caption from the start, so that tab_ 0 is a valid tab.
TabStrip::TabStrip(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index), captions_(1) {}

void TabStrip::setTab(int tab) {
    if (tab < 0 || tab >= tabs()) throw Error(kErrInvalidProperty, "Tab: no such tab");
    changeTab(tab);
}

// tab_ is set before the notifications, so a Click handler that reads tab() gets the new tab and
// its argument is the one left.
void TabStrip::changeTab(int tab) {
    if (tab == tab_) return;
    std::int16_t previous = static_cast<std::int16_t>(tab_);
    tab_ = tab;
    changed("Tab");
    Click(previous);
}

bool TabStrip::showsChild(const Control& child) const {
    int on = tabOf(child);
    // A child that was not put on a tab gives -1 and shows on every tab.
    return on < 0 || on == tab_;
}

void TabStrip::setTabs(int count) {
    captions_.resize(std::max(count, 1));
    // With tab 4 of 5 current, setTabs(3) moves to tab 2 and raises Click(4).
    if (tab_ >= tabs()) changeTab(tabs() - 1);
    changed("Tabs");
}

const std::string& TabStrip::tabCaption(int i) const {
    return i >= 0 && i < tabs() ? captions_[i] : kNoCaption;
}

void TabStrip::setTabCaption(int i, std::string_view caption) {
    if (i < 0 || i >= tabs()) throw Error(kErrInvalidProperty, "TabCaption: no such tab");
    captions_[i] = std::string(caption);
    changed("TabCaption");
}

void TabStrip::addToTab(int i, Control& control) {
    if (control.container() != this)
        throw Error(kErrInvalidCall, control.name() + ": not a control of " + name());
    members_.push_back({&control, i});
}

int TabStrip::tabOf(const Control& control) const {
    for (const Member& m : members_)
        if (m.control == &control) return m.tab;
    return -1;
}

int TabStrip::tabAt(float x, float y) const {
    if (y < 0 || y >= kTabHeightTwips || x < 0 || width() <= 0) return -1;
    // The tabs share the width equally: with 4 tabs over 4000 twips, x 2500 gives 2.5, so tab 2.
    // An x at or past the right edge gives tabs() or more, hence -1.
    int at = static_cast<int>(x * tabs() / width());
    return at < tabs() ? at : -1;
}

void TabStrip::userClick(float x, float y) {
    int chosen = tabAt(x, y);
    if (chosen >= 0) changeTab(chosen);
}

bool TabStrip::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    if (keyCode == kKeyLeft && tab_ > 0) {
        changeTab(tab_ - 1);
        return true;
    }
    if (keyCode == kKeyRight && tab_ + 1 < tabs()) {
        changeTab(tab_ + 1);
        return true;
    }
    // Left on the first tab and Right on the last are not consumed here and go to the base class.
    return Control::keyDownAction(keyCode, shift);
}

void TabStrip::saveDesign() {
    Control::saveDesign();
    designTab_ = tab_;
    designCaptions_ = captions_;
}

void TabStrip::restoreDesign() {
    Control::restoreDesign();
    tab_ = designTab_;
    captions_ = designCaptions_;
}

}  // namespace forms
