// The aggregation window's annual trend 年間推移: the run over the twelve
// accounting months of this year and of the previous one, the three groups
// of grids (income, expense, account balances) with their layouts per
// comparison, the fill, the comparison and difference columns, the tooltips
// and the scroll coupling of the panes.
#include <algorithm>

#include "accounts/basRevoFile.h"
#include "aggregation/SatSum.h"
#include "aggregation/syukei_frm.h"
#include "data/NendoSwitch.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/ValueAt.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"

namespace aggregation {

namespace {

constexpr forms::Color kCompareBack = draw::RGB(255, 255, 192);
constexpr forms::Color kDiffBack = draw::RGB(192, 255, 192);
constexpr forms::Color kRed = draw::RGB(192, 0, 0);
constexpr forms::Color kNormal = forms::kWindowText;
constexpr int16_t kMousePointerDefault = 0;
constexpr int16_t kMousePointerHourglass = 11;

// Row grids keep this many rows from the design until the first fill.
constexpr int32_t kDesignCategoryRows = 50;
constexpr int32_t kDesignAccountRows = 10;

// Zero shows as 0 and 1234567 as 1,234,567. The double is exact here, as the values passed are
// 32-bit amounts or differences within that range.
std::string trendAmountText(int64_t v) {
    return rt::Format(static_cast<double>(v), "###,###,##0");
}

// "#########" where the value is tested for saturation.
std::string testedText(int32_t v) {
    return v >= kSatMax ? std::string(kOverflowText) : trendAmountText(v);
}

// The number a cell shows; its "#########" stands for the saturated value.
int64_t shown(const std::string& text) {
    return text == kOverflowText ? kSatMax : CellAmount(text);
}

// A difference is exact in 64 bits; one that no 32-bit amount can hold is
// shown as "#########" rather than wrapped.
void putDifference(forms::FlexGrid& g, int32_t r, int32_t c, int64_t d, bool redAtZero) {
    if (r >= g.rows() || c >= g.cols()) return;
    g.setTextMatrix(r, c, d > INT32_MAX || d < INT32_MIN ? kOverflowText : trendAmountText(d));
    // Where redAtZero is set, as on expense rows, an amount equal to its comparison is red
    // already: d = 0 is red with it and normal without. The colour is set on both outcomes, so a
    // refill clears an earlier red.
    const bool red = redAtZero ? d <= 0 : d < 0;
    g.setCell(forms::CellProp::ForeColor, r, c, r, c, red ? kRed : kNormal);
}

// Writes outside the grid are dropped, so a fill needs no check of its own against the rows and
// columns the grid has.
void putText(forms::FlexGrid& g, int32_t r, int32_t c, const std::string& text) {
    if (r < g.rows() && c < g.cols()) g.setTextMatrix(r, c, text);
}

const std::string& textAt(const forms::FlexGrid& g, int32_t r, int32_t c) {
    // The static string outlives the call, so a reference returned for a cell outside the grid
    // stays valid.
    static const std::string empty;
    return r < g.rows() && c < g.cols() ? g.textMatrix(r, c) : empty;
}

// The table grows to hold k, with new elements empty. Growth may move the elements, so a reference
// from an earlier call holds only while later calls stay within the size.
SuiiRec& element(SuiiTable& t, int k) {
    if (t.size() <= static_cast<std::size_t>(k)) t.resize(static_cast<std::size_t>(k) + 1);
    return t[static_cast<std::size_t>(k)];
}

}  // namespace

// ---- Design ------------------------------------------------------------------------------------

void syukei_frm::designSuiiTab() {
    fraSuii.setCaption("オプション");
    fraSuii.move(3690, 60, 4290, 555);
    static const char* const kKinds[] = {"予算との比較", "前年との比較", "比較しない"};
    static const int32_t kOptLeft[] = {135, 1530, 2940};
    static const int32_t kOptWidth[] = {1410, 1410, 1260};
    for (int16_t i = 0; i <= 2; ++i) {
        optSyukeiType.add(i, &fraSuii).setCaption(kKinds[i]);
        optSyukeiType(i).move(kOptLeft[i], 250, kOptWidth[i], 180);
    }
    // One entry describes a band of three panes side by side: names, months and the year, numbered
    // 0 to 2 and sharing one top. The totals flag marks the one-row strip under a list.
    struct Group {
        forms::ControlArray<forms::FlexGrid>* grids;
        bool totals;
        int32_t top;
        int32_t heights[3];
        const char* header;
        int32_t rows;
    };
    // These tops and heights hold only until LayoutSuiiGrids moves the panes of every band to
    // sizes worked out from the rows.
    const Group groups[] = {
        {&grdHimokuIn, false, 690, {735, 735, 735}, "収入　　　", kDesignCategoryRows},
        {&grdHimokuInTotal, true, 1410, {285, 255, 285}, "合計", 1},
        {&grdHimokuOut, false, 1650, {1620, 1620, 1620}, "支出　　", kDesignCategoryRows},
        {&grdHimokuOutTotal, true, 3240, {285, 255, 285}, "合計", 1},
        {&grdKouza, false, 3480, {765, 735, 735}, "口座　", kDesignAccountRows},
        {&grdKouzaTotal, true, 4170, {285, 495, 285}, "合計", 1},
    };
    for (const Group& grp : groups) {
        for (int16_t m = 0; m <= 2; ++m) {
            forms::FlexGrid& g = grp.grids->add(m, &picNenkanSuii);
            const int32_t left = m == 0 ? 0 : (m == 1 ? 1440 : 6840);
            const int32_t width = m == 0 ? 1455 : (m == 1 ? 5415 : (grp.totals ? 2805 : 3045));
            g.move(left, grp.top, width, grp.heights[m]);
            g.setFontName("ＭＳ ゴシック");
            g.setFontSize(9);
            g.setEditable(forms::kEditNone);
            g.setAllowUserResizing(forms::kResizeNone);
            g.setHighLight(forms::kHighLightNever);
            g.setScrollBars(forms::kScrollNone);
            g.setFixedCols(0);
            g.setRows(grp.rows);
            // A list has its header in row 0. A strip has no header and only one row, so totals
            // are written to row 0 there.
            g.setFixedRows(grp.totals ? 0 : 1);
            // Twelve months take three columns each, the amount, the comparison and the
            // difference, which makes 36; the year has one such triple. SuiiInit later sets the
            // months pane to the months there are.
            g.setCols(m == 1 ? 36 : (m == 2 ? 3 : 1));
        }
        forms::FlexGrid& names = (*grp.grids)(0);
        if (grp.totals) {
            names.setFixedCols(1);
            names.setTextMatrix(0, 0, grp.header);
        } else {
            names.setColWidth(0, 1380);
            names.setTextMatrix(0, 0, grp.header);
            (*grp.grids)(2).setScrollBars(forms::kScrollVertical);
        }
        for (int16_t m = 1; m <= 2; ++m)
            for (int32_t c = 0; c < (*grp.grids)(m).cols(); ++c)
                (*grp.grids)(m).setColAlignment(c, 7);
    }
    // This is the only horizontal bar; SuiiColScroll passes its position on to the other months
    // panes.
    grdKouzaTotal(1).setScrollBars(forms::kScrollHorizontal);
}

void syukei_frm::connectSuiiEvents() {
    optSyukeiType.connect(&forms::Control::Click, [this](int16_t i) { optSyukeiType_Click(i); });
    // The handlers copy a pointer to the member array and hold no reference to the loop variable,
    // so they stay good after the loop while the window lives.
    for (auto* group : {&grdHimokuIn, &grdHimokuOut, &grdKouza}) {
        group->connect(
            &forms::FlexGrid::AfterScroll,
            [this, group](int16_t, int32_t, int32_t, int32_t, int32_t) { SuiiRowScroll(*group); });
        group->connect(&forms::Control::MouseMove,
                       [this, group](int16_t m, int16_t, int16_t, float, float) {
                           // The names pane gives no tips, and only the months pane shows date
                           // ranges over its header.
                           if (m != 0) SuiiMouseMove((*group)(m), m == 1, true);
                       });
    }
    for (auto* strip : {&grdHimokuInTotal, &grdHimokuOutTotal, &grdKouzaTotal}) {
        strip->connect(&forms::Control::MouseMove,
                       [this, strip](int16_t m, int16_t, int16_t, float, float) {
                           // A strip has figures in row 0, so headerEmpty is false and the tip
                           // shows them.
                           if (m != 0) SuiiMouseMove((*strip)(m), false, false);
                       });
    }
    grdKouzaTotal.connect(
        &forms::FlexGrid::AfterScroll,
        [this](int16_t m, int32_t, int32_t, int32_t, int32_t) { SuiiColScroll(m); });
}

// The comparison columns are light yellow, the differences light green,
// over every row the grids have now.
void syukei_frm::PaintSuiiColumns() {
    for (auto* group : {&grdHimokuIn, &grdHimokuInTotal, &grdHimokuOut, &grdHimokuOutTotal,
                        &grdKouza, &grdKouzaTotal}) {
        for (int16_t m = 1; m <= 2; ++m) {
            forms::FlexGrid& g = (*group)(m);
            const int32_t first = g.fixedRows();
            const int32_t last = g.rows() - 1;
            // A list with only its header has first 1 and last 0, and there is nothing to colour.
            if (last < first) continue;
            for (int32_t c = 0; c + 2 < g.cols(); c += 3) {
                g.setCell(forms::CellProp::BackColor, first, c + 1, last, c + 1, kCompareBack);
                g.setCell(forms::CellProp::BackColor, first, c + 2, last, c + 2, kDiffBack);
            }
        }
    }
}

void syukei_frm::SuiiInit() {
    // SuiiMonths has to come first, since it settles mSuiiCnt, from which the column count is
    // taken: 12 months give 36 columns. The colours follow, as they can only go over columns that
    // exist.
    SuiiMonths();
    for (auto* group : {&grdHimokuIn, &grdHimokuInTotal, &grdHimokuOut, &grdHimokuOutTotal,
                        &grdKouza, &grdKouzaTotal})
        (*group)(1).setCols(3 * mSuiiCnt);
    PaintSuiiColumns();
}

// Mode 2 hides the comparison and difference columns, 1 and 2 of each triple, and leaves the
// amounts. The panes are laid out afterwards because the width of the year pane counts visible
// columns only.
void syukei_frm::SuiiLayout(int16_t mode) {
    mSuiiCompare = mode != 2;
    for (auto* group : {&grdHimokuIn, &grdHimokuInTotal, &grdHimokuOut, &grdHimokuOutTotal,
                        &grdKouza, &grdKouzaTotal}) {
        forms::FlexGrid& months = (*group)(1);
        forms::FlexGrid& year = (*group)(2);
        for (int32_t c = 0; c < months.cols(); ++c)
            if (c % 3 != 0) months.setColHidden(c, !mSuiiCompare);
        year.setColHidden(1, !mSuiiCompare);
        year.setColHidden(2, !mSuiiCompare);
    }
    LayoutSuiiGrids();
}

// The three groups share the panel's height in whole rows, each in
// proportion to the rows it has, so that no pane ends in a row cut in half;
// the months panes take the width the names and the year leave.
void syukei_frm::LayoutSuiiGrids() {
    constexpr int32_t kTop = 690;  // below the option frame
    constexpr int32_t kMargin = 60;
    // Neighbouring panes overlap by this much, so that their borders run together instead of lying
    // side by side.
    constexpr int32_t kOverlap = 15;
    constexpr int32_t kNamesWidth = 1455;
    constexpr int32_t kMonthsLeft = 1440;
    const int32_t border = 2 * forms::FlexGrid::kBorderTwips;
    const int32_t bar = forms::FlexGrid::kScrollBarTwips;
    const int32_t row = grdHimokuIn(0).rowHeight(0);
    const int32_t strip = border + row;
    forms::ControlArray<forms::FlexGrid>* lists[] = {&grdHimokuIn, &grdHimokuOut, &grdKouza};
    forms::ControlArray<forms::FlexGrid>* strips[] = {&grdHimokuInTotal, &grdHimokuOutTotal,
                                                      &grdKouzaTotal};

    // What the bands need besides list rows: the borders of three lists, three one-row strips and
    // the horizontal bar, less the overlap at each of the six joints.
    const int32_t fixed = 3 * (border - kOverlap) + 3 * (strip - kOverlap) + bar;
    // Integer division drops the part of a row that does not fit.
    const int32_t wholeRows = (picNenkanSuii.height() - kMargin - kTop - fixed) / row;
    // A header and one row at least; the rest goes where the fewest rows show.
    int32_t need[3], given[3];
    int32_t left = wholeRows;
    // Two rows per group are set aside first, so 20 whole rows leave 14 to share out. With fewer
    // than six, left goes negative, the loop below does not run and the groups keep their two
    // rows.
    for (int g = 0; g < 3; ++g) {
        need[g] = std::max((*lists[g])(0).rows(), 2);
        given[g] = 2;
        left -= 2;
    }
    // Each spare row goes to the group with the smallest share of given to need, compared by cross
    // products to avoid division. With needs of 10, 20 and 5 and two rows given to each, the
    // second group has 2 of 20, the least, and gets the row. A tie goes to the earlier group. Rows
    // left once the needs are met are handed out too, which fills the panel.
    for (; left > 0; --left) {
        int best = 0;
        for (int g = 1; g < 3; ++g)
            if (static_cast<int64_t>(given[g]) * need[best] <
                static_cast<int64_t>(given[best]) * need[g])
                best = g;
        ++given[best];
    }

    // The year's figures whole, beside the scroll bar of their group.
    int32_t yearWidth = border + bar;
    // Hidden columns take no width, so without a comparison the year pane shrinks and the months
    // pane gains the room.
    for (int32_t c = 0; c < grdHimokuIn(2).cols(); ++c)
        if (!grdHimokuIn(2).colHidden(c)) yearWidth += grdHimokuIn(2).colWidth(c);
    // The lower limit leaves the months pane at least 3600 twips, however narrow the panel is.
    const int32_t yearLeft =
        std::max(picNenkanSuii.width() - kMargin - yearWidth, kMonthsLeft + 3 * 1200);
    const int32_t monthsWidth = yearLeft - kMonthsLeft + kOverlap;
    int32_t top = kTop;
    for (int g = 0; g < 3; ++g) {
        const int32_t height = border + given[g] * row;
        const int32_t stripTop = top + height - kOverlap;
        for (int16_t m = 0; m <= 2; ++m) {
            const int32_t lefts[] = {0, kMonthsLeft, yearLeft};
            const int32_t widths[] = {kNamesWidth, monthsWidth, yearWidth};
            (*lists[g])(m).move(lefts[m], top, widths[m], height);
            // Only the last strip's months pane is taller, by the height of its scroll bar. The
            // year strips are narrower by a bar's width, as they have no vertical bar and end
            // where the list's columns end.
            const bool scrolls = g == 2 && m == 1;
            (*strips[g])(m).move(lefts[m], stripTop, m == 2 ? yearWidth - bar : widths[m],
                                 strip + (scrolls ? bar : 0));
        }
        top = stripTop + strip - kOverlap;
    }
}

// Before the first run only the columns change. Afterwards the lists are filled again from the
// tables SuiiSyukei kept, with no new summing of the files.
void syukei_frm::optSyukeiType_Click(int16_t index) {
    SuiiLayout(index);
    if (mSuiiDone == 1) SuiiDisp();
}

// ---- The run ------------------------------------------------------------------------------------

void syukei_frm::SuiiSyukei() {
    forms::Screen().mousePointer = kMousePointerHourglass;
    UseOwnLists();
    // The trend collects its slips in a list of its own and so does not overwrite the
    // gKyuyoMeisaiTbl of the period run.
    std::vector<KyuyoMeisaiKey> slips;
    int16_t slipCount = -1;
    // Element 0 only takes up the place; the months are 1 to mSuiiCnt, as in mSuiiFrom and
    // mSuiiTo.
    mSuiiTbl.assign(1, SuiiRec{});
    for (int k = 1; k <= mSuiiCnt; ++k) {
        SuiiRec rec;
        const auto i = static_cast<std::size_t>(k);
        SyukeiHimoku(mSuiiFrom[i], mSuiiTo[i], ModuleCategoryLists(), shell::gSyukeiMode,
                     rec.HimokuOut, rec.HimokuIn, rec.HimokuOutTotal, rec.HimokuInTotal, slips,
                     slipCount);
        if (data::gKouzaCnt > 0) {
            // Balances are taken as of the month's last day, with the same order of calls as in
            // SumBalances: the two later ones go on with the rec.Kouza of the first.
            SyukeiKouzaZandaka(mSuiiTo[i], data::gKouzaTbl, data::gKouzaCnt, rec.Kouza);
            SyukeiBunkatuHikiotosi(mSuiiTo[i], data::gKouzaTbl, data::gKouzaCnt, rec.Kouza,
                                   data::gCreditTbl, data::gCreditCnt);
            SyukeiRevoHikiotosi(data::gStartDate, mSuiiTo[i], data::gKouzaTbl, data::gKouzaCnt,
                                rec.Kouza, data::gCreditTbl, data::gCreditCnt);
        }
        mSuiiTbl.push_back(std::move(rec));
    }
    // SuiiDisp adds up the budget and previous-year tables along with this year's, so both must be
    // loaded before it runs.
    ReadYosanTbl(0, 0);
    ZenSuiiSyukei();
    SuiiDisp();
    forms::Screen().mousePointer = kMousePointerDefault;
}

void syukei_frm::ZenSuiiSyukei() {
    // The last entry's code1 is taken as the highest, which relies on the lists being in code
    // order. An empty list gives 0.
    const int16_t highIn = mInCnt > 0 ? mInList[static_cast<std::size_t>(mInCnt)].code1 : 0;
    const int16_t highOut = mOutCnt > 0 ? mOutList[static_cast<std::size_t>(mOutCnt)].code1 : 0;
    const int16_t accounts = std::max<int16_t>(data::gKouzaCnt, 0);
    // Every per-year file, gNendo and the fiscal-year start are the open
    // year's again when the switch goes out of scope, on either path.
    data::NendoSwitch previous(static_cast<int16_t>(data::gNendo - 1));
    data::OpenStart();
    bool found = data::gBtrStat == 0 && data::gFileState[data::kFileStart] == data::kStateOpen;
    data::StartRec start;
    if (found) {
        // Inside the switch gNendo is the previous year, so the key finds that year's start
        // record.
        data::SetCodeKey(data::gStartBlk, 0, data::gNendo);
        data::ReadEqStart();
        found = data::gBtrStat == 0;
        if (found) start = data::UnpackStart(data::gStartBlk.Rec);
    }
    // The status is cleared, so that a missing previous year is not taken for a file error later
    // on.
    data::gBtrStat = 0;
    data::CloseStart();
    if (!found) {
        // Without a previous year the table holds no amounts but has the usual size, so the
        // comparison shows zeros instead of figures from an earlier run.
        mZenSuiiTbl = NewSuiiTable(highIn, highOut, accounts);
        mZenSuiiTbl.resize(static_cast<std::size_t>(mSuiiCnt) + 1);
        return;
    }
    const int32_t prevStart = rt::DateSerial(start.year, start.month, start.day);
    data::gStartYear = start.year;
    data::gStartMonth = start.month;
    data::gStartDay = start.day;
    data::OpenKyuyoKingaku();
    data::OpenBunkatu();
    accounts::OpenRevo();

    // The copy takes only the codes, in the order of gKouzaTbl, so that position p means the same
    // account in both years. The balances come from the previous year's file through
    // ReadZenZandaka.
    std::vector<data::KouzaEntry> copy(static_cast<std::size_t>(accounts) + 1);
    for (int16_t p = 0; p < accounts && static_cast<std::size_t>(p) < data::gKouzaTbl.size(); ++p)
        copy[static_cast<std::size_t>(p)].code = data::gKouzaTbl[static_cast<std::size_t>(p)].code;
    ReadZenZandaka(copy, accounts);

    data::KikanTable periods{};
    data::ReadKikanTable(periods);
    data::CalcKikanTable(prevStart, periods);
    data::OpenSuitou();

    UseOwnLists();
    std::vector<KyuyoMeisaiKey> slips;
    int16_t slipCount = -1;
    mZenSuiiTbl.assign(1, SuiiRec{});
    for (int k = 1; k <= 12; ++k) {
        // The periods count from 0 and the trend tables from 1, so month 1 uses periods[0].
        const data::KikanRec& period = periods[static_cast<std::size_t>(k - 1)];
        SuiiRec rec;
        SyukeiHimoku(period.first, period.last, ModuleCategoryLists(), shell::gSyukeiMode,
                     rec.HimokuOut, rec.HimokuIn, rec.HimokuOutTotal, rec.HimokuInTotal, slips,
                     slipCount);
        if (accounts > 0) {
            SyukeiKouzaZandaka(period.last, copy, accounts, rec.Kouza);
            SyukeiBunkatuHikiotosi(period.last, copy, accounts, rec.Kouza, data::gCreditTbl,
                                   data::gCreditCnt);
            SyukeiRevoHikiotosi(prevStart, period.last, copy, accounts, rec.Kouza, data::gCreditTbl,
                                data::gCreditCnt);
        }
        // SuiiDisp adds up month totals of the accounts only for the budgets and this year, so the
        // previous year's are made here.
        int32_t total = 0;
        for (int16_t p = 0; p < accounts; ++p)
            total = rt::satAdd32(total, rt::ValueAt(rec.Kouza, p));
        rec.KouzaTotal = total;
        mZenSuiiTbl.push_back(std::move(rec));
    }
}

// Must run while the files are switched to the previous year. An account with no record there,
// such as one added since, starts from 0.
void syukei_frm::ReadZenZandaka(std::vector<data::KouzaEntry>& tbl, int16_t count) {
    data::OpenZandaka();
    for (int16_t b = 0; b < count && static_cast<std::size_t>(b) < tbl.size(); ++b) {
        data::KouzaEntry& e = tbl[static_cast<std::size_t>(b)];
        data::SetCodeKey(data::gZanBlk, 0, e.code);
        data::ReadEqZandaka();
        e.zandaka = data::gBtrStat == 0 ? data::ZanBalance(data::gZanBlk.Rec) : 0;
    }
    data::gBtrStat = 0;
    data::CloseZandaka();
}

// ---- The fill
// ------------------------------------------------------------------------------------

void syukei_frm::SuiiDisp() {
    const int16_t highIn = mInCnt > 0 ? mInList[static_cast<std::size_t>(mInCnt)].code1 : 0;
    const int16_t highOut = mOutCnt > 0 ? mOutList[static_cast<std::size_t>(mOutCnt)].code1 : 0;
    const int16_t accounts = std::max<int16_t>(data::gKouzaCnt, 0);
    // Two steps lead from a display row to a category code: the order table gives the place in the
    // list, and code1 of that entry indexes the amounts. With mInJun[1] = 3, row 1 shows
    // mInList[3].
    const auto inCode = [this](int32_t r) {
        return mInList[static_cast<std::size_t>(mInJun[static_cast<std::size_t>(r)])].code1;
    };
    const auto outCode = [this](int32_t r) {
        return mOutList[static_cast<std::size_t>(mOutJun[static_cast<std::size_t>(r)])].code1;
    };
    const auto kouzaSum = [accounts](const SuiiRec& rec) {
        int32_t sum = 0;
        for (int16_t p = 0; p < accounts; ++p) sum = rt::satAdd32(sum, rt::ValueAt(rec.Kouza, p));
        return sum;
    };

    // Month totals of the budgets and this year's account totals.
    for (int k = 1; k <= mSuiiCnt; ++k) {
        SuiiRec& budget = element(mYosanSuiiTbl, k);
        // Only categories in the lists count towards the budget totals. satAdd32 stops a sum at
        // the 32-bit limit instead of letting it wrap.
        int32_t in = 0, out = 0;
        for (int16_t r = 1; r <= mInCnt; ++r)
            in = rt::satAdd32(in, rt::ValueAt(budget.HimokuIn, inCode(r)));
        for (int16_t r = 1; r <= mOutCnt; ++r)
            out = rt::satAdd32(out, rt::ValueAt(budget.HimokuOut, outCode(r)));
        budget.HimokuInTotal = in;
        budget.HimokuOutTotal = out;
        budget.KouzaTotal = kouzaSum(budget);
        SuiiRec& now = element(mSuiiTbl, k);
        now.KouzaTotal = kouzaSum(now);
    }

    // The row counts come before the layout, which shares out the height by them, and before the
    // painting, which would miss rows added later.
    for (int16_t m = 0; m <= 2; ++m) {
        grdHimokuIn(m).setRows(mInCnt + 1);
        grdHimokuOut(m).setRows(mOutCnt + 1);
        grdKouza(m).setRows(accounts + 1);
    }
    LayoutSuiiGrids();
    PaintSuiiColumns();
    for (int16_t r = 1; r <= mInCnt; ++r)
        grdHimokuIn(0).setTextMatrix(
            r, 0,
            rt::Trim(mInList[static_cast<std::size_t>(mInJun[static_cast<std::size_t>(r)])].name));
    for (int16_t r = 1; r <= mOutCnt; ++r)
        grdHimokuOut(0).setTextMatrix(
            r, 0,
            rt::Trim(
                mOutList[static_cast<std::size_t>(mOutJun[static_cast<std::size_t>(r)])].name));
    for (int16_t p = 0; p < accounts && static_cast<std::size_t>(p) < data::gKouzaTbl.size(); ++p)
        grdKouza(0).setTextMatrix(p + 1, 0,
                                  rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(p)].name));

    int32_t inYear = 0, outYear = 0;
    for (int k = 1; k <= mSuiiCnt; ++k) {
        // Month 1 starts at column 0, month 2 at 3 and month 12 at 33.
        const int32_t c = 3 * (k - 1);
        const SuiiRec& now = element(mSuiiTbl, k);
        for (auto* group : {&grdHimokuIn, &grdHimokuOut, &grdKouza})
            putText((*group)(1), 0, c, mSuiiTitle[static_cast<std::size_t>(k)]);
        putText(grdHimokuOutTotal(1), 0, c, testedText(now.HimokuOutTotal));
        putText(grdHimokuInTotal(1), 0, c, testedText(now.HimokuInTotal));
        putText(grdKouzaTotal(1), 0, c, testedText(now.KouzaTotal));
        outYear = rt::satAdd32(outYear, now.HimokuOutTotal);
        inYear = rt::satAdd32(inYear, now.HimokuInTotal);
    }
    putText(grdHimokuOutTotal(2), 0, 0, testedText(outYear));
    putText(grdHimokuInTotal(2), 0, 0, testedText(inYear));
    // Balances are not added over the months: the year's figure for the accounts is the total of
    // the last month.
    putText(grdKouzaTotal(2), 0, 0, testedText(element(mSuiiTbl, mSuiiCnt).KouzaTotal));
    for (auto* group : {&grdHimokuIn, &grdHimokuOut, &grdKouza}) putText((*group)(2), 0, 0, "合計");

    // The year element of the three tables: category sums and the balances
    // of the last month.
    for (SuiiTable* t : {&mSuiiTbl, &mZenSuiiTbl, &mYosanSuiiTbl}) {
        // This reference stays good only while the month lookups below find the table large
        // enough, so the year element must not lie below the months.
        SuiiRec& year = element(*t, kSuiiYear);
        // The year is worked out afresh, since SuiiDisp runs again whenever the comparison is
        // changed after a run.
        year = SuiiRec{};
        year.HimokuIn.assign(static_cast<std::size_t>(std::max<int16_t>(highIn, 0)) + 1, 0);
        year.HimokuOut.assign(static_cast<std::size_t>(std::max<int16_t>(highOut, 0)) + 1, 0);
        year.Kouza.assign(static_cast<std::size_t>(accounts) + 1, 0);
        for (int16_t r = 1; r <= mInCnt; ++r) {
            const int16_t code = inCode(r);
            int32_t sum = 0;
            for (int k = 1; k <= mSuiiCnt; ++k)
                sum = rt::satAdd32(sum, rt::ValueAt(element(*t, k).HimokuIn, code));
            // The vector was sized by the last code in the list, so a code beyond it is dropped
            // rather than written outside.
            if (code >= 0 && static_cast<std::size_t>(code) < year.HimokuIn.size())
                year.HimokuIn[static_cast<std::size_t>(code)] = sum;
        }
        for (int16_t r = 1; r <= mOutCnt; ++r) {
            const int16_t code = outCode(r);
            int32_t sum = 0;
            for (int k = 1; k <= mSuiiCnt; ++k)
                sum = rt::satAdd32(sum, rt::ValueAt(element(*t, k).HimokuOut, code));
            if (code >= 0 && static_cast<std::size_t>(code) < year.HimokuOut.size())
                year.HimokuOut[static_cast<std::size_t>(code)] = sum;
        }
        for (int16_t p = 0; p < accounts; ++p)
            year.Kouza[static_cast<std::size_t>(p)] = rt::ValueAt(element(*t, mSuiiCnt).Kouza, p);
    }
    const SuiiRec& year = element(mSuiiTbl, kSuiiYear);
    for (int16_t r = 1; r <= mInCnt; ++r) {
        for (int k = 1; k <= mSuiiCnt; ++k)
            putText(grdHimokuIn(1), r, 3 * (k - 1),
                    trendAmountText(rt::ValueAt(element(mSuiiTbl, k).HimokuIn, inCode(r))));
        putText(grdHimokuIn(2), r, 0, testedText(rt::ValueAt(year.HimokuIn, inCode(r))));
    }
    for (int16_t r = 1; r <= mOutCnt; ++r) {
        for (int k = 1; k <= mSuiiCnt; ++k)
            putText(grdHimokuOut(1), r, 3 * (k - 1),
                    trendAmountText(rt::ValueAt(element(mSuiiTbl, k).HimokuOut, outCode(r))));
        putText(grdHimokuOut(2), r, 0, testedText(rt::ValueAt(year.HimokuOut, outCode(r))));
    }
    for (int16_t p = 0; p < accounts; ++p) {
        for (int k = 1; k <= mSuiiCnt; ++k)
            putText(grdKouza(1), p + 1, 3 * (k - 1),
                    trendAmountText(rt::ValueAt(element(mSuiiTbl, k).Kouza, p)));
        putText(grdKouza(2), p + 1, 0, trendAmountText(rt::ValueAt(year.Kouza, p)));
    }
    // From here on the tooltips work and a change of option refills the lists.
    mSuiiDone = 1;
    SubSuiiHikaku(optSyukeiType(0).value() ? 0 : (optSyukeiType(1).value() ? 1 : 2));
    forms::Screen().mousePointer = kMousePointerDefault;
}

