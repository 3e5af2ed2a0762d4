// The aggregation window's budget tab 予算設定: the monthly budget of every
// 費目 and the monthly savings goal of every account, typed into the grids
// one month at a time or for the whole year through 通年, with their totals,
// and kept in the budget file when the tab or the mode is left or the window
// closes.
#include <algorithm>

#include "aggregation/SatSum.h"
#include "aggregation/basYosanFile.h"
#include "aggregation/syukei_frm.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "entry/basSuitouInput.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/base/ValueAt.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/records/RecordManager.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace aggregation {

namespace {

// Lets the user type monthly budgets or savings goals into three grids that act as one table:
// names with a year column, twelve months, and row totals, with a total grid under each. Choosing
// a mode saves the old grid, lays out the rows, fills them from mYosanSuiiTbl and opens an editor.
// Totals are computed from the cell texts, and WriteYosanGrid stores those same texts.
// mYosanGridMode, 0 for income and expenses and 1 for accounts, decides signs and closed-account
// checks, and mYosanQuiet keeps cursor moves made by code from opening editors.
constexpr forms::Color kIncomeColor = draw::RGB(0, 0, 255);
constexpr forms::Color kExpenseColor = draw::RGB(1, 1, 1);
constexpr forms::Color kYearColumnBack = 11927014;  // RGB(230, 253, 181)
constexpr int32_t kMonthColWidth = 1200;
constexpr int32_t kRowTotalWidth = 1100;
constexpr int32_t kEditChars = 7;
constexpr int16_t kEditDigits = 10;
constexpr const char* kCancelledAccount =
    "解約されている口座です。貯蓄目標を入力することはできません｡";
constexpr const char* kNotKept = "予算を保存できませんでした。変更内容は保存されていません。";
constexpr const char* kLeaveUnsaved = "入力した予算を保存しないで、予算設定を終わりますか？";

// Grids of the tab.
constexpr int16_t kNames = 0;
// These numbers index both grid arrays, and the first two also index shaWaku, so a grid number can
// be passed straight to its frame.
constexpr int16_t kMonths = 1;
constexpr int16_t kRowTotals = 2;

// The month cells are written through this one format, which lets DispYosanGrid compare months as
// text. 1234567 becomes "1,234,567".
std::string budgetAmountText(int32_t v) {
    return rt::Format(v, "###,###,##0");
}

std::string totalText(int32_t v) {
    return v >= kSatMax ? std::string(kOverflowText) : budgetAmountText(v);
}

// What a total cell stands for: its "#########" is the saturated sum.
int32_t totalValue(const std::string& text) {
    if (text == kOverflowText) return kSatMax;
    return static_cast<int32_t>(std::clamp<int64_t>(CellAmount(text), INT32_MIN, INT32_MAX));
}

// Amounts beyond the 32-bit range are held at its limits before the cast instead of being cut to a
// wrong number.
int32_t cellValue(const std::string& text) {
    return static_cast<int32_t>(std::clamp<int64_t>(CellAmount(text), INT32_MIN, INT32_MAX));
}

// The difference is taken in 64 bits, and leaving the range on either side gives kSatMax, so that
// totalText shows the overflow mark. For example, -2,147,483,000 minus 1,000 is below INT32_MIN
// and returns kSatMax, not a wrapped positive amount.
int32_t satSub(int32_t sum, int32_t amount) {
    const int64_t exact = static_cast<int64_t>(sum) - amount;
    return exact > INT32_MAX || exact < INT32_MIN ? kSatMax : static_cast<int32_t>(exact);
}

}  // namespace

// ---- Design ---------------------------------------------------------------------------

