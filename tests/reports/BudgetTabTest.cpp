// The budget tab: amounts typed for the year or a month, their totals, the
// save when the tab or the mode is left, what a save replaces, a save that
// fails part-way, and the keys and rows that take no amount.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/reports/BudgetFixture.h"

namespace budgettest {
namespace {

TEST_F(BudgetTest, AYearAmountFillsTheTwelveMonthsAndIsKeptWhenTheTabIsLeft) {
    addCategories();
    open();
    clickTab(2);
    // Rows: 給与, 雑収入, then the expenses in display order 雑費, 食費, 住居費.
    ASSERT_EQ(grid(0).rows(), 6);
    EXPECT_EQ(grid(0).textMatrix(1, 0), "給与");
    EXPECT_EQ(grid(0).textMatrix(3, 0), "雑費");
    EXPECT_EQ(grid(1).textMatrix(0, 0), "2002/4");
    EXPECT_EQ(grid(1).textMatrix(0, 11), "2003/3");

    enter(grid(0), "25000");
    EXPECT_EQ(monthRow(1), std::vector<std::string>(12, "25,000"));
    EXPECT_EQ(grid(0).textMatrix(1, 1), "25,000");
    EXPECT_EQ(grid(2).textMatrix(1, 0), "300,000");
    EXPECT_EQ(totals(1).textMatrix(0, 0), "25,000");
    EXPECT_EQ(totals(2).textMatrix(0, 0), "300,000");

    // Enter went down to 雑収入: 0 in its empty year cell changes nothing.
    ASSERT_EQ(grid(0).row(), 2);
    enter(grid(0), "0");
    EXPECT_EQ(grid(0).textMatrix(2, 1), "");
    EXPECT_EQ(monthRow(2), std::vector<std::string>(12, "0"));

    // 食費 spends more than comes in: negative month totals.
    enter(grid(0), "");
    enter(grid(0), "30000");
    EXPECT_EQ(totals(1).textMatrix(0, 5), "-5,000");
    EXPECT_EQ(totals(2).textMatrix(0, 0), "-60,000");

    // One month of 住居費 changed in the month grid.
    clickCell(grid(1), 5, 2);
    enter(grid(1), "80000");
    EXPECT_EQ(grid(1).textMatrix(5, 2), "80,000");
    EXPECT_EQ(grid(2).textMatrix(5, 0), "80,000");
    EXPECT_EQ(totals(1).textMatrix(0, 2), "-85,000");

    clickTab(0);
    EXPECT_EQ(recordsOf(0, 1).size(), 12u);
    EXPECT_EQ(recordsOf(0, 2).size(), 0u);
    EXPECT_EQ(recordsOf(1, 1).size(), 12u);
    const auto housing = recordsOf(1, 2);
    ASSERT_EQ(housing.size(), 12u);
    int zeros = 0;
    for (const reports::YosanRec& r : housing) {
        if (r.amount == 0) ++zeros;
        if (r.month == 6) {
            EXPECT_EQ(r.amount, 80000);
        }
    }
    EXPECT_EQ(zeros, 11);

    // Coming back shows what was kept; 0 in a year cell that showed an
    // amount clears the row.
    clickTab(2);
    EXPECT_EQ(grid(0).textMatrix(1, 1), "25,000");
    EXPECT_EQ(grid(0).textMatrix(5, 1), "");
    EXPECT_EQ(grid(2).textMatrix(4, 0), "360,000");
    clickCell(grid(0), 1, 1);
    enter(grid(0), "0");
    EXPECT_EQ(monthRow(1), std::vector<std::string>(12, "0"));
    EXPECT_EQ(grid(0).textMatrix(1, 1), "");
    w->unload();
    EXPECT_EQ(recordsOf(0, 1).size(), 0u);
    EXPECT_EQ(recordsOf(1, 1).size(), 12u);
}

}  // namespace
}  // namespace budgettest
