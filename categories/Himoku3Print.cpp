// The category window's print button: the list itself is basHimokuPrint's.
#include "categories/Himoku3.h"
#include "categories/basHimokuPrint.h"
#include "shell/basPrintJob.h"

namespace categories {

void Himoku3::btnPrint_Click() {
    shell::OpenPrintDialog(*this, "費目の一覧を Ａ４縦向きに印刷します", mPrintModal);
    if (mPrintModal == 1) Form_Activate();
}

void Himoku3::PRStart(int16_t /*shorino*/) {
    // A wizard page prints no ledger name: the ledger is still being made.
    PrintHimokuDocument(mUMode == 0);
}

}  // namespace categories
