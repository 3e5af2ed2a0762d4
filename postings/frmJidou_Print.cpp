// The automatic-entry window's print button and the job the print dialog
// starts: the list itself is basJidouPrint's.
#include "accounts/basListPrint.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "postings/basJidouPrint.h"
#include "postings/frmJidou.h"

namespace postings {

void frmJidou::btnPrint_Click() {
    accounts::OpenListPrintDialog(*this, "自動記入の設定一覧を Ａ４縦向に印刷します", 0);
}

void frmJidou::PRStart(int16_t /*shorino*/) {
    // The job's own name (its PDF's), for this document only.
    const std::string title = prn::printer().jobTitle();
    forms::ScopeExit restoreTitle([&title] { prn::printer().setJobTitle(title); });
    prn::printer().setJobTitle("自動記入一覧");
    accounts::RunListPrint([] { PrintJidouList(); });
}

}  // namespace postings
