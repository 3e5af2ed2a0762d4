// The slip window driven as the user does: what it loads, the amount input
// by keys and by the calculator, and the questions about unsaved amounts.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "postings/frmKyuyo.h"
#include "shell/frmNumpad.h"
#include "tests/postings/SlipFixture.h"

namespace slipstest {
namespace {

using forms::input::gridClick;
using forms::input::gridDblClick;
using postings::frmKyuyo;

using SlipWindow = SlipWindowFixture;

TEST_F(SlipWindow, OpensOnTheStoredSlipOfThePeriodStart) {
    frmKyuyo& f = open();
    EXPECT_EQ(rt::Trim(f.cboName.text()), "花子");
    EXPECT_EQ(f.cboDate(0).text(), "2002年 5月");
    EXPECT_EQ(f.cboDate(1).text(), "25日");
    EXPECT_EQ(f.cboNameSub.text(), "その１");
    EXPECT_EQ(f.lbl(0).caption(), "現金支給");
    EXPECT_EQ(f.grdKyuyo(0).rows(), 18);
    EXPECT_EQ(f.grdKyuyo(0).textMatrix(1, 0), "給与");
    EXPECT_EQ(f.grdKyuyo(0).textMatrix(1, 1), "250,000");
    EXPECT_EQ(f.grdKyuyo(1).textMatrix(1, 0), "******");
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 0), "口座預入れ");
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 1), "積立口座");
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 2), "50,000");
    EXPECT_EQ(f.grdKyuyo(2).rowData(2), 0);
    EXPECT_EQ(f.lblKingaku.caption(), "170,000");  // grouped after a load too
    EXPECT_TRUE(f.cmdSuitou.enabled());
    EXPECT_EQ(f.cboDate(0).listCount(), 12);

    // 太郎 has no layout: titles and empty rows only, nothing to post.
    driver.selectItem(f.cboName, 1);
    EXPECT_EQ(f.grdKyuyo(0).rows(), 16);
    EXPECT_EQ(f.grdKyuyo(0).textMatrix(1, 0), "");
    EXPECT_EQ(f.lblKingaku.caption(), "0");
    EXPECT_FALSE(f.cmdSuitou.enabled());
}

TEST_F(SlipWindow, AmountKeysKeepNineDigitsAndALeadingMinus) {
    frmKyuyo& f = open();
    forms::FlexGrid& g = f.grdKyuyo(0);
    ASSERT_TRUE(gridDblClick(g, 1, 1));
    ASSERT_TRUE(g.isEditing());
    driver.type(g, "-12.34567890");  // "." and the tenth digit go
    EXPECT_EQ(g.editText(), "-123456789");
    driver.key(g, forms::kKeyReturn);
    EXPECT_EQ(g.textMatrix(1, 1), "-123,456,789");
    EXPECT_EQ(f.lblKingaku.caption(), "-123,536,789");  // grouped after an input
    EXPECT_EQ(f.HenkouFlg(), 1);
    EXPECT_FALSE(f.cmdSuitou.enabled());

    enter(f, 1, 1, "5-0");  // a minus after the first character goes
    EXPECT_EQ(f.grdKyuyo(1).textMatrix(1, 1), "50");
    // A blank cell counts as 0 and shows it; a lone minus too.
    enter(f, 2, 1, "-");
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 2), "0");
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{-123456789, 50, 0}));
    // Clicking the title or an empty row starts nothing.
    ASSERT_TRUE(gridClick(g, 3, 1));
    EXPECT_FALSE(g.isEditing());
}

TEST_F(SlipWindow, LeavingAMonthWithUnsavedAmountsAsks) {
    frmKyuyo& f = open();
    enter(f, 0, 1, "300000");
    // Cancel: the month and the amounts stay.
    driver.expectBox(2, "変更が登録されていません。登録しますか？");
    driver.click(f.cmdMonth(1));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 5月");
    EXPECT_EQ(shownAmounts(f)[0], 300000);
    EXPECT_EQ(f.HenkouFlg(), 1);
    // Yes: May is stored, then June shows.
    driver.expectBox(6, "変更が登録されていません。");
    driver.click(f.cmdMonth(1));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 6月");
    EXPECT_EQ(amounts(0, 1, 5)[1].amount, 300000);
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(f.cboDate(1).listIndex(), -1);
    // A June with no pay day cannot be stored: Yes keeps June on screen.
    enter(f, 0, 1, "1");
    driver.expectBox(6, "変更が登録されていません。");
    driver.expectBox(1, "支給日を指定してください");
    driver.click(f.cmdMonth(0));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 6月");
    EXPECT_EQ(f.MonthIndex(), f.cboDate(0).listIndex());
    // No: the amounts are dropped.
    driver.expectBox(7, "変更が登録されていません。");
    driver.click(f.cmdMonth(0));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 5月");
    EXPECT_EQ(f.HenkouFlg(), 0);
    EXPECT_TRUE(amounts(0, 1, 6).empty());
    // Another earner asks the same question.
    enter(f, 0, 1, "2");
    driver.expectBox(2, "変更が登録されていません。登録しますか？");
    driver.selectItem(f.cboName, 1);
    EXPECT_EQ(rt::Trim(f.cboName.text()), "花子");
    EXPECT_EQ(shownAmounts(f)[0], 2);
}

