#pragma once
// The print dialog "印刷": names the report, lets the user check the printer
// and starts the printout through the opener's PRStart.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace shell {

class frmPRSELECT : public forms::Form, public ISetForm {
  public:
    frmPRSELECT();

    // Shown trimmed in their labels; may be set before the dialog loads.
    const std::string& TitleCap() const { return titleCap_; }
    void setTitleCap(std::string text);
    const std::string& PRCap() const { return prCap_; }
    void setPRCap(std::string text);
    // The window whose PRStart prints; one that does not implement IPRStart,
    // or that has unloaded, is not called.
    void SetForm(forms::Form& owner) override;
    // Non-zero: the opener is itself modal, so the dialog prints without
    // hiding and without the progress box. Cleared when the dialog unloads.
    void setProPrintModal(std::int16_t value) { proPrintModal_ = value; }
    std::int16_t ProPrintModal() const { return proPrintModal_; }

    // True while 印刷開始 runs.
    bool printing() const { return printing_; }

    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblPRType{*this, "lblPRType"};
    forms::Label lblPdf{*this, "lblPdf"};
    forms::ControlArray<forms::CommandButton> cmdPR{*this, "cmdPR"};

  private:
    void Form_Load();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Form_Unload(std::int16_t& cancel);
    void startPrinting();
    void runOwnersPrintout();
    void setButtonsEnabled(bool enabled);

    std::string titleCap_ = "○○を印刷します";
    std::string prCap_ = "Ａ４用紙　縦向き　に印刷します";
    forms::FormRef owner_;
    std::int16_t proPrintModal_ = 0;
    bool printing_ = false;
};

// The one print dialog.
frmPRSELECT& thePRSELECT();

}  // namespace shell
