// The account register: adding, changing and closing accounts, what is
// written to the account and opening-balance files and gKouzaTbl, what the
// relay's windows hear, and what the register refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "accounts/Accounts.h"
#include "accounts/SetCredit_frm.h"
#include "shell/ShellHooks.h"
#include "tests/accounts/KouzaFixture.h"

namespace kouzatest {
namespace {

using accounts::SetKouza_Frm;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class KouzaRegisterTest : public KouzaTest {
  protected:
    // Types an account into the boxes and registers it.
    void add(SetKouza_Frm& w, const std::string& name, const std::string& balance = "",
             const std::string& memo = "") {
        // Branch, holder and number keep whatever the test typed into boxes 1 to 3, so those have
        // to be filled before this call: the click on Btn(3) registers and then empties the boxes.
        typeInto(w.txt(0), name);
        typeInto(w.txt(4), balance);
        w.txt(5).setText(memo);
        driver.click(w.Btn(3));
    }
};

TEST_F(KouzaRegisterTest, AddingCreatesTheFilesAndTellsTheListeners) {
    // Opening the account file in the fixture does not create it; it appears only in the course of
    // using the register.
    ASSERT_FALSE(exists(ledgerFile("Kouza.dat")));
    SetKouza_Frm& w = open();
    EXPECT_EQ(w.caption(), "口座設定");
    EXPECT_EQ(w.editMode(), 1);
    EXPECT_FALSE(w.btn2.enabled());
    typeInto(w.txt(1), "本店");
    typeInto(w.txt(2), "山田太郎");
    typeInto(w.txt(3), "1234567");
    // The blanks around the name are expected to be gone in the file, the list and the message.
    add(w, "  みずほ  ", "-1500", "給与振込");

    EXPECT_TRUE(exists(ledgerFile("Kouza.dat")));
    EXPECT_TRUE(exists(ledgerFile("Zan02.dat")));
    const accounts::KouzaRec rec = stored(1);
    EXPECT_EQ(rec, (accounts::KouzaRec{0, 1, "みずほ", "本店", "山田太郎", "1234567", -1500, 0,
                                       "給与振込"}));
    // The opening balance is kept twice, in the account record and in the year's balance file, and
    // both must agree after registering.
    EXPECT_EQ(balance(1), -1500);
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{"みずほ"}));
    // The third value tells what happened: 0 picked, 1 closed, 2 added, 3 changed, 4 window
    // unloaded. The last one is the kind, 0 for ordinary and 1 for asset accounts.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"みずほ", 1, 2, 0}}));
    ASSERT_EQ(data::gKouzaCnt, 1);
    // The table holds names padded to 20 bytes: three wide characters take 6, so 14 blanks follow.
    EXPECT_EQ(data::gKouzaTbl[0].name, "みずほ" + std::string(14, ' '));
    EXPECT_EQ(data::gKouzaTbl[0].zandaka, -1500);
    // The boxes are ready for the next account.
    EXPECT_EQ(w.txt(0).text(), "");
    EXPECT_EQ(w.inputDirty(), 0);
    EXPECT_FALSE(w.Btn(0).enabled());

    // An asset account gets the next code and its kind.
    driver.click(w.opt(1));
    add(w, "定期預金");
    EXPECT_EQ(stored(2).kind, 1);
    EXPECT_EQ(balance(2), 0) << "an empty box stores 0 in the balance file too";
    EXPECT_EQ(listener.heard.back(), (Heard{"定期預金", 2, 2, 1}));
}

TEST_F(KouzaRegisterTest, RecordsAreStoredWithTheLengthTheirMemoAsks) {
    const struct {
        std::string memo;
        uint32_t length;
    } cases[] = {{"", 147}, {repeat("メ", 10), 167}, {repeat("x", 800), 947}};
    SetKouza_Frm& w = open();
    int16_t code = 0;
    for (const auto& c : cases) {
        add(w, "口座" + std::to_string(++code), "", c.memo);
        // Checked straight after the add, while the block still carries the length of this write.
        // Ten wide characters give 147 + 20 = 167.
        EXPECT_EQ(data::gKouzaBlk.DataLen, c.length) << c.memo.size();
        EXPECT_EQ(stored(code).memo, c.memo);
    }
}

