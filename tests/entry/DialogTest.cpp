// The entry card with a stand-in owner: the hand-over protocol, its buttons
// and close box, the date, amount and use-by fields.
#include <gtest/gtest.h>

#include "platform/forms/Input.h"
#include "platform/ini/Ini.h"
#include "shell/basModalShow.h"
#include "tests/entry/EntryFixture.h"

namespace entrytest {
namespace {

using entry::frmSuitouDialog;

// The first button hands the line over as result 1 and hides the card without unloading it. The
// date goes from Monday the 10th to Wednesday the 12th in two clicks, the first of which also
// takes the keys out of the amount.
TEST_F(CardTest, OkHandsTheChangedLineBackAndHides) {
    const int32_t first = day(6, 1), last = day(6, 30);
    frmSuitouDialog& card = openCard(expense(day(6, 10), 1000), first, last);
    EXPECT_EQ(card.cmdEdit(0).caption(), "上書き保存");
    EXPECT_FALSE(card.cmdEdit(1).enabled());
    EXPECT_EQ(card.lblTekiyou.caption(), "食費");
    // The keys start in the amount, which shows its plain digits while it
    // has them and its grouped figure once they leave.
    EXPECT_EQ(card.activeControl(), &card.txtKingaku);
    EXPECT_EQ(card.txtKingaku.text(), "1000");
    EXPECT_EQ(card.cboDate(0).text(), "2002年 6月10日");
    EXPECT_EQ(card.lblYoubi.caption(), "月");

    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.txtKingaku.text(), "1,000");
    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.lblYoubi.caption(), "水");
    driver.focus(card.txtKingaku);
    EXPECT_EQ(card.txtKingaku.text(), "1000");
    // Coming back to the field selects all four digits, so the typing that follows replaces 1000
    // and does not add to it.
    EXPECT_EQ(card.txtKingaku.selLength(), 4);
    driver.type(card.txtKingaku, "1200");
    driver.click(card.cmdEdit(0));

    ASSERT_EQ(owner().results, std::vector<int16_t>{1});
    EXPECT_EQ(owner().lines[0].date, day(6, 12));
    EXPECT_EQ(owner().lines[0].amount, 1200);
    EXPECT_EQ(owner().pairs[0], "||0|0");
    EXPECT_FALSE(owner().dispFlag);
    EXPECT_TRUE(card.loaded());
    EXPECT_FALSE(card.visible());
    // Hiding sets the activation state back to 0, so the next opening starts its activation
    // afresh.
    EXPECT_EQ(card.activationState(), 0);
}

// Both OK and the next-entry button run the checks before the owner hears anything, so a refused
// line leaves results empty and the card open.
TEST_F(CardTest, RefusedLinesStayOnTheCard) {
    frmSuitouDialog& card = openCard(emptyLine(), day(6, 1), day(6, 30));
    EXPECT_EQ(card.cmdEdit(0).caption(), "OK");
    driver.expectBox(1, "費目を入力してください。");
    driver.click(card.cmdEdit(0));
    driver.expectBox(1, "費目を入力してください。");
    driver.click(card.cmdEdit(1));
    EXPECT_TRUE(owner().results.empty());
    EXPECT_TRUE(card.visible());

    // A card purchase may not be negative; cash may.
    card.mLine.code1 = 3;
    card.mLine.kind = 1;
    card.mLine.creditCode = 1;
    driver.type(card.txtKingaku, "-500");
    // The amount reaches the line when its box loses the focus. The close button is given the
    // focus but not pressed, so the card stays up.
    driver.focus(card.cmdEdit(2));
    EXPECT_EQ(card.mLine.amount, -500);
    driver.expectBox(1, "クレジット利用にはマイナスは入力できません。");
    driver.click(card.cmdEdit(0));
    EXPECT_TRUE(owner().results.empty());
    card.mLine.creditCode = 0;
    driver.click(card.cmdEdit(0));
    EXPECT_EQ(owner().results, std::vector<int16_t>{1});
}

// Result 2 leaves the card open and empties the line apart from its date, so each round has to set
// the category again. The 5th is set once, before the loop, and must still be on the second line.
TEST_F(CardTest, NextEntryTwiceHandsEachLineAndKeepsTheDate) {
    frmSuitouDialog& card = openCard(emptyLine(), day(6, 1), day(6, 30));
    data::gDate = day(6, 5);
    card.SubDispSuitou();  // the working date stands for a line without one
    EXPECT_EQ(card.mLine.date, day(6, 5));
    for (int32_t amount : {300, 450}) {
        card.mLine.code1 = 3;
        card.mLine.kind = 1;
        driver.type(card.txtKingaku, std::to_string(amount));
        driver.click(card.cmdEdit(1));
        EXPECT_EQ(card.txtKingaku.text(), "");
        EXPECT_EQ(card.mLine.code1, 0);
        EXPECT_TRUE(card.visible());
    }
    ASSERT_EQ(owner().results, (std::vector<int16_t>{2, 2}));
    EXPECT_EQ(owner().lines[0].amount, 300);
    EXPECT_EQ(owner().lines[1].amount, 450);
    EXPECT_EQ(owner().lines[1].date, day(6, 5));
    EXPECT_EQ(card.mLine.date, day(6, 5));
    EXPECT_TRUE(owner().dispFlag);  // the card is still up
}