// ---- Comparison
// ------------------------------------------------------------------------------------

void syukei_frm::SubSuiiHikaku(int16_t kind) {
    const char* caption = kind == 0 ? "予算" : "前年";
    const char* accountCaption = kind == 0 ? "貯蓄目標" : "前年";
    // With kind 2 there is no table: the comparison cells of the rows are not rewritten and only
    // the differences are worked out again, in columns SuiiLayout hides for that mode.
    SuiiTable* table = kind == 0 ? &mYosanSuiiTbl : (kind == 1 ? &mZenSuiiTbl : nullptr);
    const int16_t accounts = std::max<int16_t>(data::gKouzaCnt, 0);
    const auto inCode = [this](int32_t r) {
        return mInList[static_cast<std::size_t>(mInJun[static_cast<std::size_t>(r)])].code1;
    };
    const auto outCode = [this](int32_t r) {
        return mOutList[static_cast<std::size_t>(mOutJun[static_cast<std::size_t>(r)])].code1;
    };
    // A row: the comparison (unless there is none), then the difference of
    // the numbers the two cells show.
    const auto row = [](forms::FlexGrid& g, int32_t r, int32_t a, const std::string* compare,
                        bool expense, bool redAtZero) {
        if (compare != nullptr) putText(g, r, a + 1, *compare);
        // The numbers are read back from the cells, so the difference agrees with what is on
        // screen. Income of 300 against 250 gives 50. Expense turns the sign: 300 against a budget
        // of 250 gives -50, in red.
        const int64_t amount = shown(textAt(g, r, a));
        const int64_t other = shown(textAt(g, r, a + 1));
        putDifference(g, r, a + 2, expense ? other - amount : amount - other, redAtZero);
    };

    for (int m = 1; m <= mSuiiCnt; ++m) {
        const int32_t a = 3 * (m - 1);
        const SuiiRec* t = table != nullptr ? &element(*table, m) : nullptr;
        std::string text;
        for (int16_t r = 1; r <= mInCnt; ++r) {
            if (t != nullptr) text = trendAmountText(rt::ValueAt(t->HimokuIn, inCode(r)));
            row(grdHimokuIn(1), r, a, t != nullptr ? &text : nullptr, false, false);
        }
        if (t != nullptr) text = testedText(t->HimokuInTotal);
        row(grdHimokuInTotal(1), 0, a, t != nullptr ? &text : nullptr, false, false);
        for (int16_t r = 1; r <= mOutCnt; ++r) {
            if (t != nullptr) text = trendAmountText(rt::ValueAt(t->HimokuOut, outCode(r)));
            row(grdHimokuOut(1), r, a, t != nullptr ? &text : nullptr, true, true);
        }
        if (t != nullptr) text = testedText(t->HimokuOutTotal);
        row(grdHimokuOutTotal(1), 0, a, t != nullptr ? &text : nullptr, true, true);
        for (int16_t p = 0; p < accounts; ++p) {
            if (t != nullptr) text = trendAmountText(rt::ValueAt(t->Kouza, p));
            row(grdKouza(1), p + 1, a, t != nullptr ? &text : nullptr, false, false);
        }
        if (t != nullptr) text = testedText(t->KouzaTotal);
        row(grdKouzaTotal(1), 0, a, t != nullptr ? &text : nullptr, false, false);
        putText(grdHimokuIn(1), 0, a + 1, caption);
        putText(grdHimokuOut(1), 0, a + 1, caption);
        putText(grdKouza(1), 0, a + 1, accountCaption);
        for (auto* group : {&grdHimokuIn, &grdHimokuOut, &grdKouza})
            putText((*group)(1), 0, a + 2, "比較");
    }

    const SuiiRec* y = table != nullptr ? &element(*table, kSuiiYear) : nullptr;
    int32_t inSum = 0, outSum = 0, kouzaSum = 0;
    std::string text;
    for (int16_t r = 1; r <= mInCnt; ++r) {
        if (y != nullptr) {
            const int32_t v = rt::ValueAt(y->HimokuIn, inCode(r));
            text = testedText(v);
            inSum = rt::satAdd32(inSum, v);
        }
        row(grdHimokuIn(2), r, 0, y != nullptr ? &text : nullptr, false, false);
    }
    text = trendAmountText(inSum);
    row(grdHimokuInTotal(2), 0, 0, &text, false, false);
    for (int16_t r = 1; r <= mOutCnt; ++r) {
        if (y != nullptr) {
            const int32_t v = rt::ValueAt(y->HimokuOut, outCode(r));
            text = testedText(v);
            outSum = rt::satAdd32(outSum, v);
        }
        row(grdHimokuOut(2), r, 0, y != nullptr ? &text : nullptr, true, true);
    }
    // Spending exactly the year's budget is no overrun on the grand total.
    text = trendAmountText(outSum);
    row(grdHimokuOutTotal(2), 0, 0, &text, true, false);
    for (int16_t p = 0; p < accounts; ++p) {
        if (y != nullptr) {
            // The year element holds the last month's balances, so this sum is set against the
            // last month's total in column 0.
            const int32_t v = rt::ValueAt(y->Kouza, p);
            text = trendAmountText(v);
            kouzaSum = rt::satAdd32(kouzaSum, v);
        }
        row(grdKouza(2), p + 1, 0, y != nullptr ? &text : nullptr, false, false);
    }
    text = trendAmountText(kouzaSum);
    row(grdKouzaTotal(2), 0, 0, &text, false, false);
    putText(grdHimokuIn(2), 0, 1, caption);
    putText(grdHimokuOut(2), 0, 1, caption);
    putText(grdKouza(2), 0, 1, accountCaption);
    for (auto* group : {&grdHimokuIn, &grdHimokuOut, &grdKouza}) putText((*group)(2), 0, 2, "比較");
}

