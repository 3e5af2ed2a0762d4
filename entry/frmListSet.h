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
    forms::ListBox List0{*this, "List0"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::ControlArray<forms::CommandButton> btn2{*this, "btn2"};
    forms::TextBox Sizetxt{*this, "Sizetxt"};
    forms::ControlArray<forms::CommandButton> btn3{*this, "btn3"};

  private:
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
