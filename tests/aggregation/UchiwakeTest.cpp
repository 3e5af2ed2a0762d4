// The breakdowns of a 費目 by 内訳 and of a 内訳 by 内訳２, opened from the
// period tab: their lists beside the preceding month or the previous fiscal
// year, the totals pane, the way down and back, and their graphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregation/SyukeiLinks.h"
#include "aggregation/graph_frm.h"
#include "aggregation/syukei2_frm.h"
#include "aggregation/syukei3_frm.h"
#include "data/NendoSwitch.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

// Checks the two breakdown windows end to end by driving the forms and reading back grid cells,
// pane texts and chart data. The constructor adds the categories and links the windows before a
// test double-clicks its way into them, and the destructor closes them because they are reached
// through global accessors and would otherwise stay open for the next test. Ledger lines must be
// written before openFood, which runs the aggregation and leaves the first breakdown open. From
// there a test double-clicks a row to go one level deeper.
class UchiwakeTest : public SyukeiTest {
  protected:
    UchiwakeTest() {
        addCategories();
        addCategory(1, 1, 1, 2, 0, "弁当", 2);  // 食費's second 内訳, without 内訳２
        aggregation::LinkSyukeiWindows();
    }
    ~UchiwakeTest() override { aggregation::CloseUchiwakeWindows(); }

    // Runs the period tab and double-clicks 食費 (second expense row).
    aggregation::syukei2_frm& openFood(int16_t kikan, int16_t hikaku) {
        open();
        // In these tests kikan 1 is a month and 2 the fiscal year; hikaku 0 compares with the
        // preceding period and 2 compares with nothing.
        driver.click(w->optKikan(kikan));
        // Only the month run needs a choice from the list; the year run covers the whole fiscal
        // year.
        if (kikan == 1) choose(w->cmb2(0), "2002年 6月");
        driver.click(w->opt3(hikaku));
        driver.click(w->imgToolIcon(5));
        w->grdKikanSyukei(0).select(2, 0);
        driver.dblClick(w->grdKikanSyukei(0));
        return aggregation::theSyukei2Frm();
    }

    // The texts the totals pane printed, top to bottom.
    static std::vector<std::string> paneTexts(const forms::PictureBox& p) {
        std::vector<std::string> out;
        // The drawing can hold items other than text; get_if gives null for those, so only the
        // printed strings are kept, in drawing order.
        for (const draw::Item& item : p.drawing())
            if (const auto* t = std::get_if<draw::Text>(&item)) out.push_back(t->text);
        return out;
    }
};

