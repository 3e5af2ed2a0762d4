// The automatic-entry window driven through its controls: the main path, the
// question before unsaved input is dropped, the pickers, the number boxes and
// the wizard page.
#include <gtest/gtest.h>

#include "postings/JidouHooks.h"
#include "postings/frmJidou.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "tests/postings/JidouFixture.h"

namespace jidoutest {
namespace {

using postings::frmJidou;

// Drives the automatic-entry window by clicking, selecting and typing, then checks its controls
// against the entries on file and the ledger lines made from them. The fixture replaces the
// category and account pickers with hooks that answer during the click that opens them, so an
// answer has to be prepared before the click. Message boxes work the same way: the expected box
// and its answer are queued first, then the action that raises it is run. Opening a window
// disables the opener form, and closing it has to enable the opener again. The window is one
// shared object, so the fixture unloads it and resets the hooks after each test.
struct Pick {
    int16_t kind = 1;
    int16_t code1 = 3;
    std::string name = "食費";
    std::string tani;
};

class JidouWindow : public JidouTest {
  protected:
    // The hooks are reset before the two pickers are replaced, so nothing set by an earlier test
    // is left in the others. The opener is shown last, ready for open().
    JidouWindow() {
        storeHimoku(0, 1, "給料");
        storeHimoku(1, 3, "食費");
        postings::ResetJidouHooks();
        shell::ResetShellHooks();
        auto& h = postings::jidouHooks();
        // The category window answers through its relay at once.
        h.showHimokuPicker = [this](forms::Form&) {
            std::string source = "Himoku3";
            int16_t syori = 0, kind = next.kind, c0 = next.code1, c1 = 0, c2 = 0, pack = 0,
                    days = 0;
            // The name goes out with two trailing blanks, yet the tests expect a caption of plain
            // 食費, so the window has to trim what it is given.
            std::string name = next.name + "  ";
            std::string tani = next.tani;
            shell::gHimokuNotify->Notify(source, syori, name, kind, c0, c1, c2, tani, pack, days);
        };
        // This picker answers the form that opened it directly, not through a relay, and keeps the
        // item code it was opened with for the test to check.
        h.showTransferPicker = [this](forms::Form& owner, int16_t code1, int16_t, int16_t) {
            pickerCode1 = code1;
            shell::callIf<shell::IKouza2Notify>(&owner, [this](auto& w) {
                // Copies are handed over, so a receiver that writes to its arguments cannot change
                // the fixture's own names and account numbers.
                std::string from = fromName, to = toName;
                int16_t a = from_, b = to_;
                w.Kouza2Notify(from, to, a, b);
            });
        };
        opener.show();
    }
    // The window goes before its opener. The hooks are reset last because the picker lambdas hold
    // a pointer to this fixture, which is about to disappear.
    ~JidouWindow() override {
        if (w.loaded()) w.unload();
        if (opener.loaded()) opener.unload();
        postings::ResetJidouHooks();
        shell::ResetShellHooks();
    }

    // The opener is disabled by hand first, so a test can tell that closing the window enabled it
    // again.
    frmJidou& open() {
        opener.setEnabled(false);
        postings::ShowJidou(opener);
        return w;
    }
    // The pick has to be stored before the click: the picker hook reads it while the click is
    // still being handled.
    void pickCategory(const Pick& p) {
        next = p;
        driver.click(w.lblHimoku);
    }
    // A filled editor: 食費 on the 25th, 3000 yen, cash.
    void fill(int16_t dayOfMonth = 25) {
        pickCategory({});
        // The day list starts at 1, so the position is one less than the day: the 25th is position
        // 24.
        driver.selectItem(w.cmb(0), dayOfMonth - 1);
        driver.type(w.txtKingaku, "3000");
    }
    std::vector<std::string> listTexts() {
        std::vector<std::string> out;
        for (int i = 0; i < w.List1.listCount(); ++i) out.push_back(w.List1.list(i));
        return out;
    }

