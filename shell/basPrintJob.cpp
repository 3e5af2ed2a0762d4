/*
 * Opens the shared print dialog and runs a printout's body between the page set-up and the end of
 * the document. RunPrintJob reads the cancel flag only after the body has returned, so a long body
 * stops early only if it checks the flag itself.
 */
#include "shell/basPrintJob.h"

#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "shell/basPrint.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace shell {

void OpenPrintDialog(forms::Form& target, const std::string& titleCap, int16_t printModal,
                     forms::Form* owner) {
    frmPRSELECT& dialog = thePRSELECT();
    dialog.setTitleCap(titleCap);
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.setProPrintModal(printModal);
    dialog.SetForm(target);
    if (printModal == 1) {
        dialog.show(forms::kModal);
    } else {
        dialog.show(forms::kModeless, owner != nullptr ? owner : &target);
    }
}

void RunPrintJob(const std::function<void()>& body, const std::string& jobTitle) {
    forms::Screen().mousePointer = 11;
    PrintInit();
    const std::string previousTitle = prn::printer().jobTitle();
    // The guard puts the title back even when body throws; it is declared after previousTitle,
    // which is therefore still alive when it runs.
    forms::ScopeExit restoreTitle([&previousTitle, &jobTitle] {
        if (!jobTitle.empty()) prn::printer().setJobTitle(previousTitle);
    });
    if (!jobTitle.empty()) prn::printer().setJobTitle(jobTitle);
    prn::printer().setFontName("ＭＳ 明朝");
    body();
    if (ProFlgCancel() != 0) {
        prn::printer().killDoc();
        prn::printer().endDoc();
    } else {
        // A failed hand-over is reported by the print dialog.
        (void)prn::printer().endDoc();
    }
    // Cleared after the job, or a cancelled printout would make the next one be killed too.
    setProFlgCancel(0);
    forms::Screen().mousePointer = 0;
}

}  // namespace shell
