// Free rows in the window: picked through the category relay, deleted, packed
// and stored by a run, and listed again at the next visit.
#include <gtest/gtest.h>

#include "shell/basIni.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

class SyukeiJiyuTest : public SyukeiTest {
  protected:
    SyukeiJiyuTest() {
        addCategories();
        addCategory(1, 1, 2, 1, 0, "家賃", 1);
        aggregation::syukeiHooks().showHimokuPicker = [this](forms::Form&) { ++pickerShown; };
    }

    // A pick arriving from the category window for the current row.
    void pick(int16_t code1, int16_t code2, int16_t code3, const std::string& name) {
        int16_t syori = 0, kind = 1, c0 = code1, c1 = code2, c2 = code3, pack = 0, days = 0;
        std::string message = name, tani;
        w->TekiyouNotify(syori, message, kind, c0, c1, c2, tani, pack, days);
    }

    // A double click on a row of the free list, as the user asks for a pick.
    void askPick(int32_t row) {
        w->grdKikanSyukei(0).select(row, 0);
        driver.dblClick(w->grdKikanSyukei(0));
    }

    std::string stored(const std::string& key) const {
        return ini::ReadIniStr("自由集計", key, "", 256, aggregation::JiyuPath());
    }

    int pickerShown = 0;
};

TEST_F(SyukeiJiyuTest, RowsAddedDeletedAndRunAreStoredInListOrder) {
    addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 6, 5), .amount = 800});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 6, 5), .amount = 70000});
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 6, 5), .amount = 300});
    open();
    driver.click(w->Opt2(1));
    ASSERT_TRUE(w->picCmdBase.visible());
    EXPECT_EQ(w->grdKikanSyukei(0).rows(), 2);  // the header and the adding row

    askPick(1);
    EXPECT_EQ(pickerShown, 1);
    pick(1, 1, 0, "外食");
    askPick(2);
    pick(2, 0, 0, "住居費");
    askPick(3);
    pick(3, 0, 0, "雑費");
    EXPECT_EQ(w->grdKikanSyukei(0).rows(), 5);
    // 外食's own 費目 cannot join it.
    askPick(4);
    driver.expectBox(1, "この費目は集計に矛盾をきたします！");
    pick(1, 0, 0, "食費");

    w->grdKikanSyukei(0).select(2, 0);
    driver.click(w->imgEditT(0));
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(2, 0), "雑費");
    driver.click(w->imgToolIcon(5));
    ASSERT_TRUE(w->graphActive());
    EXPECT_EQ(stored("摘要数"), "2");
    EXPECT_EQ(stored("摘要1"), "1,1,1,0");
    EXPECT_EQ(stored("摘要2"), "1,3,0,0");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 1), "800");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(2, 1), "300");
    EXPECT_EQ(w->grdTotal(0).textMatrix(0, 1), "1,100");
    EXPECT_EQ(w->grdKikanSyukei(0).rowData(2), 2);

    // A new row has no figure yet: graph and print wait for the next run.
    askPick(3);
    pick(2, 1, 0, "家賃");
    EXPECT_FALSE(w->graphActive());

    // The next visit lists the rows of the last run, not the unsaved one.
    w->unload();
    open();
    driver.click(w->Opt2(1));
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 0), "外食");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(2, 0), "雑費");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(3, 0), "");
}

TEST_F(SyukeiJiyuTest, AnEmptiedListIsNotRunAndKeepsTheFile) {
    open();
    driver.click(w->Opt2(1));
    askPick(1);
    pick(3, 0, 0, "雑費");
    driver.click(w->imgToolIcon(5));
    ASSERT_EQ(stored("摘要数"), "1");
    w->grdKikanSyukei(0).select(1, 0);
    driver.click(w->imgEditT(0));
    driver.expectBox(1, "集計する費目がありません");
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(stored("摘要数"), "1");
    // The deleted row fades graph and print.
    EXPECT_FALSE(w->graphActive());
}

TEST_F(SyukeiJiyuTest, APickArrivingWhileAnotherKindIsShownChangesNothing) {
    open();
    driver.click(w->Opt2(1));
    askPick(1);
    driver.click(w->Opt2(0));
    driver.click(w->imgToolIcon(5));
    const std::string before = w->grdKikanSyukei(0).textMatrix(1, 0);
    w->grdKikanSyukei(0).select(1, 0);
    pick(3, 0, 0, "雑費");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 0), before);
    EXPECT_EQ(w->mJiyuCnt, 0);
    EXPECT_EQ(stored("摘要数"), "");
}

TEST_F(SyukeiJiyuTest, FreeRowsCompareWithThePreviousMonth) {
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 6, 5), .amount = 3000});
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 5, 5), .amount = 5000});
    open();
    driver.click(w->Opt2(1));
    askPick(1);
    pick(3, 0, 0, "雑費");
    driver.click(w->optKikan(1));
    choose(w->cmb2(0), "2002年 6月");
    driver.click(w->opt3(0));
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 0), "雑費");
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 1), "3,000");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 2), "5,000");
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 3), "2,000");
    // The empty adding row gets no difference.
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(2, 3), "");
}

}  // namespace
}  // namespace syukeitest
