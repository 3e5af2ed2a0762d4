#pragma once
// The remarks list "備考" ("Bikou.dat"): pick, add, replace and delete stock
// remarks. Changes and, at closing, the selected remark go to the window
// given with SetForm through its BikouNotify.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace categories {

// Implemented by the windows that open the remarks list. shori: 1 deleted
// (the entry's text as shown), 2 added, 3 replaced (the new text, trimmed),
// 4 closed (the selected remark and its code); Code is 0 except at closing.
class IBikouNotify {
  public:
    virtual ~IBikouNotify() = default;
    virtual void BikouNotify(std::string& sMessage, int16_t& Code, int16_t& shori) = 0;
};

class frmBikouSet : public forms::Form, public shell::ISetForm {
  public:
    frmBikouSet();

    // 0 puts a blank entry (no remark) at the head of the list.
    void setHensyu(int16_t v) { mHensyu = v; }
    void SetForm(forms::Form& frm) override;

    forms::ListBox List1{*this, "List1"};
    forms::CommandButton btn2{*this, "btn2"};
    forms::TextBox txtBikou{*this, "txtBikou"};
    forms::CommandButton insert{*this, "insert"};
    forms::CommandButton update{*this, "update"};
    forms::CommandButton del{*this, "del"};

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void List1_Click();
    void insert_Click();
    void update_Click();
    void del_Click();
    bool readByText(const std::string& text);
    void notifyOwner(std::string& text, int16_t code, int16_t shori);
    void afterChange();
    void focusText();

    int16_t mHensyu = 0;
    forms::FormRef mOwner;
};

// The one remarks window.
frmBikouSet& theBikouSet();

}  // namespace categories