// Answer 7 keeps the card and what was typed; answer 6 closes it with result 3. The cancelled
// close adds no result, so the two openings give exactly two entries.
TEST_F(CardTest, ClosingAsksOnlyWhenSomethingIsEntered) {
    frmSuitouDialog& card = openCard(emptyLine(), day(6, 1), day(6, 30));
    driver.click(card.cmdEdit(2));
    EXPECT_EQ(owner().results, std::vector<int16_t>{3});
    EXPECT_EQ(owner().pairs[0], "||0|0");
    EXPECT_FALSE(card.visible());

    openCard(emptyLine(), day(6, 1), day(6, 30));
    driver.type(card.txtKingaku, "80");
    driver.expectBox(7, "編集中のデータがあります。画面を閉じますか？");
    driver.click(card.cmdEdit(2));
    EXPECT_TRUE(card.visible());
    EXPECT_EQ(card.txtKingaku.text(), "80");
    driver.expectBox(6, "編集中のデータがあります。");
    driver.click(card.cmdEdit(2));
    EXPECT_EQ(owner().results, (std::vector<int16_t>{3, 3}));
    EXPECT_FALSE(card.visible());
}

// Unlike the close button, which hides the card, the close box unloads it, and that is when its
// placement and the chosen kind are written to the ini file.
TEST_F(CardTest, TheCloseBoxAsksAndThenUnloadsKeepingThePlacement) {
    frmSuitouDialog& card = openCard(expense(day(6, 10), 100), day(6, 1), day(6, 30));
    // The stored line as it opened closes without a question: one changed asks.
    driver.type(card.txtKingaku, "120");
    driver.expectBox(7, "編集中のデータがあります。");
    driver.closeBox(card);
    EXPECT_TRUE(card.loaded());
    EXPECT_TRUE(card.visible());
    EXPECT_TRUE(owner().results.empty());

    // Moved before the close that succeeds, so the saved Top must be the second argument, 900.
    card.move(1200, 900);
    driver.expectBox(6, "編集中のデータがあります。");
    driver.closeBox(card);
    EXPECT_FALSE(card.loaded());
    EXPECT_EQ(owner().results, std::vector<int16_t>{3});
    EXPECT_FALSE(owner().dispFlag);
    EXPECT_EQ(ini::ReadIniStr("カード式入力", "Top", "", 20, shell::gSuitouIni), "900");
    // The expense's own kind was shown, and is kept for the next opening.
    EXPECT_EQ(ini::ReadIniStr("費目･内訳", "Opt", "", 20, shell::gSuitouIni), "1");
}

// After OK the result has already been handed over, so unloading the hidden card must neither ask
// nor report a second one. It also clears the account and the owner, so nothing of this use is
// left for the next.
TEST_F(CardTest, TheOwnerUnloadsTheHiddenCardWithoutAQuestion) {
    frmSuitouDialog& card = openCard(expense(day(6, 10), 100), day(6, 1), day(6, 30));
    card.setProBankCode(3);
    driver.click(card.cmdEdit(0));
    // Set by hand because hiding the card has already cleared it; otherwise the later check would
    // pass without the unload doing anything.
    owner().dispFlag = true;
    card.unload();
    EXPECT_FALSE(card.loaded());
    EXPECT_EQ(owner().results, std::vector<int16_t>{1});  // no result 3
    EXPECT_FALSE(owner().dispFlag);
    EXPECT_EQ(card.mBankCode, 0);
    EXPECT_EQ(card.owner(), nullptr);
}

