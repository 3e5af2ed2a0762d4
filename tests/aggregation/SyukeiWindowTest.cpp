// The aggregation window's period tab driven through its controls: the first
// tab shown, the period combos and the enabling of the comparisons, a month
// against the previous one, the budget comparison, the card list with its
// purchases, and graph and print before and after a run.
#include <gtest/gtest.h>

#include "aggregation/SyukeiLinks.h"
#include "aggregation/syukei2_frm.h"
#include "platform/base/Bytes.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

TEST_F(SyukeiTest, TheFirstVisitWithoutBudgetsOpensOnTheBudgetsAndLaterVisitsOnThePeriods) {
    struct Case {
        const char* what;
        bool budgetFile;
        bool visitedBefore;
        int16_t goYosan;
        int expectedTab;
    };
    // Two conditions lead to tab 2, the budgets: a first visit without budgets, or gGoYosan set to
    // 1. The last row shows that the link wins even though budgets exist and the window was opened
    // before.
    const Case cases[] = {
        {"first visit, no budget file", false, false, 0, 2},
        {"second visit, still no budget file", false, true, 0, 0},
        {"first visit with a budget file", true, false, 0, 0},
        {"the cash book's budget link", true, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the window stores 1 under 起動, as checked below, so the value is written anew for
        // each case. Otherwise the third case would no longer count as a first visit.
        ini::WriteIniStr("予算集計", "起動", c.visitedBefore ? "1" : "0", shell::gSuitouIni);
        // The budget file is closed before it is removed, so that no case sees the budgets of the
        // one before. Removing a file that does not exist is no error: std::filesystem::remove
        // just returns false.
        data::CloseYosan();
        std::filesystem::remove(data::gKakeiboPath + "Yosan02.dat");
        aggregation::OpenYosan();
        if (c.budgetFile) addBudget(4, 1, 1, 1000);
        data::CloseYosan();
        shell::gGoYosan = c.goYosan;
        open();
        EXPECT_EQ(w->tabSyukei.tab(), c.expectedTab);
        EXPECT_EQ(shell::ReadIniInt("予算集計", "起動", 0, shell::gSuitouIni), 1);
        // Only options, help and close on the budgets, at the first three slots.
        EXPECT_EQ(w->imgToolIcon(5).visible(), c.expectedTab != 2);
        EXPECT_EQ(w->imgToolIcon(2).left(), c.expectedTab == 2 ? 510 : 3030);
        w->unload();
        // The link from the cash book is used up by one visit. If it stayed at 1, the next opening
        // would land on the budgets again.
        EXPECT_EQ(shell::gGoYosan, 0);
    }
}

TEST_F(SyukeiTest, PeriodCombosFollowAFiscalYearThatStartsOnThe25th) {
    useYear(2002, 4, 25);
    setWorkingDate(day(2002, 6, 5));
    open();
    forms::ComboBox& month = w->cmb1(0);
    // A year from 25 April 2002 to 24 April 2003 touches thirteen calendar months, so April is
    // listed twice. The item data counts on past December to keep the two apart: April 2002 is 4,
    // April 2003 is 4 + 12 = 16.
    ASSERT_EQ(month.listCount(), 13);
    EXPECT_EQ(month.list(0), "2002年 4月");
    EXPECT_EQ(month.list(12), "2003年 4月");
    EXPECT_EQ(month.itemData(0), 4);
    EXPECT_EQ(month.itemData(12), 16);
    // The start combos open on the working date, 5 June, and not on the first day of the year.
    // One-digit days are padded with a space.
    EXPECT_EQ(month.list(month.listIndex()), "2002年 6月");
    EXPECT_EQ(w->cmb1(1).list(w->cmb1(1).listIndex()), " 5日");
    EXPECT_EQ(w->cmb1(1).listCount(), 31);

    struct Case {
        const char* month;
        const char* day;
        const char* expected;
    };
    const Case cases[] = {
        {"2003年 2月", "31日", "28日"},
        {"2002年 6月", "31日", "30日"},
        {"2002年 7月", "31日", "31日"},
    };
    // The day combo must list 31日 even for a short month, or choose would report a missing entry.
    // The pick is then pulled back to the last day of the month: 31 becomes 28 in February 2003
    // and 30 in June, and stays 31 in July.
    for (const Case& c : cases) {
        choose(w->cmb1(2), c.month);
        choose(w->cmb1(3), c.day);
        EXPECT_EQ(rt::Trim(w->cmb1(3).list(w->cmb1(3).listIndex())), c.expected) << c.month;
    }
    driver.click(w->optKikan(2));
    EXPECT_EQ(w->Label9.caption(), "2002年4月25日から1年間");
}

TEST_F(SyukeiTest, TheComparisonsOfferedFollowThePeriodKindAndTheAggregationKind) {
    open();
    struct Case {
        int16_t kind;
        int16_t kikan;
        bool prevOn, budgetOn, nonePicked, saveShown;
        const char* prevCaption;
    };
    // The rows run in one window and build on each other, so their order matters. Row {1, 1}
    // leaves the previous month picked; going on to {1, 2} disables that button, and the choice
    // must fall back to 比較しない.
    const Case cases[] = {
        {0, 0, false, false, true, false, "前月との比較"},
        {0, 1, true, true, false, false, "前月との比較"},
        {0, 2, true, true, false, true, "前年との比較"},
        {1, 1, true, false, false, false, "前月との比較"},
        {1, 2, false, false, true, false, "前年との比較"},
        {2, 2, false, false, true, false, "前年との比較"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.kikan));
        driver.click(w->Opt2(c.kind));
        driver.click(w->optKikan(c.kikan));
        // The previous period is picked just where it is offered. This gives the following row a
        // choice that it has to keep or drop.
        if (c.prevOn) driver.click(w->opt3(0));
        EXPECT_EQ(w->opt3(0).enabled(), c.prevOn);
        EXPECT_EQ(w->opt3(1).enabled(), c.budgetOn);
        EXPECT_TRUE(w->opt3(2).enabled());
        EXPECT_EQ(w->opt3(2).value(), c.nonePicked);
        EXPECT_EQ(w->mHikakuMode, c.nonePicked ? 2 : 0);
        EXPECT_EQ(w->chkNenDataWrite.visible(), c.saveShown);
        EXPECT_EQ(w->opt3(0).caption(), c.prevCaption);
        // Without a comparison the list has the name and the amount; a comparison adds its own
        // amount and the difference, which makes four columns.
        EXPECT_EQ(w->grdKikanSyukei(0).cols(), c.nonePicked ? 2 : 4);
    }
    // The budget comparison on 月指定 goes back to 比較しない for free rows.
    driver.click(w->Opt2(0));
    // The budget comparison is enabled for categories on a month but not for free rows, so the
    // change of kind has to give up a choice that was valid a moment before.
    driver.click(w->optKikan(1));
    driver.click(w->opt3(1));
    driver.click(w->Opt2(1));
    EXPECT_TRUE(w->opt3(2).value());
}

