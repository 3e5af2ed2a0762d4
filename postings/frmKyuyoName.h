#pragma once
// The earners of the salary slips "給与明細の名前": add, rename and delete
// an earner together with its two salary categories. Every change, and the
// selection at closing, goes out on the salary-name relay.
//
// Opening it from a window (one shared instance, shown modeless):
//
//   postings::frmKyuyoName& w = postings::theKyuyoName();
//   w.setHensyu(1);
//   w.SetForm(*this);
//   w.show(forms::kModeless, this);
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace postings {

class frmKyuyoName : public forms::Form, public shell::ISetForm {
  public:
    frmKyuyoName();

    // 0 the selection layout, any other value the edit layout; set before
    // the window loads.
    void setHensyu(int16_t v) { mHensyu = v; }
    void SetForm(forms::Form& frm) override;

    forms::ListBox List1{*this, "List1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton cmdInsert{*this, "cmdInsert"};
    forms::CommandButton cmdUpdate{*this, "cmdUpdate"};
    forms::CommandButton cmdDel{*this, "cmdDel"};
    forms::CommandButton btn1{*this, "btn1"};
    forms::CommandButton btn2{*this, "btn2"};

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void List1_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void btn1_Click();
    void notify(const std::string& name, int16_t code, int16_t syori);

    int16_t mHensyu = 0;
    int16_t mLayoutFlg = 0;
    forms::FormRef mOwner;
};

// The one names window.
frmKyuyoName& theKyuyoName();

}  // namespace postings
