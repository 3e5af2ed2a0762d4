// After a box that refuses what was typed, the keys are back in the box to
// correct, with the X server's keys under a window manager: what is typed
// next lands there, wherever the focus had gone or the desktop put the keys
// when the box closed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "accounts/SetCredit_frm.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
#include "postings/frmJidou.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/platform/qt/TreeInput.h"
#include "utility/Utility.h"
#include "utility/UtilityHooks.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"
#include "utility/clsUtility.h"
#include "utility/frmKojin.h"
#include "utility/frmUtility.h"

namespace refusedboxkeystest {
namespace {

using qtui::testing::pumpUntil;

class RefusedBoxKeys : public desktoptest::DesktopScreen {
  protected:
    RefusedBoxKeys() : DesktopScreen("refused-box-keys") {}
    // A real click in the middle of the control, through the X server.
    void press(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    }
};

// The entry card on a new line: an amount that is no number, refused as Tab
// leaves it, and OK without a category. After each box the keys are
// where the refused part is typed or chosen, not where they were heading.
TEST_F(RefusedBoxKeys, TheEntryCardGivesTheKeysBackToTheRefusedField) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_EQ(card.activeControl(), &card.txtKingaku);
    const auto keysIn = [&] {
        return card.activeControl() ? card.activeControl()->name() : std::string("nothing");
    };
    qtui::testing::Boxes boxes;
    desktop().type("9e9");
    desktop().keys("Tab");
    ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() == 1; })) << "no refusal";
    EXPECT_EQ(boxes.seen().last().toStdString(), "正しい数字を入力してください。");
    EXPECT_TRUE(pumpUntil([&] { return top(card)->isActiveWindow(); }))
        << "the card never got the keys back";
    desktop().type("700");
    EXPECT_EQ(card.txtKingaku.text(), "700") << "the keys went to " << keysIn();
    press(card.cmdEdit(0));
    ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() == 2; })) << "no refusal";
    EXPECT_EQ(boxes.seen().last().toStdString(), "費目を入力してください。");
    ASSERT_TRUE(card.visible());
    EXPECT_TRUE(pumpUntil([&] { return top(card)->isActiveWindow(); }))
        << "the card never got the keys back";
    EXPECT_EQ(card.activeControl(), &card.treTekiyou) << "the keys went to " << keysIn();
    boxes.expect("はい");
    card.cmdEdit(2).press();
    EXPECT_TRUE(pumpUntil([&] { return !card.visible(); }));
}