TEST_F(KouzaRegisterTest, NewCodesFollowTheHighestEvenWhenItWasClosed) {
    // Codes 2 to 6 are free, yet the next account must get 7 + 1 = 8, so a gap is not filled.
    putAccount(0, 1, "普通");
    putAccount(0, 7, "解約した口座", 1);
    loadTable();
    SetKouza_Frm& w = open();
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{"普通", "解約済：解約した口座"}));
    add(w, "新しい口座");
    EXPECT_EQ(stored(8).name, "新しい口座");
    // Appended below the closed account, and at the end of the table.
    EXPECT_EQ(w.List.list(2), "新しい口座");
    EXPECT_EQ(data::gKouzaTbl.back().code, 8);
}

TEST_F(KouzaRegisterTest, NoCodeIsLeftAfterTheLastOne) {
    // 32767 is the largest 16-bit code, so highest plus one would overflow. The register has to
    // refuse before it writes, lists or announces anything.
    putAccount(0, 32767, "最後");
    SetKouza_Frm& w = open();
    driver.expectBox(forms::kOK, "これ以上口座を登録できません。");
    add(w, "もう一つ");
    EXPECT_EQ(w.List.listCount(), 1);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(accounts::ReadKouzaList(0, true).size(), 1u) << "nothing written";
    // The table was never loaded here, so its count of 0 shows that the refused account was not
    // appended either.
    EXPECT_EQ(data::gKouzaCnt, 0);
}

TEST_F(KouzaRegisterTest, ChangingRewritesTheAccountAndItsBalance) {
    putAccount(0, 1, "みずほ");
    putAccount(0, 2, "ゆうちょ");
    putBalance(2, 300);
    loadTable();
    const uint32_t changesBefore = data::gKouzaTblChanges;
    SetKouza_Frm& w = open();
    // One account without a balance record (inserted), one with (rewritten).
    const struct {
        int index;
        int16_t code;
        std::string name, balanceShown, balanceTyped;
    } cases[] = {{0, 1, "みずほ銀行", "", "1000"}, {1, 2, "郵便局", "300", "0"}};
    for (const auto& c : cases) {
        driver.selectItem(w.List, c.index);
        // Account 1 has no balance record and shows an empty box, while account 2 shows its 300.
        EXPECT_EQ(w.txt(4).text(), c.balanceShown) << c.code;
        EXPECT_TRUE(w.Btn(0).enabled());
        // Filling the boxes from the file must not count as typing, or merely looking at an
        // account would bring up the question about unregistered input.
        EXPECT_EQ(w.inputDirty(), 0);
        typeInto(w.txt(0), c.name);
        typeInto(w.txt(4), c.balanceTyped);
        driver.click(w.Btn(3));
        EXPECT_EQ(stored(c.code).name, c.name);
        // The second case types 0 over 300: the record must be rewritten with 0, not left as it
        // was or removed.
        EXPECT_EQ(balance(c.code), std::stoi(c.balanceTyped));
        EXPECT_EQ(w.List.list(c.index), c.name);
        EXPECT_EQ(listener.heard.back(), (Heard{c.name, c.code, 3, 0}));
        // The list index serves as the table index only because both accounts are of the same kind
        // and neither is closed.
        EXPECT_EQ(data::gKouzaTbl[static_cast<size_t>(c.index)].zandaka, std::stoi(c.balanceTyped));
        EXPECT_EQ(w.List.listIndex(), -1);
    }
    EXPECT_EQ(rt::Trim(data::gKouzaTbl[1].name), "郵便局");
    // The counter goes up once for each registered change, here two.
    EXPECT_EQ(data::gKouzaTblChanges, changesBefore + 2);
    // A zero balance shows as an empty box.
    driver.selectItem(w.List, 1);
    EXPECT_EQ(w.txt(4).text(), "");
}

