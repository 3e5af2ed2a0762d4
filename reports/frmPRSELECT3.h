#pragma once
// The print dialog "印刷" of the aggregation window: the period tab's list
// (収支集計 and 口座残高 with the depth of categories, the card use or the free
// rows) on A4 portrait, or the annual trend on A4 landscape. The lists
// themselves are PrSelect3Book's.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "reports/PrSelect3Book.h"
#include "reports/PrintDialog.h"

namespace reports {

class frmPRSELECT3 : public PrintDialog, public PrSelect3Book {
  public:
    frmPRSELECT3();

    void setOpt1(int16_t mode) { mOpt1 = mode; }

    forms::CheckBox chkSyuusi{*this, "chkSyuusi"};
    forms::CheckBox chkKouza{*this, "chkKouza"};
    forms::Frame fra{*this, "fra"};
    forms::ControlArray<forms::OptionButton> Opt{*this, "Opt"};

  private:
    void Form_Load();
    void chkSyuusi_Click();
    void Opt_Click(int16_t index);
    void startPrinting() override;
    void releaseHandOver() override { ReleaseTables(); }
};

// The one list print dialog.
frmPRSELECT3& thePRSELECT3();

}  // namespace reports