// ---- Tooltips and scrolling
// -------------------------------------------------------------------------

void syukei_frm::SuiiMouseMove(forms::FlexGrid& grid, bool monthHeaderTips, bool headerEmpty) {
    if (mSuiiDone == 0) return;
    const int32_t r = grid.mouseRow();
    const int32_t c = grid.mouseCol();
    std::string tip;
    if (c >= 0 && r >= 0) {
        if (r == 0 && monthHeaderTips) {
            // The three columns of a month lead to the same range: columns 3 to 5 give month 2.
            // The limit of 12 keeps the index within the months.
            tip = mSuiiRange[static_cast<std::size_t>(std::min(c / 3 + 1, 12))];
        } else if (r >= 1 || !headerEmpty) {
            tip = textAt(grid, r, c);
        }
    }
    // Set even when empty, so that a tip from another cell does not linger.
    grid.setToolTipText(tip);
}

// The year pane, the one with a scroll bar, leads its group's rows.
void syukei_frm::SuiiRowScroll(forms::ControlArray<forms::FlexGrid>& group) {
    // Setting the top row of a pane can raise AfterScroll again. The flag stops that round trip,
    // and the guard clears it however the method is left.
    if (mSuiiScrolling) return;
    mSuiiScrolling = true;
    const forms::ScopeExit guard([this] { mSuiiScrolling = false; });
    // The year pane is read whichever pane was scrolled, so rows moved in the names or months pane
    // go back to its position.
    const int32_t top = group(2).topRow();
    group(0).setTopRow(top);
    group(1).setTopRow(top);
}

// The account total's months pane, the one with a horizontal scroll bar,
// leads every months pane.
void syukei_frm::SuiiColScroll(int16_t index) {
    if (mSuiiScrolling) return;
    mSuiiScrolling = true;
    const forms::ScopeExit guard([this] { mSuiiScrolling = false; });
    const int32_t left = grdKouzaTotal(index).leftCol();
    // Only pane 1, the months, is moved in a group; the names and the year stay in place.
    for (auto* group :
         {&grdHimokuIn, &grdHimokuOut, &grdHimokuInTotal, &grdHimokuOutTotal, &grdKouza})
        (*group)(1).setLeftCol(left);
}

// ---- Design of both tabs ------------------------------------------------------------------------

void syukei_frm::designSideTabs() {
    designSuiiTab();
    designYosanTab();
}

}  // namespace aggregation