void syukei_frm::designYosanTab() {
    fraYosan.setCaption("予算種類");
    fraYosan.move(120, 60, 3600, 555);
    static const char* const kModes[] = {"収入／支出", "貯蓄目標"};
    for (int16_t i = 0; i <= 1; ++i) {
        optYosan.add(i, &fraYosan).setCaption(kModes[i]);
        optYosan(i).move(135 + 1700 * i, 250, 1600, 240);
    }
    // Neighbouring grids overlap by 15: the names end at 60 + 3000 = 3060 while the months begin
    // at 3045. LayoutYosanGrids keeps the same overlap when it resizes them.
    static const int32_t kLeft[] = {60, 3045, 12630};
    static const int32_t kWidth[] = {3000, 9600, 1500};
    constexpr int32_t kTop = 720;
    constexpr int32_t kHeight = 5880;
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdYosanHimoku.add(g, &picYosan);
        grid.move(kLeft[g], kTop, kWidth[g], kHeight);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setEditable(forms::kEditNone);
        grid.setHighLight(forms::kHighLightNever);
        // Only the row totals carry a vertical scroll bar, so the other two grids have to be moved
        // along by YosanFollowScroll.
        grid.setScrollBars(g == kRowTotals ? forms::kScrollVertical : forms::kScrollNone);
        forms::FlexGrid& total = grdYosanHimokuTotal.add(g, &picYosan);
        // The month total grid is taller than its neighbours because it carries the horizontal
        // scroll bar for the months. Twelve columns of 1200 need 14400, and the starting width of
        // 9600 shows eight.
        total.move(kLeft[g], kTop + kHeight - 15, kWidth[g], g == kMonths ? 555 : 315);
        total.setRows(1);
        total.setFixedRows(0);
        total.setFixedCols(0);
        total.setHighLight(forms::kHighLightNever);
        total.setScrollBars(g == kMonths ? forms::kScrollHorizontal : forms::kScrollNone);
    }
    grdYosanHimoku(kNames).setCols(2);
    grdYosanHimoku(kNames).setTextMatrix(0, 0, "  費目  ");
    grdYosanHimoku(kNames).setTextMatrix(0, 1, "  通年 ");
    grdYosanHimoku(kMonths).setCols(12);
    grdYosanHimokuTotal(kMonths).setCols(12);
    for (int32_t c = 0; c < 12; ++c) {
        grdYosanHimoku(kMonths).setColWidth(c, kMonthColWidth);
        grdYosanHimokuTotal(kMonths).setColWidth(c, kMonthColWidth);
        grdYosanHimoku(kMonths).setColAlignment(c, 7);
        grdYosanHimokuTotal(kMonths).setColAlignment(c, 7);
    }
    grdYosanHimoku(kNames).setColAlignment(1, 7);
    for (int16_t g : {kNames, kRowTotals}) grdYosanHimokuTotal(g).setCols(1);
    grdYosanHimokuTotal(kNames).setColWidth(0, 2900);
    grdYosanHimokuTotal(kNames).setTextMatrix(0, 0, "合計");
    grdYosanHimoku(kRowTotals).setCols(1);
    grdYosanHimoku(kRowTotals).setTextMatrix(0, 0, "合計");
    grdYosanHimoku(kRowTotals).setColAlignment(0, 7);
    grdYosanHimokuTotal(kRowTotals).setColWidth(0, kRowTotalWidth);
    grdYosanHimokuTotal(kRowTotals).setColAlignment(0, 7);
    // One red frame each for the names grid and the month grid; the row totals are never edited
    // and need none.
    for (int16_t i = 0; i <= 1; ++i) {
        forms::Shape& frame = shaWaku.add(i, &picYosan);
        frame.setBorderWidth(2);
        frame.setBorderColor(draw::RGB(255, 0, 0));
        frame.setVisible(false);
    }
}

// The month grid takes the width the panel leaves between the names and the
// row totals, and the grids reach down to their total rows at its foot.
void syukei_frm::LayoutYosanGrids() {
    constexpr int32_t kTop = 720;
    constexpr int32_t kGap = 60;
    constexpr int32_t kTotalHeight = 315;
    constexpr int32_t kScrollTotalHeight = 555;
    const int32_t width = picYosan.width();
    const int32_t height = picYosan.height() - kTop - kScrollTotalHeight - kGap;
    const int32_t namesWidth = grdYosanHimoku(kNames).width();
    const int32_t totalsWidth = grdYosanHimoku(kRowTotals).width();
    // Works inward from both edges. With a panel 14190 wide, the totals start at 14190 - 60 - 1500
    // = 12630, the months at 60 + 3000 - 15 = 3045, and the months get 12630 - 3045 + 15 = 9600,
    // the same as in designYosanTab.
    const int32_t totalsLeft = width - kGap - totalsWidth;
    const int32_t monthsLeft = kGap + namesWidth - 15;
    const int32_t monthsWidth = totalsLeft - monthsLeft + 15;
    // A panel too small for three month columns, or for a grid height of 1200, leaves the grids
    // where they were, so no zero or negative size reaches move.
    if (monthsWidth < 3 * kMonthColWidth || height < 1200) return;
    const int32_t lefts[] = {kGap, monthsLeft, totalsLeft};
    const int32_t widths[] = {namesWidth, monthsWidth, totalsWidth};
    for (int16_t g = 0; g <= 2; ++g) {
        grdYosanHimoku(g).move(lefts[g], kTop, widths[g], height);
        grdYosanHimokuTotal(g).move(lefts[g], kTop + height - 15, widths[g],
                                    g == kMonths ? kScrollTotalHeight : kTotalHeight);
    }
    // Moving a grid does not move the separate frame shape, so it is set again around a cell that
    // is being edited.
    for (int16_t g : {kNames, kMonths}) {
        if (grdYosanHimoku(g).isEditing()) entry::SetCellShape(grdYosanHimoku(g), shaWaku(g));
    }
}

