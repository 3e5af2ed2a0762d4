// The in-cell pick list: categories committed with Enter, the refused
// transfer items, units picked or registered from "<<追加>>", remarks.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace picklisttest {
namespace {

using forms::input::gridClick;

// The constructor installs the hooks before a test opens the form. Each list hook builds its
// vector when it is called, so a test fills candidates before the cell that reads it is clicked.
// The register hook opens no window: it notes the kind and the typed text in registered.
class PickListTest : public WindowTest {
  protected:
    PickListTest() {
        auto& h = cashbook::suitouHooks();
        h.himokuCandidates = [this](const std::string&) { return candidates; };
        h.taniList = [] { return std::vector<cashbook::PickEntry>{{1, "個"}, {2, "本"}}; };
        h.bikouList = [] { return std::vector<cashbook::PickEntry>{{1, "特売"}}; };
        h.showRegister = [this](forms::Form&, cashbook::RegisterKind kind,
                                const std::string& text) { registered.emplace_back(kind, text); };
    }
    std::vector<cashbook::HimokuCand> candidates;
    std::vector<std::pair<cashbook::RegisterKind, std::string>> registered;
};

TEST_F(PickListTest, CategoryEnterFillsTheLineAndMovesToItsAmount) {
    driver.setToday(day(6, 12));
    // The leading 1 and 3 come back below as the line's kind and code1, and "個" as its unit. The
    // final 3 is added to the line's date to give the Kigen cell: 12 June plus 3 days is
    // 2002/06/15.
    candidates = {{1, 3, 0, 0, "食費", "個", 0, 3}};
    cashbook::frmSuitouG& f = open(day(6, 12));
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Himoku)));
    ASSERT_TRUE(f.cboInput.visible());
    driver.type(f.cboInput, "食費");
    EXPECT_EQ(f.cboInput.listCount(), 1);
    driver.key(f.cboInput, forms::kKeyReturn);
    // A grid row number is not an index into mLines; rowData translates it. The line is looked up
    // after Enter, so the checks read it as the commit left it.
    const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(1))];
    EXPECT_EQ(l.code1, 3);
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.date, day(6, 12));
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Hiduke)), "12");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Tani)), "個");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kigen)), " 2002/06/15");
    EXPECT_EQ(f.grdSuitou.cell(forms::CellProp::Checked, 1, ColOf(Item::Kigen)), 2);
    EXPECT_EQ(f.grdSuitou.row(), 1);
    // This category is of kind 1, so the cursor stays on the row and lands in Sisyutu.
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Sisyutu));
    EXPECT_EQ(f.mChanged, 1);
}

TEST_F(PickListTest, ANameTypedIntoTheCategoryCellOpensTheListOnTheClock) {
    // Both names start with "食", so typing that one character must leave two entries to choose
    // from and cannot settle on either.
    candidates = {{1, 3, 0, 0, "食費", "", 0, 0}, {1, 4, 0, 0, "食料品", "", 0, 0}};
    const int32_t d = day(6, 12);
    store(line(d, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Himoku)));
    // The cell's own editor took the typing (the pick list was closed).
    f.cboInput.setVisible(false);
    f.grdSuitou.setEditable(forms::kEditKeyboardMouse);
    f.grdSuitou.editCell();
    f.grdSuitou.setEditText("食");
    driver.key(f.grdSuitou, forms::kKeyReturn);
    // Enter in the cell's editor hands the typed text over to the pick list. The cell itself goes
    // blank and the box becomes visible at once, but its drop-down part waits for the clock.
    ASSERT_TRUE(f.cboInput.visible());
    EXPECT_EQ(f.cboInput.listCount(), 2);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "");
    EXPECT_FALSE(f.cboInput.dropped());
    // The list drops only when the test clock moves, so the check before this step must see it
    // closed and the one after must see it open. The typed "食" has to survive the drop.
    driver.advance(100);
    EXPECT_TRUE(f.cboInput.dropped());
    EXPECT_EQ(f.cboInput.text(), "食");
}