    forms::Form opener{"frmSuitouSet"};
    frmJidou& w = postings::theJidou();
    Pick next;
    int16_t pickerCode1 = 0;
    // The account the money leaves is 1 and the one it reaches is 3; they differ so that a swap of
    // the two halves shows up.
    int16_t from_ = 1, to_ = 3;
    std::string fromName = "みずほ", toName = "ゆうちょ";
};

TEST_F(JidouWindow, AnEntryIsAddedChangedAndDeletedWithItsLines) {
    open();
    EXPECT_EQ(w.List1.listCount(), 0);
    EXPECT_EQ(w.Combo1.text(), postings::kJidouCashItem);
    // A new entry starts in April unless another month is chosen, which gives a full year of
    // lines.
    EXPECT_EQ(w.cmb(2).text(), "4");
    EXPECT_EQ(w.cmb(0).listIndex(), -1);
    EXPECT_EQ(w.cmbTani.listIndex(), -1);
    EXPECT_FALSE(w.Btn(0).enabled());

    fill();
    driver.type(w.txtBikou, "お米");
    driver.click(w.Btn(2));
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"食費"}));
    EXPECT_EQ(linesOf(1), expectedLines(stored(1)));
    EXPECT_EQ(linesOf(1).front(), day(2002, 4, 25));
    // Saving empties the editor and leaves no list entry selected, so the next input makes a new
    // entry instead of changing this one.
    EXPECT_EQ(w.lblHimoku.caption(), "");
    EXPECT_EQ(w.List1.listIndex(), -1);

    // Selecting the entry loads it back into the editor, and only then can it be deleted.
    driver.selectItem(w.List1, 0);
    EXPECT_EQ(w.lblHimoku.caption(), "食費");
    EXPECT_EQ(w.txtKingaku.text(), "3000");
    EXPECT_EQ(w.txtRyo.text(), "0");
    EXPECT_EQ(w.txtBikou.text(), "お米");
    EXPECT_EQ(w.cmb(0).text(), "25");
    EXPECT_TRUE(w.Btn(0).enabled());
    driver.selectItem(w.cmb(2), 6);  // from July on
    driver.selectItem(w.Combo1, 1);  // みずほ
    driver.click(w.Btn(2));
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"食費"}));
    const data::JidouRec changed = stored(1);
    // Position 6 in the month list is the seventh month, so 7 is stored.
    EXPECT_EQ(changed.b40, 7);
    EXPECT_EQ(changed.w7, 1);
    EXPECT_EQ(linesOf(1), expectedLines(changed));
    // Lines run from July to the following March: 6 + 3 = 9. The lines for April to June from the
    // first save must be gone as well.
    EXPECT_EQ(lineCount(), 9);

    driver.selectItem(w.List1, 0);
    driver.expectBox(1, "「食費」の自動記入データを出納帳の7月以降削除します。");
    driver.click(w.Btn(0));
    EXPECT_EQ(driver.shownBoxes().back().title, "我が家");
    EXPECT_EQ(w.List1.listCount(), 0);
    EXPECT_TRUE(storedEntries().empty());
    EXPECT_EQ(lineCount(), 0);

    // Deleting does not release the opener; that happens when the window closes.
    EXPECT_FALSE(opener.enabled());
    driver.click(w.Btn(3));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(opener.enabled());
}

TEST_F(JidouWindow, CancellingTheDeleteQuestionKeepsTheEntry) {
    open();
    fill();
    driver.click(w.Btn(2));
    driver.selectItem(w.List1, 0);
    // The expected text is just the end of the question. The month in it comes from the entry,
    // which was left at April here.
    driver.expectBox(2, "4月以降削除します。");
    driver.click(w.Btn(0));
    EXPECT_EQ(storedEntries().size(), 1u);
    EXPECT_EQ(lineCount(), 12);
}