TEST_F(KouzaRegisterTest, ClosingKeepsTheAccountInPlaceAndListsItLast) {
    putAccount(0, 1, "みずほ", 0, "給与振込用");
    putAccount(0, 2, "ゆうちょ");
    // Writes the balance file only; the account record itself still holds 0.
    putBalance(1, 5000);
    loadTable();
    const uint32_t changesBefore = data::gKouzaTblChanges;
    SetKouza_Frm& w = open();
    driver.selectItem(w.List, 0);
    driver.expectBox(forms::kOK,
                     "この口座を解約します。解約後は復活することできません。解約しますか？");
    driver.click(w.Btn(0));
    EXPECT_EQ(driver.shownBoxes().back().title, "解約");
    const accounts::KouzaRec rec = stored(1);
    EXPECT_EQ(rec.kaiyaku, 1);
    EXPECT_EQ(rec.memo, "給与振込用");
    // Closing leaves the record's own balance alone: the 5000 from the balance file is not copied
    // into it.
    EXPECT_EQ(rec.zandaka, 0);
    EXPECT_EQ(data::gKouzaBlk.DataLen, accounts::KouzaDataLen("給与振込用"));
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{"ゆうちょ", "解約済：みずほ"}));
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"みずほ", 1, 1, 0}}));
    // The table keeps its order: views holding figures by index stay right.
    ASSERT_EQ(data::gKouzaCnt, 2);
    EXPECT_EQ(data::gKouzaTbl[0].code, 1);
    EXPECT_EQ(data::gKouzaTbl[0].closeFlg, 1);
    EXPECT_EQ(data::gKouzaTbl[1].code, 2);
    EXPECT_EQ(data::gKouzaTblChanges, changesBefore + 1);
    EXPECT_EQ(w.txt(0).text(), "");
    EXPECT_FALSE(w.Btn(0).enabled());

    // Loaded again, it can be neither changed nor closed.
    driver.selectItem(w.List, 1);
    EXPECT_EQ(w.txt(0).text(), "みずほ");
    // The boxes show the balance from the balance file, not the 0 in the account record.
    EXPECT_EQ(w.txt(4).text(), "5000");
    driver.expectBox(forms::kOK, "既に解約されています。");
    driver.click(w.Btn(0));
    typeInto(w.txt(0), "別名");
    driver.expectBox(forms::kOK, "この口座は解約されています");
    driver.click(w.Btn(3));
    EXPECT_EQ(stored(1).name, "みずほ");
    EXPECT_EQ(w.txt(0).text(), "別名") << "the boxes keep their text";
    // Still only the message from the closing itself: neither refused attempt may be announced.
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(KouzaRegisterTest, ClosingCanBeCalledOff) {
    putAccount(0, 1, "みずほ");
    SetKouza_Frm& w = open();
    driver.selectItem(w.List, 0);
    // The answer Cancel must leave the record, and with it the listeners, untouched.
    driver.expectBox(forms::kCancel, "解約しますか？");
    driver.click(w.Btn(0));
    EXPECT_EQ(stored(1).kaiyaku, 0);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(KouzaRegisterTest, ABlankNameIsRefused) {
    putAccount(0, 1, "みずほ");
    SetKouza_Frm& w = open();
    // Without a selection the click would add an account, with one it would change it. The blank
    // name has to be refused on both paths.
    for (int selected : {-1, 0}) {
        if (selected >= 0) driver.selectItem(w.List, selected);
        typeInto(w.txt(0), "   ");
        typeInto(w.txt(1), "支店");
        driver.expectBox(forms::kOK, "口座名を入力してください");
        driver.click(w.Btn(3));
    }
    // The branch typed along with the blank name must not reach the selected account.
    EXPECT_EQ(stored(1).branch, "");
    EXPECT_EQ(w.List.listCount(), 1);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(KouzaRegisterTest, UnregisteredInputIsAskedAboutBeforeClosingOrStartingAnew) {
    const struct {
        const char* what;
        int16_t button;  // 1 閉じる, 2 新規
        int16_t answer;
        std::string name;
        bool registered;
        bool acted;
        const char* followUp;
    } cases[] = {
        {"yes registers, then closes", 1, forms::kYes, "新口座", true, true, nullptr},
        {"no closes without", 1, forms::kNo, "新口座", false, true, nullptr},
        {"cancel stays", 1, forms::kCancel, "新口座", false, false, nullptr},
        {"yes with a blank name stops", 1, forms::kYes, " ", false, false, "口座名を入力"},
        {"yes registers, then empties", 2, forms::kYes, "新口座", true, true, nullptr},
        {"no empties", 2, forms::kNo, "新口座", false, true, nullptr},
        {"cancel keeps the text", 2, forms::kCancel, "新口座", false, false, nullptr},
    };
    // The file is empty at the start of each case, so the account a case registers has code 1 and
    // the lookup below tells whether it was written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetKouza_Frm& w = open();
        typeInto(w.txt(0), c.name);
        ASSERT_EQ(w.inputDirty(), 1);
        driver.expectBox(c.answer, "登録されていない口座データがあります。登録しますか？");
        // The second box comes only when Yes leads to a refused registration, so it is queued
        // after the question.
        if (c.followUp) driver.expectBox(forms::kOK, c.followUp);
        driver.click(w.Btn(c.button));
        accounts::KouzaRec rec;
        EXPECT_EQ(accounts::ReadKouzaByCode(1, rec), c.registered);
        if (c.button == 1) {
            // Button 1 has done its work when the window is gone, button 2 when the name box is
            // empty.
            EXPECT_EQ(w.loaded(), !c.acted);
        } else {
            EXPECT_EQ(w.txt(0).text().empty(), c.acted);
        }
        if (w.loaded()) w.unload();
        if (c.registered) {
            // Out of the way, so the next case's account is code 1 again.
            data::CloseKouza();
            std::filesystem::remove(ledgerFile("Kouza.dat"));
            data::gFileState[data::kFileKouza] = 0;
            data::OpenKouza();
        }
    }
}

TEST_F(KouzaRegisterTest, YesOnAClosedAccountStillCloses) {
    putAccount(0, 1, "解約済み", 1);
    SetKouza_Frm& w = open();
    driver.selectItem(w.List, 0);
    typeInto(w.txt(1), "支店");
    // Yes tries to register and is refused, but the window still closes. A blank name is
    // different: that refusal keeps the window open.
    driver.expectBox(forms::kYes, "登録されていない口座データ");
    driver.expectBox(forms::kOK, "この口座は解約されています");
    driver.click(w.Btn(1));
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(stored(1).branch, "");
}

// Another window (or program) took the account off the file while it was
// listed: nothing is written for it.
TEST_F(KouzaRegisterTest, AnAccountGoneFromTheFileIsNeitherChangedNorClosed) {
    putAccount(0, 1, "みずほ");
    SetKouza_Frm& w = open();
    driver.selectItem(w.List, 0);
    // The delete works on the record that was read last, so the account is looked up by its code
    // first.
    data::SetCodeKey(data::gKouzaBlk, 1, 1);
    data::ReadEqKouza();
    std::vector<uint8_t> buf(accounts::kKouzaRecMax);
    uint32_t len = static_cast<uint32_t>(buf.size());
    ASSERT_EQ(btr::BTRV(btr::kOpDelete, data::gKouzaBlk.PosBlk, buf.data(), len,
                        data::gKouzaBlk.KeyBuf, 0, 1),
              0);
    // One box is queued for the two clicks that follow, the attempt to close and the attempt to
    // change.
    driver.expectBox(forms::kOK, "情報の取得に失敗しました。");
    driver.click(w.Btn(0));
    typeInto(w.txt(0), "新しい名前");
    driver.click(w.Btn(3));
    EXPECT_EQ(w.txt(0).text(), "") << "the window resets";
    EXPECT_EQ(w.List.listIndex(), -1);
    EXPECT_TRUE(accounts::ReadKouzaList(0, true).empty());
    EXPECT_TRUE(listener.heard.empty());
}

// The picker's blank entry stands for no account: typed in edit mode, the
// account is added rather than lost.
TEST_F(KouzaRegisterTest, ThePickersBlankEntryRegistersANewAccount) {
    accounts::KouzaRegisterOpening how;
    how.hensyu = 0;
    SetKouza_Frm& w = open(how);
    // The window opens as a picker, whose list starts with the blank entry; this button switches
    // it to edit mode with that entry still in the list.
    driver.click(w.btn2);
    driver.selectItem(w.List, 0);
    typeInto(w.txt(0), "ゆうちょ");
    driver.click(w.Btn(3));
    EXPECT_EQ(stored(1).name, "ゆうちょ");
    // The blank entry keeps its place at the top and the new account is listed below it.
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{std::string(20, ' '), "ゆうちょ"}));
}

