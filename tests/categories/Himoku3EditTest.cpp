// Adding, replacing and deleting categories in the category window: the
// rules that refuse an edit, the new codes, the cascade and what the relay
// carries to the window that opened it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/records/RecordManager.h"
#include "platform/sys/Ime.h"
#include "shell/WindowProtocol.h"
#include "tests/categories/CategoryFixture.h"

namespace cattest {
namespace {

using namespace categories;

constexpr int16_t kProcessKey = 229;  // a key taken by the input method

class EditTest : public CategoryTest {
  protected:
    void SetUp() override {
        put(rec(1, 0, 1, 0, 0, "食費"));
        put(rec(1, 1, 1, 2, 0, "野菜"));  // inserted before code 1
        put(rec(1, 1, 1, 1, 0, "肉"));
        put(rec(1, 2, 1, 2, 1, "トマト"));
        put(rec(1, 0, 2, 0, 0, "住居"));
        put(rec(1, 1, 2, 1, 0, "家賃", 0, kProtectFixed));
        put(rec(1, 1, 2, 32767, 0, "上限"));
        put(rec(0, 0, 1, 0, 0, "給与"));  // same codes, other kind
        put(rec(2, 1, 7, 1, 0, "VISA支払"));
        put(rec(2, 1, 7, 2, 0, "現金支払"));
        data::gCreditBlk.Rec = {};
        data::gCreditBlk.Rec.code = 1;
        shell::StrToBytes("VISA", rt::Field(data::gCreditBlk.Rec.name), 20);
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Shows the children of the node in the sibling list, as a click on its
    // name in edit mode does.
    void listChildrenOf(Himoku3& w, const std::string& key) {
        if (key != "a") {
            forms::TreeNode* node = w.treTekiyou.node(key);
            if (node->parent() && !node->parent()->expanded()) clickIcon(w, node->parent()->key());
        }
        clickText(w, key);
    }
    int entryOf(Himoku3& w, const std::string& text) {
        const auto texts = listTexts(w.lstEdit);
        auto it = std::find(texts.begin(), texts.end(), text);
        EXPECT_NE(it, texts.end()) << text;
        return static_cast<int>(it - texts.begin());
    }
    // Presses 追加 (0), 置換 (1) or 削除 (2) as code does, whatever the
    // buttons' state.
    static void press(Himoku3& w, int16_t op) { w.cmdEdit(op).Click(); }
};

TEST_F(EditTest, RefusalsLeaveTheFileAsItWas) {
    struct Case {
        const char* what;
        int16_t kind;
        const char* parentKey;
        const char* entry;  // nullptr: no entry selected
        int16_t op;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"replace a fixed 内訳", 1, "a12", "家賃", 1, "新家賃", "この費目は変更できません"},
        {"delete a fixed 内訳", 1, "a12", "家賃", 2, "家賃", "この費目は削除できません"},
        {"add a 費目 of 口座入出", 2, "a", nullptr, 0, "新口座",
         "口座入出の項目は追加、削除できません"},
        {"add a 内訳 under 借入金", 2, "a28", nullptr, 0, "新借入",
         "口座入出の項目は追加、削除できません"},
        {"delete a card's item", 2, "a27", "VISA支払", 2, "VISA支払",
         "クレジット支払は削除､変更できません"},
        {"replace a card's item", 2, "a27", "VISA支払", 1, "別名支払",
         "クレジット支払は削除､変更できません"},
        {"a name used under another 内訳", 1, "a11b1", nullptr, 0, "トマト",
         "すでに同じ名前の費目が登録されています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Himoku3& w = openWindow(1, c.kind);
        listChildrenOf(w, c.parentKey);
        if (c.entry) driver.selectItem(w.lstEdit, entryOf(w, c.entry));
        w.txtTekiyou.setText(c.name);
        const auto before = listTexts(w.lstEdit);
        driver.expectBox(forms::kOK, c.message);
        press(w, c.op);
        EXPECT_EQ(listTexts(w.lstEdit), before);
        EXPECT_TRUE(listener.heard.empty());
        // The user's inputs stay for another try.
        EXPECT_EQ(w.txtTekiyou.text(), c.name);
        w.unload();
        listener.heard.clear();
    }
    EXPECT_TRUE(find(1, 1, 2, 1, 0));
    EXPECT_TRUE(find(2, 1, 7, 1, 0));
    EXPECT_FALSE(find(2, 0, 11, 0, 0));
}

// A pick moves the place of the next addition to the picked entry; after the
// switch to edit mode the label says so, and 追加 puts the entry there.
TEST_F(EditTest, AfterAPickTheLabelSaysWhereTheAddGoes) {
    Himoku3& w = openWindow(0, 1);
    clickIcon(w, "a11");
    clickText(w, "a11b2");  // 野菜: picked, the window hides
    ASSERT_FALSE(w.visible());
    w.show();
    driver.click(w.btn(0));
    ASSERT_EQ(w.editMode(), 1);
    EXPECT_EQ(w.lblTekiyou.caption(), "食費-野菜-(内訳2)");
    w.txtTekiyou.setText("お菓子");
    press(w, 0);
    HimokuRec added;
    ASSERT_TRUE(find(1, 2, 1, 2, 2, &added));
    EXPECT_EQ(rt::Trim(HimokuName(added)), "お菓子");
}

TEST_F(EditTest, ProtectedAndTransferEntriesSwitchTheButtonsOff) {
    Himoku3& w = openWindow(1, 1);
    listChildrenOf(w, "a12");
    driver.selectItem(w.lstEdit, 0);
    EXPECT_TRUE(w.cmdEdit(0).enabled());
    EXPECT_FALSE(w.cmdEdit(1).enabled());
    EXPECT_FALSE(w.cmdEdit(2).enabled());
    driver.click(w.opt(2));
    listChildrenOf(w, "a27");
    driver.selectItem(w.lstEdit, 1);
    for (int16_t i = 0; i < 3; ++i) EXPECT_FALSE(w.cmdEdit(i).enabled()) << i;
}

TEST_F(EditTest, AnItemUnderCreditPaymentWithoutACardCanBeDeleted) {
    Himoku3& w = openWindow(1, 2);
    listChildrenOf(w, "a27");
    driver.selectItem(w.lstEdit, entryOf(w, "現金支払"));
    press(w, 2);
    EXPECT_FALSE(find(2, 1, 7, 2, 0));
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"VISA支払"}));
}