// Each case fills the editor, presses 新規 or 閉じる, answers the question and checks the file, the
// window and the editor. Cancel, and a save that is refused, must both leave the input where it
// was.
TEST_F(JidouWindow, TheQuestionBeforeUnsavedInputIsDropped) {
    struct Case {
        const char* what;
        int16_t button;     // 1 新規, 3 閉じる
        int16_t answer;     // 6 Yes, 7 No, 2 Cancel
        bool withDay;       // the editor can be saved
        std::size_t saved;  // entries on file afterwards
        bool open;          // the window is still up
        bool kept;          // the input is still in the editor
    } cases[] = {
        {"new, cancelled", 1, 2, true, 0, true, true},
        {"new, not saved", 1, 7, true, 0, true, false},
        {"new, saved", 1, 6, true, 1, true, false},
        {"new, save refused", 1, 6, false, 0, true, true},
        {"close, cancelled", 3, 2, true, 0, true, true},
        {"close, not saved", 3, 7, true, 0, false, false},
        {"close, saved", 3, 6, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases that save leave an entry and its lines behind, so the files are emptied for
        // the next one.
        emptyFiles();
        open();
        pickCategory({});
        if (c.withDay) driver.selectItem(w.cmb(0), 4);
        driver.expectBox(c.answer, "登録されていない自動記入データがあります。登録しますか？");
        // Answering Yes without a day runs the save, which stops at the missing day and raises a
        // second box.
        if (!c.withDay && c.answer == 6) driver.expectBox(1, "「支払い/入金日」を入力してください");
        driver.click(w.Btn(c.button));
        // With a day the question is the last box shown; without one the refusal follows it, so
        // the question is second to last. Just the low byte of the style is compared.
        EXPECT_EQ(
            driver.shownBoxes()[driver.shownBoxes().size() - (c.withDay ? 1 : 2)].style & 0xFF, 35);
        EXPECT_EQ(storedEntries().size(), c.saved);
        EXPECT_EQ(lineCount(), c.saved == 0 ? 0 : 12);
        EXPECT_EQ(w.loaded(), c.open);
        if (w.loaded()) {
            EXPECT_EQ(w.lblHimoku.caption() == "食費", c.kept);
            // Where the window is still up it is unloaded directly, so the next case opens it
            // afresh.
            w.unload();
        }
    }
    // Nothing typed: no question.
    open();
    driver.click(w.Btn(3));
    EXPECT_FALSE(w.loaded());
}

TEST_F(JidouWindow, PicksThatAreRefusedChangeNothing) {
    open();
    driver.expectBox(1, "自動記入ではこの項目は使えません");
    pickCategory({2, 7, "クレジット支払", ""});
    EXPECT_EQ(w.lblHimoku.caption(), "");
    // The code must stay 0 as well as the caption empty, or a later save would store an item the
    // user cannot see.
    EXPECT_EQ(w.mCode1, 0);

    pickCategory({});
    // An ordinary item cannot be turned into a transfer, because a transfer is stored as two
    // entries. The 食費 pick stays in the editor.
    driver.expectBox(1, "口座振替は書き換えはできません\r削除して書き換えてください");
    pickCategory({2, 5, "口座振替（出金）", ""});
    EXPECT_EQ(w.lblHimoku.caption(), "食費");
    EXPECT_TRUE(w.Combo1.visible());

    // From a transfer item back to an ordinary one, the account box returns.
    driver.expectBox(7);
    // 新規 answered with No drops the input, and in an empty editor the same transfer pick is
    // accepted.
    driver.click(w.Btn(1));
    pickCategory({2, 5, "口座振替（出金）", ""});
    // A transfer needs two accounts, so the label that opens the account picker takes the place of
    // the single account list.
    EXPECT_TRUE(w.lblKouza.visible());
    EXPECT_FALSE(w.Combo1.visible());
    pickCategory({});
    EXPECT_FALSE(w.lblKouza.visible());
    EXPECT_TRUE(w.Combo1.visible());
    driver.expectBox(7);
    driver.click(w.Btn(1));
}

TEST_F(JidouWindow, ATransferIsPickedSavedShownAndDeletedAsTwoHalves) {
    open();
    pickCategory({2, 6, "口座振替（入金）", ""});
    driver.click(w.lblKouza);
    // The picker is told which of the two transfer items is being edited, here 6.
    EXPECT_EQ(pickerCode1, 6);
    EXPECT_EQ(w.lblKouza.caption(), "みずほ\rゆうちょ");
    driver.selectItem(w.cmb(0), 9);
    driver.type(w.txtKingaku, "20000");
    driver.click(w.Btn(2));
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"口座振替（入金）", "口座振替（出金）"}));
    // The entry for money coming in carries the receiving account 3, and its partner for money
    // going out carries account 1.
    EXPECT_EQ(stored(1).w7, 3);
    EXPECT_EQ(stored(2).w7, 1);

    // Either half shows the account the money leaves first.
    for (int i : {0, 1}) {
        driver.selectItem(w.List1, i);
        EXPECT_TRUE(w.lblKouza.visible());
        // The caption holds both names with a carriage return between them. The part before it is
        // the paying account, and it may be padded, hence the trim.
        EXPECT_EQ(rt::Trim(w.lblKouza.caption().substr(0, w.lblKouza.caption().find('\r'))),
                  "みずほ");
    }
    driver.expectBox(1, "口座振替は書き換えはできません");
    // A stored transfer refuses both a new category and a save; it can only be deleted and entered
    // again.
    driver.click(w.lblHimoku);
    driver.expectBox(1, "口座振替は変更できません");
    driver.click(w.Btn(2));

    // A new transfer does not inherit the last pick's accounts.
    driver.click(w.Btn(1));
    pickCategory({2, 5, "口座振替（出金）", ""});
    driver.selectItem(w.cmb(0), 9);
    driver.expectBox(1, "「口座名」または現金払いを入力してください");
    // Had the window kept the earlier accounts, this save would succeed and there would be four
    // entries instead of two.
    driver.click(w.Btn(2));
    EXPECT_EQ(storedEntries().size(), 2u);
    driver.expectBox(7);
    driver.click(w.Btn(1));

    // The half for money going out is chosen, yet both halves and the lines of both must go.
    driver.selectItem(w.List1, 1);
    driver.expectBox(1, "「口座振替（出金）」の自動記入データ");
    driver.click(w.Btn(0));
    EXPECT_EQ(w.List1.listCount(), 0);
    EXPECT_TRUE(storedEntries().empty());
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(JidouWindow, TheNumberBoxesTakeWholeNumbersOnly) {
    open();
    // A lone minus sign waits for its digits; a letter is refused.
    driver.typeMaybe(w.txtKingaku, "-");
    EXPECT_EQ(w.txtKingaku.text(), "-");
    driver.typeMaybe(w.txtKingaku, "a");
    driver.typeMaybe(w.txtKingaku, "500");
    EXPECT_EQ(w.txtKingaku.text(), "-500");
    // Unlike the amount box, this one refuses the minus sign too: after "-x" and "12" it holds 12.
    driver.typeMaybe(w.txtRyo, "-x");
    driver.typeMaybe(w.txtRyo, "12");
    EXPECT_EQ(w.txtRyo.text(), "12");
    // Text that is not a whole number, typed or put in, is refused and the
    // figure before it comes back: emptied, it would be stored as 0.
    driver.focus(w.txtKingaku);
    // The caret goes behind the four characters of -500, so the typed minus sign would make
    // "-500-".
    w.txtKingaku.setSelStart(4);
    driver.expectBox(forms::kOK, "正しい数字を入力してください。");
    driver.typeMaybe(w.txtKingaku, "-");
    EXPECT_EQ(w.txtKingaku.text(), "-500");
    // The focus stays in the box after the refusal, so the user can go on correcting the figure.
    EXPECT_EQ(w.activeControl(), &w.txtKingaku);
    driver.expectBox(forms::kOK, "正しい数字を入力してください。");
    w.txtKingaku.setText("12円");
    EXPECT_EQ(w.txtKingaku.text(), "-500");
    driver.expectBox(forms::kOK, "正しい数字を入力してください。");
    w.txtRyo.setText("abc");
    EXPECT_EQ(w.txtRyo.text(), "12");
    // The amount left in the box counts as unsaved input, so closing asks; No drops it.
    driver.expectBox(7);
    driver.click(w.Btn(3));
}