TEST_F(KouzaRegisterTest, NameTypedElsewhereIsLookedUp) {
    putAccount(1, 1, "定期");
    putBalance(1, 70000);
    accounts::KouzaRegisterOpening how;
    // Flag 1 opens the register for asset accounts only: that kind is preset and the other cannot
    // be chosen.
    how.kouzaFlag = 1;
    how.editType = 0;
    how.editText = "定期";
    SetKouza_Frm& w = open(how);
    EXPECT_TRUE(w.opt(1).value());
    EXPECT_FALSE(w.opt(0).enabled());
    EXPECT_EQ(w.List.listIndex(), 0);
    EXPECT_EQ(w.txt(4).text(), "70000");
    // A name that is found selects its account and counts as loaded, so the input is clean.
    EXPECT_EQ(w.inputDirty(), 0);
    w.unload();

    // A name that is not found is put into the box as new input. It counts as unregistered, which
    // is why closing asks.
    how.editText = "新しい定期";
    open(how);
    EXPECT_EQ(w.List.listIndex(), -1);
    EXPECT_EQ(w.txt(0).text(), "新しい定期");
    EXPECT_EQ(w.inputDirty(), 1);
    driver.expectBox(forms::kNo, "登録されていない口座データ");
    driver.click(w.Btn(1));
    EXPECT_FALSE(w.loaded());
}

