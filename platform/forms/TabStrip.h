#pragma once
// The tab control: captions across the top, one panel of controls per tab. It is the
// container of its panels' controls and shows only those of the current tab (their
// own Visible is left alone). Click(PreviousTab) is raised when the user chooses
// another tab or code sets Tab to a different value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"

namespace forms {

class TabStrip : public Control {
  public:
    static constexpr int kTabHeightTwips = 300;

    TabStrip(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    TabStrip(Form& form, std::string name, std::int16_t index = kNoIndex)
        : TabStrip(form, nullptr, std::move(name), index) {}

    std::string_view typeName() const override { return "TabStrip"; }
    bool canTakeFocus() const override { return true; }
    bool isContainer() const override { return true; }
    bool showsChild(const Control& child) const override;

    // The current tab, 0-based. Setting another value raises Click(previous).
    int tab() const { return tab_; }
    void setTab(int tab);
    int tabs() const { return static_cast<int>(captions_.size()); }
    void setTabs(int count);
    const std::string& tabCaption(int i) const;
    void setTabCaption(int i, std::string_view caption);

    // Puts a control that this tab control contains on the panel of tab i.
    void addToTab(int i, Control& control);
    int tabOf(const Control& control) const;

    // The tab whose caption is at (x, y), or -1.
    int tabAt(float x, float y) const;

    // Shadows Control::Click: the tab control's Click carries the previous tab.
    Event<std::int16_t> Click;

    void userClick(float x, float y) override;
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;

    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Member {
        const Control* control;
        int tab;
    };
    void changeTab(int tab);

    int tab_ = 0;
    std::vector<std::string> captions_;
    std::vector<Member> members_;
    int designTab_ = 0;
    std::vector<std::string> designCaptions_;
};

}  // namespace forms