TEST_F(EditTest, AddTakesTheHighestSiblingCodeNotTheLastInserted) {
    Himoku3& w = openWindow(1, 1);
    listChildrenOf(w, "a11");
    w.txtTekiyou.setText("魚");
    w.txtYomi.setText("さかな");
    w.txtPullDays.setText("5");
    press(w, 0);
    HimokuRec added;
    ASSERT_TRUE(find(1, 1, 1, 3, 0, &added));
    EXPECT_EQ(HimokuName(added), "魚");
    EXPECT_EQ(HimokuYomi(added), "さかな");
    EXPECT_EQ(added.days, 5);
    EXPECT_EQ(added.protect, 0);
    EXPECT_EQ(added.order, 1);  // one after the last entry's order, never set
    ASSERT_NE(w.treTekiyou.node("a11b3"), nullptr);
    EXPECT_EQ(w.treTekiyou.node("a11b3")->text(), "魚");
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"野菜", "肉", "魚"}));
    ASSERT_EQ(listener.heard.size(), 1u);
    const Heard& h = listener.heard[0];
    EXPECT_EQ(h.syori, kSyoriAdded);
    EXPECT_EQ(rt::Trim(h.message), "食費");
    EXPECT_EQ(std::vector<int16_t>({h.kind, h.code1, h.code2, h.code3}),
              std::vector<int16_t>({1, 1, 3, 0}));
    EXPECT_EQ(h.days, 5);
    // The inputs are cleared for the next edit.
    EXPECT_EQ(w.txtTekiyou.text(), "");
    EXPECT_EQ(w.scrPullDays.value(), 999);

    // The first 内訳２ of a 内訳 without any gets code 1; the first 費目 of an
    // empty kind too.
    listChildrenOf(w, "a11b1");
    w.txtTekiyou.setText("牛");
    press(w, 0);
    EXPECT_TRUE(find(1, 2, 1, 1, 1));
    driver.click(w.opt(0));
    clickText(w, "a");
    w.txtTekiyou.setText("賞与");
    press(w, 0);
    EXPECT_TRUE(find(0, 0, 2, 0, 0));
}