// Switching 給与/賞与 with unsaved amounts and keeping them keeps the pay
// kind they were typed for, so a save stores them as that kind.
TEST_F(SlipWindow, KeptAmountsKeepTheirPayKind) {
    frmKyuyo& f = open();
    enter(f, 0, 1, "260000");
    driver.expectBox(7, "明細種類を変更すると、変更内容が登録されません。");
    driver.click(f.Option2);
    EXPECT_TRUE(f.Option1.value());
    EXPECT_FALSE(f.Option2.value());
    EXPECT_EQ(shownAmounts(f)[0], 260000);
    driver.click(f.cmdDsk);
    EXPECT_EQ(f.HenkouFlg(), 0);
    EXPECT_EQ(amounts(0, 1, 5)[1].amount, 260000);
    EXPECT_TRUE(amounts(1, 1, 5).empty());
    // Yes drops them and shows the bonus slip.
    enter(f, 0, 1, "7");
    driver.expectBox(6, "明細種類を変更すると");
    driver.click(f.Option2);
    EXPECT_TRUE(f.Option2.value());
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(SlipWindow, TheCalculatorFillsOnlyTheItemItWasOpenedFor) {
    frmKyuyo& f = open(true);
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(gridDblClick(f.grdKyuyo(0), 1, 1));
    ASSERT_TRUE(pad.visible());
    EXPECT_EQ(pad.Readout.caption(), "250000");
    EXPECT_FALSE(f.grdKyuyo(0).isEditing());
    // The input moves to the deposit before the value is entered.
    ASSERT_TRUE(gridDblClick(f.grdKyuyo(2), 1, 2));
    driver.click(pad.Cancel);
    driver.click(pad.number(4));
    driver.click(pad.number(21));
    driver.click(pad.button);
    EXPECT_FALSE(pad.visible());
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{250000, 30000, 4000}));
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 2), "4,000");
    EXPECT_EQ(f.lblKingaku.caption(), "216,000");
    EXPECT_EQ(f.HenkouFlg(), 1);
    // A value nobody asked this window for is not taken.
    std::string stray = "999";
    f.CalcNotify(stray);
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{250000, 30000, 4000}));
}

// A fraction the calculator hands back (25 ÷ 2) is no amount of the slip: it
// is refused and the item keeps its figure, not 12 cut from 12.5.
TEST_F(SlipWindow, AFractionFromTheCalculatorIsRefused) {
    frmKyuyo& f = open(true);
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(gridDblClick(f.grdKyuyo(2), 1, 2));
    ASSERT_TRUE(pad.visible());
    driver.click(pad.Cancel);
    driver.click(pad.number(2));
    driver.click(pad.number(5));
    driver.click(pad.Operator(0));
    driver.click(pad.number(2));
    driver.click(pad.Operator(4));
    driver.expectBox(forms::kOK, "正しい数字を入力してください。");
    driver.click(pad.button);
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{250000, 30000, 50000}));
    EXPECT_EQ(f.grdKyuyo(2).textMatrix(1, 2), "50,000");
}

TEST_F(SlipWindow, SavedAndPostedFromTheButtons) {
    frmKyuyo& f = open();
    enter(f, 0, 1, "280000");
    driver.click(f.cmdDsk);
    EXPECT_TRUE(f.cmdSuitou.enabled());
    driver.click(f.cmdSuitou);
    const categories::HimokuRec c = category("花子", 0);
    EXPECT_EQ(ledger(),
              (std::vector<Line>{{date(2002, 5, 25), 1, c.code1, c.code2, 0, 1, 200000, 1, 0, 1},
                                 {date(2002, 5, 25), 2, c.code1, c.code2, 6, 1, 50000, 0, 1, 1}}));
}

TEST_F(SlipWindow, ClosingWithUnsavedAmountsCanBeCancelled) {
    frmKyuyo& f = open();
    enter(f, 0, 1, "1");
    int16_t cancel = 0;
    driver.expectBox(2, "変更が登録されていません。登録しますか？");
    f.FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(shell::gViewForms->cancelflag(), -1);
    driver.expectBox(7, "変更が登録されていません。");
    f.FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(amounts(0, 1, 5)[1].amount, 250000);
}

TEST_F(SlipWindow, TheNameListFollowsTheNamesWindow) {
    frmKyuyo& f = open();
    std::string name = "次郎";
    int16_t code = 1, syori = 3;
    shell::gKyuyoMeiNotify->Notify("", name, code, syori);
    EXPECT_EQ(f.cboName.list(0), "次郎");
    EXPECT_EQ(f.KyuyoName(), "次郎");
    name = "花子";
    syori = 1;
    shell::gKyuyoMeiNotify->Notify("", name, code, syori);
    EXPECT_EQ(rt::Trim(f.cboName.text()), "太郎");
    code = 2;
    shell::gKyuyoMeiNotify->Notify("", name, code, syori);
    EXPECT_EQ(f.cboName.listCount(), 0);
    EXPECT_EQ(f.KyuyoCode(), 0);
    EXPECT_EQ(f.grdKyuyo(0).textMatrix(1, 0), "");
    addEarner(3, "三郎");
    name = "三郎";
    code = 3;
    syori = 2;
    shell::gKyuyoMeiNotify->Notify("", name, code, syori);
    EXPECT_EQ(f.cboName.text(), "三郎");
    EXPECT_EQ(f.KyuyoCode(), 3);
}

}  // namespace
}  // namespace slipstest