TEST_F(KouzaRegisterTest, PickerHandsTheAccountOverAndStaysRegistered) {
    putAccount(0, 1, "みずほ");
    putAccount(0, 2, "閉じた", 1);
    accounts::KouzaRegisterOpening how;
    how.hensyu = 0;
    SetKouza_Frm& w = open(how);
    EXPECT_EQ(w.caption(), "口座");
    EXPECT_EQ(w.editMode(), 0);
    EXPECT_TRUE(w.btn2.enabled());
    EXPECT_FALSE(w.fraInput.visible());
    // The picker leaves closed accounts out and offers 20 blanks as its first entry.
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{std::string(20, ' '), "みずほ"}));
    driver.selectItem(w.List, 0);
    // Picking the blank entry is announced as well, with code 0, so listeners can tell that no
    // account is wanted.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{std::string(20, ' '), 0, 0, 0}}));
    // A pick only hides the window. It stays loaded and listed in gSubForms until it is unloaded.
    EXPECT_FALSE(w.visible());
    EXPECT_TRUE(w.loaded());
    EXPECT_GT(shell::gSubForms->Index(w.name()), 0);
    w.show();
    driver.selectItem(w.List, 1);
    EXPECT_EQ(listener.heard.back(), (Heard{"みずほ", 1, 0, 0}));
    // Unloading tells what was selected last.
    w.unload();
    EXPECT_EQ(listener.heard.back(), (Heard{"みずほ", 1, 4, 0}));
    EXPECT_EQ(shell::gSubForms->Index(w.name()), 0);
}

