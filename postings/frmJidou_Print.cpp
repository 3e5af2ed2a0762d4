// The automatic-entry window's print button and the job the print dialog
// starts: the list itself is basJidouPrint's.
#include "postings/basJidouPrint.h"
#include "postings/frmJidou.h"
#include "shell/basPrintJob.h"

namespace postings {

void frmJidou::btnPrint_Click() {
    shell::OpenPrintDialog(*this, "自動記入の設定一覧を Ａ４縦向に印刷します", 0);
}

void frmJidou::PRStart(int16_t /*shorino*/) {
    shell::RunPrintJob([] { PrintJidouList(); }, "自動記入一覧");
}

}  // namespace postings
