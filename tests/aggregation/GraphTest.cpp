// The graph window: the rounding of the extremes and the value axis, what
// each chart is filled with per kind and level, the list beside them, the
// states of the comparison box and the print icon, and what printing hands
// over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregation/GraphHooks.h"
#include "aggregation/graph_frm.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

using aggregation::GraphHandOver;
using aggregation::HimokuItem;

// Rounding goes up to one leading digit and is capped at 2000000000. Once the minimum is negative,
// both ends take the larger rounded size: 5000 and -1234 give 5000 and -5000.
TEST(GraphAxis, RoundingAndTheStepsBelowZero) {
    struct Case {
        const char* what;
        int32_t max, min;
        int32_t roundedMax, roundedMin;
        double axisMin;
        int divisions;
    };
    // Ten divisions lie above zero, and the step is a tenth of the maximum rounded to a whole
    // number. For 7 and -3 the step 0.7 becomes 1, so seven more lie below: 17. For 5 and -5 the
    // step 0.5 becomes 0 and one division is expected below: 11. The last row uses the smallest
    // int32_t, whose negation does not fit the type.
    const Case cases[] = {
        {"a later digit rounds the first up", 123456, 0, 200000, 0, 0, 10},
        {"a round maximum stays", 200000, 0, 200000, 0, 0, 10},
        {"into the next power of ten", 9400000, 0, 10000000, 0, 0, 10},
        {"one digit stays", 7, 0, 7, 0, 0, 10},
        {"all figures 0", 0, 0, 0, 0, 0, 10},
        {"a saturated sum is capped", 2147483647, 0, 2000000000, 0, 0, 10},
        {"a small negative figure", 5000, -1234, 5000, -5000, -5000, 20},
        {"the negative side is the larger", 100, -950, 1000, -1000, -1000, 20},
        {"a step rounding up", 7, -3, 7, -7, -7, 17},
        {"a half step rounds to even 0", 5, -5, 5, -5, -5, 11},
        {"a minimum past the cap stays in range", 0, -2147483647 - 1, 2000000000, -2000000000,
         -2000000000, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aggregation::GraphBook book;
        book.mCurMax = c.max;
        book.mMin = c.min;
        // Rounds both arguments in place. Axis reads the book's members, so it has to come after
        // this call.
        aggregation::SubRoundMaxMin(book.mCurMax, book.mMin);
        EXPECT_EQ(book.mCurMax, c.roundedMax);
        EXPECT_EQ(book.mMin, c.roundedMin);
        const aggregation::ValueAxisPlan axis = book.Axis(false);
        // From a rounded maximum of 1000000 the axis counts in units of 10000 yen: 10000000 is
        // shown as 1000. The number of divisions does not change with the unit.
        const double factor = c.roundedMax >= 1000000 ? 0.0001 : 1;
        EXPECT_DOUBLE_EQ(axis.minimum, factor * c.axisMin);
        EXPECT_DOUBLE_EQ(axis.maximum, factor * c.roundedMax);
        EXPECT_EQ(axis.divisions, c.divisions);
    }
}

TEST(GraphAxis, EachChartPicksItsUnitFromItsOwnMaxima) {
    aggregation::GraphBook book;
    book.mCurMax = 400000;
    book.mPreMax = 1500000;
    aggregation::SubRoundMaxMin(book.mCurMax, book.mMin);
    aggregation::SubRoundMaxMin(book.mPreMax, book.mMin);
    // The single chart looks at mCurMax alone and stays in yen at 400000. The comparison also has
    // to hold mPreMax, 1500000 rounded to 2000000, and so shows 200 in units of 10000.
    const aggregation::ValueAxisPlan one = book.Axis(false);
    EXPECT_EQ(one.unit, "（円）");
    EXPECT_DOUBLE_EQ(one.maximum, 400000);
    const aggregation::ValueAxisPlan two = book.Axis(true);
    EXPECT_EQ(two.unit, "（万円）");
    EXPECT_DOUBLE_EQ(two.maximum, 200);

    // The unit follows the rounded maximum, not the raw one: 950000 is below the limit but rounds
    // to 1000000, which reaches it and is shown as 100.
    book.mCurMax = 950000;
    book.mPreMax = 0;
    aggregation::SubRoundMaxMin(book.mCurMax, book.mMin);
    EXPECT_EQ(book.Axis(false).unit, "（万円）");
    EXPECT_DOUBLE_EQ(book.Axis(false).maximum, 100);
}

class GraphTest : public SyukeiTest {
  protected:
    // A failed ASSERT leaves a test early with the window still loaded, so it is unloaded here.
    // The hooks are reset because a test's hook may capture its local variables by reference, and
    // those are gone by now.
    ~GraphTest() override {
        aggregation::graph_frm& g = aggregation::theGraphFrm();
        if (g.loaded()) g.unload();
        aggregation::ResetGraphHooks();
    }

    // A 費目 list of n entries, codes 1..n, each figure its code times unit;
    // display order last entry first.
    static std::vector<HimokuItem> categories(int n, int16_t kind) {
        // Slot 0 stays blank, so that a code is also the index of its entry.
        std::vector<HimokuItem> list(1);
        for (int16_t c = 1; c <= n; ++c)
            list.push_back({"項目" + std::to_string(c), 0, c, 0, 0, 0, kind, 0});
        return list;
    }
    // from is the index of the first figure, with zeros before it: figures(3, 1000) gives {0,
    // 1000, 2000, 3000}, and from 0 would give {1000, 2000, 3000}.
    static std::vector<int32_t> figures(int n, int32_t unit, int from = 1) {
        std::vector<int32_t> t(static_cast<std::size_t>(n + from), 0);
        for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(i + from)] = (i + 1) * unit;
        return t;
    }
    // The display order that changes nothing: position i shows entry i, and slot 0 is unused.
    static std::vector<int16_t> identity(int n) {
        std::vector<int16_t> order(static_cast<std::size_t>(n) + 1, 0);
        for (int16_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i)] = i;
        return order;
    }
    // The income and expense lists of n entries with a comparison.
    static GraphHandOver categoryGraph(int n, int16_t hikaku) {
        // Each table has its own unit, so a figure tells where it came from. Code 11 is 11000 in
        // the income, 1100 in the expenses, and 5500 and 550 in their comparison tables.
        GraphHandOver h;
        h.lists[0] = categories(n, 0);
        h.lists[1] = categories(n, 1);
        h.tbl[0] = figures(n, 1000);
        h.tbl[1] = figures(n, 100);
        h.hasTbl[0] = h.hasTbl[1] = true;
        h.preTbl[0] = figures(n, 500);
        h.preTbl[1] = figures(n, 50);
        // The comparison tables are filled in any case; only these flags say whether the window
        // may use them.
        h.hasPreTbl[0] = h.hasPreTbl[1] = hikaku != 0;
        h.inJun = identity(n);
        h.outJun = identity(n);
        // Starts after the unused slot 0: five entries give {0, 5, 4, 3, 2, 1}. Expenses thus show
        // their last entry first while income keeps the order of the codes.
        std::reverse(h.outJun.begin() + 1, h.outJun.end());
        h.hikakuMode = hikaku;
        return h;
    }

    // The form is reached through theGraphFrm, so a test that shows a second graph unloads the
    // first one before calling this again.
    aggregation::graph_frm& show(const GraphHandOver& h) {
        aggregation::ShowGraph(h, nullptr);
        return aggregation::theGraphFrm();
    }

    // In Grh and Grh3 each position is a series of its own with a single row, which lets every bar
    // have its own colour. Grh2 is laid out the other way: two series, current and compared, with
    // the positions as rows.
    static double bar(const forms::Chart& c, int series) { return c.chartData().value(series, 1); }
};

