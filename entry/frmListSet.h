#pragma once
// The column order "項目の並び替え" of the two ledger views: which grid
// columns are shown, in which order and how wide. It edits only the column
// settings in "suitou.ini"; after OK the view it was given lays its grid out
// again through PosNotify.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace entry {

class frmListSet : public forms::Form, public shell::ISetForm {
  public:
    frmListSet();

    void SetForm(forms::Form& frm) override;

    forms::ComboBox cmb{*this, "cmb"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ListBox List0{*this, frame(0), "List0"};
    forms::ListBox List1{*this, frame(1), "List1"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::ControlArray<forms::CommandButton> btn2{*this, "btn2", frame(1)};
    forms::TextBox Sizetxt{*this, frame(1), "Sizetxt"};
    forms::ControlArray<forms::CommandButton> btn3{*this, "btn3"};

  private:
    // The frames exist before the controls they hold, which the backend
    // would otherwise stack under them.
    forms::Frame* frame(int16_t index) {
        return &(fra.exists(index) ? fra(index) : fra.add(index));
    }
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void cmb_Click();
    void listClick(int16_t index);
    void selectShown(int at);
    void Sizetxt_KeyDown(int16_t& keyCode);
    bool storeWidth();
    void moveItem(int16_t from);
    void swap(int16_t dir);
    void WriteNarabi();

    forms::FormRef mOwner;
    std::string mSection;
    std::vector<std::string> mNames;  // item numbers 1..N
    int mWidthIndex = -1;
};

frmListSet& theListSet();

}  // namespace entry
