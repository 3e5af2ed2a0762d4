/*
 * Runs a print job for a dialog passed in by the caller, and opens the printer set-up, with the
 * busy and done broadcasts around either. The outcome is read from the printer's last error, which
 * is therefore cleared before the body starts. A failure kills the document and is reported before
 * the dialog unloads.
 */
#include "reports/PrintDialogJob.h"

#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace reports {

void RunDialogPrintJob(forms::Form& dialog, const std::function<void()>& body,
                       const std::string& jobTitle) {
    prn::Printer& printer = prn::printer();
    shell::printBroadcast(shell::kNubMenuBusy);
    dialog.hide();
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
    dialog.unload();
}

void RunPrinterSetup() {
    shell::printBroadcast(shell::kNubMenuBusy);
    shell::PrintSetupDlg();
    shell::printBroadcast(shell::kNubMenuDone);
}

}  // namespace reports
