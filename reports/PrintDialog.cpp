/*
 * Builds the window that the aggregation print dialogs share and brackets a print job around it.
 * The callback given to the button layout leads to startPrinting, which the derived class
 * supplies, and runJob is there to carry out its drawing body. Unloading the window at the end of
 * the job triggers releaseHandOver, so what the opener handed over lasts until the body has run.
 */
#include "reports/PrintDialog.h"

#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/PrintServices.h"
#include "shell/basPrintDialog.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace reports {

PrintDialog::PrintDialog(std::string name, int32_t clientHeight) : Form(std::move(name)) {
    shell::DesignPrintDialog(*this, lblPdf, cmdPR, clientHeight, clientHeight - 600,
                             [this] { startPrinting(); });
    lblTitle.setCaption("○○を印刷します");
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 240, 5385, 300);
    lblPRType.setCaption("Ａ４用紙　縦向き　に印刷します");
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.move(0, 600, 5385, 300);
    Unload.connect([this](int16_t&) { releaseHandOver(); });
}

void PrintDialog::setTitleCap(std::string text) {
    titleCap_ = std::move(text);
    lblTitle.setCaption(rt::Trim(titleCap_));
}

void PrintDialog::setPRCap(std::string text) {
    prCap_ = std::move(text);
    lblPRType.setCaption(rt::Trim(prCap_));
}

void PrintDialog::runJob(const std::function<void()>& body, const std::string& jobTitle) {
    prn::Printer& printer = prn::printer();
    shell::printBroadcast(shell::kNubMenuBusy);
    hide();
    shell::setProFlgCancel(0);
    shell::thePrCancel().show(forms::kModeless);
    // An error left by an earlier job would otherwise be read below as the failure of this one.
    printer.clearError();
    shell::RunPrintJob(body, jobTitle);
    // A writer that ends its own document leaves nothing to end or kill here.
    const auto failure = printer.lastError();
    if (failure) shell::AbandonFailedJob(*failure);
    shell::printBroadcast(shell::kNubMenuDone);
    shell::thePrCancel().unload();
    unload();
}

}  // namespace reports
