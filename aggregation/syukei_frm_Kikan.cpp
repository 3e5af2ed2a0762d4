// The period tab's options and its run: the period, comparison and kind
// choices, and FncKikanSyukei, which sums the chosen period and fills the
// result lists.
#include "aggregation/basSyukeiFile.h"
#include "aggregation/frmKakei.h"
#include "aggregation/syukei_frm.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "shell/basFolder.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace aggregation {

// The four boxes are two month and day pairs, 0 and 1 for the start and 2 and 3 for the end.
// Rounding the index down to even finds the month from either box of a pair: 3 gives month box 2
// and day box 3.
void syukei_frm::cmb1_Click(int16_t index) {
    const int16_t monthIndex = static_cast<int16_t>(index - index % 2);
    forms::ComboBox& month = cmb1(monthIndex);
    forms::ComboBox& day = cmb1(static_cast<int16_t>(monthIndex + 1));
    if (month.listIndex() < 0 || day.listIndex() < 0) return;
    const int16_t d = shell::FncDayLimit(static_cast<int16_t>(rt::Year(data::gStartDate)),
                                         static_cast<int16_t>(month.itemData(month.listIndex())),
                                         static_cast<int16_t>(day.itemData(day.listIndex())));
    // The day list runs from 1 upward, so day d sits at position d - 1 and a limit of 30 selects
    // position 29. A day already within the limit is not set again.
    if (day.listIndex() != d - 1) day.setListIndex(d - 1);
    FadeGraphPrint();
}

void syukei_frm::cmb2_Click(int16_t /*index*/) {
    const int k = cmb2(0).listIndex();
    if (k < 0) return;
    Label3.setCaption(mSuiiRange[static_cast<std::size_t>(k + 1)]);
    FadeGraphPrint();
}

// Mode 0 compares with an earlier period, 1 with the budget and 2 with nothing. A change only lays
// the grids out again and sums nothing; the figures come back with the next FncKikanSyukei.
void syukei_frm::opt3_Click(int16_t index) {
    mHikakuMode = index;
    SetKikanSyukeiGrid();
    FadeGraphPrint();
    if (mSyukeiKind == 1) SubSetJiyuGrid();
}

void syukei_frm::optKikan_Click(int16_t index) {
    // Mode 0 is a pair of chosen dates, 1 a single accounting month and 2 the whole accounting
    // year; FncKikanSyukei and CompareCategories branch on it.
    mKikanMode = index;
    SetKikanSyukeiGrid();
    if (mSyukeiKind == 1) SubSetJiyuGrid();
    // The lists are empty again, so graph and print would show figures that
    // are no longer on screen: they wait for the next run too.
    FadeGraphPrint();
}

void syukei_frm::cmdSyukeiItiran_Click() {
    ShowSavedYears();
}

// ---- The run ------------------------------------------------------------------------------------

void syukei_frm::StorePeriod(int32_t from, int32_t to) {
    data::SetFrYear(static_cast<int16_t>(rt::Year(from)));
    data::SetFrMonth(static_cast<int16_t>(rt::Month(from)));
    data::SetFrDay(static_cast<int16_t>(rt::Day(from)));
    data::SetToYear(static_cast<int16_t>(rt::Year(to)));
    data::SetToMonth(static_cast<int16_t>(rt::Month(to)));
    data::SetToDay(static_cast<int16_t>(rt::Day(to)));
}

