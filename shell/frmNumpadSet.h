#pragma once
// "電卓の設定": whether amount cells of the ledger views open the pop-up
// calculator (gCalcFlg) and the consumption-tax rate of the open ledger
// (gTaxRate). Opened modally from the settings hub, which first hands over
// the cash ledger view with SetForm; OK stores both in the ledger's option
// file and tells that view through ChkCalcValue.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace shell {

class frmNumpadSet : public forms::Form, public ISetForm {
  public:
    frmNumpadSet();

    // The window told through IChkCalcValue after OK.
    void SetForm(forms::Form& frm) override;

    forms::Frame fra{*this, "fra"};
    forms::CheckBox chkCalc{*this, &fra, "chkCalc"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl", &fra};
    forms::TextBox txt{*this, &fra, "txt"};
    forms::ControlArray<forms::CommandButton> btn{*this, "btn"};

  private:
    void layout();
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void chkCalc_Click();
    void txt_GotFocus();
    void txt_KeyPress(std::int16_t& keyAscii);
    void txt_Change();
    void btn_Click(std::int16_t index);
    void saveSettings();
    void setRateFieldUsable(bool usable);

    forms::FormRef mOwner;
};

// The one settings window.
frmNumpadSet& theNumpadSet();

}  // namespace shell
