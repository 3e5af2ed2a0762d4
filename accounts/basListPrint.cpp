#include "accounts/basListPrint.h"

#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basPrint.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace accounts {

void OpenListPrintDialog(forms::Form& owner, const std::string& titleCap, int16_t printModal) {
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    dialog.setTitleCap(titleCap);
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.setProPrintModal(printModal);
    dialog.SetForm(owner);
    if (printModal == 1) {
        dialog.show(forms::kModal);
    } else {
        dialog.show(forms::kModeless, &owner);
    }
}

void RunListPrint(const std::function<void()>& body) {
    forms::Screen().mousePointer = 11;
    shell::PrintInit();
    prn::printer().setFontName("ＭＳ 明朝");
    body();
    if (shell::ProFlgCancel() != 0) {
        prn::printer().killDoc();
        prn::printer().endDoc();
    } else {
        // A failed hand-over is reported by the print dialog.
        (void)prn::printer().endDoc();
    }
    shell::setProFlgCancel(0);
    forms::Screen().mousePointer = 0;
}

}  // namespace accounts
