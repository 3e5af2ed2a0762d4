// The totals labels and the category summary pane: the accounting month that
// holds the shown lines against its budget, kept current while lines change.
#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "entry/BookSummary.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace cashbook {

namespace {

// Fills the totals labels and the three summary grids, which set the income and expense of one
// accounting period against its budget. FillSyukeiPane gets the period's sums, shows them, and
// keeps as a base what remains after taking off the lines held in memory. After an edit
// RefreshSyukeiPane adds the current lines to that base, so the period need not be summed again.
// Both end in FillSyukeiGrid, which does the arithmetic for display. Sums are indexed by category
// code, and amounts are capped at kOverflowAmount, which is shown as a text instead of a number.
constexpr forms::Color kRed = 0x0000FF;
// The red component sits in the low byte of a colour value, as the constant above shows.
constexpr forms::Color kBlack = 0x000000;

// Caps the upper end only; negative values pass through. Working in 64 bits lets the callers add
// two 32-bit amounts before the cap is applied.
int32_t saturate(int64_t v) {
    return v >= kOverflowAmount ? kOverflowAmount : static_cast<int32_t>(v);
}

// Reads a missing entry as 0, so arrays of different lengths can be combined.
int32_t at(const std::vector<int32_t>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0;
}

// The pane's figures are grouped as the number format "###,###,###,##0"
// groups them, without its general pattern reading (four hundred at a switch).
std::string paneText(int32_t v) {
    // Equality is enough, because saturate turns anything at or above the limit into exactly this
    // value.
    return v == kOverflowAmount ? kOverflowText : GroupedNumber(v);
}

// a − b, or the overflow text when an operand is saturated or the result
// reaches the saturation value.
std::string differenceText(int32_t a, int32_t b, int64_t& value) {
    // The difference is stored even when the overflow text is returned. With a = 100 and b =
    // kOverflowAmount it is negative though it means nothing, so callers compare the text before
    // they use the sign for a colour.
    value = static_cast<int64_t>(a) - b;
    if (a == kOverflowAmount || b == kOverflowAmount || value >= kOverflowAmount ||
        value < std::numeric_limits<int32_t>::min())
        return kOverflowText;
    return GroupedNumber(value);
}

// Adds b to a, or takes it off with sign -1; the result has the longer length. {0, 500} and {0,
// 200, 50} with -1 give {0, 300, -50}.
std::vector<int32_t> addArrays(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                               int sign) {
    std::vector<int32_t> out(std::max(a.size(), b.size()), 0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = saturate(static_cast<int64_t>(at(a, i)) + sign * static_cast<int64_t>(at(b, i)));
    return out;
}

}  // namespace

// Entries 0, 1 and 2 of gZanOver go with the income, expense and balance labels. The balance's
// entry is read after CashBalance has run.
void frmSuitouG::ShowTotals(int32_t inSum, int32_t outSum) {
    lblInSum.setCaption(FormatTotalLabel(inSum, gZanOver[0] != 0));
    lblOutSum.setCaption(FormatTotalLabel(outSum, gZanOver[1] != 0));
    const int32_t balance = CashBalance(inSum, outSum);
    lblZandaka.setCaption(FormatTotalLabel(balance, gZanOver[2] != 0));
}

// The result counts from 1, while gKikanTbl is indexed from 0. A list index of -1 would give 0,
// which FillSyukeiPane turns away.
int16_t frmSuitouG::SummaryPeriod() const {
    if (mViewMode == 0) return static_cast<int16_t>(cboDate(0).listIndex() + 1);
    return data::GetKikanMonth(data::gDate);
}

// Adds to sums, which the caller must have sized: a code beyond its end is left out. Kind 1 is
// used for expenses and 0 for income. Lines with kyuyoFlg set are left to SumKyuyoByHimoku, so
// that no line is counted by both.
void frmSuitouG::SumByHimoku(std::vector<int32_t>& sums, int16_t kind) const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.kind != kind || line.rowState == data::kRowDeleted || line.kyuyoFlg != 0) continue;
        // Card purchases count only when gSyukeiMode is 1.
        if (line.creditCode != 0 && shell::gSyukeiMode != 1) continue;
        if (line.code1 < 0 || static_cast<std::size_t>(line.code1) >= sums.size()) continue;
        auto& s = sums[static_cast<std::size_t>(line.code1)];
        s = saturate(static_cast<int64_t>(s) + line.amount);
    }
}

