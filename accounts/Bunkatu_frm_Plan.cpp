// The payment-plan window's instalment view: the grid of dates and amounts,
// the two number boxes that recompute it, and the corrections typed into it.
#include "accounts/Bunkatu_frm.h"

#include "accounts/Seam.h"
#include "accounts/basFigures.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace accounts {
namespace {

constexpr int16_t kEditLimits[] = {0, 4, 2, 2, 9};

std::string number(int value) {
    return rt::CStr(static_cast<int32_t>(value));
}

}  // namespace

void Bunkatu_frm::showInstalments() {
    mBook.EnsurePlan();
    frBunkatu.setVisible(true);
    frRevo.setVisible(false);
    lbl(2).setVisible(false);
    cmdRevo.setVisible(false);
    grdList.clear();
    grdTotal.clear();
    grdList.setCols(5);
    grdList.setFixedCols(1);
    const int widths[] = {360, 540, 360, 360, 1200};
    const char* heads[] = {"回", "年", "月", "日", "金額"};
    grdList.setRows(1);
    grdList.setFixedRows(1);
    for (int c = 0; c < 5; ++c) {
        grdList.setColWidth(c, widths[c]);
        grdList.setTextMatrix(0, c, heads[c]);
    }
    grdTotal.setRows(1);
    grdTotal.setFixedRows(0);
    grdTotal.setFixedCols(1);
    grdTotal.setCols(2);
    grdTotal.setColWidth(0, 1620);
    grdTotal.setTextMatrix(0, 0, "合計金額");
    fillPlanGrid();
}

void Bunkatu_frm::fillPlanGrid() {
    const BunkatuPlan& plan = mBook.plan();
    const int32_t rowHeight = grdList.height() / kRowsShown;
    const int32_t first = plan.Dates.empty() ? 0 : plan.Dates[0];
    Txt1(1).setText(number(seam::monthOf(first)));
    Txt1(0).setText(number(plan.Count));
    mShownCount = rt::Trim(Txt1(0).text());
    mShownMonth = rt::Trim(Txt1(1).text());
    grdList.setRows(plan.Count + 1);
    for (int32_t r = 0; r < grdList.rows(); ++r) grdList.setRowHeight(r, rowHeight);
    grdTotal.setRowHeight(0, rowHeight);
    for (int16_t r = 1; r <= plan.Count; ++r) {
        const int32_t d = plan.Dates[static_cast<size_t>(r - 1)];
        grdList.setTextMatrix(r, kColNo, number(r));
        grdList.setTextMatrix(r, kColYear, number(seam::yearOf(d)));
        grdList.setTextMatrix(r, kColMonth, number(seam::monthOf(d)));
        grdList.setTextMatrix(r, kColDay, number(seam::dayOf(d)));
        grdList.setTextMatrix(r, kColAmount,
                              rt::Format(plan.Kingaku[static_cast<size_t>(r - 1)], kAmountFormat));
        grdList.setRowData(r, r);
    }
    showPlanTotal();
}

void Bunkatu_frm::showPlanTotal() {
    grdTotal.setTextMatrix(0, 1, rt::Format(mBook.AmountTotal(), kAmountFormat));
}

// Enter always recomputes; leaving a box only when its value changed, so that
// corrections made in the grid survive a mere change of focus. A refusal is
// told once per text: leaving the box or pressing OK with the refused text
// still in it says nothing more, and OK keeps the window open for the
// correction instead of reporting the old plan.
bool Bunkatu_frm::recompute(bool always) {
    if (!frBunkatu.visible() || !optBunkatu.value() || !mBook.consistent() || mBook.cardCode() == 0)
        return true;
    const std::string count = rt::Trim(Txt1(0).text());
    const std::string month = rt::Trim(Txt1(1).text());
    if (!always && count == mShownCount && month == mShownMonth) return true;
    if (const char* refusal = mBook.Recompute(Txt1(0).text(), Txt1(1).text())) {
        const bool told = count == mRefusedCount && month == mRefusedMonth;
        mRefusedCount = count;
        mRefusedMonth = month;
        if (always || !told) shell::FncMsgBox(refusal, 0, "");
        mRefusedBox = refusal == std::string_view(kBunkatuNoMonth) ? 1 : 0;
        return false;
    }
    mRefusedCount.clear();
    mRefusedMonth.clear();
    fillPlanGrid();
    return true;
}

void Bunkatu_frm::Txt1_KeyPress(int16_t /*index*/, int16_t& key) {
    if (key == forms::kKeyReturn) {
        key = 0;
        if (!recompute(true)) keysToRefusedBox();
        return;
    }
    data::ChkNumKey(key, 0, 1);
}

// After the refusal's message the keys go back to the box to correct.
void Bunkatu_frm::keysToRefusedBox() {
    forms::TextBox& box = Txt1(mRefusedBox);
    if (loaded() && box.effectivelyVisible() && box.effectivelyEnabled()) box.setFocus();
}

void Bunkatu_frm::Txt1_Change(int16_t index) {
    shell::RefuseUnreadWhole(Txt1(index));
}

void Bunkatu_frm::grdList_DblClick() {
    if (!optBunkatu.value()) return;
    const int32_t col = grdList.col();
    const int32_t row = grdList.row();
    if (col < kColYear || col > kColAmount || row < 1 || grdList.rowData(row) == 0) return;
    mEditLimit = kEditLimits[col];
    shell::SetImeOpen(grdList.hWnd(), 0);
    grdList.editCell();
}

void Bunkatu_frm::grdList_KeyPressEdit(int32_t /*row*/, int32_t /*col*/, int16_t& key) {
    if (key == forms::kKeyBack) return;
    data::ChkNumKey(key, 0, 0);
    if (key != 0) data::ChkNumKeta(grdList.editText(), key, mEditLimit);
}

void Bunkatu_frm::grdList_AfterEdit(int32_t row, int32_t col) {
    const int32_t instalment = grdList.rowData(row);
    if (instalment == 0) return;
    const std::string shown =
        mBook.ApplyCell(instalment, static_cast<int16_t>(col), grdList.textMatrix(row, col));
    grdList.setTextMatrix(row, col, shown);
    if (col == kColAmount) showPlanTotal();
}

}  // namespace accounts
