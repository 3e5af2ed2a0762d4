// The summary pane: the month's totals per category of the whole ledger, cash
// lines included, against the budget, following the bank book's own lines
// before they are saved.
#include <algorithm>
#include <limits>
#include <tuple>

#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouLinks.h"
#include "data/basKikan.h"
#include "entry/BookSummary.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkinImages.h"
#include "shell/frmMain.h"

namespace bankbook {

namespace {

// Sums are held at this value instead of wrapping, so a figure that has reached it is no longer
// exact and is shown as the overflow text.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr forms::Color kRed = 0x0000FF;
constexpr forms::Color kBlack = 0x000000;

// Reads past the end as 0, which lets vectors of different lengths be combined. A negative code
// cast to size_t also lands past the end and gives 0.
int32_t at(const std::vector<int32_t>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0;
}

std::string paneText(int32_t v) {
    return v >= kMax ? kOverflowText : rt::Format(v, "###,###,###,##0");
}

// a − b, or the overflow text when an operand reached the saturation value.
std::string differenceText(int32_t a, int32_t b, bool& negative) {
    // Worked out in 64 bits, because the difference of two valid amounts can leave the 32-bit
    // range: 2,000,000,000 less -500,000,000 is 2,500,000,000. In the overflow case negative stays
    // false, so the text is not coloured red.
    const int64_t value = static_cast<int64_t>(a) - b;
    negative = false;
    if (a >= kMax || b >= kMax || value >= kMax || value < std::numeric_limits<int32_t>::min())
        return kOverflowText;
    negative = value < 0;
    return rt::Format(static_cast<double>(value), "###,###,###,##0");
}

// Sums are indexed by category code, so callers size them by this value plus one: a highest code
// of 12 needs 13 slots. An empty table gives 0.
int16_t highCode(const std::vector<cashbook::SummaryHimoku>& table) {
    int16_t high = 0;
    for (const auto& h : table) high = std::max(high, h.code1);
    return high;
}

// Adds b to a with sign 1 and takes it away with -1, slot by slot over the longer length. For
// example {0, 500} and {0, 200, 50} with -1 give {0, 300, -50}. Results are capped at kMax.
std::vector<int32_t> combine(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                             int sign) {
    std::vector<int32_t> out(std::max(a.size(), b.size()), 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int64_t v = static_cast<int64_t>(at(a, i)) + sign * static_cast<int64_t>(at(b, i));
        out[i] = v >= kMax ? kMax : static_cast<int32_t>(v);
    }
    return out;
}

}  // namespace

void frmSuitouK::chkSuitouSyukei_Click() {
    const int32_t inner = scaleWidth() - grdSuitou.left() - 200;
    // mSyukeiDisp still holds the state before the click: a visible pane is hidden and the ledger
    // grid gets the freed width, otherwise the pane is opened.
    if (mSyukeiDisp != 0) {
        for (int16_t i = 0; i <= 2; ++i) grdSyukei(i).setVisible(false);
        grdSuitou.setWidth(std::max<int32_t>(inner, 0));
        mSyukeiDisp = 0;
        SetOptPicture(chkSuitouSyukei, false);
    } else {
        // The ledger grid gives up the width of the middle summary grid, and the pane takes what
        // remains up to the 200 margin. In a very narrow window the max calls keep widths from
        // going negative.
        grdSuitou.setWidth(std::max<int32_t>(inner - grdSyukei(1).width(), 0));
        const int32_t left = grdSuitou.left() + grdSuitou.width();
        const int32_t width = std::max<int32_t>(scaleWidth() - 200 - left, 0);
        const int32_t top1 = grdSuitou.top() + grdSyukei(0).height();
        const int32_t height1 =
            std::max<int32_t>(scaleHeight() - top1 - grdSyukei(2).height() - 200, 0);
        entry::ShowSummaryGrids(grdSyukei, left, grdSuitou.top(), top1, width, height1);
        mSyukeiDisp = 1;
        // The category tables must be read first, since CalcSyukei uses them for its sums and
        // shows the message when there are no expenditure categories.
        ReadSyukeiHimoku();
        CalcSyukei();
        SetOptPicture(chkSuitouSyukei, true);
    }
    // A setting that cannot be stored brings a notice; the pane keeps its new state.
    if (!shell::SetIniGekkei(mSyukeiDisp == 1 ? "1" : "0")) shell::ShowSettingNotSaved("月計表示");
}

void frmSuitouK::ReadSyukeiHimoku() {
    mSisyutuHimoku = cashbook::LedgerSummaryHimoku(1);
    mSyunyuHimoku = cashbook::LedgerSummaryHimoku(0);
    mSyukeiOrder.clear();
    // The display order is kept as pairs of order number and table index, and the tables
    // themselves are not sorted, because the budgets are looked up by table position. The stable
    // sort leaves categories with equal order numbers in table order.
    for (std::size_t i = 0; i < mSisyutuHimoku.size(); ++i)
        mSyukeiOrder.emplace_back(mSisyutuHimoku[i].order, static_cast<int16_t>(i));
    std::stable_sort(mSyukeiOrder.begin(), mSyukeiOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Reads the whole ledger, shows the totals, then stores them without the bank book's own lines as
// the base for CalcSyukeiGrid. With 10,000 in the ledger for a category and 3,000 of it from own
// lines, the base is 7,000; when those lines are edited to 3,500, the pane shows 10,500.
void frmSuitouK::CalcSyukei() {
    if (mKikanNo < 1 || mKikanNo > 12) return;
    grdSyukei(1).setRows(0);
    if (mSisyutuHimoku.empty()) {
        lblGekkeiMsg.setVisible(true);
        return;
    }
    lblGekkeiMsg.setVisible(false);
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(mKikanNo - 1)];
    std::vector<int32_t> outSums;
    std::vector<int32_t> inSums;
    cashbook::EngineSyukeiHimoku(k.first, k.last, mSisyutuHimoku, mSyunyuHimoku, outSums, inSums);
    // Makes sure each category code in the table has a slot, even if the ledger sums came back
    // shorter. The max keeps longer results from being cut.
    outSums.resize(std::max<std::size_t>(outSums.size(), highCode(mSisyutuHimoku) + 1), 0);
    inSums.resize(std::max<std::size_t>(inSums.size(), highCode(mSyunyuHimoku) + 1), 0);
    // Budgets come back with income first, and are indexed by position in the category table, not
    // by category code.
    std::tie(mSyunyuYosan, mSisyutuYosan) =
        cashbook::BudgetsOf(k.month, mSyunyuHimoku, mSisyutuHimoku);
    DispSyukei(inSums, outSums);

    std::vector<int32_t> ownOut(outSums.size(), 0);
    std::vector<int32_t> ownIn(inSums.size(), 0);
    SumKouzaLines(ownOut, 1);
    SumKouzaLines(ownIn, 0);
    mSisyutuBase = combine(outSums, ownOut, -1);
    mSyunyuBase = combine(inSums, ownIn, -1);
    // CalcSyukeiGrid adds the slip lines back under the same condition. If the two tests differed,
    // these amounts would be missing from the pane or counted twice.
    if (!mSyunyuHimoku.empty()) {
        std::vector<int32_t> slipOut(outSums.size(), 0);
        std::vector<int32_t> slipIn(inSums.size(), 0);
        SumKyuyoLines(slipOut, slipIn);
        mSisyutuBase = combine(mSisyutuBase, slipOut, -1);
        mSyunyuBase = combine(mSyunyuBase, slipIn, -1);
    }
}

// Brings the pane up to date from lines not yet saved, without reading the ledger. It needs the
// bases left by CalcSyukei; pasting and deleting rows call it only while the pane is shown.
void frmSuitouK::CalcSyukeiGrid() {
    if (mSisyutuHimoku.empty()) {
        lblGekkeiMsg.setVisible(true);
        return;
    }
    lblGekkeiMsg.setVisible(false);
    std::vector<int32_t> ownOut(mSisyutuBase.size(), 0);
    std::vector<int32_t> ownIn(mSyunyuBase.size(), 0);
    SumKouzaLines(ownOut, 1);
    SumKouzaLines(ownIn, 0);
    std::vector<int32_t> outSums = combine(mSisyutuBase, ownOut, 1);
    std::vector<int32_t> inSums = combine(mSyunyuBase, ownIn, 1);
    if (!mSyunyuHimoku.empty()) {
        std::vector<int32_t> slipOut(outSums.size(), 0);
        std::vector<int32_t> slipIn(inSums.size(), 0);
        SumKyuyoLines(slipOut, slipIn);
        outSums = combine(outSums, slipOut, 1);
        inSums = combine(inSums, slipIn, 1);
    }
    DispSyukei(inSums, outSums);
}

void frmSuitouK::DispSyukei(const std::vector<int32_t>& inSums,
                            const std::vector<int32_t>& outSums) {
    int32_t inTotal = 0;
    // Income sums are indexed by code, and slot 0 is left out of the total. The budgets below are
    // indexed by table position, so there the first entry counts.
    for (std::size_t i = 1; i < inSums.size(); ++i) inTotal = rt::satAdd32(inTotal, inSums[i]);
    int32_t inBudget = 0;
    for (int32_t b : mSyunyuYosan) inBudget = rt::satAdd32(inBudget, b);
    bool negative = false;
    forms::FlexGrid& head = grdSyukei(0);
    head.setTextMatrix(1, 1, paneText(inTotal));
    head.setTextMatrix(1, 2, paneText(inBudget));
    // Income is compared as actual less budget and expenditure as budget less actual. Red thus
    // marks the unfavourable side in both: a budget of 30,000 with 34,500 spent shows -4,500 in
    // red.
    head.setTextMatrix(1, 3, differenceText(inTotal, inBudget, negative));
    head.setCell(forms::CellProp::ForeColor, 1, 3, 1, 3, negative ? kRed : kBlack);

    forms::FlexGrid& rows = grdSyukei(1);
    // Redrawing is held back until all rows are filled, and has to be switched on again after the
    // loop.
    rows.setRedraw(false);
    rows.setRows(static_cast<int32_t>(mSyukeiOrder.size()));
    int32_t outTotal = 0;
    int32_t outBudget = 0;
    int32_t r = 0;
    for (const auto& entry : mSyukeiOrder) {
        const auto index = static_cast<std::size_t>(entry.second);
        const cashbook::SummaryHimoku& h = mSisyutuHimoku[index];
        // Two different keys are at work: the amount is found by category code, the budget by the
        // category's position in the table.
        const int32_t amount = at(outSums, static_cast<std::size_t>(h.code1));
        const int32_t budget = at(mSisyutuYosan, index);
        outTotal = rt::satAdd32(outTotal, amount);
        outBudget = rt::satAdd32(outBudget, budget);
        rows.setTextMatrix(r, 0, rt::Trim(h.name));
        rows.setTextMatrix(r, 1, paneText(amount));
        rows.setTextMatrix(r, 2, paneText(budget));
        rows.setTextMatrix(r, 3, differenceText(budget, amount, negative));
        rows.setCell(forms::CellProp::ForeColor, r, 3, r, 3, negative ? kRed : kBlack);
        rows.setRowHeight(r, 280);
        ++r;
    }
    rows.setRedraw(true);

    forms::FlexGrid& foot = grdSyukei(2);
    foot.setTextMatrix(0, 1, paneText(outTotal));
    foot.setTextMatrix(0, 2, paneText(outBudget));
    foot.setTextMatrix(0, 3, differenceText(outBudget, outTotal, negative));
    // The last row sets total income against total expenditure, first actual and then budgeted.
    // The differences in this grid are not coloured, so the value left in negative is not used.
    foot.setTextMatrix(1, 1, differenceText(inTotal, outTotal, negative));
    foot.setTextMatrix(1, 2, differenceText(inBudget, outBudget, negative));
    foot.setTextMatrix(1, 3, "");
}

void frmSuitouK::grdSyukei_DblClick(int16_t /*index*/) {
    const std::string prompt =
        std::string("予算の設定または予算金額の編集は予算集計表でおこないます｡") + "\r\n" +
        "［ＯＫ］をクリックすると予算設定画面を開きます。 よろしいですか？";
    // Box type 1 offers OK and Cancel, and 2 is the answer for Cancel.
    if (shell::FncMsgBox(prompt, 1, "") == 2) return;
    setEnabled(false);
    // A save that stops the move leaves the view usable again.
    if (SuitoHozon() == 1) {
        setEnabled(true);
        return;
    }
    // On this path the view stays disabled while the main window's timer takes over. Without a
    // main window nothing would follow, so the view is enabled again.
    if (shell::gFrmMain != nullptr) {
        shell::gFrmMain->Timer1.setEnabled(true);
    } else {
        setEnabled(true);
    }
}

}  // namespace bankbook