void syukei_frm::connectYosanEvents() {
    optYosan.connect(&forms::Control::Click, [this](int16_t i) { optYosan_Click(i); });
    grdYosanHimoku.connect(
        &forms::FlexGrid::BeforeEdit,
        [this](int16_t g, int32_t r, int32_t, int16_t& cancel) { YosanBeginEdit(g, r, cancel); });
    grdYosanHimoku.connect(&forms::FlexGrid::KeyPressEdit,
                           [this](int16_t g, int32_t, int32_t, int16_t& key) {
                               // Return is not part of an amount, so it skips both number checks.
                               if (key == forms::kKeyReturn) return;
                               data::ChkNumKeta(grdYosanHimoku(g).editText(), key, kEditDigits);
                               data::ChkNumKey(key, 0, 0);
                           });
    grdYosanHimoku.connect(&forms::FlexGrid::AfterEdit,
                           [this](int16_t g, int32_t r, int32_t c) { YosanAfterEdit(g, r, c); });
    grdYosanHimoku.connect(
        &forms::FlexGrid::KeyDownEdit,
        [this](int16_t g, int32_t, int32_t, int16_t& key, int16_t) { YosanKeyDown(g, key); });
    grdYosanHimoku.connect(&forms::Control::KeyDown,
                           [this](int16_t g, int16_t& key, int16_t) { YosanKeyDown(g, key); });
    grdYosanHimoku.connect(&forms::FlexGrid::RowColChange, [this](int16_t g) {
        // Cursor moves made by code under mYosanQuiet stop here. For the user's moves the grids
        // are aligned first, so that the editor and its frame open at the final scroll position.
        if (g == kRowTotals || mYosanQuiet) return;
        YosanFollowScroll(g);
        if (g == kNames && grdYosanHimoku(kNames).col() != 1) return;
        YosanStartEdit(g);
    });
    grdYosanHimoku.connect(
        &forms::FlexGrid::AfterScroll,
        [this](int16_t g, int32_t, int32_t, int32_t, int32_t) { YosanFollowScroll(g); });
    grdYosanHimoku.connect(&forms::Control::DblClick, [this](int16_t g) { YosanDblClick(g); });
    grdYosanHimokuTotal.connect(
        &forms::FlexGrid::AfterScroll, [this](int16_t g, int32_t, int32_t, int32_t, int32_t) {
            // The visible scroll bar belongs to the total grid, so its left column is passed up to
            // the months. YosanFollowScroll carries the opposite direction, when the cursor
            // scrolls the month grid.
            if (g != kMonths) return;
            grdYosanHimoku(kMonths).setLeftCol(grdYosanHimokuTotal(kMonths).leftCol());
        });
}

// ---- Layout ---------------------------------------------------------------------------