TEST_F(GraphTest, ThirtyPositionsSeenFromTheTenthRow) {
    aggregation::graph_frm& g = show(categoryGraph(30, 2));
    EXPECT_EQ(g.Grh.columnCount(), 25);
    // Rows count from 0, so first row 10 puts position 11 in the first bar. Twenty positions are
    // left for the 25 columns: bars 1 to 20 show 11000 to 30000, and 21 to 25 must be 0 and not
    // hold older figures.
    g.mFirstRow = 10;
    g.SubGraphDrawBar(0);
    g.SubGraphDrawBar2(0);
    EXPECT_EQ(bar(g.Grh, 1), 11000);
    EXPECT_EQ(bar(g.Grh, 20), 30000);
    EXPECT_EQ(bar(g.Grh, 21), 0);
    EXPECT_EQ(bar(g.Grh, 25), 0);
    // The colour belongs to the position in the list, not to the place in the chart, so that bar
    // and swatch still agree after scrolling.
    EXPECT_EQ(g.Grh.seriesFillColor(1), g.ColourOf(11));
    const forms::ChartData& two = g.Grh2.chartData();
    EXPECT_EQ(two.rowCount(), 25);
    EXPECT_EQ(two.rowLabelAt(1), "11");
    EXPECT_EQ(two.value(1, 1), 11000);
    EXPECT_EQ(two.value(2, 1), 5500);
    EXPECT_EQ(two.rowLabelAt(20), "30");
    EXPECT_EQ(two.rowLabelAt(21), "");
    EXPECT_EQ(two.value(1, 25), 0);
    EXPECT_EQ(two.value(2, 25), 0);
    // series() counts from 0 while value() counts from 1, so this is the label of the compared
    // series.
    EXPECT_EQ(two.series()[1].label, "前月");
}

