#include "reports/PrintDialog.h"

#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace reports {

namespace {

enum Button : int16_t { kStart = 0, kSetup = 1, kClose = 2 };

}  // namespace

PrintDialog::PrintDialog(std::string name, int32_t clientHeight) : Form(std::move(name)) {
    setCaption("印刷");
    setBorderStyle(3);
    setClientSize(5385, clientHeight);
    lblTitle.setCaption("○○を印刷します");
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 240, 5385, 300);
    lblPRType.setCaption("Ａ４用紙　縦向き　に印刷します");
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.move(0, 600, 5385, 300);
    shell::PlacePdfFolderLine(lblPdf, 5385, clientHeight - 1350);
    static const char* const kButtons[] = {"印刷開始", "ﾌﾟﾘﾝﾀの設定", "閉じる"};
    for (int16_t i = kStart; i <= kClose; ++i) {
        cmdPR.add(i).setCaption(kButtons[i]);
        cmdPR(i).move(210 + 1740 * i, clientHeight - 600, 1500, 370);
    }
    Load.connect([this] {
        const auto& screen = forms::Screen();
        move((screen.width - width()) / 2, (screen.height - height()) / 2);
        shell::ShowPdfFolderLine(lblPdf);
        shell::gSubForms->Add(*this);
    });
    Activate.connect([this] { shell::printSubFormsEnable(this->name(), 0); });
    Unload.connect([this](int16_t&) {
        releaseHandOver();
        shell::gSubForms->Remove(this->name());
        shell::printSubFormsEnable(this->name(), -1);
    });
    cmdPR.connect(&forms::Control::Click, [this](int16_t i) { cmdPR_Click(i); });
}

void PrintDialog::setTitleCap(std::string text) {
    titleCap_ = std::move(text);
    lblTitle.setCaption(rt::Trim(titleCap_));
}

void PrintDialog::setPRCap(std::string text) {
    prCap_ = std::move(text);
    lblPRType.setCaption(rt::Trim(prCap_));
}

void PrintDialog::cmdPR_Click(int16_t index) {
    switch (index) {
        case kStart:
            startPrinting();
            break;
        case kSetup:
            shell::printBroadcast(shell::kNubMenuBusy);
            shell::PrintSetupDlg();
            shell::printBroadcast(shell::kNubMenuDone);
            shell::ShowPdfFolderLine(lblPdf);
            break;
        case kClose:
            unload();
            break;
        default:
            break;
    }
}

void PrintDialog::runJob(const std::function<void()>& body, const std::string& jobTitle) {
    prn::Printer& printer = prn::printer();
    shell::printBroadcast(shell::kNubMenuBusy);
    hide();
    shell::setProFlgCancel(0);
    shell::thePrCancel().show(forms::kModeless);
    printer.clearError();
    shell::RunPrintJob(body, jobTitle);
    // A writer that ends its own document leaves nothing to end or kill here.
    const auto failure = printer.lastError();
    if (failure) {
        printer.killDoc();
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox("印刷できませんでした。印刷を中止します。\n" + *failure,
                         forms::kExclamation, "");
    }
    shell::printBroadcast(shell::kNubMenuDone);
    shell::thePrCancel().unload();
    unload();
}

}  // namespace reports
