// What graph, print and the breakdown receive after a run: the tables of the
// kind shown, the comparison they offer, and nothing for a ledger without
// accounts or cards.
#include <gtest/gtest.h>

#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

class SyukeiHandOverTest : public SyukeiTest {
  protected:
    SyukeiHandOverTest() {
        addCategories();
        aggregation::SyukeiHooks& h = aggregation::syukeiHooks();
        // Each hook copies its hand-over into a member, so that the tests can read it after the
        // click has returned. The lambdas hold this; the base destructor resets the hooks, so none
        // of them outlives the fixture.
        h.showGraph = [this](const aggregation::GraphHandOver& g) { graph = g; };
        h.showPrint = [this](const aggregation::PrintHandOver& p) { print = p; };
        h.showUchiwake = [this](const aggregation::UchiwakeHandOver& u) { uchiwake = u; };
    }
    aggregation::GraphHandOver graph;
    aggregation::PrintHandOver print;
    aggregation::UchiwakeHandOver uchiwake;
};

TEST_F(SyukeiHandOverTest, AMonthAgainstThePreviousOneWithoutAccounts) {
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 3), .amount = 10000});
    open();
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 6月");
    driver.click(w->opt3(0));
    driver.click(w->imgToolIcon(5));
    driver.click(w->imgToolIcon(0));
    EXPECT_EQ(graph.opt, 0);
    // The hand-over has its own numbers for the comparison: the previous period is 2 here and the
    // budget is 1 in the next test, while the window's mHikakuMode is 0 for the previous period.
    EXPECT_EQ(graph.hikakuMode, 2);
    EXPECT_EQ(graph.syori, 0);
    ASSERT_TRUE(graph.hasTbl[1]);
    EXPECT_EQ(graph.tbl[1][1], 12000);
    ASSERT_TRUE(graph.hasPreTbl[1]);
    EXPECT_EQ(graph.preTbl[1][1], 10000);
    // Slot 1 holds the expenses by category code, slot 2 the accounts by position. Without
    // accounts, slot 2 is marked absent in both tables.
    EXPECT_FALSE(graph.hasTbl[2]);
    EXPECT_FALSE(graph.hasPreTbl[2]);
    EXPECT_EQ(graph.outJun, w->mOutJun);

    driver.click(w->imgToolIcon(1));
    EXPECT_EQ(print.opt1, 0);
    EXPECT_FALSE(print.hasTbl);
    EXPECT_EQ(print.inJun, w->mInJun);

    // 食費 (second in display order) has 外食: its breakdown opens with the
    // comparison and the run's totals.
    w->grdKikanSyukei(0).select(2, 0);
    driver.dblClick(w->grdKikanSyukei(0));
    EXPECT_EQ(uchiwake.opt, 1);
    EXPECT_EQ(uchiwake.mode, 0);
    EXPECT_EQ(uchiwake.kikan, 1);
    EXPECT_EQ(uchiwake.outSum1, 12000);
    ASSERT_GE(uchiwake.order.size(), 3u);
}

TEST_F(SyukeiHandOverTest, TheBudgetComparisonAndTheCardsWithoutCards) {
    addAccount(1, "普通預金", 5000);
    open();
    driver.click(w->optKikan(2));
    driver.click(w->opt3(1));
    driver.click(w->imgToolIcon(5));
    driver.click(w->imgToolIcon(0));
    EXPECT_EQ(graph.hikakuMode, 1);
    ASSERT_TRUE(graph.hasTbl[2]);
    EXPECT_EQ(graph.tbl[2][0], 5000);
    EXPECT_TRUE(graph.hasPreTbl[2]);
    w->grdKikanSyukei(0).select(2, 0);
    driver.dblClick(w->grdKikanSyukei(0));
    // The budget comparison does not reach the breakdown: it gets 2, the number mHikakuMode has
    // while 比較しない is picked.
    EXPECT_EQ(uchiwake.mode, 2);

    // The ledger has no card entry. The run still lets print open, and the hand-over arrives with
    // kind 2 but without a table.
    driver.click(w->Opt2(2));
    driver.click(w->imgToolIcon(5));
    driver.click(w->imgToolIcon(1));
    EXPECT_EQ(print.opt1, 2);
    EXPECT_FALSE(print.hasTbl);
}

}  // namespace
}  // namespace syukeitest