TEST_F(SyukeiTest, AMonthRunsAgainstThePreviousOneWithRedDifferences) {
    addCategories();
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 3), .amount = 10000});
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 5, 20), .amount = 700});
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 6, 25), .amount = 300000});
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 5, 25), .amount = 290000});
    open();
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 6月");
    EXPECT_EQ(w->Label3.caption(), "2002/06/01～2002/06/30");
    driver.click(w->opt3(0));
    // Choosing the period and the comparison does not aggregate. Graph and print stay inactive
    // until the run, so they cannot show figures that belong to other settings.
    EXPECT_FALSE(w->graphActive());
    driver.click(w->imgToolIcon(5));
    EXPECT_TRUE(w->graphActive());

    // Expenses in display order: 雑費, 食費, 住居費.
    EXPECT_EQ(cell(0, 0, 2), "前月金額");
    EXPECT_EQ(cell(0, 1, 0), "雑費");
    EXPECT_EQ(cell(0, 1, 1), "0");
    EXPECT_EQ(cell(0, 1, 2), "700");
    // An expense difference is the comparison minus this month, so spending less is positive: 700
    // - 0 = 700 for 雑費, and 10,000 - 12,000 = -2,000 for 食費, which is shown in red.
    EXPECT_EQ(cell(0, 1, 3), "700");
    EXPECT_EQ(cell(0, 2, 0), "食費");
    EXPECT_EQ(cell(0, 2, 1), "12,000");
    EXPECT_EQ(cell(0, 2, 2), "10,000");
    EXPECT_EQ(cell(0, 2, 3), "-2,000");
    EXPECT_EQ(w->grdKikanSyukei(0).cell(forms::CellProp::ForeColor, 2, 3), 192);
    EXPECT_NE(w->grdKikanSyukei(0).cell(forms::CellProp::ForeColor, 1, 3), 192);
    EXPECT_EQ(total(0, 1), "12,000");
    EXPECT_EQ(total(0, 2), "10,700");
    // The total follows the sign of the expense rows: 10,700 - 12,000 = -1,300, the same as 700 -
    // 2,000 from the rows above.
    EXPECT_EQ(total(0, 3), "-1,300");
    // Income: more than last month is a positive difference.
    EXPECT_EQ(cell(1, 1, 0), "給与");
    // For income the subtraction is turned round: 300,000 - 290,000 = 10,000.
    EXPECT_EQ(cell(1, 1, 3), "10,000");
    EXPECT_NE(w->grdKikanSyukei(1).cell(forms::CellProp::ForeColor, 1, 3), 192);
    // A double click on a comparison or difference column opens nothing.
    w->grdKikanSyukei(0).select(2, 2);
    driver.dblClick(w->grdKikanSyukei(0));
    w->grdKikanSyukei(0).select(2, 3);
    driver.dblClick(w->grdKikanSyukei(0));

    // Choosing another period kind empties the lists: graph and print wait.
    driver.click(w->optKikan(2));
    EXPECT_FALSE(w->graphActive());
    EXPECT_EQ(cell(0, 1, 1), "");
    // The expected box is announced before the click that raises it. The click goes to
    // imgToolIconF(0), as graph is inactive at this point.
    driver.expectBox(1, "先に集計をおこなってください");
    driver.click(w->imgToolIconF(0));
}

