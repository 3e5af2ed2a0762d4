// The card register as the household uses it: adding, renaming and
// cancelling cards, its refusals, the unsaved-changes question, the account
// box and its register, and what the listening windows hear.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "CreditWindowFixture.h"
#include "accounts/Accounts.h"
#include "accounts/SetKouza_Frm.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/SuitouLinks.h"
#include "categories/basHimoku.h"
#include "platform/records/RecordManager.h"
#include "tests/support/WizardSteps.h"

namespace accounts {
namespace {

using testing::Heard;

// Each test drives the register through its own controls and then checks four places that have to
// agree: the window, the card file, the card table and what the listener heard. Across the tests
// Btn(0) cancels a card, Btn(1) starts a new one, Btn(2) saves and Btn(3) closes. Answers to modal
// windows and message boxes are queued before the click that raises them, because the click does
// not return until they are dealt with.
class CreditRegisterWindow : public testing::CreditWindowTest {
  protected:
    // The 内訳 code of the payment category of that name, 0 when missing.
    static int16_t paymentCode(const std::string& name) {
        // Kind, level and code1 narrow the search to the payment categories; the code passed as 0
        // is replaced by the stored one when the read succeeds.
        categories::HimokuRec rec =
            categories::HimokuKeyRec(categories::kKindTransfer, categories::kLevelUchiwake,
                                     categories::kCreditPaymentCode, 0, 0);
        rt::StrToBytes(name, rt::Field(rec.name.data(), rec.name.size()), 20);
        categories::SetHimokuKey(6, rec);
        categories::ReadEqHimoku(rec);
        // gBtrStat is shared by the file calls, so it is tested right after the read it belongs
        // to.
        return data::gBtrStat == 0 ? rec.code2 : 0;
    }
    // Only queues the input: the lambda runs when cmdRevo opens the terms window, so call this
    // before that click. It ends by clicking cmdClose, which lets the modal call return. The rate
    // is kept in hundredths, so "15.5" is stored as 1550, and Text4(0) lands in Upto[1].
    void typeTerms() {
        driver.onModal(theRevo(), [this](forms::Form&) {
            frmRevo& r = theRevo();
            retype(r.txtLimit, "300000");
            retype(r.txtRate, "15.5");
            retype(r.Text4(0), "100000");
            retype(r.Text5(0), "5000");
            driver.click(r.cmdClose);
        });
    }
};

// One card with code 1 is carried through adding, renaming and cancelling, so each part depends on
// the state the part before it left.
TEST_F(CreditRegisterWindow, AddRenameAndCancelARevolvingCard) {
    SetCredit_frm& w = open();
    // Names from the account table are padded to 20 bytes: みずほ takes 6 and gets 14 spaces. The
    // closed account 旧口座 is not offered, and the edit item comes last.
    EXPECT_EQ(items(w.cmb1), (std::vector<std::string>{"みずほ              ",
                                                       "定期                ", "<<編集>>"}));
    // Account item 1 is 定期, whose code is 2, so the stored card has kouza 2. Month item 1 is
    // stored as payMonth 2, while the days 25 and 10 are stored as given.
    fill(w, "ＶＩＳＡ", 1, 25, 1, 10);
    driver.click(w.Check1);
    ASSERT_TRUE(w.cmdRevo.enabled());
    typeTerms();
    driver.click(w.cmdRevo);
    EXPECT_EQ(w.Check1.value(), forms::kChecked);
    // No list item is selected, so this save adds a card; with one selected the same button
    // changes that card.
    driver.click(w.Btn(2));

    EXPECT_EQ(items(w.List), (std::vector<std::string>{"ＶＩＳＡ"}));
    EXPECT_EQ(w.txt.text(), "");
    EXPECT_EQ(w.List.listIndex(), -1);
    EXPECT_FALSE(w.Btn(0).enabled());
    EXPECT_FALSE(w.unsavedChanges());
    const CreditRec card = stored(1);
    EXPECT_EQ(card.name, "ＶＩＳＡ");
    EXPECT_EQ(card.kouza, 2);
    EXPECT_EQ(card.simeDay, 25);
    EXPECT_EQ(card.payMonth, 2);
    EXPECT_EQ(card.payDay, 10);
    EXPECT_EQ(card.revo, 1);
    const RevoTerms terms = storedTerms(1);
    EXPECT_EQ(terms.Code, 1);
    EXPECT_EQ(terms.Rate, 1550);
    EXPECT_EQ(terms.Upto[1], 100000);
    // The category is named after the card with 支払 appended. Its code is kept here to show later
    // that a rename does not replace the category.
    const int16_t category = paymentCode("ＶＩＳＡ支払");
    EXPECT_NE(category, 0);
    ASSERT_EQ(data::gCreditTbl.size(), 1u);
    EXPECT_EQ(data::gCreditTbl[0].payHimokuCode, category);
    // An added card is relayed with an empty message, its new code and 2 as the action.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"", 1, 2}}));

    // Showing the card loads its terms; renaming keeps its category's code.
    driver.selectItem(w.List, 0);
    EXPECT_EQ(w.txt.text(), "ＶＩＳＡ");
    EXPECT_EQ(w.cmb1.listIndex(), 1);
    EXPECT_EQ(w.cmb2(1).listIndex(), 1);
    EXPECT_TRUE(w.Btn(0).enabled());
    EXPECT_EQ(CurRevoTerms.Rate, 1550);
    EXPECT_FALSE(w.unsavedChanges());
    // The box is emptied first so that the typed text replaces the old name.
    w.txt.setText("");
    driver.type(w.txt, "ＪＣＢ");
    driver.click(w.Btn(2));
    EXPECT_EQ(items(w.List), (std::vector<std::string>{"ＪＣＢ"}));
    EXPECT_EQ(stored(1).name, "ＪＣＢ");
    // The same code under the new name, and none under the old one, shows that the category record
    // was renamed and not added a second time.
    EXPECT_EQ(paymentCode("ＪＣＢ支払"), category);
    EXPECT_EQ(paymentCode("ＶＩＳＡ支払"), 0);
    EXPECT_EQ(listener.heard.back(), (Heard{"ＪＣＢ", 1, 3}));

    // Cancelling marks it for good.
    driver.selectItem(w.List, 0);
    // The answer 1 confirms the cancellation.
    driver.expectBox(
        1, "このクレジットカードを解約します。解約後は復活することできません。解約しますか？");
    driver.click(w.Btn(0));
    EXPECT_EQ(driver.shownBoxes().back().title, "解約");
    // Only the low byte of the style is compared, so flags in the higher bits do not affect the
    // check.
    EXPECT_EQ(driver.shownBoxes().back().style & 0xFF, 1);
    // The 解約済： prefix exists only in the list text; the stored name and the name box keep the
    // plain ＪＣＢ.
    EXPECT_EQ(items(w.List), (std::vector<std::string>{"解約済：ＪＣＢ"}));
    EXPECT_EQ(stored(1).kaiyaku, 1);
    EXPECT_EQ(listener.heard.back(), (Heard{"ＪＣＢ", 1, 1}));
    EXPECT_EQ(data::gCreditTbl[0].cancelFlg, 1);

    driver.selectItem(w.List, 0);
    EXPECT_EQ(w.txt.text(), "ＪＣＢ");
    driver.expectBox(1, "既に解約されています。");
    driver.click(w.Btn(0));
    driver.selectItem(w.List, 0);
    driver.expectBox(1, "このクレジットカードは解約されています");
    driver.click(w.Btn(2));
    EXPECT_EQ(stored(1).name, "ＪＣＢ");

    // Closing reports the selected card.
    driver.closeBox(w);
    // The closing message is the text of the list item, so it carries the prefix that the cancel
    // notice before it did not have.
    EXPECT_EQ(listener.heard.back(), (Heard{"解約済：ＪＣＢ", 1, 4}));
}

// Another program holds the revolving-terms file while a revolving card is
// saved: the card is not kept without its terms, nor listed, and the failure
// is told once.
TEST_F(CreditRegisterWindow, ARevolvingCardWhoseTermsCannotBeWrittenIsNotKept) {
    SetCredit_frm& w = open();
    fill(w, "ＶＩＳＡ", 1, 25, 1, 10);
    driver.click(w.Check1);
    typeTerms();
    driver.click(w.cmdRevo);
    // A second connection to the same database file plays the other program.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data::gKakeiboPath + "Credit2.dat").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without needing a write first, and holds
    // it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The wait for a locked file is cut to 30 ms so the save fails quickly. The setting outlives
    // this window, so the default is put back straight after the click.
    btr::setBusyTimeoutMs(30);
    const std::size_t boxes = driver.shownBoxes().size();
    driver.expectBox(1);
    driver.click(w.Btn(2));
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Counting from before the click proves that exactly one box came up, not one for each file
    // involved.
    EXPECT_EQ(driver.shownBoxes().size(), boxes + 1);
    EXPECT_TRUE(data::gCreditTbl.empty());
    EXPECT_TRUE(listener.heard.empty());
    // cardCount stops at the first nonzero status, so an unreadable file would also count as 0.
    // Resetting the failure state and opening the card file again lets the zero mean that no card
    // was kept.
    data::ResetFatalEnd();
    data::OpenCredit();
    EXPECT_EQ(cardCount(), 0);
}

// The three stored cards get codes 1 to 3 and list items 0 to 2. ＤＣ is cancelled, yet its name
// still counts as taken.
TEST_F(CreditRegisterWindow, RefusalsLeaveTheFieldsAsTyped) {
    storeCard("ＡＭＥＸ");
    storeCard("ＤＣ", 1, true);
    storeCard("ＵＣ");
    struct Case {
        const char* what;
        int select;  // list item to change, -1 for a new card
        std::string name;
        int account;
        const char* message;
    };
    // The wording for a missing field differs between adding (おこなって) and changing (行なって), so the
    // expected message also tells which path refused the save.
    const Case cases[] = {
        {"new card without a name", -1, "", 0, "全ての項目に入力をおこなってください"},
        {"new card of 17 characters", -1, "ABCDEFGHIJKLMNOPQ", 0,
         "クレジット名は８桁以内にして下さい。"},
        {"new card named like an active one", -1, "ＡＭＥＸ", 0,
         "同じ名前のクレジットがすでに登録されています。"},
        {"new card named like a cancelled one", -1, "ＤＣ", 0,
         "同じ名前のクレジットがすでに登録されています。"},
        {"renaming to another card's name", 0, "ＵＣ", 0,
         "同じ名前のクレジットがすでに登録されています。"},
        {"change without a name", 0, "", 0, "全ての項目に入力を行なってください"},
    };
    SetCredit_frm& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.select >= 0) {
            driver.selectItem(w.List, c.select);
        } else {
            // The refused case before this one left its edits in the fields, so 新規 asks first and
            // 7 (No) drops them. The first case starts clean and gets no question, hence the
            // condition. Choosing a list item does not ask.
            if (w.unsavedChanges()) driver.expectBox(7, "登録しますか");
            driver.click(w.Btn(1));
        }
        fill(w, c.name, c.account);
        driver.expectBox(1, c.message);
        driver.click(w.Btn(2));
        EXPECT_EQ(w.txt.text(), c.name);
        // The selection has to survive a refusal, or the next save would add a card instead of
        // changing the chosen one.
        EXPECT_EQ(w.List.listIndex(), c.select);
        EXPECT_TRUE(w.unsavedChanges());
        if (c.select < 0) {
            EXPECT_EQ(items(w.List).size(), 3u);
        }
    }
    EXPECT_EQ(stored(1).name, "ＡＭＥＸ");
    EXPECT_TRUE(listener.heard.empty());