void syukei_frm::SetYosanGrid() {
    // One header row, then income, then expenses. With 3 income and 5 expense entries there are 9
    // rows: income in 1 to 3 and expenses in 4 to 8. Totals, filling and saving all tell the two
    // apart by comparing the row with mInCnt.
    const int32_t rows = mInCnt + mOutCnt + 1;
    for (int16_t g = 0; g <= 2; ++g) grdYosanHimoku(g).setRows(rows);
    forms::FlexGrid& names = grdYosanHimoku(kNames);
    names.setTextMatrix(0, 0, "  費目  ");
    const auto lay = [&](int32_t first, int16_t count, const std::vector<HimokuItem>& list,
                         const std::vector<int16_t>& order, forms::Color color) {
        if (count <= 0) return;
        for (int16_t g = 0; g <= 2; ++g) {
            forms::FlexGrid& grid = grdYosanHimoku(g);
            grid.setCell(forms::CellProp::ForeColor, first, 0, first + count - 1, grid.cols() - 1,
                         color);
        }
        for (int16_t i = 1; i <= count; ++i) {
            // Both the order and the list count from 1. The order gives the list position shown in
            // this row, and setRowData below keeps that position so that WriteYosanGrid can find
            // the codes again.
            const int16_t pos = order[static_cast<std::size_t>(i)];
            const int32_t r = first + i - 1;
            names.setTextMatrix(r, 0, rt::Trim(list[static_cast<std::size_t>(pos)].name));
            names.setTextMatrix(r, 1, "");
            names.setRowData(r, pos);
        }
    };
    lay(1, mInCnt, mInList, mInJun, kIncomeColor);
    lay(1 + mInCnt, mOutCnt, mOutList, mOutJun, kExpenseColor);
    // Titles count from 1 and grid columns from 0, so title k heads column k - 1.
    for (int32_t k = 1; k <= mSuiiCnt; ++k)
        grdYosanHimoku(kMonths).setTextMatrix(0, k - 1, mSuiiTitle[static_cast<std::size_t>(k)]);
    const int32_t monthWidth = grdYosanHimoku(kMonths).colWidth(0);
    // The frame takes its borders off the width, or the year column would
    // push the names out of view.
    names.setColWidth(0, names.width() - monthWidth - 2 * forms::FlexGrid::kBorderTwips);
    names.setColWidth(1, monthWidth);
    // With only the header row the range would run from row 1 back to row 0, so colouring is
    // skipped.
    if (rows > 1) names.setCell(forms::CellProp::BackColor, 1, 1, rows - 1, 1, kYearColumnBack);
    mYosanGridMode = 0;
}

// Accounts fill the same three grids in table order: the account at index i stands in row i + 1,
// which FncKaiyakuChk, DispYosanGrid and WriteYosanGrid undo with row - 1. A negative account
// count is treated as none.
void syukei_frm::SetYosanKouzaGrid() {
    const int16_t count = std::max<int16_t>(data::gKouzaCnt, 0);
    const int32_t rows = count + 1;
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdYosanHimoku(g);
        grid.setRows(rows);
        // Colours the whole grid, because rows left from the income and expense mode may still be
        // blue.
        grid.setCell(forms::CellProp::ForeColor, 0, 0, rows - 1, grid.cols() - 1, kExpenseColor);
    }
    forms::FlexGrid& names = grdYosanHimoku(kNames);
    names.setTextMatrix(0, 0, "口座名");
    for (int16_t i = 0; i < count && static_cast<std::size_t>(i) < data::gKouzaTbl.size(); ++i) {
        names.setTextMatrix(i + 1, 0, rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(i)].name));
        names.setTextMatrix(i + 1, 1, "");
        names.setRowData(i + 1, i);
    }
    for (int32_t k = 1; k <= mSuiiCnt; ++k)
        grdYosanHimoku(kMonths).setTextMatrix(0, k - 1, mSuiiTitle[static_cast<std::size_t>(k)]);
    if (rows > 1) names.setCell(forms::CellProp::BackColor, 1, 1, rows - 1, 1, kYearColumnBack);
    mYosanGridMode = 1;
}

// ---- Filling and totals ------------------------------------------------------------------

