// The category window's print button: the list itself is basHimokuPrint's.
#include "categories/Himoku3.h"
#include "categories/basHimokuPrint.h"
#include "shell/frmPRSELECT.h"

namespace categories {

void Himoku3::btnPrint_Click() {
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    dialog.setTitleCap("費目の一覧を Ａ４縦向きに印刷します");
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.SetForm(*this);
    dialog.setProPrintModal(mPrintModal);
    if (mPrintModal == 1) {
        dialog.show(forms::kModal);
        Form_Activate();
    } else {
        dialog.show(forms::kModeless, this);
    }
}

void Himoku3::PRStart(int16_t /*shorino*/) {
    // A wizard page prints no ledger name: the ledger is still being made.
    PrintHimokuDocument(mUMode == 0);
}

}  // namespace categories
