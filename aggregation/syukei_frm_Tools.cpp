// The tool bar: run, graph, print, options, help and close, with what each
// hands to the windows it opens, and the hover and press looks of the icons.
#include "aggregation/SyukeiHooks.h"
#include "aggregation/syukei_frm.h"
#include "aggregation/yosan_frm.h"
#include "data/basTable.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace aggregation {

// Turns a click on a tool bar icon into a run, a graph, a print, the options, the help or the
// closing of the window. What run, graph and print work on depends on the selected tab: 0 stands
// for the period results, 1 for the trend. For tab 0, graph and print fill a hand-over record from
// the result members and pass it to a hook; for tab 1 the hook gets the window itself. The hover
// code keeps one index for each of its two icon groups, with -1 for no icon.
void syukei_frm::imgToolIcon_Click(int16_t index) {
    switch (index) {
        case 5:
            SubToolRun();
            break;
        case 0:
            SubToolGraph();
            break;
        case 1:
            SubToolPrint();
            break;
        case 2:
            SubToolOption();
            break;
        case 3:
            SubToolHelp();
            break;
        case 4:
            SubToolClose();
            break;
        default:
            break;
    }
}

void syukei_frm::imgToolIconF_Click(int16_t /*index*/) {
    shell::FncMsgBox("先に集計をおこなってください", 0, "");
}

// The graph and print icons are activated for the period only when FncKikanSyukei returns true,
// but for the trend after every run.
void syukei_frm::SubToolRun() {
    switch (tabSyukei.tab()) {
        case 0:
            if (FncKikanSyukei()) ActivateGraphPrint();
            break;
        case 1:
            // With none of the three types chosen, type 2 is set before the run, which agrees with
            // SubToolPrint: it also falls back to 2.
            if (!optSyukeiType(0).value() && !optSyukeiType(1).value() && !optSyukeiType(2).value())
                optSyukeiType(2).setValue(true);
            SuiiSyukei();
            ActivateGraphPrint();
            break;
        default:
            break;
    }
    // Reached from every case, so the pointer is reset even when the period run returns false.
    forms::Screen().mousePointer = 0;
}

void syukei_frm::SubToolGraph() {
    const int tab = tabSyukei.tab();
    if (tab == 1) {
        SetSyukeiSuiiTbl(mSuiiTbl);
        if (const auto& show = syukeiHooks().showLineGraph) {
            show(*this);
        }
        return;
    }
    if (tab != 0) return;
    GraphHandOver h;
    const bool byMonth = mKikanMode == 1;
    const bool prevYear = mKikanMode == 2 && mZenNenNasi == 0;
    switch (mSyukeiKind) {
        case 0: {
            h.opt = 0;
            // A side without entries gets neither a table nor a flag. With 5 income entries, no
            // expenses and 2 accounts, only slots 0 and 2 are filled, and the comparison loop
            // below skips slot 1 as well.
            const bool counts[3] = {mInCnt > 0, mOutCnt > 0, data::gKouzaCnt > 0};
            const std::vector<int32_t>* tables[3] = {&mInKingaku, &mOutKingaku, &mKouzaZandaka};
            for (int s = 0; s < 3; ++s) {
                if (!counts[s]) continue;
                h.tbl[s] = *tables[s];
                h.hasTbl[s] = true;
            }
            if (counts[0]) h.inJun = mInJun;
            if (counts[1]) h.outJun = mOutJun;
            const std::vector<int32_t> empty;
            const std::vector<int32_t>* compare[3] = {nullptr, nullptr, nullptr};
            // Mode 0 compares for mKikanMode 1, or for mKikanMode 2 while mZenNenNasi is 0. Mode 1
            // takes the budget tables. In mode 2 the three pointers stay null and no comparison is
            // handed over.
            if (mHikakuMode == 0 && (byMonth || prevYear)) {
                compare[0] = &mInZenKingaku;
                compare[1] = &mOutZenKingaku;
                compare[2] = &empty;
            } else if (mHikakuMode == 1) {
                compare[0] = &mYosanIn;
                compare[1] = &mYosanOut;
                compare[2] = &mYosanKouza;
            }
            for (int s = 0; s < 3; ++s) {
                if (compare[s] == nullptr || !counts[s]) continue;
                h.preTbl[s] = *compare[s];
                h.hasPreTbl[s] = true;
            }
            break;
        }
        case 1:
            h.opt = 3;
            h.tbl[0] = mJiyuKingaku;
            h.hasTbl[0] = true;
            // The comparison table goes along in modes 0 and 1 here, whereas the credit case below
            // passes one in mode 0 only.
            if (mHikakuMode != 2) {
                h.preTbl[0] = mJiyuZenKingaku;
                h.hasPreTbl[0] = true;
            }
            break;
        default:
            h.opt = 4;
            h.tbl[0] = mCreditRiyou;
            h.hasTbl[0] = true;
            if (mHikakuMode == 0) {
                h.preTbl[0] = mCreditZenRiyou;
                h.hasPreTbl[0] = true;
            }
            break;
    }
    // The graph numbers its comparisons differently from this window: 1 stays 1 and 2 becomes 0.
    // Mode 0 becomes 2 when mKikanMode is 1; otherwise it becomes 0 if mZenNenNasi is 1, and 3 if
    // not.
    if (mHikakuMode == 1) {
        h.hikakuMode = 1;
    } else if (mHikakuMode == 2) {
        h.hikakuMode = 0;
    } else {
        h.hikakuMode = byMonth ? 2 : (mZenNenNasi == 1 ? 0 : 3);
    }
    h.syori = 0;
    h.lists[0] = mInList;
    h.lists[1] = mOutList;
    // A hook that is not set makes the click do nothing.
    if (const auto& show = syukeiHooks().showGraph) show(h);
}

