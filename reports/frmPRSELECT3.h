#pragma once
// The print dialog "印刷" of the aggregation window: the period tab's list
// (収支集計 and 口座残高 with the depth of categories, the card use or the free
// rows) on A4 portrait, or the annual trend on A4 landscape. The lists
// themselves are PrSelect3Book's.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "reports/PrSelect3Book.h"
#include "shell/WindowProtocol.h"

namespace reports {

class frmPRSELECT3 : public forms::Form, public PrSelect3Book, public shell::ISetForm {
  public:
    frmPRSELECT3();

    void setOpt1(int16_t mode) { mOpt1 = mode; }
    const std::string& TitleCap() const { return titleCap_; }
    void setTitleCap(std::string text);
    const std::string& PRCap() const { return prCap_; }
    void setPRCap(std::string text);
    void SetForm(forms::Form& owner) override { owner_ = forms::FormRef(owner); }

    forms::CheckBox chkSyuusi{*this, "chkSyuusi"};
    forms::CheckBox chkKouza{*this, "chkKouza"};
    forms::Frame fra{*this, "fra"};
    forms::ControlArray<forms::OptionButton> Opt{*this, "Opt"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblPRType{*this, "lblPRType"};
    forms::ControlArray<forms::CommandButton> cmdPR{*this, "cmdPR"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& cancel);
    void chkSyuusi_Click();
    void Opt_Click(int16_t index);
    void cmdPR_Click(int16_t index);

    std::string titleCap_;
    std::string prCap_;
    forms::FormRef owner_;
};

// The one list print dialog.
frmPRSELECT3& thePRSELECT3();

}  // namespace reports