TEST_F(UchiwakeTest, AMonthBesideThePreviousOneDownToTheSecondLevelAndBack) {
    // The three June lines sit on three levels: 3,000 on 食費 itself, 12,000 on 外食 and 800 on ランチ
    // below it. Each level must sum what lies beneath it, so 外食 shows 12,000 + 800 = 12,800 and 食費
    // as a whole 15,800.
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 3000});
    addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 6, 4), .amount = 12000});
    addLine(
        {.kind = 1, .code1 = 1, .code2 = 1, .code3 = 1, .date = day(2002, 6, 5), .amount = 800});
    addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 5, 4), .amount = 10000});
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 6, 25), .amount = 250000});
    aggregation::syukei2_frm& s2 = openFood(1, 0);
    ASSERT_TRUE(s2.visible());
    EXPECT_EQ(s2.caption(), "内訳集計");
    EXPECT_EQ(s2.Label1.caption(), "食費の集計");
    EXPECT_EQ(s2.Label3.caption(), "2002年6月1日～2002年6月30日");
    forms::FlexGrid& g2 = s2.grdSyukei2;
    EXPECT_EQ(g2.rows(), 19);
    EXPECT_EQ(g2.cols(), 3);
    EXPECT_EQ(g2.textMatrix(0, 2), "前月利用金額");
    // Row 1 is the 費目's own row and holds only what was booked without a 内訳, so 3,000 and not the
    // 15,800 of the whole 費目.
    EXPECT_EQ(g2.textMatrix(1, 0), "食費");
    EXPECT_EQ(g2.textMatrix(1, 1), "3,000");
    EXPECT_EQ(g2.textMatrix(2, 0), "外食");
    EXPECT_EQ(g2.textMatrix(2, 1), "12,800");
    EXPECT_EQ(g2.textMatrix(2, 2), "10,000");
    EXPECT_EQ(g2.textMatrix(3, 0), "弁当");
    EXPECT_NE(g2.cell(forms::CellProp::BackColor, 1, 2), 0);
    // The three labels are drawn first and the amounts after them. The last two amounts agree
    // because 食費 is the only expense in June.
    EXPECT_EQ(paneTexts(s2.p3),
              (std::vector<std::string>{" 実 収 入 合 計", " 実 支 出 合 計", "  費 目 合 計",
                                        "250,000", "15,800", "15,800"}));

    // Its graph: the 内訳 level against the previous month.
    driver.click(s2.imgSubToolIcon(0));
    aggregation::graph_frm& graph = aggregation::theGraphFrm();
    ASSERT_TRUE(graph.visible());
    EXPECT_EQ(graph.mSyori, 1);
    EXPECT_EQ(graph.mHikakuMode, 2);
    // Point 2 of the chart is grid row 2, 外食, with the same 12,800.
    EXPECT_EQ(graph.Grh.chartData().value(2, 1), 12800);
    EXPECT_EQ(graph.owner(), &s2);
    // The same graph window serves both levels, so it is unloaded here before the second level
    // opens it again.
    graph.unload();

    // An empty row does nothing; 弁当 has no 内訳２.
    g2.select(10, 0);
    driver.dblClick(g2);
    g2.select(3, 0);
    // The box has to be announced before the double click that raises it.
    driver.expectBox(1, "内訳２データがありません");
    driver.dblClick(g2);
    EXPECT_FALSE(aggregation::theSyukei3Frm().loaded());

    g2.select(2, 0);
    driver.dblClick(g2);
    aggregation::syukei3_frm& s3 = aggregation::theSyukei3Frm();
    ASSERT_TRUE(s3.visible());
    // The first breakdown stays loaded but disabled while the second is open; the return button
    // below enables it again.
    EXPECT_FALSE(s2.enabled());
    EXPECT_EQ(s3.caption(), "内訳２集計");
    EXPECT_EQ(s3.Label1.caption(), "外食の集計");
    forms::FlexGrid& g3 = s3.grdSyukei3;
    EXPECT_EQ(g3.textMatrix(0, 0), "内訳２");
    EXPECT_EQ(g3.rows(), 19);
    // As on the level above, row 1 holds what was booked on 外食 itself. The 800 of ランチ is left out
    // of it and stands in row 2, and both add up to the 12,800 of the 内訳 total.
    EXPECT_EQ(g3.textMatrix(1, 1), "12,000");
    EXPECT_EQ(g3.textMatrix(1, 2), "10,000");
    EXPECT_EQ(g3.textMatrix(2, 0), "ランチ");
    EXPECT_EQ(g3.textMatrix(2, 1), "800");
    // This pane has one label and one amount more than the level above. The new label comes after
    // the expense total, so the labels are no longer all in front of the amounts.
    EXPECT_EQ(paneTexts(s3.p3),
              (std::vector<std::string>{" 実 収 入 合 計", " 実 支 出 合 計", "  費 目 合 計",
                                        "250,000", "15,800", "  内 訳 合 計", "15,800", "12,800"}));
    driver.click(s3.imgSubToolIcon(0));
    EXPECT_EQ(graph.mSyori, 2);
    // Opened from the second level the graph has no owner, unlike from the first, where the
    // breakdown window owns it.
    EXPECT_EQ(graph.owner(), nullptr);
    EXPECT_EQ(graph.Grh.chartData().value(2, 1), 800);
    graph.unload();

    // Returning unloads the second level for good and gives the first one back to the user.
    driver.click(s3.btnRet);
    EXPECT_FALSE(s3.loaded());
    EXPECT_TRUE(s2.enabled());
}

