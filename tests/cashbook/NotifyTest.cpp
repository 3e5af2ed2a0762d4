// Results handed to the current row by the account, card and payment-plan
// windows, the card-style entry window, and the ledger-list relay.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "shell/frmCal.h"
#include "shell/frmNumpad.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace notifytest {
namespace {

// Drives an open cash book window through the calls its helper windows make when they hand a
// result back, then checks the line data, the grid text and the totals together. Most tests store
// lines first, open the window on a date, and then send a notice or a grid click. The grid row is
// only a view: its row data holds the index into the window's lines, and the sub-lines and payment
// plans are reached from there. Message boxes must be announced to the driver before the call that
// raises them.
class NotifyTest : public WindowTest {
  protected:
    // Makes row r current without raising its editor set-up.
    static void selectRow(cashbook::frmSuitouG& f, int32_t r, int32_t c = 0) {
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.select(r, c);
        f.grdSuitou.setEnabled(true);
    }
    data::SuitouLine& current(cashbook::frmSuitouG& f) {
        return f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(f.grdSuitou.row()))];
    }
};

// One purchase goes through its card states in sequence, and each step starts from what the
// previous one left: single payment, instalment plan, other card, amount retyped, revolving, no
// card. The steps can't be reordered or split without rebuilding that state.
TEST_F(NotifyTest, CardChoiceGivesOnePaymentAndAPlanReplacesIt) {
    storeCard(1, 15, 2, 27);
    storeCard(2, 10, 2, 5);
    data::gCreditTbl.resize(2);
    data::gCreditTbl[0].code = 1;
    data::gCreditTbl[1].code = 2;
    data::gCreditCnt = 2;
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 3000));
    cashbook::frmSuitouG& f = open(d);
    selectRow(f, 1, ColOf(Item::Kouza));

    std::string name = "カードA";
    int16_t code = 1;
    int16_t zero = 0;
    f.CreditNotify(name, code, zero);
    // This is a reference into the window's lines, so the later checks see what each notice
    // changed. The plan is looked up again through bunkatuNo each time, because a notice may give
    // the line another plan number or none.
    data::SuitouLine& l = current(f);
    // A number above 0 means the line has a plan. It is asserted, not just expected, because the
    // next line uses it as an index.
    ASSERT_GT(l.bunkatuNo, 0);
    const auto& plan = f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)];
    EXPECT_EQ(plan.amounts, std::vector<int32_t>{3000});
    EXPECT_EQ(plan.dates, std::vector<int32_t>{day(7, 27)});
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "カードA");
    EXPECT_EQ(f.lblOutSum.caption(), "0円");  // a card purchase leaves the cash

    // The plan window decides three instalments with their own total.
    int16_t n = 3;
    // The instalments add up to 3100 while the line still says 3000, so the check on the amount
    // proves that the plan's total overwrites the line's.
    std::vector<int32_t> amounts{1000, 1000, 1100};
    std::vector<int32_t> dues{day(7, 27), day(8, 27), day(9, 27)};
    int32_t total = 3100;
    f.BunkatuNotify(n, amounts, dues, total);
    EXPECT_EQ(l.amount, 3100);
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].amounts, amounts);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "3,100");

    // Another card takes the plan along: its three instalments, each as it
    // was, fall due on the new card's cycle.
    name = "カードB";
    code = 2;
    f.CreditNotify(name, code, zero);
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].dates,
              (std::vector<int32_t>{day(7, 5), day(8, 5), day(9, 5)}));
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].amounts, amounts);
    // By now the entry of the card the purchase moved away from is marked as changed too, not just
    // that of the card in use.
    EXPECT_EQ(data::gCreditTbl[0].revoChanged, 1);

    // Its amount emptied and typed again: the three instalments follow it.
    const int32_t idx = f.grdSuitou.rowData(1);
    // An empty amount sets the instalments to 0 but keeps all three of them, which is what lets
    // the next amount be split again.
    EXPECT_EQ(f.CheckCellValue(ColOf(Item::Sisyutu), idx, ""), "");
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].amounts,
              (std::vector<int32_t>{0, 0, 0}));
    // The new amount is split evenly and the old 1000/1000/1100 is not restored: 3100 / 3 is 1033
    // with 1 left over, and the first instalment takes the remainder, giving 1034, 1033, 1033. The
    // due dates stay on the second card's cycle.
    EXPECT_EQ(f.CheckCellValue(ColOf(Item::Sisyutu), idx, "3,100"), "3,100");
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].amounts,
              (std::vector<int32_t>{1034, 1033, 1033}));
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(l.bunkatuNo)].dates,
              (std::vector<int32_t>{day(7, 5), day(8, 5), day(9, 5)}));

    // Revolving payment chosen, then the card removed.
    code = 2;
    // Revolving payment and an instalment plan exclude each other, so the plan number drops back
    // to 0 when the flag is set.
    f.RevoNotify(code);
    EXPECT_EQ(l.revoFlg, 1);
    EXPECT_EQ(l.bunkatuNo, 0);
    EXPECT_EQ(data::gCreditTbl[1].revoChanged, 1);
    name = "";
    code = 0;
    // An empty name with code 0 removes the card. The revolving flag goes with it, and the
    // purchase counts as cash again, so the outgoing total rises from 0 to 3,100.
    f.CreditNotify(name, code, zero);
    EXPECT_EQ(l.creditCode, 0);
    EXPECT_EQ(l.revoFlg, 0);
    EXPECT_EQ(l.rowState, 1);
    EXPECT_EQ(f.lblOutSum.caption(), "3,100円");
}