// The automatic-entry window, opened by 設定 → 自動記入 from the cash book:
// 登録 refused for a missing day and for an account of the wrong kind. After
// each box the next keys land in the box it was about, not on 登録.
TEST_F(RefusedBoxKeys, TheAutomaticEntryWindowGivesTheKeysBackToTheRefusedBox) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    accounts::KouzaRec bank, gold;
    bank.code = 1;
    bank.name = "bank";
    gold.kind = 1;  // an asset account
    gold.code = 2;
    gold.name = "gold";
    seedAccounts({bank, gold});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;  // each box answered with its escape button
    press(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(pumpUntil([&] { return hub.visible(); })) << "no settings";
    press(hub.Btn(3));
    postings::frmJidou& w = postings::theJidou();
    ASSERT_TRUE(pumpUntil([&] { return w.visible(); })) << "no automatic entries";
    ASSERT_TRUE(desktop().activates(top(w)));
    const auto keysIn = [&] {
        return w.activeControl() ? w.activeControl()->name() : std::string("nothing");
    };
    const auto itemOf = [&](const char* name) {
        for (int i = 0; i < w.Combo1.listCount(); ++i)
            if (rt::Trim(w.Combo1.list(i)) == name) return i;
        return -1;
    };
    // The category picked in the real picker.
    const auto pickCategory = [&](int16_t kind, const std::string& key) {
        press(w.lblHimoku);
        categories::Himoku3& picker = categories::theHimoku3();
        ASSERT_TRUE(pumpUntil([&] { return picker.visible(); })) << "no category list";
        press(picker.opt(kind));
        forms::TreeNode* node = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (node = picker.treTekiyou.node(key)) != nullptr; }))
            << key;
        QWidget* tree = viewOf(picker.treTekiyou);
        const QPoint at = tree->mapToGlobal(qtui::testing::treeNodePoint(picker.treTekiyou, node));
        desktop().clickAt(at.x(), at.y());
        ASSERT_TRUE(pumpUntil([&] { return !picker.visible() || !picker.loaded(); }));
    };
    struct Case {
        const char* what;
        int16_t kind;
        const char* category;
        int day;              // the list's row, -1 none
        const char* account;  // the account box's item
        const char* said;
        std::function<forms::Control&()> box;
        const char* key;
        std::function<bool()> took;  // what the key did there
    };
    const Case cases[] = {
        {"no day", 1, "a11", -1, "現金払い", "「支払い/入金日」を入力してください",
         [&]() -> forms::Control& { return w.cmb(0); }, "9",
         [&] { return w.cmb(0).listIndex() == 8; }},
        {"an asset bought from an ordinary account", 2, "a23", 9, "bank",
         "資産口座を指定してください", [&]() -> forms::Control& { return w.Combo1; }, "g",
         [&] { return w.Combo1.listIndex() == itemOf("gold"); }},
        {"a deposit into an asset account", 2, "a21", 9, "gold", "普通口座を指定してください",
         [&]() -> forms::Control& { return w.Combo1; }, "Up",
         [&] { return w.Combo1.listIndex() == itemOf("bank"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pickCategory(c.kind, c.category);
        if (HasFatalFailure()) return;
        w.cmb(0).setListIndex(c.day);
        ASSERT_GE(itemOf(c.account), 0);
        w.Combo1.setListIndex(itemOf(c.account));
        const qsizetype before = boxes.seen().size();
        press(w.Btn(2));
        ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() > before; })) << "no refusal";
        EXPECT_EQ(boxes.seen().last().toStdString(), c.said);
        EXPECT_TRUE(pumpUntil([&] { return top(w)->isActiveWindow(); }))
            << "the window never got the keys back";
        EXPECT_EQ(w.activeControl(), &c.box()) << "the keys went to " << keysIn();
        desktop().keys(c.key);
        EXPECT_TRUE(pumpUntil(c.took)) << "the keys went to " << keysIn();
    }
    boxes.expect("いいえ");
    press(w.Btn(3));
    EXPECT_TRUE(pumpUntil([&] { return !w.loaded(); }));
}

