#include "shell/frmPRSELECT.h"

#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace shell {

namespace {

enum Button : std::int16_t { kStart = 0, kSetup = 1, kClose = 2 };

}  // namespace

frmPRSELECT::frmPRSELECT() : Form("frmPRSELECT") {
    setCaption("印刷");
    setBorderStyle(3);
    setClientSize(5385, 3495);
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 330, 5500, 510);
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.move(0, 960, 5505, 510);
    PlacePdfFolderLine(lblPdf, 5385, 2145);
    cmdPR.add(kStart).setCaption("印刷開始");
    cmdPR(kStart).move(210, 2970, 1500, 370);
    cmdPR.add(kSetup).setCaption("ﾌﾟﾘﾝﾀの設定");
    cmdPR(kSetup).move(1950, 2970, 1500, 370);
    cmdPR.add(kClose).setCaption("閉じる");
    cmdPR(kClose).move(3690, 2970, 1500, 370);
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect(
        [this](std::int16_t& cancel, std::int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    cmdPR.connect(&forms::Control::Click, [this](std::int16_t index) { cmdPR_Click(index); });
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
    ShowPdfFolderLine(lblPdf);
    const auto& screen = forms::Screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);
    gSubForms->Add(*this);
}

void frmPRSELECT::Form_Activate() {
    printSubFormsEnable(name(), 0);
}

// Closing the dialog while the opener prints would pull the dialog from under
// the running job.
void frmPRSELECT::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    if (printing_ && mode == forms::kFormControlMenu) cancel = 1;
}

void frmPRSELECT::Form_Unload(std::int16_t&) {
    gSubForms->Remove(name());
    printSubFormsEnable(name(), -1);
    proPrintModal_ = 0;
}

void frmPRSELECT::cmdPR_Click(std::int16_t index) {
    switch (index) {
        case kStart:
            startPrinting();
            break;
        case kSetup:
            printBroadcast(kNubMenuBusy);
            PrintSetupDlg();
            printBroadcast(kNubMenuDone);
            ShowPdfFolderLine(lblPdf);
            break;
        case kClose:
            unload();
            break;
        default:
            break;
    }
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
    printer.killDoc();
    setProFlgCancel(0);
    forms::Screen().mousePointer = 0;
    FncMsgBox("印刷できませんでした。印刷を中止します。\n" + *failure, forms::kExclamation, "");
}

frmPRSELECT& thePRSELECT() {
    static frmPRSELECT dialog;
    return dialog;
}

}  // namespace shell