void syukei_frm::DispYosanGrid(int16_t mode) {
    const int32_t rows =
        mode == 0 ? mInCnt + mOutCnt + 1 : std::max<int16_t>(data::gKouzaCnt, 0) + 1;
    {
        // A caller that is itself moving the cursors quietly stays quiet.
        const bool quiet = mYosanQuiet;
        mYosanQuiet = true;
        for (int16_t g = 0; g <= 2; ++g) grdYosanHimoku(g).setRows(rows);
        mYosanQuiet = quiet;
    }
    // Has to be set before the totals below, since SetYosanTotal picks its signs by it.
    mYosanGridMode = mode;
    forms::FlexGrid& months = grdYosanHimoku(kMonths);
    // A table that is still too short is extended, so the records read below exist and show zeros
    // where nothing was loaded.
    if (mYosanSuiiTbl.size() < static_cast<std::size_t>(kSuiiYear) + 1)
        mYosanSuiiTbl.resize(kSuiiYear + 1);
    for (int32_t k = 1; k <= 12; ++k) {
        const SuiiRec& rec = mYosanSuiiTbl[static_cast<std::size_t>(k)];
        for (int32_t r = 1; r < rows; ++r) {
            int32_t v = 0;
            if (mode == 1) {
                v = rt::ValueAt(rec.Kouza, r - 1);
            } else if (r <= mInCnt) {
                // Two steps lead from row to amount: the display order gives the list position,
                // and the code1 of that entry indexes the month's amounts. Expense rows first take
                // off mInCnt, so with 3 income entries row 4 is the first expense.
                v = rt::ValueAt(
                    rec.HimokuIn,
                    mInList[static_cast<std::size_t>(mInJun[static_cast<std::size_t>(r)])].code1);
            } else {
                v = rt::ValueAt(rec.HimokuOut,
                                mOutList[static_cast<std::size_t>(
                                             mOutJun[static_cast<std::size_t>(r - mInCnt)])]
                                    .code1);
            }
            months.setTextMatrix(r, k - 1, budgetAmountText(v));
        }
        // Row 0 means no row total here, as the later months of the rows are not filled yet. The
        // loop after this one makes the row totals with column -1.
        SetYosanTotal(1, 0, k - 1);
    }
    for (int32_t r = 1; r < rows; ++r) {
        SetYosanTotal(1, r, -1);
        const std::string first = months.textMatrix(r, 0);
        // The year column shows an amount only if all twelve months are equal and not zero. Twelve
        // times "5,000" shows "5,000"; one differing month, or zeros throughout, leaves it empty.
        bool same = cellValue(first) != 0;
        for (int32_t c = 1; c < 12 && same; ++c) same = months.textMatrix(r, c) == first;
        grdYosanHimoku(kNames).setTextMatrix(r, 1, same ? first : "");
    }
    SetYosanSumTotal();
}

// singleColumn 0 recomputes all twelve month totals, otherwise the one of
// col (−1: none); row 0 leaves the row totals alone.
void syukei_frm::SetYosanTotal(int16_t singleColumn, int32_t row, int32_t col) {
    const forms::FlexGrid& months = grdYosanHimoku(kMonths);
    const int32_t rows = months.rows();
    const auto columnTotal = [&](int32_t c) {
        int32_t sum = 0;
        for (int32_t r = 1; r < rows; ++r) {
            const int32_t v = cellValue(months.textMatrix(r, c));
            // A month total in mode 0 is income minus expenses: an income row of 300,000 and an
            // expense row of 120,000 give 180,000. In mode 1 every row is added.
            sum = mYosanGridMode == 0 && r > mInCnt ? satSub(sum, v) : rt::satAdd32(sum, v);
        }
        grdYosanHimokuTotal(kMonths).setTextMatrix(0, c, totalText(sum));
    };
    if (singleColumn == 0) {
        for (int32_t c = 0; c < 12; ++c) columnTotal(c);
    } else if (col >= 0 && col < 12) {
        columnTotal(col);
    }
    if (row < 1 || row >= rows) return;
    int32_t sum = 0;
    // A row total is a plain sum even for an expense row, so it stays positive there; only the
    // month totals subtract.
    for (int32_t c = 0; c < 12; ++c) sum = rt::satAdd32(sum, cellValue(months.textMatrix(row, c)));
    grdYosanHimoku(kRowTotals).setTextMatrix(row, 0, totalText(sum));
}

// Adds up the month totals as displayed, so it must run after SetYosanTotal has renewed them. In
// mode 0 the result is the year's income minus its expenses.
void syukei_frm::SetYosanSumTotal() {
    int32_t sum = 0;
    for (int32_t c = 0; c < 12; ++c)
        sum = rt::satAdd32(sum, totalValue(grdYosanHimokuTotal(kMonths).textMatrix(0, c)));
    grdYosanHimokuTotal(kRowTotals).setTextMatrix(0, 0, totalText(sum));
}

// ---- Modes ---------------------------------------------------------------------------------