// The box stops at nine bytes while typing; whether the text is a whole number is checked when the
// focus leaves.
TEST_F(CardTest, TheAmountBoxTakesDigitsOnly) {
    frmSuitouDialog& card = openCard(expense(day(6, 10), 0), day(6, 1), day(6, 30));
    driver.type(card.txtKingaku, "1234567890");
    EXPECT_EQ(card.txtKingaku.text(), "123456789");  // the tenth byte is refused
    driver.focus(card.cmdEdit(2));
    EXPECT_EQ(card.txtKingaku.text(), "123,456,789");

    // Text that is no whole number is refused, the keys back in the box and
    // the amount kept.
    for (const char* typed : {"12abc", "abc", "9e92020"}) {
        card.txtKingaku.setText("");
        driver.type(card.txtKingaku, typed);
        driver.expectBox(1, "正しい数字を入力してください。");
        // Here the focus is expected not to move, so the call's own result is checked: false means
        // that the keys stayed in the amount.
        EXPECT_FALSE(forms::input::focus(card.cmdEdit(2))) << typed;
        EXPECT_EQ(driver.pendingBoxes(), 0u) << typed;
        EXPECT_EQ(card.mLine.amount, 123456789) << typed;
        EXPECT_EQ(card.activeControl(), &card.txtKingaku) << typed;
    }
    // An empty box is no error: the amount becomes 0 and is shown as blank, not as "0".
    card.txtKingaku.setText("");
    driver.focus(card.cmdEdit(2));
    EXPECT_EQ(card.mLine.amount, 0);
    EXPECT_EQ(card.txtKingaku.text(), "");

    driver.key(card.txtKingaku, forms::kKeyReturn);  // swallowed: no button pressed
    EXPECT_TRUE(owner().results.empty());
}

// Kind 2 with code1 7 is a card payment, whose amount is kept in the payment details window. Both
// ways of changing it on the card, typing and the calculator, are refused with the same message
// and leave 5000.
TEST_F(CardTest, ACardPaymentLineRefusesKeysAndTheCalculator) {
    data::SuitouLine l = expense(day(6, 10), 5000, "クレジット支払");
    l.kind = 2;
    l.code1 = 7;
    frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
    driver.expectBox(1, "クレジットカード支払いの金額は[クレジット支払い明細]ウィンドウ");
    driver.type(card.txtKingaku, "9");
    // Plain digits, because the box still has the keys after the refusal.
    EXPECT_EQ(card.txtKingaku.text(), "5000");
    EXPECT_NE(driver.shownBoxes().back().prompt.find("「クレジット支払」の支出欄"),
              std::string::npos);
    driver.expectBox(1, "クレジットカード支払いの金額は");
    std::string value = "100";
    card.CalcNotify(value);
    EXPECT_EQ(card.mLine.amount, 5000);
}

TEST_F(CardTest, TheCalculatorAndTheOutsideTaxButtonSetTheAmount) {
    frmSuitouDialog& card = openCard(expense(day(6, 10), 999), day(6, 1), day(6, 30));
    // Adds five percent: 999 × 1.05 = 1048.95, which becomes 1049.
    driver.click(card.imgSotozei(0), 30, 30);
    EXPECT_EQ(card.txtKingaku.text(), "1,049");  // 1048.95 rounds half up
    EXPECT_EQ(card.mLine.amount, 1049);
    EXPECT_EQ(card.sotozeiButton.front(), 0);

    // A release outside the button does nothing.
    driver.mouseDown(card.imgSotozei(0), 30, 30);
    EXPECT_EQ(card.sotozeiButton.front(), 1);
    driver.mouseUp(card.imgSotozei(0), -10, 30);
    EXPECT_EQ(card.sotozeiButton.front(), 0);
    EXPECT_EQ(card.mLine.amount, 1049);

    driver.click(card.imgDentaku(0), 30, 30);
    ASSERT_TRUE(shell::theNumpad().visible());
    // The pad's result is passed to CalcNotify directly, which writes the line and the field
    // without waiting for the focus to move.
    std::string value = "2500";
    card.CalcNotify(value);
    EXPECT_EQ(card.mLine.amount, 2500);
    EXPECT_EQ(card.txtKingaku.text(), "2,500");

    // Ten digits do not fit the amount: refused, the amount kept.
    driver.expectBox(1, "入力できる数値の範囲を超えています。");
    value = "9999999999";
    card.CalcNotify(value);
    EXPECT_EQ(card.mLine.amount, 2500);
    EXPECT_EQ(card.txtKingaku.text(), "2,500");
}

// At either end of the period a further click changes nothing: "<" on the 1st stays there, and
// three clicks on ">" give the 2nd, the 3rd and the 3rd again. Row 1 of the list is the second
// day, as the rows count from 0.
TEST_F(CardTest, TheDateListStaysInThePeriod) {
    frmSuitouDialog& card = openCard(expense(day(6, 1), 10), day(6, 1), day(6, 3));
    driver.click(card.cmdDate(0));
    EXPECT_EQ(card.mLine.date, day(6, 1));
    driver.click(card.cmdDate(1));
    driver.click(card.cmdDate(1));
    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.mLine.date, day(6, 3));
    driver.selectItem(card.cboDate(0), 1);
    EXPECT_EQ(card.mLine.date, day(6, 2));

    // A line of another day opens on the working date; one day disables "<" ">".
    data::gDate = day(6, 20);
    openCard(expense(day(5, 31), 10), day(6, 20), day(6, 20));
    EXPECT_EQ(card.mLine.date, day(6, 20));
    EXPECT_FALSE(card.cmdDate(0).enabled());
    EXPECT_FALSE(card.cmdDate(1).enabled());
}

