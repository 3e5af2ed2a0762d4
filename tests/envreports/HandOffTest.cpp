// What the aggregation window hands to its chart and print dialog: nothing
// when a kind has nothing to show, else the kind's title and tables.
#include <gtest/gtest.h>

#include "envreports/SyukeiHooks.h"
#include "envreports/frmKGraph.h"
#include "envreports/frmPRSELECT2.h"
#include "tests/envreports/SyukeiFixture.h"

namespace {

using envreports::frmKankyoSyukei;

class HandOffTest : public syukeitest::SyukeiTest {
  protected:
    ~HandOffTest() override { envreports::ResetSyukeiHooks(); }
};

// A ledger without categories picked, purchase items or packaging kinds.
TEST_F(HandOffTest, AKindWithNothingToShowSaysSoAndOpensNothing) {
    struct Case {
        int16_t kind;
        int16_t icon;
        const char* message;
    };
    const Case cases[] = {
        {0, 1, "グラフ表示する費目がありません"},     {0, 2, "印刷する費目がありません"},
        {1, 1, "グラフ表示する項目がありません"},     {1, 2, "印刷する項目がありません"},
        {3, 1, "グラフ表示する家庭ごみがありません"}, {3, 2, "印刷する家庭ごみがありません"},
    };
    frmKankyoSyukei& w = openWindow();
    for (const Case& c : cases) {
        driver.click(w.opt(c.kind));
        driver.expectBox(1, c.message);
        driver.click(w.imgSubToolIcon(c.icon));
        EXPECT_EQ(driver.shownBoxes().back().prompt, c.message);
        EXPECT_FALSE(envreports::theKGraph().loaded());
        EXPECT_FALSE(envreports::thePRSELECT2().loaded());
    }
}

TEST_F(HandOffTest, ThePrintDialogGetsTheKindsTitleAndItsTables) {
    data::SetStartGlobals(2002, 4, 21);
    setting({environment::kPackPurchase, 1, "牛乳", "本", 0.4f, 0, 3});
    buy(day(5, 1), 1, 3, 0, 3, 300);
    frmKankyoSyukei& w = openWindow();
    pickMilk(w, driver);
    driver.click(w.imgSubToolIcon(2));
    envreports::frmPRSELECT2& dialog = envreports::thePRSELECT2();
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.lblTitle.caption(), "購入量の集計を Ａ４縦向きに印刷します");
    EXPECT_EQ(dialog.lblPRType.caption(), "[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    // 13 months and the year total: the total lands in column 13.
    ASSERT_EQ(dialog.mTbl.size(), 2u);
    ASSERT_EQ(dialog.mTbl[1].size(), 15u);
    EXPECT_EQ(dialog.mTbl[1][1], 3);
    EXPECT_EQ(dialog.mTbl[1][13], 3);
    EXPECT_EQ(dialog.mTblName[1], "牛乳(本)");
    EXPECT_FALSE(w.enabled());
    driver.click(dialog.cmdPR(2));
    EXPECT_TRUE(w.enabled());
    driver.click(w.opt(4));
    driver.click(w.imgSubToolIcon(2));
    EXPECT_EQ(dialog.lblTitle.caption(), "ＣＯ2排出量を Ａ４縦向きに印刷します");
    EXPECT_EQ(dialog.mGRow, (envreports::KGRowTbl{1, 2}));
    EXPECT_EQ(dialog.mTani[1][1], "窒素総排出量");
    driver.click(dialog.cmdPR(2));
}

}  // namespace
