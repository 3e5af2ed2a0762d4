// The transfer picker "口座振替": chooses the account a transfer leaves and
// the account it goes to, from the open accounts. One row can be fixed to the
// line's own account. OK hands the pair to the owner's Kouza2Notify; ｷｬﾝｾﾙ
// calls nothing. It reads accounts only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace accounts {

class itiran3_frm : public forms::Form, public shell::ISetForm, public shell::IKeyget {
  public:
    itiran3_frm();

    void SetForm(forms::Form& frm) override;
    // pKouzaMode 0: both rows free; otherwise the own account is fixed.
    // pTekiyoCode 5: the own account is the source; otherwise the destination.
    void SetMode(int16_t& pKouzaMode, int16_t& pTekiyoCode, int16_t& pKouzaCode,
                 int16_t& pKouzaCode2);
    std::string Keyget() const override { return name(); }

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::ComboBox> cmb{*this, "cmb"};
    forms::ControlArray<forms::Label> lblKouzaNm{*this, "lblKouzaNm"};
    forms::Label lblKaiyaku{*this, "lblKaiyaku"};
    forms::Label lblKaiyaku2{*this, "lblKaiyaku2"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void designControls();
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void Btn_Click(int16_t index);
    // Fills both rows and fixes or preselects the accounts of this opening.
    void showRows();
    // Selects the account in a row's combo, or shows it closed under the row.
    void preselect(int16_t row, int16_t code);
    forms::Label& closedLabel(int16_t row) { return row == 0 ? lblKaiyaku : lblKaiyaku2; }

    forms::FormRef mOwner;
    int16_t mMode = 0;
    int16_t mTekiyoCode = 0;
    int16_t mCode1 = 0;
    int16_t mCode2 = 0;
};

// The one transfer picker.
itiran3_frm& theItiran3();

}  // namespace accounts