TEST_F(GraphTest, ScrollingTheListMovesWhicheverBarChartIsShown) {
    aggregation::graph_frm& g = show(categoryGraph(40, 3));
    // With row 5 at the top the sixth entry leads, 6 times 1000.
    g.grdHimokuList.userScroll(5, 0);
    ASSERT_EQ(g.grdHimokuList.topRow(), 5);
    EXPECT_EQ(bar(g.Grh, 1), 6000);
    driver.click(g.chk(1));
    // Ticking refills the list from its first row.
    EXPECT_EQ(g.grdHimokuList.topRow(), 0);
    EXPECT_EQ(g.grdHimokuList.textMatrix(2, 0), "(3)");
    EXPECT_EQ(g.grdHimokuList.colWidth(0), 400);
    // Scrolled a second time because the refill went back to the top. The compared figure of entry
    // 6 is 6 times 500.
    g.grdHimokuList.userScroll(5, 0);
    EXPECT_EQ(g.Grh2.chartData().rowLabelAt(1), "6");
    EXPECT_EQ(g.Grh2.chartData().value(2, 1), 3000);
    g.unload();

    // The free rows' comparison follows the list too.
    aggregation::gJiyuTbl = categories(40, 1);
    aggregation::gJiyuCnt = 40;
    GraphHandOver free;
    free.opt = 3;
    free.tbl[0] = figures(40, 10);
    free.hasTbl[0] = true;
    free.preTbl[0] = figures(40, 20);
    free.hasPreTbl[0] = true;
    free.hikakuMode = 2;
    aggregation::graph_frm& f = show(free);
    driver.click(f.chk(1));
    f.grdHimokuList.userScroll(5, 0);
    EXPECT_EQ(f.Grh2.chartData().rowLabelAt(1), "6");
    EXPECT_EQ(f.Grh2.chartData().value(1, 1), 60);
    EXPECT_EQ(f.Grh2.chartData().value(2, 1), 120);
    // Globals outlive the test, so they are emptied for the tests that follow.
    aggregation::gJiyuTbl.clear();
    aggregation::gJiyuCnt = 0;
}

