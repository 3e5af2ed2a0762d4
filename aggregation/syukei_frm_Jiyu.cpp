// The aggregation kinds and the free rows: switching kinds, listing the rows
// of "Jiyu.dat", picking a category for a row through the category window,
// deleting a row, and packing the rows before a run.
#include "aggregation/SyukeiHooks.h"
#include "aggregation/syukei_frm.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"

namespace aggregation {

void syukei_frm::Opt2_Click(int16_t index) {
    mSyukeiKind = index;
    SetKikanSyukeiGrid();
    if (index == 1) {
        picCmdBase.setVisible(true);
        LoadJiyu(JiyuPath(), gJiyuTbl, mJiyuCnt);
        SubSetJiyuGrid();
    } else {
        picCmdBase.setVisible(false);
    }
    FadeGraphPrint();
}

void syukei_frm::SubSetJiyuGrid() {
    forms::FlexGrid& grid = grdKikanSyukei(0);
    int16_t live = 0;
    for (int16_t i = 1; i <= mJiyuCnt && static_cast<std::size_t>(i) < gJiyuTbl.size(); ++i)
        if (gJiyuTbl[static_cast<std::size_t>(i)].rowState != 3) ++live;
    grid.setRows(live + 2);
    for (int32_t r = 1; r < grid.rows(); ++r) {
        for (int32_t c = 0; c < grid.cols(); ++c) grid.setTextMatrix(r, c, "");
        grid.setRowData(r, 0);
    }
    int32_t r = 1;
    for (int16_t i = 1; i <= mJiyuCnt && static_cast<std::size_t>(i) < gJiyuTbl.size(); ++i) {
        const HimokuItem& e = gJiyuTbl[static_cast<std::size_t>(i)];
        if (e.rowState == 3) continue;
        grid.setTextMatrix(r, 0, rt::Trim(e.name));
        grid.setRowData(r, i);
        ++r;
    }
}

void syukei_frm::PickJiyuCategory() {
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    if (const auto& show = syukeiHooks().showHimokuPicker) {
        forms::Form& owner =
            shell::gFrmMain != nullptr ? static_cast<forms::Form&>(*shell::gFrmMain) : *this;
        show(owner);
    }
}

void syukei_frm::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                               int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                               std::string& /*pTani*/, int16_t& /*pPackCode*/,
                               int16_t& /*pPullDays*/) {
    if (pSyori != 0) return;
    // The picker stays open when another kind is chosen; its picks then meet
    // a list whose rows are not free rows.
    if (mSyukeiKind != 1) return;
    forms::FlexGrid& grid = grdKikanSyukei(0);
    const int32_t r = grid.row();
    if (r < 1 || r >= grid.rows()) return;
    int32_t e = grid.rowData(r);
    if (!FncJiyuCheck(gJiyuTbl, mJiyuCnt, pCode0, pCode1, pCode2)) return;
    if (e == 0) {
        ++mJiyuCnt;
        gJiyuTbl.resize(static_cast<std::size_t>(mJiyuCnt) + 1);
        e = mJiyuCnt;
        grid.setRowData(r, e);
        grid.setRows(grid.rows() + 1);
        grid.setRowData(grid.rows() - 1, 0);
    }
    grid.setTextMatrix(r, 0, rt::Trim(pMessage));
    HimokuItem& item = gJiyuTbl[static_cast<std::size_t>(e)];
    item = HimokuItem{};
    item.name = rt::Trim(pMessage);
    item.rowKind = pTekiyouFlg;
    item.code1 = pCode0;
    item.code2 = pCode1;
    item.code3 = pCode2;
    // The new row has no figure yet: graph and print wait for the next run.
    FadeGraphPrint();
}

void syukei_frm::imgEditT_Click(int16_t /*index*/) {
    if (mSyukeiKind == 1) {
        forms::FlexGrid& grid = grdKikanSyukei(0);
        const int32_t r = grid.row();
        const int32_t e = r >= 1 && r < grid.rows() ? grid.rowData(r) : 0;
        if (e > 0 && static_cast<std::size_t>(e) < gJiyuTbl.size()) {
            gJiyuTbl[static_cast<std::size_t>(e)].rowState = 3;
            grid.removeItem(r);
        }
    }
    FadeGraphPrint();
}

void syukei_frm::SubJiyuPack() {
    forms::FlexGrid& grid = grdKikanSyukei(0);
    std::vector<HimokuItem> packed(1);
    for (int32_t r = 1; r < grid.rows(); ++r) {
        const int32_t e = grid.rowData(r);
        if (e <= 0 || static_cast<std::size_t>(e) >= gJiyuTbl.size()) continue;
        packed.push_back(gJiyuTbl[static_cast<std::size_t>(e)]);
    }
    gJiyuTbl = std::move(packed);
    mJiyuCnt = static_cast<int16_t>(gJiyuTbl.size() - 1);
}

}  // namespace aggregation
