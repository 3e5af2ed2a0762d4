#pragma once
// 印刷 of the environmental aggregation: the A4 printout of the kind handed
// over, with the printer set-up. Modeless, but it locks the other windows
// while it is up; it keeps its own copies of the tables handed over.
#include <cstdint>
#include <string>

#include "envreports/KankyoPrintBook.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace envreports {

class frmPRSELECT2 : public forms::Form,
                     public KankyoPrintBook,
                     public shell::ISetForm,
                     public shell::IFrmUnLoad {
  public:
    frmPRSELECT2();

    // Stored until the window loads; shown trimmed once it is.
    const std::string& TitleCap() const { return mTitleCap; }
    void setTitleCap(std::string text);
    const std::string& PRCap() const { return mPRCap; }
    void setPRCap(std::string text);
    void SetForm(forms::Form& frm) override;
    // Refused while the report is being written.
    void FrmUnLoad(std::int16_t& pCancel) override;
    bool printing() const { return mPrinting; }

    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblPRType{*this, "lblPRType"};
    forms::Label lblPdf{*this, "lblPdf"};
    forms::ControlArray<forms::CommandButton> cmdPR{*this, "cmdPR"};
    forms::CommonDialog CMDialog1{*this, "CMDialog1"};

  private:
    void Form_Load();
    void Form_QueryUnload(std::int16_t& cancel);
    void Form_Unload();
    void SubPrint();
    void SubDispTitleCap();
    void SubDispPRCap();

    std::string mTitleCap;
    std::string mPRCap = "Ａ４用紙　縦向き　に印刷します";
    forms::FormRef mOwnerForm;
    bool mPrinting = false;
};

// The one print dialog of the aggregation, created at its first use.
frmPRSELECT2& thePRSELECT2();

}  // namespace envreports
