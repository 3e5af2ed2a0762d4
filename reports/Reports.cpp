// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "reports/Reports.h"

#include "aggregation/SyukeiHooks.h"
#include "reports/frmPRSELECT3.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"

namespace reports {

namespace {

void showListPrint(const aggregation::PrintHandOver& h) {
    frmPRSELECT3& dialog = thePRSELECT3();
    dialog.setOpt1(h.opt1);
    if (h.hasTbl) dialog.SetTbl(h.tbl);
    if (h.hasFreeTbl) dialog.SetFreeTbl(h.freeTbl);
    dialog.SubSetDispIndex(0, h.inJun);
    dialog.SubSetDispIndex(1, h.outJun);
    dialog.SetHimokuLists(h.lists[0], h.counts[0], h.lists[1], h.counts[1]);
    dialog.show(forms::kModeless, shell::gFrmMain);
}

}  // namespace

void RegisterReports() {
    aggregation::syukeiHooks().showPrint = showListPrint;
}

}  // namespace reports