// Several lines can belong to one slip, and the hook is called only for the first of them. Three
// lines of month 4 with the same source code and the category 給与 count once; a line of the same
// month and source in another category forms a second key and is counted as well.
void frmSuitouG::SumKyuyoByHimoku(std::vector<int32_t>& outSums,
                                  std::vector<int32_t>& inSums) const {
    std::set<std::tuple<int, int16_t, bool>> counted;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState == data::kRowDeleted || line.kyuyoFlg == 0) continue;
        if (line.code1 < 0 || static_cast<std::size_t>(line.code1) >= inSums.size()) continue;
        // Only the category named exactly 給与 is the salary; 給与以外 or
        // 賞与 are bonuses, whatever words their names share.
        const bool kyuyo = rt::Trim(line.himokuName) == "給与";
        const auto slip = std::make_tuple(rt::Month(line.date), line.sourceCode, kyuyo);
        if (!counted.insert(slip).second) continue;
        std::vector<int32_t> out(outSums.size(), 0);
        std::vector<int32_t> in(inSums.size(), 0);
        suitouHooks().syukeiKyuyoLine(line, out, in);
        outSums = addArrays(outSums, out, 1);
        inSums = addArrays(inSums, in, 1);
    }
}

// Needs the category tables loaded; without them only the message is shown. The list is emptied
// first, so a period outside 1 to 12 leaves no rows of an earlier one behind.
void frmSuitouG::FillSyukeiPane() {
    const int16_t period = SummaryPeriod();
    grdSyukei(1).setRows(0);
    if (mHimokuOutTbl.empty()) {
        lblGekkeiMsg.setVisible(true);
        return;
    }
    lblGekkeiMsg.setVisible(false);
    if (period < 1 || period > 12) return;
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period - 1)];
    std::vector<int32_t> outSums;
    std::vector<int32_t> inSums;
    suitouHooks().syukeiHimoku(k.first, k.last, mHimokuOutTbl, mHimokuInTbl, outSums, inSums,
                               TakeRangeLines(k.first, k.last));
    int16_t largest = 0;
    for (const auto& h : mHimokuOutTbl) largest = std::max(largest, h.code1);
    for (const auto& h : mHimokuInTbl) largest = std::max(largest, h.code1);
    for (int32_t i = 1; i <= mLineCnt; ++i)
        largest = std::max(largest, mLines[static_cast<std::size_t>(i)].code1);
    // The arrays are indexed by code, so a highest code of 40 needs 41 entries. The codes of the
    // lines are included because SumByHimoku would pass over a line beyond the end.
    const std::size_t size = static_cast<std::size_t>(largest) + 1;
    outSums.resize(std::max(outSums.size(), size), 0);
    inSums.resize(std::max(inSums.size(), size), 0);
    std::tie(mYosanIn, mYosanOut) = suitouHooks().yosanOf(k.month, mHimokuInTbl, mHimokuOutTbl);
    FillSyukeiGrid(inSums, outSums);

    std::vector<int32_t> plainOut(outSums.size(), 0);
    std::vector<int32_t> plainIn(inSums.size(), 0);
    SumByHimoku(plainOut, 1);
    SumByHimoku(plainIn, 0);
    std::vector<int32_t> slipOut(outSums.size(), 0);
    std::vector<int32_t> slipIn(inSums.size(), 0);
    SumKyuyoByHimoku(slipOut, slipIn);
    // The base is the period's sum without the lines in memory. If a category stands at 50,000 and
    // its lines make up 12,000, the base is 38,000; once those lines come to 15,000 the refresh
    // shows 53,000. This works only while both methods sum the lines by the same rules, so a
    // change to those rules must reach both.
    mSyukeiBaseOut = addArrays(addArrays(outSums, plainOut, -1), slipOut, -1);
    mSyukeiBaseIn = addArrays(addArrays(inSums, plainIn, -1), slipIn, -1);
}

