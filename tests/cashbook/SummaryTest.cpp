// The category summary pane: the month's sums from the summing engine, kept
// current by the edits in the window.
#include <gtest/gtest.h>

#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace summarytest {
namespace {

class SummaryTest : public WindowTest {
  protected:
    cashbook::frmSuitouG& openWithPane(int32_t d) {
        frm_ = std::make_unique<cashbook::frmSuitouG>();
        shell::SetIniSuitouDisp("0");
        shell::SetIniGekkei("1");
        shell::SetIniInputMode("0");
        shell::SetIniDentaku("0");
        data::gDate = d;
        data::gYear = static_cast<int16_t>(rt::Year(d));
        data::gMonth = static_cast<int16_t>(rt::Month(d));
        data::gDay = static_cast<int16_t>(rt::Day(d));
        frm_->show();
        return *frm_;
    }
};

TEST_F(SummaryTest, PaneShowsTheMonthAndFollowsEdits) {
    storeHimoku(1, 31, "食費", 2);
    storeHimoku(1, 32, "雑費", 1);
    storeHimoku(0, 33, "給料", 1);
    store(line(day(6, 3), 1, 1, 31, 1200));
    store(line(day(6, 4), 1, 0, 33, 5000));
    store(line(day(7, 4), 1, 1, 31, 9999));  // another month
    cashbook::frmSuitouG& f = openWithPane(day(6, 10));
    ASSERT_EQ(f.syukeiDisp(), 1);
    EXPECT_EQ(shell::GetIniGekkei(), "1");
    forms::FlexGrid& rows = f.grdSyukei(1);
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.textMatrix(0, 0), "雑費");  // display order
    EXPECT_EQ(rows.textMatrix(1, 0), "食費");
    EXPECT_EQ(rows.textMatrix(1, 1), "1,200");
    EXPECT_EQ(rows.textMatrix(1, 3), "-1,200");
    EXPECT_EQ(rows.cell(forms::CellProp::ForeColor, 1, 3), 0x0000FF);
    EXPECT_EQ(f.grdSyukei(0).textMatrix(1, 1), "5,000");
    EXPECT_EQ(f.grdSyukei(2).textMatrix(0, 1), "1,200");
    EXPECT_EQ(f.grdSyukei(2).textMatrix(1, 1), "3,800");

    // An edited amount changes the pane by its difference, without a save.
    const int16_t idx = static_cast<int16_t>(f.grdSuitou.rowData(1));
    f.CheckCellValue(ColOf(Item::Sisyutu), idx, "1500");
    f.RefreshSyukeiPane();
    EXPECT_EQ(rows.textMatrix(1, 1), "1,500");
    EXPECT_EQ(f.grdSyukei(2).textMatrix(1, 1), "3,500");

    // Hiding the pane stores the choice.
    f.chkSuitouSyukei_Click();
    EXPECT_EQ(f.syukeiDisp(), 0);
    EXPECT_EQ(shell::GetIniGekkei(), "0");
    EXPECT_FALSE(f.grdSyukei(1).visible());
}

TEST_F(SummaryTest, NoExpenseCategoryShowsTheMessage) {
    cashbook::frmSuitouG& f = openWithPane(day(6, 10));
    EXPECT_TRUE(f.lblGekkeiMsg.visible());
    EXPECT_EQ(f.grdSyukei(1).rows(), 0);
}

// Lines posted from salary slips stand for their slip: the salary when the
// category is named exactly 給与, otherwise the bonus. A category whose name
// only contains 給与 is a slip of its own and is counted, not skipped.
TEST_F(SummaryTest, OnlyTheCategoryNamedKyuyoCountsAsTheSalarySlip) {
    storeHimoku(1, 1, "食費", 1);
    storeHimoku(0, 1, "給与", 1);
    storeHimoku(0, 2, "給与以外", 2);
    data::OpenKyuyo();
    data::OpenKyuyoKingaku();
    for (auto [code1, name] : {std::pair<int16_t, const char*>{1, "給与"}, {2, "給与以外"}}) {
        data::SuitouLine l = line(day(6, 25), code1, 0, code1, 300000);
        l.kyuyoFlg = 1;
        l.sourceCode = 1;
        l.himokuName = name;
        store(l);
    }
    int slips = 0;
    cashbook::suitouHooks().syukeiKyuyoLine = [&](const data::SuitouLine&, std::vector<int32_t>&,
                                                  std::vector<int32_t>&) { ++slips; };
    cashbook::frmSuitouG& f = openWithPane(day(6, 10));
    slips = 0;
    f.RefreshSyukeiPane();
    EXPECT_EQ(slips, 2);
}

}  // namespace
}  // namespace summarytest
}  // namespace cashtest