// Settles the period, refuses what cannot be summed, then sums and fills the lists for the current
// kind. It returns true only when the run went to its end; before each false the user has been
// told why.
bool syukei_frm::FncKikanSyukei() {
    // Cleared for each run, since CompareCategories sets it only in the whole-year comparison and
    // the double click on a list reads it later.
    mZenNenNasi = 0;
    int32_t from = 0;
    int32_t to = 0;
    switch (mKikanMode) {
        case 0: {
            const auto value = [this](int16_t i) {
                const int at = cmb1(i).listIndex();
                return static_cast<int16_t>(at < 0 ? 0 : cmb1(i).itemData(at));
            };
            for (int16_t i = 0; i < 4; ++i) {
                if (cmb1(i).listIndex() >= 0) continue;
                // The keys go to the first part of the period left unchosen.
                shell::FncRefuse(cmb1(i), "集計期間に矛盾があります");
                return false;
            }
            const ChosenPeriod p = ChoosePeriod(value(0), value(1), value(2), value(3));
            if (p.outOfRange) shell::FncMsgBox("指定の集計期間は会計年度の範囲外です", 0, "");
            // The end is checked as chosen: moved into the year it would sum
            // nearly the whole year instead of the days asked for.
            if (p.contradictory) {
                // The end is what comes before the start.
                shell::FncRefuse(cmb1(2), "集計期間に矛盾があります");
                return false;
            }
            from = p.from;
            to = p.to;
            break;
        }
        case 1: {
            // With nothing chosen the list position is -1, so k becomes 0 and the range test
            // refuses it before it can index the month tables.
            const int k = cmb2(0).listIndex() + 1;
            if (k < 1 || k > 12) {
                shell::FncRefuse(cmb2(0), "集計期間に矛盾があります");
                return false;
            }
            from = mSuiiFrom[static_cast<std::size_t>(k)];
            to = mSuiiTo[static_cast<std::size_t>(k)];
            // Budgets are read for a month or the year but not for chosen dates, which matches
            // CompareCategories: it shows a budget only when mKikanMode is not 0.
            ReadYosanTbl(1, static_cast<int16_t>(k));
            break;
        }
        default:
            from = data::gStartDate;
            to = data::gEndDate;
            ReadYosanTbl(1, 0);
            break;
    }
    StorePeriod(from, to);
    if (to < from) {
        shell::FncMsgBox("集計期間に矛盾があります", 0, "");
        return false;
    }
    if (mSyukeiKind == 1) {
        // The rows are packed and checked before anything is summed, so an
        // empty list leaves the results of the last run as they are.
        SubJiyuPack();
        gJiyuCnt = mJiyuCnt;
        if (mJiyuCnt == 0) {
            shell::FncMsgBox("集計する費目がありません", 0, "");
            return false;
        }
    }
    // Set after the last refusal, so that a run that returns false leaves the pointer as it was.
    forms::Screen().mousePointer = 11;
    // SumCategories and CompareCategories hand ModuleCategoryLists() to SyukeiHimoku, so this call
    // has to stay ahead of the switch. The trend runs keep the same order.
    UseOwnLists();
    switch (mSyukeiKind) {
        case 0:
            SumCategories(from, to);
            CompareCategories(from, to);
            if (data::gKouzaCnt > 0) SumBalances(to);
            // Only a run over the whole accounting year is saved; a month or chosen dates would
            // put part of a year in the file.
            if (chkNenDataWrite.value() == forms::kChecked && mKikanMode == 2) {
                // Both kinds in one save, so that the file keeps one run's
                // figures whatever stops it; a kind without categories keeps
                // what was saved for it.
                std::vector<SyukeiKind> kinds;
                // Here 0 is income and 1 expense, the reverse of the grid indexes, where 0 shows
                // expense and 1 income.
                if (mInCnt > 0) kinds.push_back({0, mInList, mInKingaku, mInCnt, mInGoukei});
                if (mOutCnt > 0) kinds.push_back({1, mOutList, mOutKingaku, mOutCnt, mOutGoukei});
                if (!kinds.empty()) SaveSyukeiKinds(kinds);
            }
            break;
        case 1:
            SumJiyu(from, to);
            break;
        default:
            SumCredit(from, to);
            break;
    }
    if (mHikakuMode != 2) SetSagaku();
    for (int16_t g = 0; g <= 2; ++g) grdKikanSyukei(g).setTopRow(1);
    return true;
}

void syukei_frm::ShowCategoryColumn(const std::vector<int32_t>& outAmounts,
                                    const std::vector<int32_t>& inAmounts, int32_t outTotal,
                                    int32_t inTotal, int16_t column) {
    if (mOutCnt > 0) {
        SubSetSyukeiGrid(outAmounts, mOutCnt, column, 0);
        SetGoukeiCell(0, column, outTotal);
    }
    if (mInCnt > 0) {
        SubSetSyukeiGrid(inAmounts, mInCnt, column, 1);
        SetGoukeiCell(1, column, inTotal);
    }
}

void syukei_frm::SumCategories(int32_t from, int32_t to) {
    SyukeiHimoku(from, to, ModuleCategoryLists(), shell::gSyukeiMode, mOutKingaku, mInKingaku,
                 mOutGoukei, mInGoukei, gKyuyoMeisaiTbl, gKyuyoMeisaiCnt);
    ShowCategoryColumn(mOutKingaku, mInKingaku, mOutGoukei, mInGoukei, 1);
}

// Both modes together pick the comparison: a month goes with the previous period, the whole year
// with the previous year through FncZennenSyukei, and either with the budget. Chosen dates match
// no branch, so column 2 is not filled.
void syukei_frm::CompareCategories(int32_t from, int32_t to) {
    if (mKikanMode == 1 && mHikakuMode == 0) {
        int32_t pfrom = from;
        int32_t pto = to;
        data::GetPrevKikan(pfrom, pto);
        // The slips of the earlier period go into gKyuyoMeisaiTbl2, which keeps apart those
        // SumCategories gathered for the period shown.
        SyukeiHimoku(pfrom, pto, ModuleCategoryLists(), shell::gSyukeiMode, mOutZenKingaku,
                     mInZenKingaku, mOutZenGoukei, mInZenGoukei, gKyuyoMeisaiTbl2,
                     gKyuyoMeisaiCnt2);
        ShowCategoryColumn(mOutZenKingaku, mInZenKingaku, mOutZenGoukei, mInZenGoukei, 2);
    } else if (mKikanMode != 0 && mHikakuMode == 1) {
        if (mOutCnt > 0) {
            SubSetSyukeiGrid(mYosanOut, mOutCnt, 2, 0);
            SetGoukeiCell(0, 2, SubYosanGoukei(mOutList, mYosanOut, mOutCnt, mOutJun));
        }
        if (mInCnt > 0) {
            SubSetSyukeiGrid(mYosanIn, mInCnt, 2, 1);
            SetGoukeiCell(1, 2, SubYosanGoukei(mInList, mYosanIn, mInCnt, mInJun));
        }
    } else if (mKikanMode == 2 && mHikakuMode == 0) {
        mZenNenNasi = 0;
        if (FncZennenSyukei(mOutZenKingaku, mInZenKingaku, mOutZenGoukei, mInZenGoukei)) {
            ShowCategoryColumn(mOutZenKingaku, mInZenKingaku, mOutZenGoukei, mInZenGoukei, 2);
        } else {
            mZenNenNasi = 1;
        }
    }
}

