// Filling the result lists after a run (categories, free rows, balances,
// cards), the budget total of a list, and what a double click on a list
// opens: the breakdown of a 費目, the category picker of a free row or the
// purchases of a card.
#include "aggregation/SatSum.h"
#include "aggregation/SyukeiHooks.h"
#include "aggregation/syukei_frm.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/base/ValueAt.h"
#include "shell/basModalShow.h"

namespace aggregation {

// Fills one column of a list: mode 0 is expense, 1 income and 2 the free rows. Free rows take
// their amount by row number and categories by code1, so the amounts must be indexed to match.
void syukei_frm::SubSetSyukeiGrid(const std::vector<int32_t>& amounts, int16_t count,
                                  int16_t column, int16_t mode) {
    if (mode == 2) {
        forms::FlexGrid& grid = grdKikanSyukei(0);
        for (int16_t i = 1; i <= count && static_cast<std::size_t>(i) < gJiyuTbl.size(); ++i) {
            // The grid only grows here, so rows beyond count stay; the category branch below sets
            // the exact row count.
            if (i >= grid.rows()) grid.setRows(i + 1);
            grid.setTextMatrix(i, 0, rt::Trim(gJiyuTbl[static_cast<std::size_t>(i)].name));
            grid.setTextMatrix(i, column, AmountText(rt::ValueAt(amounts, i)));
            grid.setRowData(i, i);
        }
        return;
    }
    forms::FlexGrid& grid = grdKikanSyukei(mode);
    const std::vector<HimokuItem>& list = mode == 0 ? mOutList : mInList;
    const std::vector<int16_t>& order = mode == 0 ? mOutJun : mInJun;
    grid.setRows(count + 1);
    for (int16_t i = 1; i <= count && static_cast<std::size_t>(i) < order.size(); ++i) {
        // The order table turns a display row into a place in the list: with order[1] = 3, row 1
        // shows list[3] and the amount at that entry's code1.
        const int16_t f = order[static_cast<std::size_t>(i)];
        if (f < 1 || static_cast<std::size_t>(f) >= list.size()) continue;
        const HimokuItem& e = list[static_cast<std::size_t>(f)];
        if (column == 1) grid.setTextMatrix(i, 0, rt::Trim(e.name));
        grid.setTextMatrix(i, column, AmountText(rt::ValueAt(amounts, e.code1)));
        // The row keeps its list position, not the category code; grdKikanSyukei_DblClick hands it
        // to SetUchiwakeTbl. Positions start at 1, which leaves 0 for an empty row.
        grid.setRowData(i, f);
    }
}

void syukei_frm::SubSetKouzaGrid() {
    forms::FlexGrid& grid = grdKikanSyukei(2);
    grid.setRows(data::gKouzaCnt + 1);
    // Added up anew from the rows shown; SumBalances writes it to the total cell afterwards.
    mKouzaGoukei = 0;
    for (int16_t i = 1; i <= data::gKouzaCnt; ++i) {
        if (static_cast<std::size_t>(i - 1) >= data::gKouzaTbl.size()) break;
        const int32_t balance = rt::ValueAt(mKouzaZandaka, i - 1);
        grid.setTextMatrix(i, 0, rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(i - 1)].name));
        grid.setTextMatrix(i, 1, AmountText(balance));
        SatAdd(mKouzaGoukei, balance);
    }
}

void syukei_frm::SubSetCreditGrid() {
    forms::FlexGrid& grid = grdKikanSyukei(0);
    grid.setRows(data::gCreditCnt + 1);
    int32_t total1 = 0;
    int32_t total2 = 0;
    const bool compare = mHikakuMode == 0;
    for (int16_t i = 0; i < data::gCreditCnt; ++i) {
        if (static_cast<std::size_t>(i) >= data::gCreditTbl.size()) break;
        const data::CreditEntry& card = data::gCreditTbl[static_cast<std::size_t>(i)];
        const int32_t r = i + 1;
        grid.setTextMatrix(r, 0, card.name);
        const int32_t use = rt::ValueAt(mCreditRiyou, i);
        grid.setTextMatrix(r, 1, AmountText(use));
        SatAdd(total1, use);
        // The comparison needs a third column in the grid as laid out, so the column count is
        // tested as well as the mode.
        if (compare && grid.cols() >= 3) {
            const int32_t before = rt::ValueAt(mCreditZenRiyou, i);
            grid.setTextMatrix(r, 2, AmountText(before));
            SatAdd(total2, before);
        }
        // Here the row data is the card's code, which the double click passes to SetCreditMeisai.
        grid.setRowData(r, card.code);
    }
    SetGoukeiCell(0, 1, total1);
    if (compare && grdTotal(0).cols() >= 3) SetGoukeiCell(0, 2, total2);
}

int32_t syukei_frm::SubYosanGoukei(const std::vector<HimokuItem>& list,
                                   const std::vector<int32_t>& budgets, int16_t count,
                                   const std::vector<int16_t>& order) {
    int32_t total = 0;
    for (int16_t i = 1; i <= count && static_cast<std::size_t>(i) < order.size(); ++i) {
        const int16_t f = order[static_cast<std::size_t>(i)];
        if (f < 1 || static_cast<std::size_t>(f) >= list.size()) continue;
        SatAdd(total, rt::ValueAt(budgets, list[static_cast<std::size_t>(f)].code1));
        // Once the limit is reached the sum stops there, so a later negative budget cannot bring
        // it back into range.
        if (total == kSatMax) break;
    }
    return total;
}

void syukei_frm::grdKikanSyukei_DblClick(int16_t index) {
    forms::FlexGrid& grid = grdKikanSyukei(index);
    if (grid.col() >= 2) return;
    const int32_t r = grid.row();
    // The header and a position outside the rows count as 0, the same value as a row without data.
    const int32_t data = r >= grid.fixedRows() && r < grid.rows() ? grid.rowData(r) : 0;
    switch (mSyukeiKind) {
        case 0: {
            if (index > 1 || data == 0) return;
            const int16_t kind = index == 0 ? 1 : 0;
            UseOwnLists();
            std::vector<int16_t> order;
            SetUchiwakeTbl(static_cast<int16_t>(data), kind, order);
            const int16_t count = kind == 1 ? gOutUchiwakeCnt : gInUchiwakeCnt;
            if (count <= 1) {
                shell::FncMsgBox("内訳データがありません", 0, "");
                return;
            }
            UchiwakeHandOver h;
            // Grid 0, the expense list, gives 1 and grid 1 gives 0, the same numbering as kind.
            h.opt = static_cast<int16_t>(1 - index);
            // Mode 0 asks for the comparison with the earlier period. It becomes 2 when the budget
            // or nothing was compared, or when a whole-year run found no previous year.
            h.mode = (mHikakuMode == 0 && !(mKikanMode == 2 && mZenNenNasi == 1)) ? 0 : 2;
            h.kikan = mKikanMode;
            h.uchiwakeCode = static_cast<int16_t>(data);
            h.inSum1 = mInGoukei;
            h.outSum1 = mOutGoukei;
            h.order = order;
            // The breakdown opens through a hook; with none set, the double click ends quietly.
            if (const auto& show = syukeiHooks().showUchiwake) show(h);
            return;
        }
        case 1:
            if (index == 0) PickJiyuCategory();
            return;
        default: {
            int32_t from = 0;
            int32_t to = 0;
            data::GetFrToDate(from, to);
            if (data != 0) SetCreditMeisai(from, to, static_cast<int16_t>(data));
            return;
        }
    }
}

}  // namespace aggregation
