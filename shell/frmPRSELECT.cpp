#include "shell/frmPRSELECT.h"

#include "platform/base/Bytes.h"
#include "platform/print/Printer.h"
#include "shell/PrintServices.h"
#include "shell/basPrintDialog.h"
#include "shell/frmPrCancel.h"

namespace shell {

frmPRSELECT::frmPRSELECT() : Form("frmPRSELECT") {
    DesignPrintDialog(*this, lblPdf, cmdPR, 3495, 2970, [this] { startPrinting(); });
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 330, 5500, 510);
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.move(0, 960, 5505, 510);
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect(
        [this](std::int16_t& cancel, std::int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
}

void frmPRSELECT::setTitleCap(std::string text) {
    titleCap_ = std::move(text);
    if (loaded()) lblTitle.setCaption(rt::Trim(titleCap_));
}

void frmPRSELECT::setPRCap(std::string text) {
    prCap_ = std::move(text);
    if (loaded()) lblPRType.setCaption(rt::Trim(prCap_));
}

void frmPRSELECT::SetForm(forms::Form& owner) {
    owner_ = forms::FormRef(owner);
}

void frmPRSELECT::Form_Load() {
    lblTitle.setCaption(rt::Trim(titleCap_));
    lblPRType.setCaption(rt::Trim(prCap_));
}

// Closing the dialog while the opener prints would pull the dialog from under
// the running job.
void frmPRSELECT::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    if (printing_ && mode == forms::kFormControlMenu) cancel = 1;
}

void frmPRSELECT::Form_Unload(std::int16_t&) {
    proPrintModal_ = 0;
}

void frmPRSELECT::setButtonsEnabled(bool enabled) {
    for (auto* button : cmdPR.elements()) button->setEnabled(enabled);
}

void frmPRSELECT::startPrinting() {
    // With ProPrintModal the dialog stays up while the opener prints and
    // yields to input: a second press must not start a second job inside the
    // first.
    if (printing_) return;
    printing_ = true;
    setButtonsEnabled(false);
    const bool withProgressBox = proPrintModal_ == 0;
    printBroadcast(kNubMenuBusy);
    if (withProgressBox) {
        hide();
        thePrCancel().show(forms::kModeless);
    }
    runOwnersPrintout();
    printBroadcast(kNubMenuDone);
    if (withProgressBox) thePrCancel().unload();
    printing_ = false;
    if (loaded()) setButtonsEnabled(true);
    unload();
}

// A printer that fails while the job runs must not leave a half-made document
// behind or the windows locked: the job is abandoned with a message, and the
// dialog's unload then restores the windows.
void frmPRSELECT::runOwnersPrintout() {
    prn::Printer& printer = prn::printer();
    printer.clearError();
    callIf<IPRStart>(owner_.get(), [](IPRStart& w) { w.PRStart(0); });
    const auto failure = printer.lastError();
    if (!failure) return;
    setProFlgCancel(0);
    AbandonFailedJob(*failure);
}

frmPRSELECT& thePRSELECT() {
    static frmPRSELECT dialog;
    return dialog;
}

}  // namespace shell
