// The chart of the aggregation on the two-year fixture: the series, their
// labels and the grid rows they come from, per kind and option; the month
// categories; what counts as a figure.
#include <gtest/gtest.h>

#include "envreports/KankyoHandOver.h"
#include "envreports/SyukeiHooks.h"
#include "envreports/frmKGraph.h"
#include "tests/envreports/SyukeiFixture.h"

namespace {

using envreports::frmKankyoSyukei;
using envreports::frmKGraph;

class ChartTest : public syukeitest::TwoYearTest {
  protected:
    // Puts the hooks back after each test, since they are global and a replacement made in one
    // test would otherwise still be in force in the next.
    ~ChartTest() override { envreports::ResetSyukeiHooks(); }

    // Shows the chart of the kind shown, runs `look` on it and closes it.
    void chart(frmKankyoSyukei& w, const std::function<void(frmKGraph&)>& look) {
        // The handler is registered before the click that opens the chart, because it runs during
        // that click. The flag shows that it ran: without it, a chart that did not open would skip
        // every check in `look` and the test would still pass.
        bool shown = false;
        driver.onModal("frmKGraph", [&](forms::Form& f) {
            auto& g = dynamic_cast<frmKGraph&>(f);
            shown = true;
            look(g);
            driver.click(g.Btn(0));
        });
        driver.click(w.imgSubToolIcon(1));
        EXPECT_TRUE(shown);
    }
};

struct Series {
    const char* label;
    std::vector<double> first3;  // April to June
};

TEST_F(ChartTest, EachKindAndOptionChartsItsRowsAgainstTheYearBefore) {
    struct Case {
        int16_t kind;
        int16_t option;
        std::vector<Series> series;
        const char* unit;  // nullptr: the unit labels are hidden
        bool optionsShown;
    };
    // The figures are those of the grid, already rounded there. A can weighs in at 0.1 each, so 30
    // bought give 3, last year's 7 recycled give 0.7 and chart as 1, and 4 thrown away give 0.4
    // and chart as 0. In kind 4 May's 4.2 is 1.2 of milk plus 3.0 of cans.
    const Case cases[] = {
        {0, 0, {{"牛乳(本)", {0, 3, 2}}}, nullptr, false},
        {1, 0, {{"本年度", {0, 3, 2}}, {"前年度", {0, 1, 0}}}, "本", true},
        {1, 1, {{"本年度", {0, 300, 200}}, {"前年度", {0, 100, 0}}}, "円", true},
        // The first option charts the weight, the list's second entry.
        {2, 0, {{"本年度  重量", {4, 0, 0}}, {"前年度  重量", {1, 0, 0}}}, "Kg", true},
        {2, 1, {{"本年度 ＣＯ2", {2, 0, 0}}, {"前年度 ＣＯ2", {1, 0, 0}}}, "Kg", true},
        {3,
         0,
         {{"本年度   購入", {0, 30, 0}},
          {"本年度 ﾘｻｲｸﾙ", {0, 10, 0}},
          {"本年度 捨てた", {0, 4, 0}},
          {"前年度   購入", {0, 0, 0}},
          {"前年度 ﾘｻｲｸﾙ", {0, 7, 0}},
          {"前年度 捨てた", {0, 0, 0}}},
         "個",
         true},
        {3,
         1,
         {{"本年度   購入", {0, 3, 0}},
          {"本年度 ﾘｻｲｸﾙ", {0, 1, 0}},
          {"本年度 捨てた", {0, 0, 0}},
          {"前年度   購入", {0, 0, 0}},
          {"前年度 ﾘｻｲｸﾙ", {0, 1, 0}},
          {"前年度 捨てた", {0, 0, 0}}},
         "Kg",
         true},
        {4, 0, {{"ＣＯ2", {2, 4.2, 0.8}}, {"窒素", {0.4, 0, 0}}}, "Kg", false},
    };
    frmKankyoSyukei& w = openWindow();
    pickMilk(w, driver);
    // One window serves all cases in turn, so each kind is charted with whatever the kinds before
    // it left behind.
    for (const Case& c : cases) {
        driver.click(w.opt(c.kind));
        chart(w, [&](frmKGraph& g) {
            // Option 0 is not clicked: those cases check what the chart shows on opening, also
            // right after a chart that was closed on option 1.
            if (c.option != 0) driver.click(g.opt(c.option));
            const forms::ChartData& data = g.Grh.chartData();
            EXPECT_EQ(data.chartType(), forms::kChart2dBar);
            EXPECT_EQ(data.rowCount(), 12);
            // A failed ASSERT leaves this lambda and not the test, so the chart is still closed
            // and the next case runs. It also guards the indexing of the series below.
            ASSERT_EQ(data.columnCount(), static_cast<int>(c.series.size()))
                << "kind " << c.kind << " option " << c.option;
            for (size_t s = 0; s < c.series.size(); ++s) {
                const auto& series = data.series()[s];
                EXPECT_EQ(series.label, c.series[s].label) << "kind " << c.kind;
                // The chart data counts series and months from 1, the expected lists from 0: April
                // of the first series is value(1, 1) and first3[0].
                for (int m = 0; m < 3; ++m)
                    EXPECT_NEAR(data.value(static_cast<int>(s) + 1, m + 1), c.series[s].first3[m],
                                1e-4)
                        << series.label << " month " << m;
            }
            EXPECT_EQ(g.Frame1.visible(), c.optionsShown);
            EXPECT_EQ(g.lblYTani.visible(), c.unit != nullptr);
            if (c.unit != nullptr) {
                EXPECT_EQ(g.lblYTani.caption(), c.unit);
            }
            // Kinds 1 and 3 name the chosen item; the others their own
            // figures, never the item a kind before had chosen.
            const std::string named = c.kind == 0   ? "【 購入量 】"
                                      : c.kind == 2 ? "【 生ごみ 】"
                                      : c.kind == 4 ? "【 ＣＯ２排出量 】"
                                                    : w.lblPackName.caption();
            EXPECT_EQ(g.lblName.caption(), named) << "kind " << c.kind;
        });
    }
}

TEST_F(ChartTest, TheCategoriesAreTheMonthsFromTheStartOfTheYear) {
    struct Case {
        int month, day;
        std::vector<std::string> labels;
    };
    // A year from 21 April 2002 ends on 20 April 2003 and touches April twice, so it has 13
    // categories and the start month stands at both ends.
    const Case cases[] = {
        {4,
         1,
         {"4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "1月", "2月", "3月"}},
        {4,
         21,
         {"4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "1月", "2月", "3月",
          "4月"}},
        {1,
         1,
         {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
    };
    for (const Case& c : cases) {
        data::SetStartGlobals(2002, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day));
        frmKankyoSyukei& w = openWindow();
        driver.click(w.opt(2));
        chart(w, [&](frmKGraph& g) {
            const forms::ChartData& data = g.Grh.chartData();
            ASSERT_EQ(data.rowCount(), static_cast<int>(c.labels.size()));
            for (size_t r = 0; r < c.labels.size(); ++r)
                EXPECT_EQ(data.rowLabelAt(static_cast<int>(r) + 1), c.labels[r]);
        });
        // Unloaded so that the next case opens the window under its own start date.
        w.unload();
    }
}

TEST(GridValueTest, SeparatorsAreIgnoredAndWhatIsNoNumberIsZero) {
    // Cells hold display text. A row without a coefficient has empty months and 係数未登録 as its
    // total, and both must count as zero.
    const std::pair<const char*, float> cases[] = {
        {"12,345", 12345.0f}, {"1,234.56", 1234.56f}, {"係数未登録", 0.0f},
        {"", 0.0f},           {"-1,200", -1200.0f},   {"2.00", 2.0f},
    };
    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ(envreports::GridValue(text), value) << text;
}

}  // namespace