void syukei_frm::SumBalances(int32_t to) {
    SyukeiKouzaZandaka(to, data::gKouzaTbl, data::gKouzaCnt, mKouzaZandaka);
    SyukeiBunkatuHikiotosi(to, data::gKouzaTbl, data::gKouzaCnt, mKouzaZandaka, data::gCreditTbl,
                           data::gCreditCnt);
    SyukeiRevoHikiotosi(data::gStartDate, to, data::gKouzaTbl, data::gKouzaCnt, mKouzaZandaka,
                        data::gCreditTbl, data::gCreditCnt);
    // SubSetKouzaGrid also adds up mKouzaGoukei, so the total cell can only be set after it.
    SubSetKouzaGrid();
    SetGoukeiCell(2, 1, mKouzaGoukei);
}

void syukei_frm::SumJiyu(int32_t from, int32_t to) {
    mJiyuKingaku.assign(static_cast<std::size_t>(mJiyuCnt) + 1, 0);
    mJiyuGoukei = 0;
    for (int16_t i = 1; i <= mJiyuCnt; ++i) {
        HimokuItem& row = gJiyuTbl[static_cast<std::size_t>(i)];
        row.amount = 0;
        SyukeiJiyu(row, mJiyuKingaku[static_cast<std::size_t>(i)], from, to, mJiyuGoukei,
                   gKyuyoMeisaiTbl, gKyuyoMeisaiCnt, shell::gSyukeiMode);
    }
    if (!SaveJiyu(JiyuPath(), gJiyuTbl, mJiyuCnt))
        shell::FncMsgBox(
            "自由集計の費目を保存できませんでした。次回は前回保存した費目が表示されます。", 48, "");
    SubSetSyukeiGrid(mJiyuKingaku, mJiyuCnt, 1, 2);
    SetGoukeiCell(0, 1, mJiyuGoukei);
    if (mKikanMode == 1 && mHikakuMode == 0) {
        int32_t pfrom = from;
        int32_t pto = to;
        data::GetPrevKikan(pfrom, pto);
        mJiyuZenKingaku.assign(static_cast<std::size_t>(mJiyuCnt) + 1, 0);
        mJiyuZenGoukei = 0;
        forms::FlexGrid& grid = grdKikanSyukei(0);
        // The rows are found through the row data that SubSetSyukeiGrid stored when it filled
        // column 1. A row with 0 or a number above mJiyuCnt has no entry in gJiyuTbl to sum and is
        // passed over.
        for (int32_t r = 1; r < grid.rows(); ++r) {
            const int32_t j = grid.rowData(r);
            if (j <= 0 || j > mJiyuCnt) continue;
            HimokuItem& row = gJiyuTbl[static_cast<std::size_t>(j)];
            row.amount = 0;
            SyukeiJiyu(row, mJiyuZenKingaku[static_cast<std::size_t>(j)], pfrom, pto,
                       mJiyuZenGoukei, gKyuyoMeisaiTbl2, gKyuyoMeisaiCnt2, shell::gSyukeiMode);
        }
        SubSetSyukeiGrid(mJiyuZenKingaku, mJiyuCnt, 2, 2);
        SetGoukeiCell(0, 2, mJiyuZenGoukei);
    }
}

void syukei_frm::SumCredit(int32_t from, int32_t to) {
    SyukeiCreditRiyou(from, to, data::gCreditTbl, data::gCreditCnt, mCreditRiyou);
    // Cards take the earlier period from GetPrevKikan for a month and for the whole year alike,
    // while categories go to FncZennenSyukei for the year.
    if (mKikanMode != 0 && mHikakuMode == 0) {
        int32_t pfrom = from;
        int32_t pto = to;
        data::GetPrevKikan(pfrom, pto);
        SyukeiCreditRiyou(pfrom, pto, data::gCreditTbl, data::gCreditCnt, mCreditZenRiyou);
    }
    grdKikanSyukei(1).setVisible(false);
    SubSetCreditGrid();
}

}  // namespace aggregation