TEST_F(SyukeiTest, TheFirstMonthAgainstThePreviousMonthComparesWithNothing) {
    addCategories();
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 4, 3), .amount = 500});
    open();
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 4月");
    driver.click(w->opt3(0));
    driver.click(w->imgToolIcon(5));
    // The month before April 2002 lies outside the fiscal year. It counts as zero instead of
    // stopping the run, so the difference is 0 - 500 = -500.
    EXPECT_EQ(cell(0, 2, 2), "0");
    EXPECT_EQ(cell(0, 2, 3), "-500");
}

TEST_F(SyukeiTest, TheBudgetComparisonTakesTheMonthsBudgetsAndTheYearsSum) {
    addCategories();
    addBudget(6, 1, 1, 10000);
    addBudget(7, 1, 1, 5000);
    addBudget(6, 0, 1, 10000);
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    open();
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 6月");
    driver.click(w->opt3(1));
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(cell(0, 0, 2), "予算金額");
    EXPECT_EQ(cell(0, 2, 2), "10,000");
    // Income and expense have the same budget and the same amount here, so the results differ by
    // sign alone: 10,000 - 12,000 = -2,000 for the expense and 12,000 - 10,000 = 2,000 for the
    // income.
    EXPECT_EQ(cell(0, 2, 3), "-2,000");
    EXPECT_EQ(cell(1, 1, 3), "2,000");
    EXPECT_EQ(total(0, 2), "10,000");

    driver.click(w->optKikan(2));
    driver.click(w->opt3(1));
    driver.click(w->imgToolIcon(5));
    // The year's budget is the sum of its months: 10,000 for June and 5,000 for July.
    EXPECT_EQ(cell(0, 2, 2), "15,000");
}

TEST_F(SyukeiTest, ARangeEndingBeforeItsStartIsRefusedAsChosen) {
    useYear(2002, 4, 25);
    addCategories();
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    open();
    // This first run succeeds so that the refused run below has something to take away: graph must
    // go from active to inactive.
    driver.click(w->imgToolIcon(5));
    ASSERT_TRUE(w->graphActive());
    // An end in the first month before the start day: the days asked for lie
    // before the year, not a year later.
    choose(w->cmb1(0), "2002年 4月");
    choose(w->cmb1(1), "26日");
    choose(w->cmb1(2), "2002年 4月");
    choose(w->cmb1(3), "10日");
    driver.expectBox(1, "集計期間に矛盾があります");
    driver.click(w->imgToolIcon(5));
    EXPECT_FALSE(w->graphActive());

    // A start before the year is moved to its first day, with one message.
    choose(w->cmb1(1), "10日");
    choose(w->cmb1(2), "2003年 4月");
    choose(w->cmb1(3), "30日");
    driver.expectBox(1, "指定の集計期間は会計年度の範囲外です");
    driver.click(w->imgToolIcon(5));
    EXPECT_TRUE(w->graphActive());
    EXPECT_EQ(total(0, 1), "12,000");
    int32_t from = 0, to = 0;
    // The corrected range is kept in the data layer, not just used for the sums, so later readers
    // of GetFrToDate get the cut dates.
    data::GetFrToDate(from, to);
    EXPECT_EQ(from, day(2002, 4, 25));
    EXPECT_EQ(to, day(2003, 4, 24));
}