void syukei_frm::optYosan_Click(int16_t index) {
    // Putting the other button back below can raise this click again, and the flag keeps that from
    // starting a second save and layout.
    if (mYosanKeepMode) return;
    // The grids still hold the kind being left, so that kind is saved: choosing 1 saves as 0. This
    // has to come before the layout, which overwrites the cells.
    if (!SubYosanHozon(static_cast<int16_t>(1 - index))) {
        // The typed budget stays, and with it the kind it was typed for.
        mYosanKeepMode = true;
        optYosan(1 - index).setValue(true);
        mYosanKeepMode = false;
        return;
    }
    for (int16_t i = 0; i <= 1; ++i) shaWaku(i).setVisible(false);
    // Layout and select move the cursors. Unless kept quiet, RowColChange could open an editor on
    // a half-filled grid; the one wanted is opened at the end.
    mYosanQuiet = true;
    if (index == 0) {
        SetYosanGrid();
    } else {
        SetYosanKouzaGrid();
    }
    DispYosanGrid(index);
    const bool rows = grdYosanHimoku(kMonths).rows() > 1;
    if (rows) {
        grdYosanHimoku(kMonths).select(1, 0);
        grdYosanHimoku(kRowTotals).setColWidth(0, kRowTotalWidth);
        grdYosanHimoku(kNames).select(1, 1);
    }
    mYosanQuiet = false;
    // A closed account in the first row gets no editor when the savings goals are opened.
    if (rows && !(index == 1 && FncKaiyakuChk(kNames))) YosanStartEdit(kNames);
}

// Row 1 is account 0. Rows outside the account table count as not closed. The mode is not looked
// at, so callers test for mode 1 first; in mode 0 the row would be matched with an unrelated
// account.
bool syukei_frm::FncKaiyakuChk(int16_t grid) const {
    const int32_t r = grdYosanHimoku(grid).row();
    return r >= 1 && r <= data::gKouzaCnt &&
           static_cast<std::size_t>(r - 1) < data::gKouzaTbl.size() &&
           data::gKouzaTbl[static_cast<std::size_t>(r - 1)].closeFlg == 1;
}

// ---- Editing --------------------------------------------------------------------------------

void syukei_frm::YosanStartEdit(int16_t grid) {
    forms::FlexGrid& g = grdYosanHimoku(grid);
    // With no data row, or with the cursor on the header, there is nothing to edit.
    if (g.rows() <= 1 || g.row() < 1) return;
    if (mYosanGridMode == 1 && FncKaiyakuChk(grid)) return;
    if (picYosan.visible() && g.effectivelyVisible() && g.effectivelyEnabled() && !g.hasFocus())
        g.setFocus();
    else if (!visible() && picYosan.visible() && g.visible() && g.enabled())
        // Opened on the budgets: the view comes up with the keys in the cell
        // being edited, not on its first control.
        moveFocus(&g);
    g.editCell();
}

void syukei_frm::YosanBeginEdit(int16_t grid, int32_t row, int16_t& cancel) {
    forms::FlexGrid& g = grdYosanHimoku(grid);
    // Setting cancel refuses the edit. Row totals, the header, the name column and closed accounts
    // are kept read-only here, however the edit was started.
    if (grid == kRowTotals || row < 1 || (grid == kNames && g.col() != 1) ||
        (mYosanGridMode == 1 && FncKaiyakuChk(grid))) {
        cancel = 1;
        return;
    }
    // Seven digits allow up to 9,999,999 a month, and twelve of those make 119,999,988, well
    // within 32 bits.
    g.setEditMaxLength(kEditChars);
    // Every cell edited here is an amount.
    shell::SetImeOpen(g.hWnd(), 0);
    entry::SetCellShape(g, shaWaku(grid));
    if (grid == kNames) {
        // Keeps what the year cell showed, so that YosanAfterEdit can tell a new amount from an
        // editor that was merely opened and closed.
        mYosanEditText = g.textMatrix(row, 1);
        mYosanEditValue = cellValue(mYosanEditText);
    }
}

void syukei_frm::YosanAfterEdit(int16_t grid, int32_t row, int32_t col) {
    mYosanChanged = 1;
    forms::FlexGrid& months = grdYosanHimoku(kMonths);
    const int32_t value = cellValue(grdYosanHimoku(grid).textMatrix(row, col));
    if (grid == kMonths) {
        // Renews just the edited month's total and the edited row's total; the year cell of the
        // row is not touched.
        SetYosanTotal(1, row, col);
        // Puts the typed digits into the common format, so 5000 is shown as "5,000".
        months.setTextMatrix(row, col, budgetAmountText(value));
    } else if (value != mYosanEditValue) {
        // A new year amount overwrites all twelve months: 5000 gives twelve cells of 5,000 and a
        // row total of 60,000. Every month total changes with it, hence the 0 passed to
        // SetYosanTotal. An unchanged amount must not get here, or passing through an empty year
        // cell would set differing months to zero.
        for (int32_t c = 0; c < 12; ++c) months.setTextMatrix(row, c, budgetAmountText(value));
        grdYosanHimoku(kNames).setTextMatrix(row, 1, rt::Format(value, "###,###,###"));
        SetYosanTotal(0, row, 0);
    } else {
        // The same amount again (0 in an empty cell): the cell shows what it showed.
        grdYosanHimoku(kNames).setTextMatrix(row, 1, mYosanEditText);
    }
    shaWaku(grid == kNames ? 0 : 1).setVisible(false);
    SetYosanSumTotal();
}

