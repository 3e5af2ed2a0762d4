// The aggregation window hands the kind it shows to its chart, its CSV
// window and its print dialog, and lets them read its grids.
#include "envreports/frmKCSV.h"
#include "envreports/frmKGraph.h"
#include "envreports/frmKankyoSyukei.h"
#include "envreports/frmPRSELECT2.h"
#include "shell/basModalShow.h"

namespace envreports {

// Passes the kind on screen, held in mSyurui, to the chart, CSV and print windows. Each one first
// receives this form, and KindGrid picks the grid group for a kind, with 0 and unknown numbers
// both falling to Grid0. The chart and the printout also need tables: NothingToHandOver gates
// them, then MakeGRowTbl and TaniOfKind build the rows and units for that kind.
const forms::FlexGrid& frmKankyoSyukei::KindGrid(int16_t kind, int16_t index) const {
    switch (kind) {
        case 1:
            return Grid1(index);
        case 2:
            return Grid2(index);
        case 3:
            return Grid3(index);
        case 4:
            return Grid4(index);
        default:
            return Grid0(index);
    }
}

// Only kinds 1 and 3 have a list to choose from; other kinds, and a list with no selection, give
// an empty string.
std::string frmKankyoSyukei::SelectedItem(int16_t kind) const {
    const forms::ListBox* list = kind == 1 ? &List1 : kind == 3 ? &List3 : nullptr;
    if (list == nullptr || list->listIndex() < 0) return "";
    return list->list(list->listIndex());
}

// No check: the CSV window writes whatever the kind's grids show.
void frmKankyoSyukei::CmdCSV_Click() {
    frmKCSV& csv = theKCSV();
    csv.SetForm(*this);
    csv.setSyurui(mSyurui);
    csv.setMCount(static_cast<int16_t>(mHimokuCnt + 1));
    // A modal show returns only once the window is closed, so everything it needs is set before
    // this call.
    csv.show(forms::kModal, this);
}

// The word that says what is missing for the chart and the printout; none
// when the kind has something to hand over.
std::string frmKankyoSyukei::NothingToHandOver() const {
    // Kinds 2 and 4 match none of these tests and so pass without a selection.
    if (mSyurui == 0 && mHimokuCnt < 1) return "費目";
    if (mSyurui == 1 && List1.listIndex() < 0) return "項目";
    if (mSyurui == 3 && List3.listIndex() < 0) return "家庭ごみ";
    return "";
}

// The list position doubles as the row index, so List1 must keep the order of mKounyuTbl and List3
// that of mPackTbl.
KTaniTbl frmKankyoSyukei::TaniOfKind() const {
    auto unitOf = [](const forms::ListBox& list, const std::vector<PackRow>& rows) {
        const int i = list.listIndex();
        // Covers both no selection (-1) and a list longer than its table; either gives an empty
        // unit.
        return i >= 0 && static_cast<size_t>(i) < rows.size()
                   ? rows[static_cast<size_t>(i)].PackTani
                   : std::string();
    };
    const std::string unit = mSyurui == 1   ? unitOf(List1, mKounyuTbl)
                             : mSyurui == 3 ? unitOf(List3, mPackTbl)
                                            : std::string();
    return MakeTaniTbl(mSyurui, unit);
}

void frmKankyoSyukei::SubKankyoPrint() {
    const int16_t k = mSyurui;
    frmPRSELECT2& dialog = thePRSELECT2();
    if (k == 0)
        dialog.SetTbl(mHimokuRyoTbl, mHimokuNameTbl, mHimokuCnt,
                      static_cast<int16_t>(mMonthCnt + 1));
    if (const std::string word = NothingToHandOver(); !word.empty()) {
        shell::FncMsgBox("印刷する" + word + "がありません", 0, "");
        return;
    }
    const KGRowTbl rows = MakeGRowTbl(k);
    const KTaniTbl tani = TaniOfKind();
    // The second argument is the last index, not the count: 5 rows pass 4, and an empty table
    // passes -1.
    dialog.SetGRow(rows, static_cast<int16_t>(rows.size() - 1));
    dialog.SetTani(tani, static_cast<int16_t>(tani.size() - 1));
    dialog.setSyurui(k);
    dialog.setTitleCap(opt(k).caption() + "を Ａ４縦向きに印刷します");
    dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    dialog.SetForm(*this);
    // Modeless, so this returns while the dialog is still up and the local tables go away; the
    // dialog works from its own copies.
    dialog.show(forms::kModeless, this);
}

void frmKankyoSyukei::SubKankyoGraph() {
    const int16_t k = mSyurui;
    // Checked before the chart window is fetched, so a refusal leaves its earlier contents alone.
    if (const std::string word = NothingToHandOver(); !word.empty()) {
        shell::FncMsgBox("グラフ表示する" + word + "がありません", 0, "");
        return;
    }
    frmKGraph& chart = theKGraph();
    chart.SetForm(*this);
    if (opt(0).value()) chart.SetTbl(mHimokuRyoTbl, mHimokuNameTbl, mHimokuCnt);
    const KGRowTbl rows = MakeGRowTbl(k);
    const KTaniTbl tani = TaniOfKind();
    chart.setSyurui(k);
    chart.SetGRow(rows, static_cast<int16_t>(rows.size() - 1));
    chart.SetTani(tani, static_cast<int16_t>(tani.size() - 1));
    chart.show(forms::kModal, this);
}

}  // namespace envreports
