// The trend line graph opened from the trend tab through the program's
// registration: the axis rounding, ticked rows drawn as lines with the list
// as legend, the refusal with nothing ticked, and what it leaves at closing.
#include <gtest/gtest.h>

#include "aggregation/GraphHooks.h"
#include "aggregation/basSyukeiSuii.h"
#include "reports/LineGraphBook.h"
#include "reports/Reports.h"
#include "reports/frmLineGraph.h"
#include "tests/aggregation/BudgetFixture.h"

namespace budgettest {
namespace {

// Drives the line graph window the way a user does: ledger lines are added, the trend is run, rows
// are ticked and the draw button is clicked, after which the chart's columns, axis and colours are
// read back. The axis rounding is tested separately, as its results explain the axis ends seen in
// the window. The window is a single shared object reached through hooks that the fixture
// installs, so the fixture has to unload it and reset the hooks after a test.
TEST(SubRoundScaleTest, RoundsTheEndsAndMakesANegativeRangeSymmetric) {
    struct Case {
        int32_t max, min, wantMax, wantMin;
        const char* what;
    };
    // Once the minimum is negative, both ends take the larger rounded magnitude: 80,000 and
    // -150,000 give 200,000 and -200,000. Rounding 2,100,000,000 up would give 3,000,000,000,
    // which no 32-bit value holds, so the ends stop at 2,000,000,000 either way.
    const Case cases[] = {
        {123456, 0, 200000, 0, "the first digit goes up"},
        {980000, 0, 1000000, 0, "9 becomes a new digit"},
        {300000, 0, 300000, 0, "a round maximum stays"},
        {5, 0, 5, 0, "one digit stays"},
        {0, 0, 0, 0, "all 0"},
        {80000, -150000, 200000, -200000, "the larger magnitude sets both ends"},
        {450000, -12000, 500000, -500000, "the smaller magnitude follows the maximum"},
        {2100000000, 0, 2000000000, 0, "a maximum past two thousand million is cut"},
        {0, -2100000000, 2000000000, -2000000000, "so is a minimum below minus that"},
        {0, -2147483647 - 1, 2000000000, -2000000000, "the lowest 32-bit balance"},
    };
    for (const Case& c : cases) {
        int32_t max = c.max;
        int32_t min = c.min;
        reports::SubRoundScale(max, min);
        EXPECT_EQ(max, c.wantMax) << c.what;
        EXPECT_EQ(min, c.wantMin) << c.what;
    }
}

class LineGraphTest : public BudgetTest {
  protected:
    LineGraphTest() {
        reports::RegisterReports();
        addCategories();
        addAccount(1, "普通預金", 100000);
    }
    // A test may end with the window still open. Since the next test gets the same object, it is
    // unloaded here, before the hooks are reset.
    ~LineGraphTest() override {
        if (graph().loaded()) graph().unload();
        aggregation::ResetGraphHooks();
    }
    static reports::frmLineGraph& graph() { return reports::theLineGraph(); }

    // Icon 5 runs the trend and has to come before icon 0, which opens the graph. A failed ASSERT
    // leaves only this helper, not the calling test.
    void openGraph() {
        open();
        clickTab(1);
        driver.click(w->imgToolIcon(5));
        driver.click(w->imgToolIcon(0));
        ASSERT_TRUE(graph().loaded());
        ASSERT_TRUE(graph().visible());
    }

    // Clicks the check box of list row r.
    void tick(int32_t r) {
        // Column 1 holds both the name and its check box. The click lands a little inside the left
        // edge, halfway down the row.
        const forms::CellBox box = graph().grdHimokuList.cellRect(r, 1);
        driver.click(graph().grdHimokuList, static_cast<float>(box.left + 60),
                     static_cast<float>(box.top + box.height / 2));
    }
};

TEST_F(LineGraphTest, TwoTickedExpensesBecomeTwoLinesWithTheirSwatches) {
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 3), .amount = 12000});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 6, 3), .amount = 123456});
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 7, 3), .amount = 800});
    openGraph();
    reports::frmLineGraph& g = graph();
    EXPECT_EQ(g.caption(), "年間推移グラフ");
    // A first opening has no stored size: the window keeps its own.
    EXPECT_GT(g.width(), 7905);
    EXPECT_GT(g.height(), 5655);
    // Switches the list to expenses; the window opens on income.
    driver.click(g.optSyukeiKind(1));
    ASSERT_EQ(g.grdHimokuList.rows(), 3);
    // Display order: 雑費, 食費, 住居費.
    EXPECT_EQ(g.grdHimokuList.textMatrix(0, 1), "雑費");
    tick(0);
    tick(1);
    driver.click(g.cmdGraphDraw);
    EXPECT_EQ(g.grhLine.columnCount(), 2);
    EXPECT_EQ(g.grhLine.rowCount(), 12);
    // The axis comes from every expense, 住居費 included.
    EXPECT_EQ(g.grhLine.valueAxisMaximum(), 200000);
    EXPECT_EQ(g.grhLine.valueAxisMinimum(), 0);
    EXPECT_EQ(g.grhLine.valueAxisMajorDivision(), 10);
    EXPECT_EQ(g.lbl.caption(), "（円）");
    EXPECT_EQ(g.grhLine.axisTitle(), "2002/04～2003/03の年間推移");
    // data() and rowLabel() read the selected cell. Column 2 is the second ticked row, 食費, and row
    // 2 is May because the year starts in April.
    g.grhLine.setColumn(2);
    g.grhLine.setRow(2);
    EXPECT_EQ(g.grhLine.data(), "12000");
    EXPECT_EQ(g.grhLine.rowLabel(), "5月");
    // A ticked row's swatch takes the colour of its line, which makes the list the legend; the
    // unticked third row has no colour.
    EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 0, 0), g.grhLine.seriesLineColor(1));
    EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 1, 0), g.grhLine.seriesLineColor(2));
    EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 2, 0), 0);
}

TEST_F(LineGraphTest, AccountsStartUntickedAndDrawingNothingSaysSo) {
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 4, 25), .amount = 999999});
    openGraph();
    reports::frmLineGraph& g = graph();
    tick(0);
    driver.click(g.cmdGraphDraw);
    EXPECT_EQ(g.lbl.caption(), "（万円）");
    // 999,999 rounds to 1,000,000, shown as 100 in units of 10,000.
    EXPECT_EQ(g.grhLine.valueAxisMaximum(), 100);
    driver.click(g.optSyukeiKind(2));
    ASSERT_EQ(g.grdHimokuList.rows(), 1);
    EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::Checked, 0, 1), forms::kCellUnchecked);
    driver.expectBox(forms::kOK, "表示する費目を選んでください。");
    driver.click(g.cmdGraphDraw);
    // The refusal also leaves the chart empty, so the income line drawn before does not stay under
    // the account list.
    EXPECT_EQ(g.grhLine.columnCount(), 0);
    // Read before closing, to compare with the position that closing writes to the ini file. The
    // default of -1 would show a missing entry.
    const int32_t left = g.left();
    driver.click(g.btnClose);
    EXPECT_FALSE(g.loaded());
    EXPECT_TRUE(aggregation::gSuiiTbl.empty());
    EXPECT_EQ(ini::ReadIniInt("折れ線グラフ", "Left", -1, shell::gSuitouIni), left);
}

}  // namespace
}  // namespace budgettest