TEST_F(NotifyTest, ANegativeAmountRefusesACard) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, -500));
    cashbook::frmSuitouG& f = open(d);
    selectRow(f, 1, ColOf(Item::Kouza));
    std::string name = "カードA";
    int16_t code = 1;
    int16_t zero = 0;
    // The notice shows the box before it returns, so the expectation has to be in place first.
    driver.expectBox(1, "クレジット利用はマイナスでは利用できません。");
    f.CreditNotify(name, code, zero);
    EXPECT_EQ(current(f).creditCode, 0);
    // A refused card must not leave the book marked as changed.
    EXPECT_EQ(f.mChanged, 0);
}

TEST_F(NotifyTest, AccountDeletedInItsRegisterLeavesTheRow) {
    const int32_t d = day(6, 10);
    data::SuitouLine deposit = line(d, 1, 2, 1, 5000);
    deposit.kouzaCode = 4;
    store(deposit);
    cashbook::frmSuitouG& f = open(d);
    selectRow(f, 1, ColOf(Item::Kouza));
    std::string name = "普通預金";
    int16_t code = 4;
    int16_t zero = 0;
    int16_t opt = 0;
    f.KouzaNotify(name, code, zero, opt);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "普通預金");
    int16_t deleted = 1;
    // Same name and code as before; only the third argument differs. Set to 1, it clears both the
    // cell and the line's account code, although the code passed is still 4.
    f.KouzaNotify(name, code, deleted, opt);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "");
    EXPECT_EQ(current(f).kouzaCode, 0);
}

TEST_F(NotifyTest, CardStyleEntryReplaysItsLineAndMovesToTheNextFreeRow) {
    const int32_t d = day(6, 10);
    // The notice itself carries no line data; the window fetches the entry through this hook. The
    // entry is dated 12 June while the window is opened on 10 June, so the date check below shows
    // that the entry's own date wins.
    cashbook::suitouHooks().getDialogLine = [&](data::SuitouLine& l, data::SuitouSubLine& s) {
        l = line(day(6, 12), 0, 1, 3, 780);
        l.himokuName = "食費";
        l.bikou = "まとめ買い";
        l.quantity = 2;
        s.useByDate = day(6, 20);
    };
    cashbook::frmSuitouG& f = open(d);
    selectRow(f, 1);
    f.AttachNewLine(1);
    int16_t next = 2;
    std::string a, b;
    int16_t c1 = 0, c2 = 0;
    f.SuitouDialogNotify(next, a, b, c1, c2);
    const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(1))];
    EXPECT_EQ(l.date, day(6, 12));
    EXPECT_EQ(l.amount, 780);
    EXPECT_EQ(l.code1, 3);
    EXPECT_EQ(l.quantity, 2);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Bikou)), "まとめ買い");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kigen)), " 2002/06/20");
    EXPECT_EQ(f.grdSuitou.row(), 2);
    // The row moved to already has a line behind it, since its row data is above 0.
    EXPECT_GT(f.grdSuitou.rowData(2), 0);
    EXPECT_EQ(f.mChanged, 1);
}

