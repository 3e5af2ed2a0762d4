// The breakdown by 内訳 and its hand-over to the breakdown by 内訳２.
#include "aggregation/syukei2_frm.h"

#include "aggregation/graph_frm.h"
#include "aggregation/syukei3_frm.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace aggregation {

// Shows one 費目 split by 内訳 and opens the next level on a double click. Take copies the engine's
// global lists into the window, so later runs cannot change what it shows. grdSyukei2_DblClick
// puts those copies back into the globals, lets SetUchiwake2Tbl build the finer list from them,
// and fills the syukei3 window before showing it.
syukei2_frm::syukei2_frm() : UchiwakeWindow("syukei2_frm", 1) {
    design("内訳集計", "＜費目＞");
    grdSyukei2.DblClick.connect([this] { grdSyukei2_DblClick(); });
}

syukei2_frm::~syukei2_frm() = default;

void syukei2_frm::Take(const UchiwakeHandOver& h) {
    mOpt = h.opt;
    mMode = h.mode;
    mKikan = h.kikan;
    mUchiwakeCode1 = h.uchiwakeCode;
    mInSum1 = h.inSum1;
    mOutSum1 = h.outSum1;
    mOrder = h.order;
    const bool expense = h.opt == 1;
    mLists.himoku = expense ? gOutHimokuTbl : gInHimokuTbl;
    mLists.uchiwake = expense ? gOutUchiwakeTbl : gInUchiwakeTbl;
    // Entries count from 1 and slot 0 is spare, so five entries need a size of 6. The size later
    // serves as the count.
    mLists.uchiwake.resize(static_cast<std::size_t>(expense ? gOutUchiwakeCnt : gInUchiwakeCnt) +
                           1);
    mLists.uchiwake2.clear();
    mLists.slips = gKyuyoMeisaiTbl;
    mLists.slipCnt = gKyuyoMeisaiCnt;
    mLists.slips2 = gKyuyoMeisaiTbl2;
    mLists.slipCnt2 = gKyuyoMeisaiCnt2;
}

void syukei2_frm::grdSyukei2_DblClick() {
    const int32_t r = grdSyukei2.row();
    // The header row, or a row outside the grid, yields 0 just like a row without a code, and
    // nothing opens.
    const int32_t a =
        r >= grdSyukei2.fixedRows() && r < grdSyukei2.rows() ? grdSyukei2.rowData(r) : 0;
    if (a == 0) return;
    // The 内訳２ list is built over this window's own lists, whatever other
    // windows have summed since.
    const bool expense = mOpt == 1;
    (expense ? gOutHimokuTbl : gInHimokuTbl) = mLists.himoku;
    (expense ? gOutHimokuCnt : gInHimokuCnt) = static_cast<int16_t>(mLists.himoku.size() - 1);
    (expense ? gOutUchiwakeTbl : gInUchiwakeTbl) = mLists.uchiwake;
    (expense ? gOutUchiwakeCnt : gInUchiwakeCnt) = static_cast<int16_t>(mLists.uchiwake.size() - 1);
    std::vector<int16_t> order;
    SetUchiwake2Tbl(mUchiwakeCode1, static_cast<int16_t>(a), mOpt, order);
    // A single entry is refused as well; at least two are needed to open the next window.
    if ((expense ? gOutUchiwake2Cnt : gInUchiwake2Cnt) <= 1) {
        shell::FncMsgBox("内訳２データがありません", 0, "");
        return;
    }
    syukei3_frm& next = theSyukei3Frm();
    // Closed before its fields are filled, so that show loads it anew with the values set below.
    if (next.loaded()) next.unload();
    next.mUchiwakeCode1 = mUchiwakeCode1;
    next.mUchiwakeCode2 = static_cast<int16_t>(a);
    next.mOpt = mOpt;
    next.mMode = mMode;
    next.mKikan = mKikan;
    next.mInSum1 = mInSum1;
    // The order just built for this 内訳, not the window's own mOrder.
    next.mOrder = order;
    next.mOutSum1 = mOutSum1;
    next.mOutSum2 = mTotal;
    next.mLists = mLists;
    next.mLists.uchiwake2 = expense ? gOutUchiwake2Tbl : gInUchiwake2Tbl;
    next.mLists.uchiwake2.resize(
        static_cast<std::size_t>(expense ? gOutUchiwake2Cnt : gInUchiwake2Cnt) + 1);
    next.show(forms::kModeless, this);
}

syukei2_frm& theSyukei2Frm() {
    static syukei2_frm window;
    return window;
}

void ShowUchiwake(const UchiwakeHandOver& h) {
    syukei2_frm& w = theSyukei2Frm();
    if (w.loaded()) w.unload();
    w.Take(h);
    w.show(forms::kModeless, shell::gFrmMain);
}

// The graph goes first, then the finer breakdown before the one that opened it. Windows not loaded
// are skipped.
void CloseUchiwakeWindows() {
    for (forms::Form* w :
         std::initializer_list<forms::Form*>{&theGraphFrm(), &theSyukei3Frm(), &theSyukei2Frm()})
        if (w->loaded()) w->unload();
}

}  // namespace aggregation