TEST_F(UchiwakeTest, WithoutComparisonTwoColumnsAndAGraphWithoutOne) {
    // This is the largest amount an int32_t can hold. It is shown as nine # signs in the grid and
    // in the pane instead of a cut number.
    addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 6, 4), .amount = 2147483647});
    aggregation::syukei2_frm& s2 = openFood(2, 2);
    ASSERT_TRUE(s2.visible());
    EXPECT_EQ(s2.grdSyukei2.cols(), 2);
    EXPECT_EQ(s2.grdSyukei2.textMatrix(2, 1), "#########");
    const std::vector<std::string> pane = paneTexts(s2.p3);
    // The size is asserted first because the next lines index the vector; entries 0 to 2 are
    // labels, 3 is the income, 4 the expenses and 5 the 費目 total.
    ASSERT_EQ(pane.size(), 6u);
    EXPECT_EQ(pane[4], "#########");
    EXPECT_EQ(pane[5], "#########");
    EXPECT_EQ(s2.GraphData().hikakuMode, 0);
    EXPECT_FALSE(s2.GraphData().hasPreTbl[1]);
}

TEST_F(UchiwakeTest, ALongListGrowsTheGrid) {
    // Codes 3 to 20 join 外食 (1) and 弁当 (2), which makes 20 内訳.
    for (int16_t c = 3; c <= 20; ++c) addCategory(1, 1, 1, c, 0, "内訳" + std::to_string(c), c);
    aggregation::syukei2_frm& s2 = openFood(2, 2);
    ASSERT_TRUE(s2.visible());
    // The 費目 itself and 20 内訳.
    EXPECT_EQ(s2.grdSyukei2.rows(), 22);
    EXPECT_EQ(s2.grdSyukei2.textMatrix(21, 0), "内訳20");
}

TEST_F(UchiwakeTest, TheYearBesideThePreviousFiscalYear) {
    {
        // While this object lives, the data calls work on fiscal year 2001. The block ends before
        // the 9,000 line is added, so that line goes to 2002 again.
        data::NendoSwitch previous(2001);
        data::OpenStart();
        // The comparison needs the previous year's start record, not just its ledger lines; it
        // names the year and its first day, 1 April 2001.
        data::PackStart({2001, 2001, 4, 1}, data::gStartBlk.Rec);
        data::WriteStart();
        ASSERT_EQ(data::gBtrStat, 0);
        data::OpenSuitou();
        addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2001, 9, 1), .amount = 7000});
        // February 2002 still belongs to fiscal 2001, which ends on 31 March 2002, so 7,000 + 500
        // = 7,500 is compared.
        addLine({.kind = 1,
                 .code1 = 1,
                 .code2 = 1,
                 .code3 = 1,
                 .date = day(2002, 2, 1),
                 .amount = 500});
    }
    addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 9, 1), .amount = 9000});
    aggregation::syukei2_frm& s2 = openFood(2, 0);
    ASSERT_TRUE(s2.visible());
    EXPECT_EQ(s2.Label3.caption(), "2002年4月1日～2003年3月31日");
    EXPECT_EQ(s2.grdSyukei2.textMatrix(0, 2), "前年利用金額");
    EXPECT_EQ(s2.grdSyukei2.textMatrix(2, 1), "9,000");
    EXPECT_EQ(s2.grdSyukei2.textMatrix(2, 2), "7,500");
    EXPECT_EQ(s2.GraphData().hikakuMode, 3);
    // Reading the previous year must leave the open year as it was.
    EXPECT_EQ(data::gNendo, 2002);
    s2.grdSyukei2.select(2, 0);
    driver.dblClick(s2.grdSyukei2);
    aggregation::syukei3_frm& s3 = aggregation::theSyukei3Frm();
    ASSERT_TRUE(s3.visible());
    // One level down the 7,500 splits into 7,000 on 外食 itself and 500 on ランチ.
    EXPECT_EQ(s3.grdSyukei3.textMatrix(1, 2), "7,000");
    EXPECT_EQ(s3.grdSyukei3.textMatrix(2, 2), "500");
    // The open year's ledger is read again after each comparison.
    EXPECT_EQ(s3.grdSyukei3.textMatrix(1, 1), "9,000");
}

}  // namespace
}  // namespace syukeitest