// On a wizard page the window hides its own print and close buttons and moves by its four
// navigation buttons. The recorded steps show where it sent the wizard.
TEST_F(JidouWindow, AsWizardPageItCarriesTheWizardsButtons) {
    std::vector<int16_t> steps;
    shell::RegisterNaviMode([&](int16_t step) { steps.push_back(step); });
    forms::Form wizard("frmNavi");
    wizard.show();
    postings::ShowJidouWizardPage(wizard, 5);
    EXPECT_EQ(w.uMode(), 5);
    EXPECT_FALSE(w.btnPrint.visible());
    EXPECT_FALSE(w.Btn(3).visible());
    for (int16_t i = 0; i < 4; ++i) EXPECT_TRUE(w.BtnNavi(i).visible());

    driver.expectBox(1, "[キャンセル]ボタンをクリックしてください。");
    // The title bar's close box does not end a wizard page; it points the user to the cancel
    // button and the window stays.
    driver.closeBox(w);
    EXPECT_TRUE(w.loaded());
    driver.expectBox(7, "家計簿の初期設定ウィザードを中止します。よろしいですか？");
    driver.click(w.BtnNavi(3));
    EXPECT_TRUE(w.loaded());

    fill();
    // Going on or back with unsaved input asks first, and No stays on the page.
    driver.expectBox(7, "このまま次へ進んでもよろしいですか?");
    driver.click(w.BtnNavi(1));
    EXPECT_TRUE(w.loaded());
    driver.expectBox(6, "このまま画面を戻ってもよろしいですか?");
    driver.click(w.BtnNavi(0));
    EXPECT_FALSE(w.loaded());
    // One step back from page 5 is 4. The refused attempts before it reported no step, and the
    // input was dropped without being stored.
    EXPECT_EQ(steps, (std::vector<int16_t>{4}));
    EXPECT_TRUE(storedEntries().empty());

    // Saved input goes on without a question.
    postings::ShowJidouWizardPage(wizard, 5);
    fill();
    driver.click(w.Btn(2));
    driver.click(w.BtnNavi(1));
    // One step on from page 5 is 6.
    EXPECT_EQ(steps, (std::vector<int16_t>{4, 6}));
    // Leaving resets the mode, so the shared window does not come up as a wizard page when it is
    // next opened normally.
    EXPECT_EQ(w.uMode(), 0);
    wizard.unload();
}

}  // namespace
}  // namespace jidoutest