TEST_F(NotifyTest, LedgerListFollowsTheRegistry) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    // No registry here: the list holds the new-ledger entry only.
    ASSERT_EQ(f.cmbKSel.listCount(), 1);
    EXPECT_EQ(f.cmbKSel.list(0), "<<新規家計簿作成>>");
    struct Step {
        const char* name;
        int16_t code;
        int16_t syori;
        std::vector<std::string> expected;
    };
    // The steps act on one list, so each expected result builds on the one before. Processing 2
    // adds a ledger and 6 removes one by its code; code 9 is not in the list and changes nothing.
    // The new-ledger entry stays last throughout.
    const Step steps[] = {
        {"家計簿A", 1, 2, {"家計簿A", "<<新規家計簿作成>>"}},
        {"家計簿B", 2, 2, {"家計簿A", "家計簿B", "<<新規家計簿作成>>"}},
        {"", 1, 6, {"家計簿B", "<<新規家計簿作成>>"}},
        {"", 9, 6, {"家計簿B", "<<新規家計簿作成>>"}},
        {"", 1, 7, {"家計簿B", "<<新規家計簿作成>>"}},
    };
    for (const Step& s : steps) {
        std::string name = s.name;
        int16_t code = s.code;
        int16_t syori = s.syori;
        // Sent through the shell's relay rather than to the window directly, so this also covers
        // the window being connected to it.
        shell::gKakeiboMeiNotify->Notify("", name, code, syori);
        std::vector<std::string> items;
        for (int i = 0; i < f.cmbKSel.listCount(); ++i) items.push_back(f.cmbKSel.list(i));
        EXPECT_EQ(items, s.expected) << s.name << " " << s.syori;
    }
}

TEST_F(NotifyTest, TheCalculatorAndTheDatePickerOpenForTheirCells) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    f.imgEdit_Click(0, false);
    ASSERT_TRUE(forms::input::gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    EXPECT_TRUE(shell::theNumpad().visible());
    EXPECT_EQ(shell::theNumpad().TextLen(), 9);
    std::string value = "2000";
    shell::gBaseNotify->Notify("", value);
    // The only stored line sits at index 1, and its sub-line is found under the same index further
    // down.
    EXPECT_EQ(f.mLines[1].amount, 2000);
    // The next cell is the use-by date of a purchase without one: the picker.
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Kigen));
    EXPECT_TRUE(shell::theCal().visible());
    f.ProPullDate(day(6, 30));
    EXPECT_EQ(f.mSubLines[1].useByDate, day(6, 30));
    // Both helper windows are reached through shared accessors, so they are unloaded here rather
    // than left open for a later test.
    shell::theNumpad().unload();
    shell::theCal().unload();
}

TEST_F(NotifyTest, NumericCellsTakeOnlyTheirDigits) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 0));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(forms::input::gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    ASSERT_TRUE(f.grdSuitou.isEditing());
    // The point is dropped and typing stops after a minus sign and nine digits, so the trailing
    // 0123 never arrives.
    driver.type(f.grdSuitou, "-12.34567890123");
    EXPECT_EQ(f.grdSuitou.editText(), "-123456789");
    ASSERT_TRUE(forms::input::gridClick(f.grdSuitou, 1, ColOf(Item::Kounyu)));
    // The quantity cell refuses the minus sign and holds six digits: the 7 is dropped.
    driver.type(f.grdSuitou, "12-34567");
    EXPECT_EQ(f.grdSuitou.editText(), "123456");
}

}  // namespace
}  // namespace notifytest
}  // namespace cashtest
