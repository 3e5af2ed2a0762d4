#pragma once
// What the two aggregation print dialogs share beyond every print dialog's
// parts: the title and paper captions, shown as soon as they are set, and
// the job bracket: the suite told that printing starts, the dialog hidden
// behind the progress box, the body run as one job of the shared print
// frame, a failed printer reported, the dialog unloaded.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace reports {

class PrintDialog : public forms::Form, public shell::ISetForm {
  public:
    // clientHeight: the buttons sit at its foot.
    PrintDialog(std::string name, int32_t clientHeight);

    const std::string& TitleCap() const { return titleCap_; }
    void setTitleCap(std::string text);
    const std::string& PRCap() const { return prCap_; }
    void setPRCap(std::string text);
    // Recorded only: nothing calls the opener back.
    void SetForm(forms::Form& owner) override { owner_ = forms::FormRef(owner); }

    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblPRType{*this, "lblPRType"};
    forms::Label lblPdf{*this, "lblPdf"};
    forms::ControlArray<forms::CommandButton> cmdPR{*this, "cmdPR"};

  protected:
    // 印刷開始.
    virtual void startPrinting() = 0;
    // What the opener handed over, dropped when the dialog unloads.
    virtual void releaseHandOver() = 0;
    void runJob(const std::function<void()>& body, const std::string& jobTitle);

  private:
    std::string titleCap_;
    std::string prCap_;
    forms::FormRef owner_;
};

}  // namespace reports