    // Renaming a card to its own name, and names at the limits, pass.
    driver.selectItem(w.List, 0);
    // The duplicate check has to leave out the card being changed, otherwise saving it under an
    // unchanged name would be refused.
    driver.click(w.Btn(2));
    EXPECT_EQ(listener.heard.back(), (Heard{"ＡＭＥＸ", 1, 3}));
    // The first name has 16 single-byte characters, one fewer than the refused name above. The
    // second has 10 double-byte characters, which fill the 20 bytes of a name.
    for (const char* name : {"ABCDEFGHIJKLMNOP", "カカカカカカカカカカ"}) {
        // The save before left nothing selected, so each name is added as a new card at the end of
        // the list.
        fill(w, name);
        driver.click(w.Btn(2));
        EXPECT_EQ(items(w.List).back(), name);
    }
}

// The question before 新規 and 閉じる: Yes saves first and goes on only when
// the save went through; No drops the edits; Cancel stays.
TEST_F(CreditRegisterWindow, TheUnsavedChangesQuestion) {
    struct Case {
        const char* what;
        std::string name;
        int16_t answer;
        std::vector<const char*> messages;
        bool closes;
        bool saved;
    };
    // The order matters: the first case stores ＶＩＥＷ, which is what makes the same name taken in
    // the second. The missing-field text is the one used for changes, even though no card is
    // selected.
    const Case cases[] = {
        {"yes saves and closes", "ＶＩＥＷ", 6, {}, true, true},
        {"yes with a name taken meanwhile keeps the fields",
         "ＶＩＥＷ",
         6,
         {"同じ名前のクレジットがすでに登録されています。"},
         false,
         false},
        {"no drops the edits", "ＶＩＥＷ", 7, {}, true, false},
        {"cancel stays", "ＶＩＥＷ", 2, {}, false, false},
        {"yes with a field missing stays",
         "",
         6,
         {"全ての項目に入力を行なってください"},
         false,
         false},
        {"yes with a refused save keeps the fields",
         "ABCDEFGHIJKLMNOPQ",
         6,
         {"クレジット名は８桁以内にして下さい。"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCredit_frm& w = open();
        // Cards saved by earlier cases stay on file, so each case compares with its own starting
        // count.
        const int before = cardCount();
        // All fields are filled before the case's name replaces x, so in the empty-name case the
        // name is the only thing missing.
        fill(w, "x");
        w.txt.setText(c.name);
        // Boxes are queued in the order they appear: the question first, then any refusal raised
        // by the save it starts.
        driver.expectBox(c.answer,
                         "登録されていないクレジットカードデータがあります。登録しますか？");
        for (const char* m : c.messages) driver.expectBox(1, m);
        driver.click(w.Btn(3));
        EXPECT_EQ(w.loaded(), !c.closes);
        EXPECT_EQ(cardCount(), before + (c.saved ? 1 : 0));
        if (!c.closes) {
            EXPECT_EQ(w.txt.text(), c.name);
            // The window is still open with its edits; unloading it here gives the next case a
            // fresh one.
            w.unload();
        }
    }
}

// Showing a card is not an edit, so 新規 raises no question here and none is queued.
TEST_F(CreditRegisterWindow, NewCancelsNothingWithoutChangesAndEmptiesTheFields) {
    storeCard("ＡＭＥＸ");
    SetCredit_frm& w = open();
    driver.selectItem(w.List, 0);
    driver.click(w.Btn(1));
    EXPECT_EQ(w.txt.text(), "");
    EXPECT_EQ(w.List.listIndex(), -1);
    EXPECT_EQ(w.cmb1.listIndex(), -1);
    EXPECT_FALSE(w.Btn(0).enabled());
}

// Terms the schedule cannot work with clear the revolving box, for a new card
// as for a changed one.
TEST_F(CreditRegisterWindow, RevolvingWithoutUsableTermsIsCleared) {
    SetCredit_frm& w = open();
    fill(w, "ＶＩＳＡ");
    driver.click(w.Check1);
    // The box is checked but the terms window was never opened, so the rate is still zero. The
    // card is saved as an ordinary one and no terms record is written.
    driver.click(w.Btn(2));
    EXPECT_EQ(stored(1).revo, 0);
    EXPECT_EQ(storedTerms(1), RevoTerms{});

    // Closing the terms window with a zero fee rate clears the box at once.
    fill(w, "ＪＣＢ");
    driver.click(w.Check1);
    // Leaving through cmdCancel with nothing typed keeps the rate at zero.
    driver.onModal(theRevo(), [this](forms::Form&) { driver.click(theRevo().cmdCancel); });
    driver.click(w.cmdRevo);
    EXPECT_EQ(w.Check1.value(), forms::kUnchecked);
    EXPECT_FALSE(w.cmdRevo.enabled());
    // Only the revolving box is cleared; the rest of the typed card still waits to be saved.
    EXPECT_TRUE(w.unsavedChanges());
}

TEST_F(CreditRegisterWindow, TheCashBookTextPicksItsCard) {
    storeCard("ＡＭＥＸ");
    storeCard("ＵＣ");
    SetCredit_frm& w = theSetCredit();
    // The text has to be set before show, which looks it up among the listed cards.
    w.setProEditText("ＵＣ");
    w.show();
    EXPECT_EQ(w.List.listIndex(), 1);
    EXPECT_EQ(w.cmb1.listIndex(), 0);
    EXPECT_FALSE(w.unsavedChanges());
    w.unload();

    w.setProEditText("ＮＥＷ");
    w.show();
    EXPECT_EQ(w.List.listIndex(), -1);
    EXPECT_EQ(w.txt.text(), "ＮＥＷ");
    // A name that matches no card is put in the name box as the start of a new card, and so counts
    // as an unsaved edit.
    EXPECT_TRUE(w.unsavedChanges());
    w.unload();
    // The next opener without a text gets empty fields.
    w.show();
    EXPECT_EQ(w.txt.text(), "");
}

// The cash book's card cell opens the register modally with the typed text.
TEST_F(CreditRegisterWindow, TheCashBookOpensTheRegisterModally) {
    storeCard("ＡＭＥＸ");
    storeCard("ＵＣ");
    // Connects the cash book's hooks to the register windows; showRegister below goes through
    // them.
    cashbook::LinkCategoryWindows();
    forms::Form book("frmSuitouG");
    book.show();
    // The checks inside the handler would be skipped unnoticed if the window never opened, so the
    // flag proves that it ran.
    bool ran = false;
    driver.onModal(theSetCredit(), [&](forms::Form&) {
        SetCredit_frm& w = theSetCredit();
        ran = true;
        EXPECT_EQ(w.ProPrintModal(), 1);
        EXPECT_EQ(w.hensyu(), 2);
        EXPECT_EQ(w.List.listIndex(), 1);
        // The handler has to close the window, since showRegister returns only after the modal
        // window is gone.
        driver.click(w.Btn(3));
    });
    cashbook::suitouHooks().showRegister(book, cashbook::RegisterKind::Credit, "ＵＣ");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(theSetCredit().loaded());
    EXPECT_EQ(theSetCredit().ProPrintModal(), 0);
    EXPECT_EQ(listener.heard.back(), (Heard{"ＵＣ", 2, 4}));
    // The fixture's own TearDown does not reset the cash book hooks, so the test does it.
    cashbook::ResetSuitouHooks();
    book.unload();
}

// Account 3 is in the fixture but closed, and account 9 does not exist. Neither is in the box, so
// nothing is selected there and the note says why.
TEST_F(CreditRegisterWindow, TheDebitAccountNote) {
    storeCard("ＣＬＯＳＥＤ", 3);
    storeCard("ＧＯＮＥ", 9);
    SetCredit_frm& w = open();
    driver.selectItem(w.List, 0);
    EXPECT_EQ(w.cmb1.listIndex(), -1);
    EXPECT_EQ(w.kouzaNote(), "(引落口座は解約口座｢旧口座｣です)");
    // A card whose account is not in the box counts as having a field missing, so it cannot be
    // saved until an open account is chosen.
    driver.expectBox(1, "全ての項目に入力を行なってください");
    driver.click(w.Btn(2));
    driver.selectItem(w.List, 1);
    EXPECT_EQ(w.kouzaNote(), "引落口座が見つかりません");
    driver.selectItem(w.cmb1, 0);
    EXPECT_EQ(w.kouzaNote(), "");
}

TEST_F(CreditRegisterWindow, TheAccountBoxReachesTheAccountRegister) {
    SetCredit_frm& w = open();
    driver.selectItem(w.cmb1, 1);
    // The register adds an account: it takes the edit item's place and stays chosen.
    driver.onModal(theSetKouzaFrm(), [this](forms::Form&) {
        SetKouza_Frm& r = theSetKouzaFrm();
        // The account register is opened in mode 4 from here.
        EXPECT_EQ(r.uMode(), 4);
        retype(r.txt(0), "ゆうちょ");
        // Btn(3) stores the typed account and Btn(1) closes the register; the second visit below
        // clicks only Btn(1), so nothing is added.
        driver.click(r.Btn(3));
        driver.click(r.Btn(1));
    });
    // With two open accounts the edit item is item 2; choosing it opens the account register
    // instead of selecting an account.
    driver.selectItem(w.cmb1, 2);
    EXPECT_FALSE(theSetKouzaFrm().loaded());
    EXPECT_EQ(items(w.cmb1),
              (std::vector<std::string>{"みずほ              ", "定期                ", "ゆうちょ",
                                        "<<編集>>"}));
    EXPECT_EQ(w.cmb1.listIndex(), 2);
    // The item data holds the account code. Codes 1 to 3 are in use, the closed account's
    // included, so the new account gets 4.
    EXPECT_EQ(w.cmb1.itemData(2), 4);

    // Nothing added: the box goes back to the account chosen before.
    driver.onModal(theSetKouzaFrm(),
                   [this](forms::Form&) { driver.click(theSetKouzaFrm().Btn(1)); });
    // The added account moved the edit item from 2 to 3.
    driver.selectItem(w.cmb1, 3);
    EXPECT_EQ(w.cmb1.listIndex(), 2);
}

// An account closed in the account register is dropped from the box; only
// the shown card's own account earns the note.
TEST_F(CreditRegisterWindow, AClosedAccountNotesOnlyTheShownCardsAccount) {
    storeCard("ＡＭＥＸ", 1);
    SetCredit_frm& w = open();
    driver.selectItem(w.List, 0);
    // Calls the window's notification directly, with action 1 for a closed account. The action and
    // option are passed as variables, as the account register's relay would do, and the account
    // file itself is left alone.
    auto close = [](int16_t code, std::string name) {
        int16_t shori = 1;
        int16_t opt = 0;
        theSetCredit().KouzaNotify(name, code, shori, opt);
    };
    // 定期 is not the shown card's account, so it leaves the box without a note and the selection
    // stays on item 0.
    close(2, "定期");
    EXPECT_EQ(w.kouzaNote(), "");
    EXPECT_EQ(w.cmb1.listIndex(), 0);
    close(1, "みずほ");
    EXPECT_EQ(w.kouzaNote(), "(引落口座は解約口座｢みずほ｣です)");
    // Both accounts are gone by now, but the edit item stays so that the account register can
    // still be reached.
    EXPECT_EQ(items(w.cmb1), (std::vector<std::string>{"<<編集>>"}));
}

TEST_F(CreditRegisterWindow, ClosingWithNothingSelectedReportsCodeZero) {
    SetCredit_frm& w = open();
    driver.click(w.Btn(3));
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"", 0, 4}}));
}