// Relies on the base and the budgets left by the last FillSyukeiPane, so a change of period needs
// that method first.
void frmSuitouG::RefreshSyukeiPane() {
    if (mSyukeiDisp != 1) return;
    if (mHimokuOutTbl.empty()) {
        lblGekkeiMsg.setVisible(true);
        return;
    }
    std::vector<int32_t> plainOut(mSyukeiBaseOut.size(), 0);
    std::vector<int32_t> plainIn(mSyukeiBaseIn.size(), 0);
    SumByHimoku(plainOut, 1);
    SumByHimoku(plainIn, 0);
    std::vector<int32_t> outSums = addArrays(mSyukeiBaseOut, plainOut, 1);
    std::vector<int32_t> inSums = addArrays(mSyukeiBaseIn, plainIn, 1);
    // Slips are added to either side only when there are income categories.
    if (!mHimokuInTbl.empty()) {
        std::vector<int32_t> slipOut(outSums.size(), 0);
        std::vector<int32_t> slipIn(inSums.size(), 0);
        SumKyuyoByHimoku(slipOut, slipIn);
        outSums = addArrays(outSums, slipOut, 1);
        inSums = addArrays(inSums, slipIn, 1);
    }
    FillSyukeiGrid(inSums, outSums);
}

// Grid 0 takes the income total, grid 1 a row for each expense category and grid 2 the expense
// total and the balance. Differences are arranged so that a negative one is unfavourable: income
// less budget, but budget less expense. A budget of 30,000 with 34,500 spent gives -4,500 in red.
void frmSuitouG::FillSyukeiGrid(const std::vector<int32_t>& inSums,
                                const std::vector<int32_t>& outSums) {
    int64_t inTotal = 0;
    // Starts at 1 because code 0 marks a line without a category, which the save skips too.
    // Capping at each step keeps the total within what the casts to 32 bits below can hold.
    for (std::size_t i = 1; i < inSums.size(); ++i) inTotal = saturate(inTotal + inSums[i]);
    int64_t inBudget = 0;
    for (int32_t b : mYosanIn) inBudget = saturate(inBudget + b);
    forms::FlexGrid& head = grdSyukei(0);
    if (head.rows() < 2) head.setRows(2);
    int64_t diff = 0;
    head.setTextMatrix(1, 0, "収入合計");
    head.setTextMatrix(1, 1, paneText(static_cast<int32_t>(inTotal)));
    head.setTextMatrix(1, 2, paneText(static_cast<int32_t>(inBudget)));
    const std::string inDiff =
        differenceText(static_cast<int32_t>(inTotal), static_cast<int32_t>(inBudget), diff);
    head.setTextMatrix(1, 3, inDiff);
    head.setCell(forms::CellProp::ForeColor, 1, 3, 1, 3,
                 inDiff != kOverflowText && diff < 0 ? kRed : kBlack);

    forms::FlexGrid& rows = grdSyukei(1);
    rows.setRedraw(false);
    rows.setRows(static_cast<int32_t>(mSyukeiHimoku.size()));
    int64_t outTotal = 0;
    int64_t outBudget = 0;
    int32_t r = 0;
    // The second member of each pair is a position in mHimokuOutTbl. Expenses in a category that
    // is not in this list enter neither the rows nor the total.
    for (const auto& [order, index] : mSyukeiHimoku) {
        (void)order;
        const SummaryHimoku& h = mHimokuOutTbl[static_cast<std::size_t>(index)];
        const int32_t amount = at(outSums, static_cast<std::size_t>(h.code1));
        // Unlike the sums, the expense budgets are indexed by position in the category table, not
        // by category code.
        const int32_t budget = at(mYosanOut, static_cast<std::size_t>(index));
        outTotal = saturate(outTotal + amount);
        outBudget = saturate(outBudget + budget);
        std::string name = h.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        rows.setTextMatrix(r, 0, name);
        rows.setTextMatrix(r, 1, paneText(amount));
        rows.setTextMatrix(r, 2, paneText(budget));
        const std::string d = differenceText(budget, amount, diff);
        rows.setTextMatrix(r, 3, d);
        rows.setCell(forms::CellProp::ForeColor, r, 3, r, 3,
                     d != kOverflowText && diff < 0 ? kRed : kBlack);
        ++r;
    }
    rows.setRedraw(true);

    forms::FlexGrid& foot = grdSyukei(2);
    if (foot.rows() < 2) foot.setRows(2);
    foot.setTextMatrix(0, 0, "支出合計");
    foot.setTextMatrix(0, 1, paneText(static_cast<int32_t>(outTotal)));
    foot.setTextMatrix(0, 2, paneText(static_cast<int32_t>(outBudget)));
    foot.setTextMatrix(
        0, 3,
        differenceText(static_cast<int32_t>(outBudget), static_cast<int32_t>(outTotal), diff));
    // The last row sets income against expense, first for the actual amounts and then for the
    // budgets.
    foot.setTextMatrix(1, 0, "収支差額");
    foot.setTextMatrix(
        1, 1, differenceText(static_cast<int32_t>(inTotal), static_cast<int32_t>(outTotal), diff));
    foot.setTextMatrix(
        1, 2,
        differenceText(static_cast<int32_t>(inBudget), static_cast<int32_t>(outBudget), diff));
    foot.setTextMatrix(1, 3, "");
}

