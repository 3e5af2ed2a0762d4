// The entry card's print button: the whole category list through the common
// print dialog, always modal, the page head naming the open ledger.
#include "categories/basHimokuPrint.h"
#include "entry/frmSuitouDialog.h"
#include "shell/frmPRSELECT.h"

namespace entry {

void frmSuitouDialog::btnPrint_Click() {
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    dialog.setTitleCap("費目の一覧を Ａ４縦向きに印刷します");
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.SetForm(*this);
    dialog.setProPrintModal(0);
    dialog.show(forms::kModal);
    Form_Activate();
}

void frmSuitouDialog::PRStart(std::int16_t) {
    categories::PrintHimokuDocument(true);
}

}  // namespace entry