TEST_F(EditTest, TheReadingGrowsWithEachCommittedWordUpTo20Bytes) {
    sys::imeReset();
    Himoku3& w = openWindow(1, 1);
    const auto box = static_cast<sys::WindowHandle>(w.txtTekiyou.hWnd());
    driver.focus(w.txtTekiyou);
    // The keys typed into the input method come up before it commits.
    auto compose = [&](const char* reading, const char* word) {
        driver.key(w.txtTekiyou, kProcessKey);
        sys::imeCommit(box, reading);
        driver.type(w.txtTekiyou, word);
    };
    compose("さかな", "魚");
    EXPECT_EQ(w.txtYomi.text(), "さかな");
    driver.key(w.txtTekiyou, forms::kKeyBack);
    EXPECT_EQ(w.txtTekiyou.text(), "");
    EXPECT_EQ(w.txtYomi.text(), "") << "an empty name empties the reading";
    compose("しんせんなさかな", "鮮");
    compose("かいさんぶつ", "介");
    // 8 + 6 characters would be 28 bytes: cut at a whole character.
    EXPECT_EQ(w.txtYomi.text(), "しんせんなさかなかい");
    driver.key(w.txtTekiyou, forms::kKeyBack);  // deleting leaves the reading alone
    EXPECT_EQ(w.txtYomi.text(), "しんせんなさかなかい");
    sys::imeReset();
}

TEST_F(EditTest, ConsumptionDaysFollowTheScrollBar) {
    Himoku3& w = openWindow(1, 1);
    w.txtPullDays.setText("999");
    EXPECT_EQ(w.scrPullDays.value(), 0);
    w.scrPullDays.setValue(994);
    EXPECT_EQ(w.txtPullDays.text(), "5");
    // Clearing the box puts the bar back to 999, which shows 0 again.
    w.txtPullDays.setText("");
    EXPECT_EQ(w.scrPullDays.value(), 999);
    EXPECT_EQ(w.txtPullDays.text(), "0");
    // An empty box stores no days.
    listChildrenOf(w, "a11");
    w.txtTekiyou.setText("魚");
    w.txtPullDays.setText("");
    press(w, 0);
    HimokuRec added;
    ASSERT_TRUE(find(1, 1, 1, 3, 0, &added));
    EXPECT_EQ(added.days, 0);
}

TEST_F(EditTest, ReplaceKeepsTheCodesAndStoresTheListPosition) {
    Himoku3& w = openWindow(1, 1);
    listChildrenOf(w, "a11");
    driver.selectItem(w.lstEdit, entryOf(w, "肉"));
    EXPECT_EQ(w.txtTekiyou.text(), "肉");
    w.txtTekiyou.setText("鶏肉");
    press(w, 1);
    HimokuRec r;
    ASSERT_TRUE(find(1, 1, 1, 1, 0, &r));
    EXPECT_EQ(HimokuName(r), "鶏肉");
    EXPECT_EQ(r.order, 2);
    EXPECT_EQ(rt::Trim(w.treTekiyou.node("a11b1")->text()), "鶏肉");
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].syori, kSyoriChanged);
    EXPECT_EQ(listener.heard[0].code2, 1);
}

TEST_F(EditTest, DeletingAHimokuTakesItsLowerLevelsAlong) {
    Himoku3& w = openWindow(1, 1);
    listChildrenOf(w, "a");
    driver.selectItem(w.lstEdit, entryOf(w, "食費"));
    press(w, 2);
    EXPECT_FALSE(find(1, 0, 1, 0, 0));
    EXPECT_FALSE(find(1, 1, 1, 1, 0));
    EXPECT_FALSE(find(1, 1, 1, 2, 0));
    EXPECT_FALSE(find(1, 2, 1, 2, 1));
    EXPECT_TRUE(find(0, 0, 1, 0, 0)) << "the other kind keeps its category";
    EXPECT_TRUE(find(1, 1, 2, 1, 0));
    EXPECT_EQ(w.treTekiyou.node("a11"), nullptr);
    EXPECT_EQ(childTexts(w.treTekiyou.node("a")), (std::vector<std::string>{"住居"}));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].syori, kSyoriDeleted);
    EXPECT_EQ(listener.heard[0].code1, 1);
}