// The mark tells the two kinds apart. With 0 the use-by date keeps its distance from the line's
// date, so moving the line from the 10th to the 11th moves it from the 13th to the 14th. With -1
// it is left alone, so the 15th stays when the line goes on to the 12th.
TEST_F(CardTest, AUseByDateFromTheCategoryMovesWithTheDateAndOneSetByHandStays) {
    data::SuitouSubLine sub;
    sub.useByDate = day(6, 13);
    frmSuitouDialog& card = openCard(expense(day(6, 10), 10), day(6, 1), day(6, 30), sub);
    EXPECT_EQ(card.txtPullDate(0).text(), "2002年 6月");
    EXPECT_EQ(card.txtPullDate(1).text(), "13日");
    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.mSub.useByDate, day(6, 14));
    EXPECT_EQ(card.txtPullDate(1).text(), "14日");

    card.scrPullDate(1).step(-1);  // up arrow: one day on, set by hand
    EXPECT_EQ(card.mSub.useByDate, day(6, 15));
    EXPECT_EQ(card.mPullMark, -1);
    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.mSub.useByDate, day(6, 15));
}

// Stepper 0 moves the month and stepper 1 the day, and a negative step goes forward in time. From
// June 10, -1 on the month gives July 10, then +1 on the day gives July 9. A use-by date of -1
// means none.
TEST_F(CardTest, UseByStepperCalendarAndDelete) {
    frmSuitouDialog& card = openCard(expense(day(6, 10), 10), day(6, 1), day(6, 30));
    EXPECT_EQ(card.txtPullDate(0).text(), "    年  月");

    driver.click(card.txtPullDate(1));  // an empty date starts at the line's date
    EXPECT_EQ(card.mSub.useByDate, day(6, 10));
    EXPECT_EQ(card.mPullMark, -1);
    EXPECT_EQ(card.scrPullDate(0).value(), 0);
    EXPECT_EQ(card.scrPullDate(1).value(), 0);

    card.scrPullDate(0).step(-1);  // month up
    EXPECT_EQ(card.mSub.useByDate, day(7, 10));
    card.scrPullDate(1).step(+1);  // day down
    EXPECT_EQ(card.mSub.useByDate, day(7, 9));
    EXPECT_EQ(card.txtPullDate(0).text(), "2002年 7月");

    driver.key(card.scrPullDate(0), forms::kKeyDelete);
    EXPECT_EQ(card.mSub.useByDate, -1);
    // With the date gone the mark returns to 0 as well, so no date set by hand is left to protect.
    EXPECT_EQ(card.mPullMark, 0);
    EXPECT_EQ(card.txtPullDate(1).text(), "  日");
    EXPECT_EQ(card.scrPullDate(0).value(), 0);

    // ProPullDate takes the calendar's result: a date counts as set by hand, 0 changes nothing and
    // -1 clears the date.
    card.ProPullDate(rt::DateSerial(1990, 1, 15));
    EXPECT_EQ(card.mPullMark, -1);
    driver.expectBox(1, "1990年より前は指定できません。");
    // One month back from January 15, 1990 would fall in December 1989, so the step is refused and
    // the date kept.
    card.scrPullDate(0).step(+1);  // month down from January 1990
    EXPECT_EQ(card.mSub.useByDate, rt::DateSerial(1990, 1, 15));

    card.ProPullDate(0);  // the calendar closed: nothing changes
    EXPECT_EQ(card.mSub.useByDate, rt::DateSerial(1990, 1, 15));
    card.ProPullDate(-1);
    EXPECT_EQ(card.mSub.useByDate, -1);
    EXPECT_EQ(card.txtPullDate(0).text(), "    年  月");

    driver.click(card.cmdEdit(0));
    EXPECT_EQ(owner().subs.at(0).useByDate, -1);
}

// The last argument, 0, hides the column. Both are hidden before the card opens, so it comes up
// with their fields disabled, the calculator button along with the amount. The unit has a column
// of its own and stays enabled.
TEST_F(CardTest, HiddenColumnsDisableTheirFields) {
    entry::SetNarabiItem(entry::kViewSuitou, "購入量", 9, 0);
    entry::SetNarabiItem(entry::kViewSuitou, "支出", 5, 0);
    data::SuitouLine l = expense(day(6, 10), 10);
    l.quantity = 3;
    frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
    EXPECT_FALSE(card.txtRyo.enabled());
    EXPECT_FALSE(card.lblRyo.enabled());
    EXPECT_EQ(card.txtRyo.text(), "3");  // still shown
    EXPECT_FALSE(card.txtKingaku.enabled());
    EXPECT_FALSE(card.imgDentaku(0).enabled());
    EXPECT_TRUE(card.cboTani.enabled());
}

}  // namespace
}  // namespace entrytest