// The wizard's page of step 4: its layout, and each button's next step.
TEST_F(CreditRegisterWindow, WizardButtonsHandTheNextStep) {
    // Registers the page opener that WizardPageOf(4) looks up below, so it has to come first.
    RegisterAccounts();
    testsupport::WizardSteps navi;
    forms::Form& wizard = navi.wizard;
    std::vector<int16_t>& steps = navi.steps;
    struct Case {
        int16_t button;
        bool edit;
        std::vector<int16_t> answers;
        std::vector<int16_t> expected;
    };
    // Without edits, buttons 0 to 2 hand over their step unasked, while button 3 asks first. With
    // edits, button 1 asks too: 6 goes on to step 5 even though only the name was typed, and 7
    // stays with no step handed over.
    const Case cases[] = {
        {0, false, {}, {3}}, {1, false, {}, {5}}, {2, false, {}, {99}}, {3, false, {6}, {98}},
        {3, false, {7}, {}}, {1, true, {7}, {}},  {1, true, {6}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        steps.clear();
        shell::WizardPageOf(4)(wizard, 4);
        SetCredit_frm& w = theSetCredit();
        ASSERT_TRUE(w.visible());
        EXPECT_EQ(w.uMode(), 4);
        EXPECT_EQ(w.owner(), &wizard);
        EXPECT_FALSE(w.btnPrint.visible());
        EXPECT_FALSE(w.Btn(3).visible());
        EXPECT_TRUE(w.BtnNavi(c.button).visible());
        if (c.edit) driver.type(w.txt, "x");
        for (int16_t a : c.answers) driver.expectBox(a);
        driver.click(w.BtnNavi(c.button));
        EXPECT_EQ(steps, c.expected);
        // The page is unloaded exactly when a step was handed on; otherwise it stays open.
        EXPECT_EQ(w.loaded(), c.expected.empty());
        if (w.loaded()) {
            // The close box is refused on a wizard page.
            driver.expectBox(1, "[キャンセル]ボタンをクリックしてください。");
            driver.closeBox(w);
            EXPECT_TRUE(w.loaded());
            // Mode 4 is what makes the page refuse to close, so it is cleared before unloading;
            // the next case sets it again through the opener.
            w.setUMode(0);
            w.unload();
        }
    }
    wizard.unload();
}

}  // namespace
}  // namespace accounts
