// The entry card's category tree and choice, and its account, card, remark,
// quantity, unit and packaging fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "categories/basMaster.h"
#include "data/basTable.h"
#include "entry/SuitouDialogHooks.h"
#include "platform/forms/Runtime.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/TreeInput.h"

namespace entrytest {
namespace {

using entry::frmSuitouDialog;

// Starts each test with a small category file. The leading numbers given to putCategory are kind,
// level, the three codes and the display order, so 食費 is node "a11" with order 2 and 住居費 is "a12"
// with order 1. The last argument of 食費, 3, is its use-by preset in days.
class CategoryTest : public CardTest {
  protected:
    CategoryTest() {
        putCategory(1, 0, 1, 0, 0, 2, "食費", "個", 0, 3);
        putCategory(1, 1, 1, 1, 0, 0, "野菜");
        putCategory(1, 1, 1, 2, 0, 0, "肉");
        putCategory(1, 2, 1, 1, 1, 0, "葉物");
        putCategory(1, 0, 2, 0, 0, 1, "住居費");
        putCategory(0, 0, 1, 0, 0, 0, "給与");
        // The 口座入出 items come with the category file.
    }
    // Runs even when a test stops at a failed ASSERT, so hooks set during one test do not reach
    // the next.
    ~CategoryTest() override { entry::ResetSuitouDialogHooks(); }

    // Writes one unit through the shared record block, which is cleared first so that nothing of
    // an earlier record remains. A failed ASSERT leaves only this helper and the calling test goes
    // on. The card's unit list is not refreshed here: a test calls LoadTaniList or sends a
    // TaniNotify afterwards.
    static void addTani(int16_t code, const std::string& name) {
        data::gTaniBlk.Rec = data::TaniRec{};
        data::gTaniBlk.Rec.code = code;
        rt::StrToBytes(name, rt::Field(data::gTaniBlk.Rec.text.data(), 10), 10);
        data::gTaniBlk.KeyNo = 0;
        data::WriteTani();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // With onName true the click chooses the category; with false it lands on the node's picture,
    // which opens or closes the branch.
    void clickNode(frmSuitouDialog& card, const std::string& key, bool onName) {
        testsupport::ClickTreeNode(driver, card.treTekiyou, key, onName);
    }
    // The expense option is clicked after opening, so the tree holds the "a1..." keys whichever
    // kind the card came up with.
    frmSuitouDialog& openExpenseCard(const data::SuitouLine& l) {
        frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
        driver.click(card.opt(1));
        return card;
    }
};

// A key is "a", one digit for the kind, then code1, with "b" before code2 and "c" before code3.
// Only the first digit is the kind: "a112" is kind 1 with code1 12, and "a210b11" is kind 2 with
// codes 10 and 11. The level is 0 for code1 alone and grows by one with each further code.
TEST(SubNodeKeyParse, ReadsKindCodesAndLevel) {
    struct Case {
        const char* key;
        int16_t kind, code1, code2, code3, level;
    };
    const Case cases[] = {
        {"a", 0, 0, 0, 0, -1},    {"a12", 1, 2, 0, 0, 0},     {"a112", 1, 12, 0, 0, 0},
        {"a12b3", 1, 2, 3, 0, 1}, {"a12b3c4", 1, 2, 3, 4, 2}, {"a210b11", 2, 10, 11, 0, 1},
    };
    for (const Case& c : cases) {
        const entry::NodeKey k = entry::SubNodeKeyParse(c.key);
        EXPECT_EQ(k.level, c.level) << c.key;
        EXPECT_EQ(k.code1, c.code1) << c.key;
        EXPECT_EQ(k.code2, c.code2) << c.key;
        EXPECT_EQ(k.code3, c.code3) << c.key;
        // The root "a" carries no kind digit and has level -1, so its kind is not compared.
        if (c.level >= 0) {
            EXPECT_EQ(k.kind, c.kind) << c.key;
        }
    }
}

// Children are read one level ahead of what is open: with the root open, 食費 already has its two
// children, but theirs are read when 食費 itself is opened.
TEST_F(CategoryTest, TheTreeListsByDisplayOrderAndLoadsAheadOfWhatShows) {
    frmSuitouDialog& card = openExpenseCard(emptyLine());
    EXPECT_EQ(card.kindOption(), 1);
    forms::TreeNode* top = card.treTekiyou.node("a");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->expanded());
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->children()[0]->key(), "a12");  // display order 1
    EXPECT_EQ(top->children()[1]->key(), "a11");
    EXPECT_EQ(top->children()[0]->image(), 3);  // 住居費 has no 内訳
    forms::TreeNode* food = card.treTekiyou.node("a11");
    ASSERT_EQ(food->childCount(), 2);  // stored order, display orders 0
    // Names keep their fixed width of 20, in which a full-width character counts as two: 野菜 takes
    // 4 and 16 spaces follow.
    EXPECT_EQ(food->children()[0]->text(), "野菜                ");
    EXPECT_EQ(food->child()->childCount(), 0);  // 内訳２ not read yet