// Switches the pane on or off and shares the width between it and the ledger. With 9,000 available
// and a pane of 3,000, the ledger gets 6,000 and the pane starts at its right edge. In a window
// too narrow for both, the ledger shrinks to 0 before the pane loses width.
void frmSuitouG::chkSuitouSyukei_Click() {
    const int32_t inner = scaleWidth() - grdSuitou.left() - 200;
    if (mSyukeiDisp == 1) {
        for (int16_t i = 0; i <= 2; ++i) grdSyukei(i).setVisible(false);
        grdSuitou.setWidth(std::max<int32_t>(inner, 0));
        mSyukeiDisp = 0;
        SetOptPicture(chkSuitouSyukei, false);
    } else {
        const int32_t paneWidth = grdSyukei(1).width();
        grdSuitou.setWidth(std::max<int32_t>(inner - paneWidth, 0));
        const int32_t left = grdSuitou.left() + grdSuitou.width();
        const int32_t width = std::max<int32_t>(scaleWidth() - 200 - left, 0);
        const int32_t top1 = grdSuitou.top() + grdSyukei(0).height();
        const int32_t height1 =
            std::max<int32_t>(scaleHeight() - top1 - grdSyukei(2).height() - 575, 0);
        entry::ShowSummaryGrids(grdSyukei, left, grdSyukei(0).top(), top1, width, height1);
        mSyukeiDisp = 1;
        // The categories are read before the fill, which takes its rows from mSyukeiHimoku.
        ReadSyukeiHimoku();
        FillSyukeiPane();
        SetOptPicture(chkSuitouSyukei, true);
    }
    // The inner size the switch measures falls short of the window's own
    // by its edges: placed as a resize places them, the grid and the pane
    // stand where every resize and every start puts them, with no strip.
    Form_Resize();
    if (!shell::SetIniGekkei(mSyukeiDisp == 1 ? "1" : "0")) shell::ShowSettingNotSaved("月計表示");
}

// Answer 2 is Cancel and leaves everything as it is. Otherwise the book is saved first, and a
// result of 1 from the save keeps the user here with the form enabled again. On any other result
// the form stays disabled and the main form's timer is started to carry on.
void frmSuitouG::grdSyukei_DblClick(int16_t /*index*/) {
    const std::string prompt =
        std::string("予算の設定または予算金額の編集は予算集計表でおこないます｡") + "\r\n" +
        "［ＯＫ］をクリックすると予算設定画面を開きます。 よろしいですか？";
    if (shell::FncMsgBox(prompt, 1, "") == 2) return;
    setEnabled(false);
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) {
        setEnabled(true);
        return;
    }
    if (shell::gFrmMain != nullptr) shell::gFrmMain->Timer1.setEnabled(true);
}

}  // namespace cashbook