TEST_F(PickListTest, TransferItemsAreRefusedAndTheRowStays) {
    candidates = {{2, 5, 0, 0, "口座振替（出金）", "", 0, 0},
                  {2, 7, 0, 0, "クレジット支払", "", 0, 0}};
    cashbook::frmSuitouG& f = open(day(6, 12));
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Himoku)));
    // The index is taken before the refused calls, so the last checks look at the line that was
    // current when the items were offered.
    const int16_t idx = static_cast<int16_t>(f.grdSuitou.rowData(1));
    // The box comes up inside the call that follows, so its answer has to be queued first. The
    // same holds for each expectBox in these tests.
    driver.expectBox(1, "「口座振替」の入力は[口座・通帳]で行ってください");
    // The commit routine is called directly with the fields of the first candidate, so the refusal
    // is tested without typing or list matching. Each transfer item has a message of its own.
    f.TekiyouNotifySub("口座振替（出金）", 2, 5, 0, 0, "", 0, 0);
    driver.expectBox(1, "「クレジット支払い」の入力は[口座・通帳]で行ってください");
    f.TekiyouNotifySub("クレジット支払", 2, 7, 0, 0, "", 0, 0);
    // A refusal leaves no trace: code1 is still 0, the input text is empty and the book does not
    // count as changed.
    EXPECT_EQ(f.mLines[static_cast<std::size_t>(idx)].code1, 0);
    EXPECT_EQ(f.inputText(), "");
    EXPECT_EQ(f.mChanged, 0);
}

TEST_F(PickListTest, UnitsArePickedOrRegistered) {
    const int32_t d = day(6, 12);
    store(line(d, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Tani)));
    // Two units from the hook plus "<<追加>>", which comes last at index 2.
    EXPECT_EQ(f.cboInput.listCount(), 3);
    EXPECT_EQ(f.cboInput.list(2), "<<追加>>");
    driver.type(f.cboInput, "本");
    // Typing narrows the units to the match but keeps "<<追加>>", hence 2 and not 1.
    EXPECT_EQ(f.cboInput.listCount(), 2);
    driver.key(f.cboInput, forms::kKeyReturn);
    // "本" takes three bytes in UTF-8. Only those are compared, so anything that follows them in
    // the stored field does not matter here.
    EXPECT_EQ(f.mLines[1].unit.substr(0, 3), "本");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Tani)), "本");
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Tani) + 1);

    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Tani)));
    EXPECT_EQ(f.cboInput.text(), "本");
    // The reopened box starts with the line's present unit, "本". It is emptied so that the text
    // handed to the register is "箱" alone.
    f.cboInput.setText("");
    driver.type(f.cboInput, "箱");
    driver.key(f.cboInput, forms::kKeyReturn);
    // No unit matches "箱", so Enter falls to "<<追加>>" and the register is asked for once, with the
    // typed text passed on.
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].first, cashbook::RegisterKind::Tani);
    EXPECT_EQ(registered[0].second, "箱");
}

TEST_F(PickListTest, AnUnknownRemarkIsOfferedForTheListAndStillTaken) {
    const int32_t d = day(6, 12);
    store(line(d, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Bikou)));
    driver.type(f.cboInput, "まとめ買い");
    // 7 is the No button. Declining keeps the remark off the list, yet the cell must still take it
    // and the book must count as changed.
    driver.expectBox(7, "よく使う備考は登録しておくと便利です。");
    driver.key(f.cboInput, forms::kKeyReturn);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Bikou)), "まとめ買い");
    EXPECT_EQ(f.mChanged, 1);
}

// Yes puts the remark on the remark list, which the cell then offers.
TEST_F(PickListTest, ARemarkPutOnTheListIsOfferedNextTime) {
    // One vector serves both hooks, which replace the fixture's fixed list: what addBikou appends
    // is what bikouList returns at the next opening of the cell.
    std::vector<cashbook::PickEntry> remarks = {{1, "特売"}};
    auto& h = cashbook::suitouHooks();
    h.bikouList = [&remarks] { return remarks; };
    h.addBikou = [&remarks](const std::string& text) {
        remarks.push_back({2, text});
        return int16_t{2};
    };
    const int32_t d = day(6, 12);
    store(line(d, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Bikou)));
    driver.type(f.cboInput, "まとめ買い");
    // 6 is the Yes button, the answer that leads to addBikou.
    driver.expectBox(6, "よく使う備考は登録しておくと便利です。");
    driver.key(f.cboInput, forms::kKeyReturn);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Bikou)), "まとめ買い");
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Bikou)));
    // The cell now holds the new remark, so the box is emptied to see the whole list and not just
    // the entries that match it.
    f.cboInput.setText("");
    // The two remarks come in the hook's order, with one more entry after them.
    ASSERT_EQ(f.cboInput.listCount(), 3);
    EXPECT_EQ(f.cboInput.list(1), "まとめ買い");
}