TEST_F(GraphTest, WhatEachKindAndLevelDraws) {
    // The account table has no blank slot: account 1 is at index 0, unlike the category lists.
    data::gKouzaTbl.clear();
    for (int i = 0; i < 3; ++i) {
        data::KouzaEntry k;
        k.code = static_cast<int16_t>(i + 1);
        k.name = "口座" + std::to_string(i + 1);
        data::gKouzaTbl.push_back(k);
    }
    data::gKouzaCnt = 3;
    {
        SCOPED_TRACE("expense at level 0 in its own display order, a negative figure");
        GraphHandOver h = categoryGraph(12, 0);
        // The last entry comes first in the expense order, so the negative figure has to appear in
        // bar 1.
        h.tbl[1][12] = -1234;
        aggregation::graph_frm& g = show(h);
        driver.click(g.optSyukeiKind(1));
        EXPECT_EQ(g.caption(), "出納帳　費目/支出   ");
        EXPECT_EQ(g.Grh.columnCount(), 12);
        EXPECT_EQ(bar(g.Grh, 1), -1234);  // entry 12 comes first
        EXPECT_EQ(bar(g.Grh, 2), 1100);
        EXPECT_EQ(g.grdHimokuList.textMatrix(0, 1), "項目12");
        // 1100 and -1234 both round to a size of 2000, so the axis runs from -2000 to 2000, ten
        // divisions on each side.
        EXPECT_EQ(g.Grh.chartData().valueAxis().minimum, -2000);
        EXPECT_EQ(g.Grh.chartData().valueAxis().majorDivision, 20);
        driver.click(g.optGraphKind(1));
        EXPECT_EQ(g.Grh3.columnCount(), 12);
        // A pie has no negative slices: the figure counts as 0 but keeps its position, so that the
        // second slice is still 1100 and the colours match the list.
        EXPECT_EQ(g.Grh3.chartData().value(1, 1), 0);
        EXPECT_EQ(g.Grh3.chartData().value(2, 1), 1100);
        EXPECT_EQ(g.lbl.caption(), "");
        // Swatch, bar and slice of one position share its colour.
        EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 4, 0), g.ColourOf(5));
        EXPECT_EQ(g.Grh3.seriesFillColor(5), g.ColourOf(5));
        // ColourOf takes positions from 1, the palette is indexed from 0.
        EXPECT_EQ(g.ColourOf(5), forms::kSeriesPalette[4]);
        g.unload();
    }
    {
        SCOPED_TRACE("account balances, longer than any table handed");
        // The category lists have one entry and there are three accounts, so the number of bars
        // must come from the accounts. The balances are indexed from 0.
        GraphHandOver h = categoryGraph(1, 0);
        h.tbl[2] = {300000, 200000, 100000};
        h.hasTbl[2] = true;
        aggregation::graph_frm& g = show(h);
        driver.click(g.optSyukeiKind(2));
        EXPECT_EQ(g.caption(), "口座残高照会   ");
        EXPECT_EQ(bar(g.Grh, 1), 300000);
        EXPECT_EQ(bar(g.Grh, 3), 100000);
        EXPECT_EQ(g.grdHimokuList.textMatrix(2, 1), "口座3");
        EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 2, 0), forms::kSeriesPalette[2]);
        g.unload();
    }
    {
        SCOPED_TRACE("free rows against the budget");
        aggregation::gJiyuTbl = categories(2, 1);
        aggregation::gJiyuCnt = 2;
        GraphHandOver h;
        h.opt = 3;
        // Free rows use the first table with a blank slot 0, so bar 2 is element 2.
        h.tbl[0] = {0, 4000, 6000};
        h.hasTbl[0] = true;
        h.preTbl[0] = {0, 5000, 5000};
        h.hasPreTbl[0] = true;
        h.hikakuMode = 1;
        aggregation::graph_frm& g = show(h);
        EXPECT_EQ(g.optSyukeiKind(0).caption(), "自由集計");
        EXPECT_FALSE(g.optSyukeiKind(1).visible());
        // Comparison mode 1 is worded as the budget, mode 2 as the previous month.
        EXPECT_EQ(g.chk(1).caption(), "予算との比較する");
        EXPECT_EQ(bar(g.Grh, 2), 6000);
        EXPECT_EQ(g.Grh2.chartData().value(2, 1), 5000);
        g.unload();
        aggregation::gJiyuTbl.clear();
        aggregation::gJiyuCnt = 0;
    }
    {
        SCOPED_TRACE("cards against the previous month, both tables from 0");
        data::gCreditTbl.clear();
        for (int16_t c = 1; c <= 2; ++c) {
            data::CreditEntry e;
            e.code = c;
            e.name = "カード" + std::to_string(c);
            data::gCreditTbl.push_back(e);
        }
        data::gCreditCnt = 2;
        GraphHandOver h;
        h.opt = 4;
        // Card sums start at index 0 and have one element more than there are cards, the same
        // shape that SyukeiCreditRiyou fills. Bar 1 is therefore element 0; reading from 1 as for
        // categories would show 8000 there.
        h.tbl[0] = {7000, 8000, 0};
        h.hasTbl[0] = true;
        h.preTbl[0] = {1000, 2000, 0};
        h.hasPreTbl[0] = true;
        h.hikakuMode = 2;
        aggregation::graph_frm& g = show(h);
        EXPECT_EQ(g.optSyukeiKind(0).caption(), "ｸﾚｼﾞｯﾄ一覧");
        EXPECT_EQ(bar(g.Grh, 1), 7000);
        const forms::ChartData& two = g.Grh2.chartData();
        EXPECT_EQ(two.value(1, 2), 8000);
        EXPECT_EQ(two.value(2, 1), 1000);
        EXPECT_EQ(two.value(2, 2), 2000);
        EXPECT_EQ(g.grdHimokuList.textMatrix(1, 1), "カード2");
        g.unload();
    }
    {
        SCOPED_TRACE("内訳 level: the parent first, by code2");
        GraphHandOver h;
        h.syori = 1;
        h.opt = 1;
        // The list keeps its blank slot, but the figures are indexed by code2: the parent has
        // code2 0 and takes 3000, its child has code2 1 and takes 12000.
        h.lists[1] = {{}, {"食費", 0, 1, 0, 0, 0, 1, 0}, {"外食", 0, 1, 1, 0, 0, 1, 0}};
        h.tbl[1] = {3000, 12000};
        h.hasTbl[1] = true;
        // At this level the order comes from inJun although the list is one of expenses.
        h.inJun = {0, 1, 2};
        aggregation::graph_frm& g = show(h);
        EXPECT_EQ(g.caption(), "グラフ");
        EXPECT_FALSE(g.fraSyukeiKind.visible());
        EXPECT_FALSE(g.chk(1).visible());
        EXPECT_EQ(bar(g.Grh, 1), 3000);
        EXPECT_EQ(bar(g.Grh, 2), 12000);
        EXPECT_EQ(g.grdHimokuList.textMatrix(1, 1), "外食");
        g.unload();
    }
}