void syukei_frm::SubToolPrint() {
    const int tab = tabSyukei.tab();
    if (tab == 1) {
        if (const auto& show = syukeiHooks().showTrendPrint) {
            // Button and print numbers are crossed: button 1 gives 0, button 0 gives 1, and
            // anything else gives 2.
            const int16_t hikaku = optSyukeiType(1).value() ? 0 : optSyukeiType(0).value() ? 1 : 2;
            show(*this, hikaku);
        }
        return;
    }
    if (tab != 0) return;
    PrintHandOver h;
    switch (mSyukeiKind) {
        case 0:
            h.opt1 = 0;
            // Balances are flagged only when there are accounts, while the lists below go over
            // even when empty, together with their counts.
            if (data::gKouzaCnt > 0) {
                h.tbl = mKouzaZandaka;
                h.hasTbl = true;
            }
            h.inJun = mInJun;
            h.outJun = mOutJun;
            h.lists[0] = mInList;
            h.lists[1] = mOutList;
            h.counts[0] = mInCnt;
            h.counts[1] = mOutCnt;
            break;
        case 1:
            h.opt1 = 3;
            if (gJiyuCnt > 0) {
                h.freeTbl = mJiyuKingaku;
                h.hasFreeTbl = true;
            }
            break;
        default:
            h.opt1 = 2;
            if (data::gCreditCnt > 0) {
                h.tbl = mCreditRiyou;
                h.hasTbl = true;
            }
            break;
    }
    if (const auto& show = syukeiHooks().showPrint) {
        show(h);
    }
}

void syukei_frm::SubToolOption() {
    theYosanFrm().show(forms::kModal);
}

void syukei_frm::SubToolHelp() {
    shell::ShowHelpKey(*this, helpKeyword());
}

void syukei_frm::SubToolClose() {
    unload();
    // The flag is read only after the unload above; at -1 the main window stays open.
    if (shell::gViewForms->cancelflag() == -1) return;
    if (shell::gFrmMain != nullptr) shell::gFrmMain->unload();
}

// ---- Hover and press --------------------------------------------------------------------------

void syukei_frm::toolMouseMove(int16_t index) {
    // The old icon is cleared before the new one is highlighted, and moves within one icon redraw
    // nothing. mToolHover must be stored last because both tests need the previous index.
    if (mToolHover != index && mToolHover != -1)
        shell::FrmDispIconClear(picTool, imgToolIcon(mToolHover), imgToolBase(5));
    if (index != mToolHover) shell::FrmDispIconHover(picTool, imgToolIcon(index));
    mToolHover = index;
}

void syukei_frm::picTool_MouseMove() {
    // The pointer is on the bar itself, so the icon last highlighted, if there is one, goes back
    // to normal once.
    if (mToolHover == -1) return;
    shell::FrmDispIconClear(picTool, imgToolIcon(mToolHover), imgToolBase(5));
    mToolHover = -1;
}

void syukei_frm::editMouseMove(int16_t index) {
    // Same scheme as toolMouseMove, with its own index, so the two icon groups never clear each
    // other's highlight.
    if (mEditHover != index && mEditHover != -1)
        shell::FrmDispIconClear(picCmdBase, imgEditT(mEditHover), picCmdBaseBeta);
    if (index != mEditHover) shell::FrmDispIconHover(picCmdBase, imgEditT(index));
    mEditHover = index;
}

void syukei_frm::picCmdBase_MouseMove() {
    if (mEditHover == -1) return;
    shell::FrmDispIconClear(picCmdBase, imgEditT(mEditHover), picCmdBaseBeta);
    mEditHover = -1;
}

}  // namespace aggregation