// A name listed twice (an income and an expense category): the click
// commits the one under the mouse.
TEST_F(PickListTest, AClickCommitsTheCategoryUnderTheMouse) {
    // The two entries differ in kind alone; name and code1 are the same. A commit that looked the
    // name up again would find the first and give kind 0, so the kind 1 expected below proves that
    // the clicked index was used.
    candidates = {{0, 4, 0, 0, "会費", "", 0, 0}, {1, 4, 0, 0, "会費", "", 0, 0}};
    cashbook::frmSuitouG& f = open(day(6, 12));
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Himoku)));
    driver.type(f.cboInput, "会費");
    ASSERT_EQ(f.cboInput.listCount(), 2);
    driver.selectItem(f.cboInput, 1);
    const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(1))];
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.code1, 4);
}

// The account cell of a card purchase lists the cards, and Enter puts the
// card into the line.
TEST_F(PickListTest, TheCardListCommitsACard) {
    storeCard(1, 15, 2, 27);
    // The list is filled from the table in memory, so the card needs an entry and a count here
    // besides the stored record.
    data::gCreditTbl.push_back({});
    data::gCreditTbl.back().code = 1;
    data::gCreditTbl.back().name = "カードA";
    data::gCreditCnt = 1;
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 3000));
    cashbook::frmSuitouG& f = open(d);
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, ColOf(Item::Kouza));
    f.grdSuitou.setEnabled(true);
    // The list is filled by a direct call so that the test sets the third argument: 2 brings up
    // the cards, while the account test below passes 0.
    f.FillInputList(ColOf(Item::Kouza), "", 2, 0);
    EXPECT_EQ(f.cboInput.list(0), "カードA");
    driver.type(f.cboInput, "カードA");
    driver.key(f.cboInput, forms::kKeyReturn);
    // The card goes into creditCode and kouzaCode stays 0, so the line names a card or an account,
    // not both.
    EXPECT_EQ(f.mLines[1].creditCode, 1);
    EXPECT_EQ(f.mLines[1].kouzaCode, 0);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "カードA");
}

// The account register opened by Enter from "<<追加>>" adds the typed
// account, which is then chosen and goes into the line: the Enter that chose
// "<<追加>>" was let go while the register had the keys.
TEST_F(PickListTest, AnAccountRegisteredFromTheListGoesIntoTheLine) {
    // The account table is the program's: it is left as it was found.
    struct KeepAccounts {
        // The copy is made when the object is built and put back by its destructor, so the table
        // is restored even when a failed ASSERT leaves the test early.
        std::vector<data::KouzaEntry> kept = data::gKouzaTbl;
        ~KeepAccounts() { data::gKouzaTbl = kept; }
    } keepAccounts;
    const int32_t d = day(6, 12);
    store(line(d, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    // This replaces the fixture's hook, which only records. It runs inside the key call for Enter,
    // so the account is in the table and both notices are out before that call returns.
    cashbook::suitouHooks().showRegister = [&](forms::Form&, cashbook::RegisterKind kind,
                                               const std::string& text) {
        registered.emplace_back(kind, text);
        // The register stores the account and tells its listeners.
        data::gKouzaTbl.push_back({});
        data::gKouzaTbl.back().code = 4;
        data::gKouzaTbl.back().name = text;
        std::string name = text;
        // Two notices go out in this order: the first reports the added account with 2, the second
        // the closing with 4. Both carry the new account's code, which is also 4.
        int16_t code = 4, added = 2, shown = 0, closed = 4;
        shell::gKouzaNotify->Notify("", name, code, added, shown);
        shell::gKouzaNotify->Notify("", name, code, closed, shown);
    };
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, ColOf(Item::Kouza));
    f.grdSuitou.setEnabled(true);
    f.FillInputList(ColOf(Item::Kouza), "", 0, 0);
    driver.type(f.cboInput, "貯金");
    driver.key(f.cboInput, forms::kKeyReturn);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].first, cashbook::RegisterKind::Kouza);
    // The code can only have come through the register, since the list was filled before the hook
    // added this account.
    EXPECT_EQ(f.mLines[1].kouzaCode, 4);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "貯金");
}

}  // namespace
}  // namespace picklisttest
}  // namespace cashtest