// Serves both the grid and its open editor. Right and Left cross between the year column and the
// first month, as if the two grids were one. A key handled here is set to 0 so that the grid does
// not act on it too.
void syukei_frm::YosanKeyDown(int16_t grid, int16_t& keyCode) {
    forms::FlexGrid& g = grdYosanHimoku(grid);
    if (grid == kRowTotals || g.rows() <= 1) return;
    const int32_t row = g.row();
    if (keyCode == forms::kKeyRight && grid == kNames && g.col() == 1) {
        keyCode = 0;
        forms::FlexGrid& months = grdYosanHimoku(kMonths);
        // Without the quiet flag, select would open the editor through RowColChange before the
        // focus has moved to the month grid.
        mYosanQuiet = true;
        months.select(row, 0);
        mYosanQuiet = false;
        if (!months.hasFocus() && months.effectivelyVisible()) months.setFocus();
        YosanStartEdit(kMonths);
    } else if (keyCode == forms::kKeyLeft && grid == kMonths && g.col() == 0) {
        keyCode = 0;
        forms::FlexGrid& names = grdYosanHimoku(kNames);
        mYosanQuiet = true;
        names.select(row, 1);
        mYosanQuiet = false;
        if (!names.hasFocus() && names.effectivelyVisible()) names.setFocus();
        // Does nothing for a closed account, so there the cursor arrives without an editor.
        YosanStartEdit(kNames);
    } else if (keyCode == forms::kKeyReturn && row + 1 < g.rows()) {
        // The move closes the editor, keeping the amount, and opens it below.
        keyCode = 0;
        // Not done quietly, since the RowColChange handler is what opens the next editor. On the
        // last row Return is left to the grid.
        g.setRow(row + 1);
    }
}

void syukei_frm::YosanDblClick(int16_t grid) {
    forms::FlexGrid& g = grdYosanHimoku(grid);
    // A double click on the header is ignored even when the cursor stands on a data row.
    if (grid == kRowTotals || g.mouseRow() < 1 || g.row() < 1) return;
    if (grid == kNames && g.col() != 1) return;
    // Here the refusal is explained in a message; moving onto a closed account with the keys is
    // refused silently.
    if (mYosanGridMode == 1 && FncKaiyakuChk(grid)) {
        shell::FncMsgBox(kCancelledAccount, 0, "");
        return;
    }
    YosanStartEdit(grid);
}

// The row-total grid leads the rows: the other two show its top row. A grid
// the cursor scrolled hands its top row to it first.
void syukei_frm::YosanFollowScroll(int16_t grid) {
    // Setting a top row below raises AfterScroll, which leads back here. The flag stops that loop,
    // and the guard clears it on every way out.
    if (mYosanScrolling) return;
    mYosanScrolling = true;
    const forms::ScopeExit guard([this] { mYosanScrolling = false; });
    const int32_t top = grdYosanHimoku(grid).topRow();
    if (grid != kRowTotals) grdYosanHimoku(kRowTotals).setTopRow(top);
    // The row is read back instead of reusing top, so the other grids follow the position the
    // leading grid really took.
    const int32_t lead = grdYosanHimoku(kRowTotals).topRow();
    for (int16_t g : {kNames, kMonths}) grdYosanHimoku(g).setTopRow(lead);
    if (grid == kMonths) grdYosanHimokuTotal(kMonths).setLeftCol(grdYosanHimoku(kMonths).leftCol());
}

// ---- Saving ----------------------------------------------------------------------------------