// A picker hidden after its pick is opened again as an editor: the new
// settings apply, and the opener that registered first keeps hearing it.
TEST_F(KouzaRegisterTest, AHiddenPickerOpensAgainAsAnEditor) {
    putAccount(0, 1, "みずほ");
    putAccount(0, 2, "閉じた", 1);
    accounts::KouzaRegisterOpening how;
    how.hensyu = 0;
    SetKouza_Frm& w = open(how);
    driver.selectItem(w.List, 1);
    ASSERT_FALSE(w.visible());
    // Forgets the pick made above, so the final comparison covers only what the editor sends.
    listener.heard.clear();
    accounts::KouzaRegisterOpening editor;
    editor.kouzaFlag = 0;
    editor.editType = 0;
    editor.editText = "みずほ";
    open(editor);
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.caption(), "口座設定");
    EXPECT_EQ(w.editMode(), 1);
    EXPECT_EQ(listTexts(w.List), (std::vector<std::string>{"みずほ", "解約済：閉じた"}));
    EXPECT_EQ(w.List.listIndex(), 0);
    EXPECT_EQ(w.txt(0).text(), "みずほ");
    // Clears the account that was looked up; without this, registering would change it rather than
    // add a new one.
    driver.click(w.Btn(2));
    add(w, "ゆうちょ");
    // The closed account still holds code 2, so the new one gets 3. A single message shows that
    // opening the window twice did not add the listener twice.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"ゆうちょ", 3, 2, 0}}));
}

TEST_F(KouzaRegisterTest, UnloadTellsNothingSelected) {
    SetKouza_Frm& w = open();
    driver.closeBox(w);
    // Without a selection the message is empty and the code 0, but the unloading is still
    // announced.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"", 0, 4, 0}}));
}

TEST_F(KouzaRegisterTest, ModesHaveTheirClientSizes) {
    accounts::KouzaRegisterOpening how;
    how.hensyu = 0;
    SetKouza_Frm& w = open(how);
    EXPECT_EQ(w.scaleWidth(), 4035);
    EXPECT_EQ(w.scaleHeight(), 2370);
    // The caption names the mode the button leads to, not the current one.
    EXPECT_EQ(w.btn2.caption(), "編集ﾓｰﾄﾞへ");
    driver.click(w.btn2);
    EXPECT_EQ(w.scaleWidth(), 6660);
    EXPECT_EQ(w.scaleHeight(), 4875);
    EXPECT_EQ(w.btn2.caption(), "選択ﾓｰﾄﾞへ");
    EXPECT_TRUE(w.fraInput.visible());
    EXPECT_TRUE(w.imgPic.visible());
}

TEST_F(KouzaRegisterTest, BoxesTakeOnlyWhatFits) {
    SetKouza_Frm& w = open();
    // Twenty bytes: ten full-width characters fill the name, the eleventh is refused.
    w.txt(0).setText("");
    // typeMaybe is used where some keys are expected to be refused; the box must stop at 20 bytes.
    driver.typeMaybe(w.txt(0), repeat("あ", 10) + "い");
    EXPECT_EQ(w.txt(0).text(), repeat("あ", 10));
    // The balance takes digits and a minus sign only, nine bytes of them.
    w.txt(4).setText("");
    // The letters are dropped and the rest, a minus and eight digits, fills the nine bytes
    // exactly, so the next digit is refused.
    driver.typeMaybe(w.txt(4), "a-1b2345678");
    EXPECT_EQ(w.txt(4).text(), "-12345678");
    driver.typeMaybe(w.txt(4), "9");
    EXPECT_EQ(w.txt(4).text(), "-12345678");
    // A text that is no 32-bit number is refused and the balance before it
    // comes back (emptied, it would be stored as 0); a lone minus is kept
    // while typing.
    driver.expectBox(forms::kOK, "入力できる数値の範囲を超えています。");
    // Setting the text directly gets round the check on single keys, so the check on the whole
    // value has to catch it: 99999999999 is above 2147483647.
    w.txt(4).setText("99999999999");
    EXPECT_EQ(w.txt(4).text(), "-12345678");
    driver.expectBox(forms::kOK, "正しい数字を入力してください。");
    w.txt(4).setText("-1-");
    EXPECT_EQ(w.txt(4).text(), "-12345678");
    // No message is expected here, since a negative number has to begin this way.
    w.txt(4).setText("-");
    EXPECT_EQ(w.txt(4).text(), "-");
    // ... and stored as 0.
    typeInto(w.txt(0), "口座");
    driver.click(w.Btn(3));
    EXPECT_EQ(stored(1).zandaka, 0);
    EXPECT_EQ(balance(1), 0);
}

