#pragma once
// The units list "単位" ("Tani.dat"). hensyu 0 opens it as a picker (select
// mode, a blank entry first, hidden after each successful change); any other
// value opens it as an editor. Every pick and change goes to the windows
// registered with gTaniNotify, the closing included.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace categories {

class tani_frm : public forms::Form, public shell::IKeyget {
  public:
    tani_frm();

    void setHensyu(int16_t v) { mHensyu = v; }
    int16_t hensyu() const { return mHensyu; }
    int16_t editMode() const { return mEditMode; }
    std::string Keyget() const override { return name(); }

    forms::ListBox List1{*this, "List1"};
    forms::CommandButton btn1{*this, "btn1"};
    forms::CommandButton btn2{*this, "btn2"};
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton cmdInsert{*this, "cmdInsert"};
    forms::CommandButton cmdUpdate{*this, "cmdUpdate"};
    forms::CommandButton cmdDel{*this, "cmdDel"};

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void btn1_Click();
    void List1_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void notify(std::string text, int16_t code, int16_t shori);
    void hideInPickerMode();
    void focusText();

    int16_t mHensyu = 0;
    int16_t mEditMode = 0;
};

// The one units window.
tani_frm& theTaniFrm();

}  // namespace categories
