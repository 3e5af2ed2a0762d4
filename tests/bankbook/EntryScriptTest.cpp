// Lines entered in the bank book's grid as the household does it: by keys
// only, by mouse only, across hidden columns, past read-only lines, out of
// the 費目 cell, and an account registered from the in-cell list.
#include "tests/bankbook/EntryFixture.h"

namespace banktest {
namespace {

TEST_F(EntryTest, ALineByKeysOnlyIsOnFileAfterLeavingTheMonth) {
    bankbook::frmSuitouK& f = openView();
    ASSERT_EQ(f.inputMode(), 0);
    // Account 普通 shown: the line takes it.
    f.cboKouza.setListIndex(1);
    ASSERT_EQ(f.kouzaCode(), 1);
    ASSERT_EQ(f.grdSuitou.row(), 1);
    f.grdSuitou.setFocus();
    driver.key(f.grdSuitou, kRight);  // 月, pre-filled with June
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Tuki));
    EXPECT_EQ(cell(f, 1, Col::Tuki), "6");
    driver.key(f.grdSuitou, kEnter);  // 日付, pre-filled with the 15th
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Hiduke));
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "15");
    driver.type(f.grdSuitou, "20");
    driver.key(f.grdSuitou, kEnter);
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Himoku));
    ASSERT_TRUE(f.cboInput.visible());
    driver.type(f.cboInput, "しょ");
    EXPECT_EQ(listItems(f.cboInput), std::vector<std::string>{"食費"});
    driver.key(f.cboInput, kDown);
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(cell(f, 1, Col::Himoku), "食費");
    // An expense: on to 支出.
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Sisyutu));
    driver.type(f.grdSuitou, "1500");
    driver.key(f.grdSuitou, kEnter);
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Himoku));
    const data::SuitouLine& l = lineOf(f, 1);
    EXPECT_EQ(l.date, rt::DateSerial(2002, 6, 20));
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.code1, 3);
    EXPECT_EQ(l.amount, 1500);
    EXPECT_EQ(l.kouzaCode, 1);
    EXPECT_EQ(rt::Trim(l.unit), "個");
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "1,500");
    EXPECT_EQ(cell(f, 1, Col::Kouza), "普通");
    // No opening balance: the expense alone.
    EXPECT_EQ(cell(f, 1, Col::Zandaka), "-1,500");
    EXPECT_EQ(f.mHenkouFlg, 1);

    driver.click(f.ssBtnMonth(1));
    driver.click(f.ssBtnMonth(0));
    ASSERT_EQ(f.mLineCnt, 1);
    EXPECT_EQ(f.mLines[1].amount, 1500);
    EXPECT_EQ(f.mLines[1].kouzaCode, 1);
    EXPECT_EQ(f.mLines[1].date, rt::DateSerial(2002, 6, 20));
}

}  // namespace
}  // namespace banktest