TEST_F(KouzaRegisterTest, SwitchingTheKindDiscardsTypedInput) {
    SetKouza_Frm& w = open();
    typeInto(w.txt(0), "未登録");
    // Unlike closing or starting anew, switching the kind asks nothing before it empties the
    // boxes.
    driver.click(w.opt(1));
    EXPECT_EQ(w.txt(0).text(), "");
    EXPECT_EQ(w.inputDirty(), 0);
    driver.closeBox(w);  // nothing asked
    EXPECT_FALSE(w.loaded());
}

// The accounts page of the new-ledger wizard, as the folder registers it.
class KouzaWizardTest : public KouzaRegisterTest {
  protected:
    // RegisterAccounts supplies the page that openPage fetches, and the hook notes each step the
    // wizard is told to go to. The owner window is loaded before any page is opened on it.
    KouzaWizardTest() {
        accounts::RegisterAccounts();
        shell::RegisterNaviMode([this](int16_t step) { steps.push_back(step); });
        wizard.ensureLoaded();
    }
    // Runs before the base destructor unloads the register. The hooks are reset because the step
    // hook captures this fixture.
    ~KouzaWizardTest() override {
        if (wizard.loaded()) wizard.unload();
        shell::ResetShellHooks();
    }
    SetKouza_Frm& openPage() {
        // The page is looked up by its step number, 3. An unregistered one fails the expectation
        // and is not called.
        const shell::WizardPage& page = shell::WizardPageOf(3);
        EXPECT_TRUE(page);
        if (page) page(wizard, 3);
        return accounts::theSetKouzaFrm();
    }

    forms::Form wizard{"frmNavi"};
    std::vector<int16_t> steps;
};

TEST_F(KouzaWizardTest, ThePageShowsTheWizardsButtonsOnly) {
    SetKouza_Frm& w = openPage();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.uMode(), 3);
    // As wide as the normal edit mode but taller, 5600 against 4875.
    EXPECT_EQ(w.scaleWidth(), 6660);
    EXPECT_EQ(w.scaleHeight(), 5600);
    EXPECT_EQ(w.left(), 3400);
    EXPECT_EQ(w.top(), 1500);
    EXPECT_TRUE(w.fraInput.visible());
    const std::vector<forms::Control*> hidden = {&w.btnPrint, &w.Btn(1), &w.btn2, &w.imgPic};
    for (forms::Control* c : hidden) EXPECT_FALSE(c->visible()) << c->name();
    for (int16_t i = 0; i < 4; ++i) EXPECT_TRUE(w.BtnNavi(i).visible());
    EXPECT_TRUE(w.opt(1).enabled());
    // The close box does not leave the wizard.
    driver.expectBox(forms::kOK, "[キャンセル]ボタンをクリックしてください。");
    driver.closeBox(w);
    EXPECT_TRUE(w.loaded());
}