// Another program keeps the category file locked: the delete fails, and the
// window's opener never hears that the category went.
TEST_F(EditTest, AFailedDeleteIsNotAnnouncedAsADelete) {
    Himoku3& w = openWindow(1, 1);
    listChildrenOf(w, "a");
    driver.selectItem(w.lstEdit, entryOf(w, "食費"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data::gKakeiboPath + "Himoku.dat").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    btr::setBusyTimeoutMs(30);
    driver.expectBox(1, "削除");
    EXPECT_EQ(driver.endsProgram([&] { press(w, 2); }), 1);
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    for (const Heard& h : listener.heard) EXPECT_NE(h.syori, kSyoriDeleted);
    data::ResetFatalEnd();
    categories::OpenHimoku(data::gKakeiboPath);
    EXPECT_TRUE(find(1, 0, 1, 0, 0));
    EXPECT_TRUE(find(1, 2, 1, 2, 1));
}

TEST_F(EditTest, DeletingACategoryInUseAsksFirstAndOnlyForItsOwnKind) {
    auto addLine = [](int16_t kind) {
        auto& line = data::gSuitouBlk.Rec;
        line.fill(0);
        line[0] = static_cast<uint8_t>(kind);
        line[3] = 2;                                // code2
        line[5] = 1;                                // code1
        line[7] = 10;                               // the day
        line[15] = static_cast<uint8_t>(kind + 1);  // the line number
        data::WriteSuitouRec();
        ASSERT_EQ(data::gBtrStat, 0);
    };
    // A 収入 line with the same codes does not make the 支出 内訳 used.
    addLine(0);
    Himoku3& w = openWindow(1, 1);
    EXPECT_TRUE(w.ChkSuitouUse(1, 1, 1, 2, 0));
    addLine(1);
    listChildrenOf(w, "a11");
    driver.selectItem(w.lstEdit, entryOf(w, "野菜"));
    driver.expectBox(forms::kNo,
                     "この内訳またはこの内訳に含まれる内訳２はすでに出納帳で使われています");
    press(w, 2);
    EXPECT_TRUE(find(1, 1, 1, 2, 0));
    EXPECT_TRUE(listener.heard.empty());
    driver.expectBox(forms::kYes, "この内訳または");
    press(w, 2);
    EXPECT_FALSE(find(1, 1, 1, 2, 0));
    EXPECT_FALSE(find(1, 2, 1, 2, 1));
}

TEST_F(EditTest, UnitAndPackagingListsFollowTheirWindows) {
    Himoku3& w = openWindow(1, 1);
    std::string text = "個";
    int16_t code = 4, shori = kSyoriAdded;
    w.TaniNotify(text, code, shori);
    text = "箱";
    code = 5;
    w.TaniNotify(text, code, shori);
    ASSERT_EQ(listTexts(w.cboTani), (std::vector<std::string>{"", "個", "箱", "<<編集>>"}));
    text = "  ケース  ";
    shori = kSyoriChanged;
    w.TaniNotify(text, code, shori);
    EXPECT_EQ(w.cboTani.list(2), "ケース");
    EXPECT_EQ(w.cboTani.listIndex(), 2);
    code = 4;
    shori = kSyoriDeleted;
    w.TaniNotify(text, code, shori);
    EXPECT_EQ(listTexts(w.cboTani), (std::vector<std::string>{"", "ケース", "<<編集>>"}));
    shori = kSyoriPicked;
    code = 0;
    w.TaniNotify(text, code, shori);
    EXPECT_EQ(w.cboTani.listIndex(), 0);

    // Packaging picks are not taken; a closing notice with a code selects it.
    std::string pack = "瓶";
    std::string unit;
    float co2 = 0;
    int16_t packCode = 9, packShori = kSyoriAdded;
    w.PackNotify(pack, packCode, packShori, unit, co2);
    packShori = kSyoriPicked;
    w.PackNotify(pack, packCode, packShori, unit, co2);
    EXPECT_EQ(w.cboPack.listIndex(), -1);
    // The packaging window reaches its opener through the shared protocol.
    packShori = kSyoriClosed;
    forms::Form* opener = &w;
    EXPECT_TRUE(shell::callIf<shell::IPackNotify>(
        opener, [&](auto& o) { o.PackNotify(pack, packCode, packShori, unit, co2); }));
    EXPECT_EQ(w.cboPack.listIndex(), 1);
}

TEST_F(EditTest, AUnitAddedInTheUnitsWindowTakesThePlaceOfTheEditItem) {
    Himoku3& w = openWindow(1, 1);
    ASSERT_EQ(w.cboTani.listCount(), 2);  // the blank item and "<<編集>>"
    driver.onModal(theTaniFrm(), [&](forms::Form&) {
        tani_frm& t = theTaniFrm();
        t.Text1.setText("kg");
        driver.click(t.cmdInsert);
        driver.click(t.btn2);
    });
    driver.selectItem(w.cboTani, 1);
    ASSERT_EQ(w.cboTani.listCount(), 3);
    EXPECT_EQ(w.cboTani.list(1), "kg");
    EXPECT_EQ(w.cboTani.itemData(1), 1);
    EXPECT_EQ(w.cboTani.list(2), "<<編集>>");
    EXPECT_EQ(w.cboTani.listIndex(), 1);
    EXPECT_TRUE(shell::gTaniNotify->keys().empty()) << "the window left the unit relay";
}

}  // namespace
}  // namespace cattest