bool syukei_frm::WriteYosanGrid(int16_t mode) {
    const uint8_t kind = mode == 1 ? aggregation::kYosanSavings : aggregation::kYosanIncome;
    const forms::FlexGrid& months = grdYosanHimoku(kMonths);
    const forms::FlexGrid& names = grdYosanHimoku(kNames);
    auto& blk = data::gYosanBlk;
    // Notes whether an error box was shown during the save, so that SubYosanHozon does not tell
    // the user the same thing twice.
    const data::ErrorBoxWatch boxes;
    // The old budgets go only together with the new ones: a failure part-way
    // leaves the year's budgets as they were.
    const bool own = !btr::inTransaction() && btr::beginTransaction() == btr::kOk;
    bool ok = true;
    // The search starts at the first key with this kind and walks on until a read fails. The kind
    // byte of each record decides whether it goes; others are stepped over. Mode 0 removes income
    // and expenses together, as one grid holds both.
    blk.KeyNo = 1;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = kind;
    data::ReadGeYosan();
    while (ok && data::gBtrStat == btr::kOk) {
        const uint8_t k = blk.Rec[1];
        if (mode == 1 ? k == aggregation::kYosanSavings : k <= aggregation::kYosanExpense) {
            // A failed delete ends the walk and also skips the writing below.
            if (data::DeleteYosan().failed()) ok = false;
        }
        if (ok) data::ReadNxtYosan();
    }
    for (int32_t r = 1; ok && r < months.rows(); ++r) {
        int32_t cells[12];
        bool positive = false;
        for (int32_t c = 0; c < 12; ++c) {
            cells[c] = cellValue(months.textMatrix(r, c));
            positive = positive || cells[c] > 0;
        }
        // A row without any amount above zero leaves no records. One month of 5,000 is enough to
        // write all twelve, eleven of them with 0.
        if (!positive) continue;
        data::YosanLine line;
        if (mode == 1) {
            line.kind = aggregation::kYosanSavings;
            if (static_cast<std::size_t>(r - 1) >= data::gKouzaTbl.size()) continue;
            line.code1 = data::gKouzaTbl[static_cast<std::size_t>(r - 1)].code;
        } else {
            const bool income = r <= mInCnt;
            const std::vector<HimokuItem>& list = income ? mInList : mOutList;
            const auto pos = static_cast<std::size_t>(names.rowData(r));
            // List entries count from 1, so position 0 is no entry. A negative row value turns
            // into a huge unsigned number and is caught by the upper bound.
            if (pos < 1 || pos >= list.size()) continue;
            line.kind = income ? aggregation::kYosanIncome : aggregation::kYosanExpense;
            line.code1 = list[pos].code1;
            line.code2 = list[pos].code2;
            line.code3 = list[pos].code3;
        }
        for (int32_t k = 1; ok && k <= 12; ++k) {
            line.amount = cells[k - 1];
            // Column k - 1 belongs to accounting month k, the same pairing as in the titles and in
            // DispYosanGrid.
            if (data::WriteYosan(mSuiiMonth[static_cast<std::size_t>(k)], line).failed())
                ok = false;
        }
    }
    if (own) {
        if (ok) {
            // The budgets count as kept only if the commit succeeds too.
            ok = btr::endTransaction() == btr::kOk;
        } else {
            btr::abortTransaction();
        }
    }
    // mYosanChanged stays set on failure, so the next way out tries to save again.
    if (!ok) {
        mYosanNotKeptTold = boxes.told();
        return false;
    }
    // Marks the loaded table as out of date, since the file now holds other amounts.
    mYosanSuiiLoaded = 0;
    mYosanChanged = 0;
    return true;
}

// Returns true when the tab or mode may be left: nothing was changed, the save worked, or the user
// agreed to give the input up. On false the caller must stay, as optYosan_Click does by restoring
// the old button.
bool syukei_frm::SubYosanHozon(int16_t mode) {
    if (mYosanChanged != 1) return true;
    if (!WriteYosanGrid(mode)) {
        // The user can always leave: what could not be stored is given up
        // when the user says so, or stays on the grid, to be stored at the
        // next way out.
        const std::string why = mYosanNotKeptTold ? "" : std::string(kNotKept) + "\n";
        if (shell::FncMsgBox(why + kLeaveUnsaved, forms::kYesNo + forms::kQuestion, "") !=
            forms::kYes)
            return false;
    }
    // Reads the budgets back from the file. After a save this brings in the new amounts; after a
    // failed one it replaces the input the user gave up, and the change mark is cleared in both
    // cases.
    ReadYosanTbl(0, 0);
    mYosanChanged = 0;
    return true;
}

}  // namespace aggregation
