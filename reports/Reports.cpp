// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "reports/Reports.h"

#include "aggregation/GraphHooks.h"
#include "aggregation/SyukeiBook.h"
#include "aggregation/SyukeiHooks.h"
#include "reports/basPrSyukeiSuii.h"
#include "reports/frmLineGraph.h"
#include "reports/frmPRSELECT3.h"
#include "reports/frmPRSELECT4.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"

namespace reports {

namespace {

// ReleaseTables comes first because the two tables are set on condition: without it, one from the
// former hand-over could survive when this one brings none.
void showListPrint(const aggregation::PrintHandOver& h) {
    frmPRSELECT3& dialog = thePRSELECT3();
    dialog.ReleaseTables();
    dialog.setOpt1(h.opt1);
    if (h.hasTbl) dialog.SetTbl(h.tbl);
    if (h.hasFreeTbl) dialog.SetFreeTbl(h.freeTbl);
    dialog.SubSetDispIndex(0, h.inJun);
    dialog.SubSetDispIndex(1, h.outJun);
    dialog.SetHimokuLists(h.lists[0], h.counts[0], h.lists[1], h.counts[1]);
    dialog.show(forms::kModeless, shell::gFrmMain);
}

// The figures go into the trend printout's own shared state, and the dialog merely gets mode 4.
// hikaku 1 passes the budget as table 2, hikaku 0 the previous year as table 1; another value
// passes no comparison.
void showTrendPrint(const aggregation::SyukeiBook& b, int16_t hikaku) {
    SetPrSuiiHikaku(hikaku);
    SetPrSuiiTbl(b.mSuiiTbl, 0);
    if (hikaku == 1) SetPrSuiiTbl(b.mYosanSuiiTbl, 2);
    if (hikaku == 0) SetPrSuiiTbl(b.mZenSuiiTbl, 1);
    SetPrSuiiDispIndex(b.mSuiiFrom, b.mSuiiCnt);
    SetPrSuiiSumTbl(0, b.mInJun, b.mInList, b.mInCnt);
    SetPrSuiiSumTbl(1, b.mOutJun, b.mOutList, b.mOutCnt);
    frmPRSELECT3& dialog = thePRSELECT3();
    dialog.ReleaseTables();
    dialog.setOpt1(4);
    dialog.show(forms::kModeless, shell::gFrmMain);
}

// Index 0 stands for income and 1 for expense, as in the list print.
void showLineGraph(const aggregation::SyukeiBook& b) {
    frmLineGraph& graph = theLineGraph();
    graph.SetKikanGrh(b.mSuiiFrom, b.mSuiiCnt);
    graph.SetHimokuLists(b.mInList, b.mInCnt, b.mOutList, b.mOutCnt);
    graph.SubSetDispIndex(0, b.mInJun);
    graph.SubSetDispIndex(1, b.mOutJun);
    graph.show(forms::kModeless, shell::gFrmMain);
}

void showGraphPrint(const aggregation::GraphPrintHandOver& h, forms::Form& graphWindow) {
    frmPRSELECT4& dialog = thePRSELECT4();
    dialog.ReleaseTables();
    dialog.mOpt2 = h.opt2;
    dialog.mSyori = h.syori;
    dialog.mMode = h.mode;
    dialog.SetTbl(h.tbl);
    // Passed on when the hand-over marks it as present; otherwise the dialog stays as
    // ReleaseTables left it.
    if (h.hasPreTbl) dialog.PreSetTbl(h.preTbl);
    if (h.hasDispIndex) dialog.SubSetDispIndex(h.dispIndex);
    dialog.SetList(h.list);
    dialog.setTitleCap(h.titleCap);
    dialog.setPRCap(h.prCap);
    dialog.SetForm(graphWindow);
    // Shown with the graph window as its owner, where the other windows here take the main window.
    dialog.show(forms::kModeless, &graphWindow);
}

}  // namespace

// Has to run before the aggregation windows use these hooks. A second call sets the same functions
// again and changes nothing.
void RegisterReports() {
    aggregation::SyukeiHooks& h = aggregation::syukeiHooks();
    h.showPrint = showListPrint;
    h.showTrendPrint = showTrendPrint;
    h.showLineGraph = showLineGraph;
    aggregation::graphHooks().showGraphPrint = showGraphPrint;
}

}  // namespace reports
