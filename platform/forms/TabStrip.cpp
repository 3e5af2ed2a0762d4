#include "platform/forms/TabStrip.h"

#include <algorithm>

namespace forms {

namespace {
const std::string kNoCaption;
}

TabStrip::TabStrip(Form& form, std::string name, int tabs, std::int16_t index, Control* container)
    : Control(form, container, std::move(name), index), captions_(std::max(tabs, 1)) {}

void TabStrip::setTab(int tab) {
    if (tab < 0 || tab >= tabs()) throw Error(kErrInvalidProperty, "Tab: no such tab");
    changeTab(tab);
}

void TabStrip::changeTab(int tab) {
    if (tab == tab_) return;
    std::int16_t previous = static_cast<std::int16_t>(tab_);
    tab_ = tab;
    showPanels();
    changed("Tab");
    Click(previous);
}

// A control the tab hid comes back with its tab; one the program hid itself stays hidden.
void TabStrip::showPanels() {
    for (Member& m : members_) {
        if (m.tab == tab_) {
            if (m.hiddenByTab) m.control->setVisible(true);
            m.hiddenByTab = false;
        } else if (m.control->visible()) {
            m.control->setVisible(false);
            m.hiddenByTab = true;
        }
    }
}

void TabStrip::setTabs(int count) {
    captions_.resize(std::max(count, 1));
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
    members_.push_back({&control, i, false});
    if (i != tab_ && control.visible()) {
        control.setVisible(false);
        members_.back().hiddenByTab = true;
    }
}

int TabStrip::tabOf(const Control& control) const {
    for (const Member& m : members_)
        if (m.control == &control) return m.tab;
    return -1;
}

int TabStrip::tabAt(float x, float y) const {
    if (y < 0 || y >= kTabHeightTwips || x < 0 || width() <= 0) return -1;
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
    for (Member& m : members_) m.hiddenByTab = m.tab != tab_;
}

}  // namespace forms