TEST_F(SyukeiTest, ACardsPurchasesListOnADoubleClick) {
    addCategories();
    addCardEntry(1, "Ａカード");
    addCardEntry(2, "Ｂカード");
    // The dates sit at the edges of June: 3,000 + 4,000 = 7,000 includes the 30th, the 9,000 of 1
    // July is left out, and the 5,000 of May is the comparison.
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 3000, .card = 2});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 6, 30), .amount = 4000, .card = 2});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 7, 1), .amount = 9000, .card = 2});
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 3), .amount = 5000, .card = 2});
    open();
    driver.click(w->Opt2(2));
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 6月");
    driver.click(w->opt3(0));
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(cell(0, 0, 0), "クレジット名");
    EXPECT_EQ(cell(0, 0, 2), "前月利用");
    EXPECT_EQ(cell(0, 2, 0), "Ｂカード");
    EXPECT_EQ(cell(0, 2, 1), "7,000");
    EXPECT_EQ(cell(0, 2, 2), "5,000");
    EXPECT_EQ(cell(0, 2, 3), "-2,000");
    EXPECT_EQ(total(0, 1), "7,000");

    forms::FlexGrid& cards = w->grdKikanSyukei(0);
    cards.select(2, 0);
    driver.dblClick(cards);
    // The purchases appear in grid 1, which lists the incomes when categories are shown. Three
    // rows are the header and the two purchases of June; the comparison month is not listed.
    forms::FlexGrid& list = w->grdKikanSyukei(1);
    ASSERT_TRUE(list.visible());
    ASSERT_EQ(list.rows(), 3);
    EXPECT_EQ(list.textMatrix(1, 0), "2002/06/03");
    EXPECT_EQ(rt::Trim(list.textMatrix(1, 1)), "食費");
    EXPECT_EQ(list.textMatrix(2, 0), "2002/06/30");
    EXPECT_EQ(list.textMatrix(2, 2), "4,000");
    // A card without purchases lists the headers only.
    cards.select(1, 0);
    driver.dblClick(cards);
    EXPECT_EQ(list.rows(), 1);
}

TEST_F(SyukeiTest, ACategoryWithoutSubItemsSaysSoAndOneWithThemOpensItsBreakdown) {
    addCategories();
    // The fixture's constructor has reset the hooks, so the real windows must be linked before the
    // double click can open the breakdown.
    aggregation::LinkSyukeiWindows();
    open();
    driver.click(w->imgToolIcon(5));
    forms::FlexGrid& out = w->grdKikanSyukei(0);
    out.select(1, 0);  // 雑費: no 内訳
    driver.expectBox(1, "内訳データがありません");
    driver.dblClick(out);
    out.select(2, 0);  // 食費 with 外食
    driver.dblClick(out);
    aggregation::syukei2_frm& breakdown = aggregation::theSyukei2Frm();
    ASSERT_TRUE(breakdown.visible());
    EXPECT_EQ(breakdown.Label1.caption(), "食費の集計");
    // Closing the aggregation window closes the breakdown before the lists
    // it was opened over are emptied.
    w->unload();
    EXPECT_FALSE(breakdown.loaded());
}

TEST_F(SyukeiTest, BalancesAtThePeriodEndWithTheirTotal) {
    addCategories();
    addAccount(1, "普通預金", 100000);
    addAccount(2, "定期預金", 2147483000);
    addLine({.kind = 2,
             .code1 = 5,
             .date = day(2002, 6, 3),
             .amount = 30000,
             .kouza = 1,
             .cashFlg = 0,
             .kouzaFlg = 1});
    open();
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(cell(2, 1, 0), "普通預金");
    EXPECT_EQ(cell(2, 2, 1), "2,147,483,000");
    // The second balance is just 647 below the 32-bit limit of 2,147,483,647, and the first is at
    // least 70,000 whichever way the 30,000 moves. The sum does not fit, so the total shows marks
    // instead of a wrapped number.
    EXPECT_EQ(total(2, 1), "#########");
}

}  // namespace
}  // namespace syukeitest