    clickNode(card, "a11", false);  // its picture opens it, reading the 内訳２
    EXPECT_TRUE(food->expanded());
    EXPECT_NE(card.treTekiyou.node("a11b1c1"), nullptr);
    EXPECT_EQ(card.treTekiyou.node("a11b2")->image(), 3);
    clickNode(card, "a11", false);
    EXPECT_FALSE(food->expanded());
}

// The chosen category brings its name, codes, unit and use-by days into the line. The line starts
// without a category, which is why the first button reads "OK" and not "上書き保存".
TEST_F(CategoryTest, AClickOnANameFillsTheLineWithItsPresets) {
    addTani(1, "本");
    addTani(2, "個");
    entry::LoadTaniList();
    data::SuitouLine l = expense(day(6, 10), 500, "");
    l.code1 = 0;
    l.kind = 0;
    frmSuitouDialog& card = openExpenseCard(l);
    EXPECT_EQ(card.cmdEdit(0).caption(), "OK");
    clickNode(card, "a11", true);
    EXPECT_EQ(card.lblTekiyou.caption(), "食費");
    EXPECT_EQ(card.mLine.kind, 1);
    EXPECT_EQ(card.mLine.code1, 1);
    EXPECT_EQ(card.mLine.himokuName, "食費                ");
    EXPECT_EQ(card.mSub.useByDate, day(6, 13));  // 3 days from the 10th
    // A mark of 0 means the date came from the category and was not set by hand, so it still
    // follows the line's date.
    EXPECT_EQ(card.mPullMark, 0);
    EXPECT_EQ(card.mLine.unit, "個        ");
    EXPECT_EQ(card.cboTani.text(), "個");
    // The second button hands the line over as result 2; the use-by date travels in the sub line
    // beside it.
    driver.click(card.cmdEdit(1));
    ASSERT_EQ(owner().results, std::vector<int16_t>{2});
    EXPECT_EQ(owner().lines[0].code1, 1);
    EXPECT_EQ(owner().subs[0].useByDate, day(6, 13));
}

TEST_F(CategoryTest, ADeletedCategoryIsRefusedAndTheTreeRebuilt) {
    frmSuitouDialog& card = openExpenseCard(emptyLine());
    // The read makes this the current record, and DeleteHimoku, which takes no codes, removes that
    // one. The status is checked in between so that a failed read cannot lead to deleting another
    // record. The open tree still shows "a12" at this point.
    categories::HimokuRec rec;
    categories::ReadHimokuByCodes(1, 0, 2, 0, 0, rec);
    ASSERT_EQ(data::gBtrStat, 0);
    categories::DeleteHimoku();
    // The answer has to be queued before the click, because the box comes up while the click is
    // being handled.
    driver.expectBox(1, "選択した費目は登録されていません。");
    clickNode(card, "a12", true);
    EXPECT_EQ(card.mLine.code1, 0);
    EXPECT_EQ(card.treTekiyou.node("a12"), nullptr);
}

// Type 0 is the cash ledger and 1 the account ledger; bank 0 stands for all accounts. The editLine
// values are the category already on the card, since the same choice can be refused for one line
// and accepted for another: kind 2 with code1 6 is refused over an expense (code1 3, kind 1) but
// accepted on an empty line, giving layout 4.
TEST_F(CategoryTest, TheLedgersRulesRefuseWhatTheyCannotHold) {
    struct Case {
        const char* what;
        int16_t type, kind, code1, code2, bank, editLineCode1, editLineKind;
        const char* message;  // "" when accepted
        int16_t layout;
    };
    const Case cases[] = {
        {"cash, transfer", 0, 2, 5, 0, 0, 0, 0, "「口座振替」の入力は", 0},
        {"cash, card payment", 0, 2, 7, 1, 0, 0, 0, "「クレジット支払い」の入力は", 0},
        {"cash, loan", 0, 2, 8, 0, 0, 0, 0, "", 0},
        {"cash, card loan", 0, 2, 10, 0, 0, 0, 0, "", 2},
        {"cash, income", 0, 0, 1, 0, 0, 0, 0, "", 3},
        {"account, card loan", 1, 2, 10, 0, 0, 0, 0, "口座・通帳では使用できない費目です", 0},
        {"account, card payment itself", 1, 2, 7, 0, 0, 0, 0, "「クレジット支払」は入力できない",
         0},
        {"account, existing transfer", 1, 1, 3, 0, 0, 5, 2, "口座振替の費目は書き換えできません。",
         0},
        {"account, expense to transfer", 1, 2, 6, 0, 0, 3, 1,
         "口座振替の費目は書き換えできません。", 0},
        {"account, new transfer", 1, 2, 6, 0, 0, 0, 0, "", 4},
        {"asset account, withdrawal", 1, 2, 2, 0, 2, 0, 0, "は資産口座なので", 1},
        {"asset account, asset withdrawal", 1, 2, 4, 0, 2, 0, 0, "", 1},
        {"ordinary account, asset deposit", 1, 2, 3, 0, 1, 0, 0, "は通常口座なので", 0},
        {"all accounts, asset deposit", 1, 2, 3, 0, 0, 0, 0, "", 1},
    };
    // Account 1 is an ordinary one (first field 0) and account 2 an asset one (first field 1),
    // which is what the cases with bank 1 and 2 depend on. The same two accounts also go into the
    // file, from which the card's lists are loaded.
    data::gKouzaTbl = {{0, "普通預金", 1, 0, 0}, {1, "定期預金", 2, 0, 0}};
    addAccount(0, 1, "普通預金");
    addAccount(1, 2, "定期預金");
    entry::LoadKouzaList();
    for (const Case& c : cases) {
        data::SuitouLine l = expense(day(6, 10), 0);
        l.code1 = c.editLineCode1;
        l.kind = c.editLineKind;
        frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
        // Type and account are set after opening, so the card is drawn again under them before a
        // category is chosen.
        card.setProSuitouType(c.type);
        card.setProBankCode(c.bank);
        card.SubDispSuitou();
        // Refusal is judged by the category name staying as it was, acceptance by code1 taking the
        // new value.
        const std::string before = card.mLine.himokuName;
        // The driver keeps its boxes over all cases, so the count is taken for each case and must
        // grow by exactly one on a refusal.
        const std::size_t boxes = driver.shownBoxes().size();
        if (*c.message != '\0') driver.expectBox(1, c.message);
        card.SubSetTekiyou("選んだ費目", c.kind, c.code1, c.code2, 0, "", 0, 0);
        if (*c.message != '\0') {
            EXPECT_EQ(driver.shownBoxes().size(), boxes + 1) << c.what;
            EXPECT_EQ(card.mLine.himokuName, before) << c.what;
        } else {
            EXPECT_EQ(card.mLine.code1, c.code1) << c.what;
            EXPECT_EQ(card.FncLayoutNo(), c.layout) << c.what;
        }
        // Hidden so that the next case opens the card anew with its own line.
        card.hide();
    }
    // The table is global, so it is emptied to keep these accounts out of later tests.
    data::gKouzaTbl.clear();
}

// Choosing a card payment asks the owner for the card, the account it is drawn from and the
// payment date. The line starts with code1 0, so a refused choice shows as code1 still being 0.
TEST_F(CategoryTest, ACardPaymentGoesThroughTheOwnersCheck) {
    addAccount(0, 1, "普通預金");
    entry::LoadKouzaList();
    data::SuitouLine l = expense(day(6, 10), 3000);
    l.code1 = 0;
    frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
    card.setProSuitouType(1);
    card.SubDispSuitou();
    // Refused by the owner: only its own message (none here), nothing changes.
    card.SubSetTekiyou("カードA支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(owner().checkedName, "カードA支払");
    EXPECT_EQ(card.mLine.code1, 0);
    EXPECT_TRUE(driver.shownBoxes().empty());

    // The owner now answers with card 4, drawn from account 1 on the 27th. With account 3 shown
    // the choice is refused because 3 is not 1; with 0, all accounts, it goes through.
    owner().payCard = 4;
    owner().payKouza = 1;
    owner().payDate = day(6, 27);
    card.setProBankCode(3);  // another account is shown
    driver.expectBox(1, "「カードA支払」の引落口座ではありません。");
    card.SubSetTekiyou("カードA支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(card.mLine.code1, 0);

    card.setProBankCode(0);
    // This box comes with an accepted choice: the amount belongs to the payment details window, so
    // the 3000 typed before is cleared and the field left empty.
    driver.expectBox(1, "クレジットカード支払いの金額は");
    card.SubSetTekiyou("カードA支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(card.mLine.creditCode, 4);
    EXPECT_EQ(card.mLine.kouzaCode, 1);
    EXPECT_EQ(card.mLine.date, day(6, 27));
    EXPECT_EQ(card.mLine.amount, 0);
    EXPECT_EQ(card.txtKingaku.text(), "");
    EXPECT_TRUE(card.cboKouza(0).visible());
    // The account was settled by the owner's answer, so the list shows it but cannot be used to
    // change it.
    EXPECT_FALSE(card.cboKouza(0).enabled());
}

// List 0 holds the ordinary accounts, list 1 the asset accounts and list 2 both. The line's own
// account decides which is shown: account 2 is an asset account, so list 1 appears although the
// category has the ordinary layout.
TEST_F(CategoryTest, AccountListsShowEachAccountInItsOwnKind) {
    addAccount(0, 1, "普通預金");
    addAccount(0, 3, "給与口座");
    addAccount(1, 2, "定期預金");
    entry::LoadKouzaList();
    data::SuitouLine l = expense(day(6, 10), 100);
    l.kind = 2;
    l.code1 = 1;  // a deposit, ordinary layout
    l.kouzaCode = 2;
    frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
    EXPECT_TRUE(card.cboKouza(1).visible());
    EXPECT_FALSE(card.cboKouza(0).visible());
    EXPECT_EQ(card.cboKouza(1).text(), "定期預金");

    card.SelectKouza(2, 1);
    EXPECT_TRUE(card.cboKouza(2).visible());
    EXPECT_EQ(card.cboKouza(2).listIndex(), 2);  // two ordinary accounts, then the asset one

    // A transfer names two accounts, and the category decides which of them the line belongs to.
    // With code1 6 the line takes the destination, account 2, and the source becomes the other
    // name; with code1 5 it takes the source, account 1, which is row 0 of the combined list.
    card.mLine.code1 = 6;
    std::string from = "普通預金", to = "定期預金";
    int16_t c1 = 1, c2 = 2;
    card.Kouza2Notify(from, to, c1, c2);
    EXPECT_EQ(card.mLine.kouzaCode, 2);  // 入金: the line is the destination
    EXPECT_EQ(card.mFurikaeName1, "普通預金");
    card.mLine.code1 = 5;
    card.Kouza2Notify(from, to, c1, c2);
    EXPECT_EQ(card.mLine.kouzaCode, 1);
    EXPECT_EQ(card.cboKouza(2).listIndex(), 0);
}

// The rows are 現金, then the cards, then "<<編集>>", so one card makes three rows and a second makes
// four.
TEST_F(CategoryTest, TheCardListWritesCardsAndCashButNotItsEditRow) {
    addCard(1, "カードA");
    data::LoadCreditList();
    frmSuitouDialog& card = openCard(expense(day(6, 10), 100), day(6, 1), day(6, 30));
    ASSERT_EQ(card.cboCredit.listCount(), 3);
    driver.selectItem(card.cboCredit, 1);
    // The focus is moved on so that the list's LostFocus writes the selected row into the line.
    driver.focus(card.cmdEdit(2));
    EXPECT_EQ(card.mLine.creditCode, 1);
    EXPECT_EQ(card.mLine.kouzaName, "カードA             ");

    // "<<編集>>" opens the card register, which takes the focus: the list
    // left on that row keeps the line's card.
    driver.selectItem(card.cboCredit, 2);
    EXPECT_FALSE(card.enabled());
    card.cboCredit.LostFocus();
    EXPECT_EQ(card.mLine.creditCode, 1);

    // A card added in the register: the list is rebuilt on 現金, the owner told.
    addCard(2, "カードB");
    std::string name = "カードB";
    int16_t code = 2, added = 2, closed = 4;
    // Notice 2 reports an addition and 4 the register closing; the card is enabled again by the
    // second.
    card.CreditNotify(name, code, added);
    EXPECT_EQ(card.cboCredit.listCount(), 4);
    EXPECT_EQ(card.cboCredit.listIndex(), 0);
    EXPECT_EQ(owner().creditNotices, std::vector<std::string>{"カードB|2"});
    card.CreditNotify(name, code, closed);
    EXPECT_TRUE(card.enabled());
    forms::Form* reg = forms::runtime().findForm("SetCredit_frm");
    // The register may not exist or may be unloaded already; if it is still open it is closed here
    // so that it does not outlast the test.
    if (reg != nullptr && reg->loaded()) reg->unload();

    // Row 0 is cash and is written as card code 0, replacing card 1.
    driver.selectItem(card.cboCredit, 0);
    driver.focus(card.cmdEdit(2));
    EXPECT_EQ(card.mLine.creditCode, 0);
}

TEST_F(CategoryTest, QuantityCountUnitAndPackaging) {
    addPack(0, 4, "トレイ");
    entry::LoadPackList();
    frmSuitouDialog& card = openCard(expense(day(6, 10), 100), day(6, 1), day(6, 30));
    // Only a whole number is taken; anything else is refused, the quantity
    // kept and the keys back in its box, which shows it for correction.
    struct Case {
        const char* typed;
        const char* box;  // the refusal, nullptr for none
        int32_t value;
        const char* shown;
    };
    // The cases depend on their order: a refused text leaves the value of the case before it, as
    // "12.5" leaves 1500. An accepted figure is shown grouped, "1,500"; after a refusal the box
    // has the keys again and shows plain digits, "1500".
    const Case cases[] = {
        {"1,500", nullptr, 1500, "1,500"},
        {"12.5", "正しい数字を入力してください。", 1500, "1500"},
        {"-3", nullptr, -3, "-3"},
        {"abc", "正しい数字を入力してください。", -3, "-3"},
        {"2000", nullptr, 2000, "2,000"},
        {"1E10", "正しい数字を入力してください。", 2000, "2000"},
        {"99999999999", "入力できる数値の範囲を超えています。", 2000, "2000"},
    };
    for (const Case& c : cases) {
        if (c.box != nullptr) driver.expectBox(1, c.box);
        std::string text = c.typed;
        card.SubChangeRyo(text);
        EXPECT_EQ(card.mLine.quantity, c.value) << c.typed;
        EXPECT_EQ(card.txtRyo.text(), c.shown) << c.typed;
        // No box left waiting means that the expected refusal really appeared.
        EXPECT_EQ(driver.pendingBoxes(), 0u) << c.typed;
    }

    // A packaging kind sets the count to 1; the empty row clears both.
    driver.selectItem(card.cboPack, 1);
    EXPECT_EQ(card.mSub.packCode, 4);
    EXPECT_EQ(card.mSub.containers, 1);
    EXPECT_EQ(card.txtPackNum.text(), "1");
    driver.selectItem(card.cboPack, 0);
    EXPECT_EQ(card.mSub.packCode, 0);
    EXPECT_EQ(card.txtPackNum.text(), "");

    // A unit added in the unit register is selected and written at once.
    addTani(1, "本");
    std::string unit = "本";
    int16_t code = 1, added = 2;
    // The test does not reload the unit list, so the notice alone has to bring the new unit into
    // the field and the line.
    card.TaniNotify(unit, code, added);
    EXPECT_EQ(card.cboTani.text(), "本");
    EXPECT_EQ(card.mLine.unit, "本        ");
}

// Button state 0 means the typed text can be registered and 2 that it cannot. 特売 is already in the
// file, so the button stays at 2 until 品 is added and 特売品 becomes a new text; registering it
// returns the button to 2.
TEST_F(CategoryTest, TheRemarkButtonRegistersOnlyNewTexts) {
    ASSERT_EQ(categories::FncAddBikou("特売", 30), 1);
    entry::LoadBikouList();
    frmSuitouDialog& card = openCard(expense(day(6, 10), 100), day(6, 1), day(6, 30));
    driver.type(card.cboBikou, "特売");
    EXPECT_EQ(card.bikouButton.front(), 2);
    driver.type(card.cboBikou, "品");
    EXPECT_EQ(card.bikouButton.front(), 0);
    // The remark is padded to its field width, so only its start is compared: three characters of
    // three bytes each make 9.
    EXPECT_EQ(card.mLine.bikou.substr(0, 9), "特売品");
    driver.click(card.imgBikou(0), 30, 30);
    EXPECT_EQ(card.bikouButton.front(), 2);
    EXPECT_EQ(card.cboBikou.list(card.cboBikou.listCount() - 1), "特売品");
    // The list is loaded again before counting, so the 2 reflects what was registered and not just
    // a row added to the open box.
    entry::LoadBikouList();
    entry::PickList list;
    int32_t n = 0;
    entry::GetBikouList(list, n);
    EXPECT_EQ(n, 2);

    // A text of spaces alone counts as no remark and cannot be registered, so the count must still
    // be 2.
    card.cboBikou.setText("   ");
    EXPECT_EQ(card.bikouButton.front(), 2);
    driver.click(card.imgBikou(2), 30, 30);  // unavailable: nothing
    entry::LoadBikouList();
    entry::GetBikouList(list, n);
    EXPECT_EQ(n, 2);

    // No more than 30 bytes can be typed.
    card.cboBikou.setText("");
    driver.type(card.cboBikou, std::string(35, 'x'));
    EXPECT_EQ(card.cboBikou.text().size(), 30u);
}

}  // namespace
}  // namespace entrytest

namespace entrytest {
namespace {

// While the window is open the card is widened and its own fields are disabled. Closing the window
// brings back the width and the fields and reads the tree again, with the chosen kind kept.
TEST_F(CategoryTest, TheCategoryWindowDocksBesideTheCardAndItsChangesRebuildTheTree) {
    frmSuitouDialog& card = openExpenseCard(emptyLine());
    const int32_t width = card.width();
    driver.click(card.btnHensyu);
    forms::Form* himoku = forms::runtime().findForm("Himoku3");
    ASSERT_NE(himoku, nullptr);
    ASSERT_TRUE(himoku->visible());
    EXPECT_FALSE(card.enabled());
    EXPECT_EQ(card.width(), 12100);
    EXPECT_FALSE(card.txtKingaku.enabled());
    EXPECT_FALSE(card.cmdEdit(0).enabled());

    // A category added in the window shows in the card's tree once it closes.
    putCategory(1, 0, 3, 0, 0, 3, "教育費");
    std::string none;
    int16_t added = 2, kind = 1, zero = 0;
    shell::gHimokuNotify->Notify("Himoku3", added, none, kind, zero, zero, zero, none, zero, zero);
    EXPECT_EQ(card.treTekiyou.node("a13"), nullptr);
    // No closing notice is sent by the test: unloading the window has to be enough to enable the
    // card again.
    himoku->unload();
    EXPECT_FALSE(himoku->loaded());
    EXPECT_TRUE(card.enabled());
    EXPECT_EQ(card.width(), width);
    EXPECT_TRUE(card.txtKingaku.enabled());
    EXPECT_TRUE(card.cmdEdit(1).enabled());
    EXPECT_NE(card.treTekiyou.node("a13"), nullptr);
    EXPECT_EQ(card.kindOption(), 1);
}

}  // namespace
}  // namespace entrytest

namespace entrytest {
namespace {

// With one account in the file, row 1 of the list is the edit row.
TEST_F(CategoryTest, TheAccountRegisterOpensFromAListAndItsCloseEnablesTheCard) {
    addAccount(0, 1, "普通預金");
    entry::LoadKouzaList();
    data::SuitouLine l = expense(day(6, 10), 100);
    l.kind = 2;
    l.code1 = 1;
    frmSuitouDialog& card = openCard(l, day(6, 1), day(6, 30));
    ASSERT_TRUE(card.cboKouza(0).visible());
    driver.selectItem(card.cboKouza(0), 1);  // "<<編集>>"
    EXPECT_FALSE(card.enabled());
    std::string none;
    int16_t code = 0, closed = 4, opt = 0;
    card.KouzaNotify(none, code, closed, opt);
    EXPECT_TRUE(card.enabled());
    // This test puts no account on the line, so the list goes back to no selection and does not
    // stay on the edit row.
    EXPECT_EQ(card.cboKouza(0).listIndex(), -1);
    forms::Form* reg = forms::runtime().findForm("SetKouza_Frm");
    if (reg != nullptr && reg->loaded()) reg->unload();

    // The hint over the category name switches once after each activation.
    EXPECT_EQ(card.activationState(), 1);
    // The first move over the name swaps picture 0 for picture 1 and takes the state from 1 to 2,
    // which marks the switch as done for this activation.
    card.lblTekiyou.MouseMove(0, 0, 10, 10);
    EXPECT_FALSE(card.imgHimoku(0).visible());
    EXPECT_TRUE(card.imgHimoku(1).visible());
    EXPECT_EQ(card.activationState(), 2);
}

}  // namespace
}  // namespace entrytest