// The card register, opened by 設定 → ｸﾚｼﾞｯﾄｶｰﾄﾞ: 登録 refused for each field
// a card still needs. After each box the keys are on that field, not on 登録.
TEST_F(RefusedBoxKeys, TheCardRegisterGivesTheKeysBackToTheRefusedField) {
    accounts::KouzaRec bank;
    bank.code = 1;
    bank.name = "bank";
    seedAccounts({bank});
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;  // each box answered with its escape button
    press(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(pumpUntil([&] { return hub.visible(); })) << "no settings";
    press(hub.Btn(2));
    accounts::SetCredit_frm& w = accounts::theSetCredit();
    ASSERT_TRUE(pumpUntil([&] { return w.visible(); })) << "no card register";
    ASSERT_TRUE(desktop().activates(top(w)));
    const auto keysIn = [&] {
        return w.activeControl() ? w.activeControl()->name() : std::string("nothing");
    };
    const struct {
        const char* what;
        std::function<void()> fill;
        std::function<forms::Control&()> field;
    } cases[] = {
        {"no name", [] {}, [&]() -> forms::Control& { return w.txt; }},
        {"no account", [&] { w.txt.setText("visa"); }, [&]() -> forms::Control& { return w.cmb1; }},
        {"no closing day", [&] { w.cmb1.setListIndex(0); },
         [&]() -> forms::Control& { return w.cmb2(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill();
        const qsizetype before = boxes.seen().size();
        press(w.Btn(2));
        ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() > before; })) << "no refusal";
        EXPECT_EQ(boxes.seen().last().toStdString(), "全ての項目に入力をおこなってください");
        EXPECT_TRUE(pumpUntil([&] { return top(w)->isActiveWindow(); }))
            << "the window never got the keys back";
        EXPECT_TRUE(pumpUntil([&] { return w.activeControl() == &c.field(); }))
            << "the keys went to " << keysIn();
    }
    boxes.expect("いいえ");
    press(w.Btn(3));
    EXPECT_TRUE(pumpUntil([&] { return !w.loaded() || !w.visible(); }));
}

class PeopleRegisterKeys : public RefusedBoxKeys {
  protected:
    PeopleRegisterKeys() { firstStart_ = true; }
    void SetUp() override {
        DesktopScreen::SetUp();
        ledgrix::RegisterSubsystems();
        utility::RegisterUtility();
    }
    void TearDown() override {
        cls.reset();
        utility::ReleaseUtilityWindows();
        utility::CloseKojin();
        utility::ReleaseUtilityInstance();
        utility::ResetUtilityHooks();
        DesktopScreen::TearDown();
    }

    std::unique_ptr<utility::clsUtility> cls;
};

// The utility's register of people, in its editing mode: a birth date that
// makes no date while it is typed, and an addition refused for a missing
// name or date. After each box the next keys land in the box it was about.
TEST_F(PeopleRegisterKeys, GivesTheKeysBackToTheRefusedBox) {
    qtui::testing::Boxes boxes;  // each box answered with its escape button
    cls = std::make_unique<utility::clsUtility>();
    ASSERT_TRUE(cls->MainShow());
    auto* menu = dynamic_cast<utility::frmUtility*>(utility::gFrmUtility);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(desktop().activates(top(*menu))) << "the menu never got the keys";
    struct Case {
        const char* what;
        std::function<void(utility::frmKojin&)> refuse;  // ends with the box answered
        const char* said;
        std::function<forms::TextBox&(utility::frmKojin&)> box;
        const char* typed;
        const char* then;  // what the box holds after typed
    };
    const Case cases[] = {
        {"a month that is none, as it is typed",
         [&](utility::frmKojin& k) {
             press(k.TxtBirth(1));
             desktop().type("13");
         },
         "生年月日を入力して下さい",
         [](utility::frmKojin& k) -> forms::TextBox& { return k.TxtBirth(1); }, "2", "12"},
        {"an addition without a name", [&](utility::frmKojin& k) { press(k.cmdInsert); },
         "名前を入力して下さい", [](utility::frmKojin& k) -> forms::TextBox& { return k.Text1; },
         "abc", "abc"},
        {"an addition without a year", [&](utility::frmKojin& k) { press(k.cmdInsert); },
         "生年月日を入力して下さい",
         [](utility::frmKojin& k) -> forms::TextBox& { return k.TxtBirth(0); }, "1990", "1990"},
    };
    bool done = false;
    qtui::testing::whenShown("frmKojin", [&](forms::Form& shown) {
        auto& kojin = dynamic_cast<utility::frmKojin&>(shown);
        ASSERT_TRUE(desktop().activates(top(kojin)));
        press(kojin.btn1);  // to the editing mode
        ASSERT_TRUE(pumpUntil([&] { return kojin.cmdInsert.effectivelyVisible(); }));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const qsizetype before = boxes.seen().size();
            c.refuse(kojin);
            ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() > before; })) << "no box";
            EXPECT_EQ(boxes.seen().last().toStdString(), c.said);
            forms::TextBox& box = c.box(kojin);
            EXPECT_TRUE(pumpUntil([&] { return top(kojin)->isActiveWindow(); }))
                << "the register never got the keys back";
            desktop().typeLetters(c.typed);
            EXPECT_EQ(box.text(), c.then)
                << "the keys went to "
                << (kojin.activeControl() ? kojin.activeControl()->name() : "nothing");
        }
        press(kojin.btn2);
        done = true;
    });
    press(menu->cmdSyori(0));
    ASSERT_TRUE(pumpUntil([&] { return done; }, 30000));
    ASSERT_TRUE(pumpUntil([&] {
        forms::Form* f = forms::runtime().findForm("frmKojin");
        return f == nullptr || !f->visible();
    }));
}

}  // namespace
}  // namespace refusedboxkeystest