TEST_F(GraphTest, TheComparisonBoxAndThePrintIconFollowTheChoices) {
    struct State {
        bool chkEnabled;
        int chkValue;
        bool bars, comparison, pie;
        bool printIcon;
    };
    // The steps build on each other: every expected state holds only after the clicks before it,
    // so a step cannot be moved or left out alone.
    struct Step {
        const char* what;
        forms::Control* control;
        State after;
    };
    // Gives the balance list an entry; with an empty one the print icon expected in the balances
    // step would be hidden.
    addAccount(1, "普通預金", 1000);
    aggregation::graph_frm& g = show(categoryGraph(5, 2));
    ASSERT_TRUE(g.chk(1).visible());
    EXPECT_EQ(g.chk(1).caption(), "前月との比較する");
    const Step steps[] = {
        {"ticked", &g.chk(1), {true, 1, false, true, false, true}},
        {"the pie clears and disables it",
         &g.optGraphKind(1),
         {false, 0, false, false, true, false}},
        {"back to bars it is enabled but clear",
         &g.optGraphKind(0),
         {true, 0, true, false, false, true}},
        {"ticked again", &g.chk(1), {true, 1, false, true, false, true}},
        {"balances clear and disable it",
         &g.optSyukeiKind(2),
         {false, 0, true, false, false, true}},
        {"expenses enable it", &g.optSyukeiKind(1), {true, 0, true, false, false, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        driver.click(*s.control);
        EXPECT_EQ(g.chk(1).enabled(), s.after.chkEnabled);
        EXPECT_EQ(g.chk(1).value(), s.after.chkValue);
        EXPECT_EQ(g.Grh.visible(), s.after.bars);
        EXPECT_EQ(g.Grh2.visible(), s.after.comparison);
        // p2 is shown and hidden together with the comparison chart.
        EXPECT_EQ(g.p2.visible(), s.after.comparison);
        EXPECT_EQ(g.Grh3.visible(), s.after.pie);
        EXPECT_EQ(g.imgSubToolIcon(0).visible(), s.after.printIcon);
    }
    g.unload();

    // Without a comparison the box never shows; an empty list cannot be printed.
    aggregation::graph_frm& none = show(categoryGraph(0, 0));
    EXPECT_FALSE(none.chk(1).visible());
    EXPECT_FALSE(none.imgSubToolIcon(0).visible());
    EXPECT_EQ(none.Grh.columnCount(), 0);
}

// Expenses chosen while the pie is shown, then the bars and the comparison:
// the comparison shows the expenses beside their own figures, not the
// income drawn when the window opened.
TEST_F(GraphTest, TheComparisonTickedAfterThePieShowsTheKindChosen) {
    // The kind changes while both bar charts are hidden, so they have to be filled again when they
    // come back. Left on income, the first position would show 1000 and 500.
    aggregation::graph_frm& g = show(categoryGraph(5, 2));
    driver.click(g.optGraphKind(1));
    driver.click(g.optSyukeiKind(1));
    driver.click(g.optGraphKind(0));
    driver.click(g.chk(1));
    ASSERT_TRUE(g.Grh2.visible());
    // Expenses in their display order, last entry first: 項目5 at 500, 250.
    EXPECT_EQ(g.Grh2.chartData().value(1, 1), 500);
    EXPECT_EQ(g.Grh2.chartData().value(2, 1), 250);
}

TEST_F(GraphTest, PrintingHandsTheShownListWithItsComparisonWhenTicked) {
    aggregation::GraphPrintHandOver got;
    int calls = 0;
    // Stands in for the print window and keeps a copy of what it was handed. Later prints
    // overwrite that copy, so the checks always see the last one.
    aggregation::graphHooks().showGraphPrint = [&](const aggregation::GraphPrintHandOver& h,
                                                   forms::Form& owner) {
        got = h;
        ++calls;
        EXPECT_EQ(owner.name(), "graph_frm");
    };
    const GraphHandOver h = categoryGraph(4, 1);
    aggregation::graph_frm& g = show(h);
    driver.click(g.optSyukeiKind(1));
    driver.click(g.imgSubToolIcon(0));
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got.opt2, 1);
    EXPECT_EQ(got.syori, 0);
    EXPECT_EQ(got.tbl, h.tbl[1]);
    EXPECT_EQ(got.dispIndex, h.outJun);
    EXPECT_EQ(got.mode, 0);
    // The graph was opened with a comparison, but the box is not ticked yet, so neither its table
    // nor its mode may be passed on.
    EXPECT_FALSE(got.hasPreTbl);
    EXPECT_EQ(got.titleCap, "グラフ(２Ｄのみ)を Ａ４縦向に印刷します");
    EXPECT_EQ(got.prCap, "[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    driver.click(g.chk(1));
    driver.click(g.imgSubToolIcon(0));
    // Once ticked, the mode handed over is the comparison mode the window was opened with, here 1.
    EXPECT_EQ(got.mode, 1);
    EXPECT_EQ(got.preTbl, h.preTbl[1]);
    g.unload();

    // At the 内訳 level an expense list hands display list 0.
    GraphHandOver sub = h;
    sub.syori = 1;
    sub.opt = 1;
    // Differs from both the plain and the reversed order, so that the check can tell which display
    // list was passed.
    sub.inJun = {0, 2, 1, 3, 4};
    aggregation::graph_frm& g2 = show(sub);
    driver.click(g2.imgSubToolIcon(0));
    EXPECT_EQ(got.syori, 1);
    EXPECT_EQ(got.dispIndex, sub.inJun);
    g2.unload();

    // Balances hand their own table and no display list.
    GraphHandOver kouza = h;
    kouza.tbl[2] = {1, 2};
    kouza.hasTbl[2] = true;
    // Without an account the balance list would be empty, its print icon hidden, and nothing would
    // be printed.
    addAccount(1, "普通", 0);
    aggregation::graph_frm& g3 = show(kouza);
    driver.click(g3.optSyukeiKind(2));
    driver.click(g3.imgSubToolIcon(0));
    // The previous print left 1 here, so 2 also proves that the hook ran again.
    EXPECT_EQ(got.opt2, 2);
    EXPECT_EQ(got.tbl, kouza.tbl[2]);
    EXPECT_FALSE(got.hasDispIndex);
}

}  // namespace
}  // namespace syukeitest