TEST_F(KouzaWizardTest, ButtonsMoveTheWizardAfterTheirQuestions) {
    const struct {
        const char* what;
        int16_t button;
        bool dirty;
        const char* question;
        int16_t answer;
        // The step the wizard must be sent to: 2 and 4 are the neighbours of page 3, 99 finishes
        // and 98 cancels. Without a value the page stays.
        std::optional<int16_t> step;
    } cases[] = {
        {"back", 0, false, nullptr, 0, 2},
        {"next", 1, false, nullptr, 0, 4},
        {"finish", 2, false, nullptr, 0, 99},
        {"cancel asks always", 3, false, "家計簿の初期設定ウィザードを中止します。よろしいですか？",
         forms::kYes, 98},
        {"cancel, no", 3, false, "ウィザードを中止します", forms::kNo, std::nullopt},
        {"back with input", 0, true, "画面を戻ると入力内容が登録されません。\nこのまま画面を戻って",
         forms::kYes, 2},
        {"next with input, no", 1, true, "次へ進むと入力内容が登録されません。", forms::kNo,
         std::nullopt},
        {"finish with input", 2, true, "このまま完了してもよろしいですか?", forms::kYes, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        steps.clear();
        SetKouza_Frm& w = openPage();
        if (c.dirty) typeInto(w.txt(0), "未登録");
        // Moving on asks only when there is unregistered input; cancelling asks even without any.
        if (c.question != nullptr) driver.expectBox(c.answer, c.question);
        driver.click(w.BtnNavi(c.button));
        if (c.step) {
            EXPECT_EQ(steps, (std::vector<int16_t>{*c.step}));
            EXPECT_FALSE(w.loaded());
            // Leaving the page also resets the mode, so the register is no longer in wizard mode
            // when it is opened next.
            EXPECT_EQ(w.uMode(), 0);
        } else {
            EXPECT_TRUE(steps.empty());
            EXPECT_TRUE(w.loaded());
            // After a No the page is still up in wizard mode, which turns the close box away, so
            // the mode is set back to 0 before unloading.
            w.setUMode(0);
            w.unload();
        }
        accounts::KouzaRec rec;
        // Yes to these questions means leaving without the input, so no case may write an account.
        EXPECT_FALSE(accounts::ReadKouzaByCode(1, rec)) << "nothing registered";
    }
}

// The card register's "<<編集>>" of its debit-account list opens this
// register over it, for ordinary accounts, without printing.
TEST_F(KouzaRegisterTest, TheCardRegisterOpensItOverItself) {
    data::OpenCredit();
    accounts::SetCredit_frm& cards = accounts::theSetCredit();
    cards.setHensyu(1);
    cards.show();
    // Gives the card window a known position: the register must open 500 further right and down,
    // at 1500 and 2500.
    cards.move(1000, 2000);
    // The checks inside the callback run only if the window comes up, so this flag is tested
    // afterwards.
    bool ran = false;
    driver.onModal(accounts::theSetKouzaFrm(), [&](forms::Form&) {
        ran = true;
        SetKouza_Frm& w = accounts::theSetKouzaFrm();
        EXPECT_EQ(w.uMode(), 4);
        EXPECT_EQ(w.Btn(1).caption(), "戻る");
        EXPECT_FALSE(w.btnPrint.visible());
        EXPECT_EQ(w.left(), 1500);
        EXPECT_EQ(w.top(), 2500);
        EXPECT_TRUE(w.opt(0).value());
        add(w, "給与口座");
        // Here the button goes back to the card register, which ends the modal window and lets
        // selectItem return.
        driver.click(w.Btn(1));
    });
    // The edit entry is the last one in the list, after the accounts.
    const int edit = cards.cmb1.listCount() - 1;
    ASSERT_EQ(cards.cmb1.list(edit), "<<編集>>");
    driver.selectItem(cards.cmb1, edit);
    EXPECT_TRUE(ran);
    EXPECT_EQ(stored(1).name, "給与口座");
    cards.unload();
    data::CloseCredit();
}

}  // namespace
}  // namespace kouzatest
