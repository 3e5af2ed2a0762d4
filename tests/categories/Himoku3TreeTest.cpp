// The category window's tree: loading by display order with one level looked
// ahead, the key parser, navigation and picking through the relay.
#include <gtest/gtest.h>

#include "shell/ShellHooks.h"
#include "tests/categories/CategoryFixture.h"

namespace cattest {
namespace {

using namespace categories;

// A key is "a", one digit for the kind, then code1, followed by "b" and code2 and by "c" and code3
// where the level has them. As the kind is a single digit, "a2300" splits into kind 2 and code1
// 300.
TEST(KeyToCodesTest, ParsesEveryLevel) {
    struct Case {
        const char* key;
        NodeCodes want;
    };
    const Case cases[] = {
        {"a", {0, 0, 0, 0, -1}},
        {"a15", {1, 5, 0, 0, 0}},
        {"a15b3", {1, 5, 3, 0, 1}},
        {"a15b3c2", {1, 5, 3, 2, 2}},
        {"a2300b12c4567", {2, 300, 12, 4567, 2}},
    };
    for (const Case& c : cases) {
        const NodeCodes got = KeyToCodes(c.key);
        EXPECT_EQ(got.kind, c.want.kind) << c.key;
        EXPECT_EQ(got.code1, c.want.code1) << c.key;
        EXPECT_EQ(got.code2, c.want.code2) << c.key;
        EXPECT_EQ(got.code3, c.want.code3) << c.key;
        EXPECT_EQ(got.level, c.want.level) << c.key;
        // The root has level -1 and no codes, so it is left out of the way back. The other keys
        // must come out of CodesToKey exactly as they went in.
        if (got.level >= 0) {
            EXPECT_EQ(CodesToKey(got.kind, got.level, got.code1, got.code2, got.code3), c.key);
        }
    }
}

// The display orders run against the codes on purpose: a tree sorted by code would show 食費 before
// 住居 and 野菜 before 肉, and the tests would notice.
class TreeTest : public CategoryTest {
  protected:
    void SetUp() override {
        // 支出: 食費 (order 2) with 野菜 and 肉, 住居 (order 1) without 内訳,
        // 雑費 (never ordered, scanned third).
        put(rec(1, 0, 1, 0, 0, "食費", 2));
        put(rec(1, 0, 2, 0, 0, "住居", 1));
        put(rec(1, 0, 3, 0, 0, "雑費"));
        put(rec(1, 1, 1, 1, 0, "野菜", 2));
        put(rec(1, 1, 1, 2, 0, "肉", 1));
        put(rec(1, 2, 1, 1, 1, "トマト"));
    }
};

// Loading fills the shown level and the one below it. The children looked ahead decide the image:
// a node that has some gets the closed folder, one without gets the leaf.
TEST_F(TreeTest, LoadsTheKindByDisplayOrderWithTheLevelBelowLookedAhead) {
    Himoku3& w = openWindow(0, 1);
    forms::TreeNode* root = w.treTekiyou.node("a");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->expanded());
    // Unordered 雑費 sorts by its scan position 3, after the orders 1 and 2.
    EXPECT_EQ(childTexts(root), (std::vector<std::string>{"住居", "食費", "雑費"}));
    EXPECT_EQ(w.treTekiyou.node("a11")->image(), kImageClosed);
    EXPECT_EQ(w.treTekiyou.node("a12")->image(), kImageLeaf);
    EXPECT_EQ(childTexts(w.treTekiyou.node("a11")), (std::vector<std::string>{"肉", "野菜"}));
    // The 内訳２ are not loaded until the 費目 opens.
    EXPECT_EQ(w.treTekiyou.node("a11b1c1"), nullptr);
    // The node text keeps the trailing blanks of the stored name, so code that compares or shows
    // it has to trim.
    EXPECT_EQ(w.treTekiyou.node("a11b1")->text(), "野菜                ");

    // Opening 食費 loads the level below its 内訳. 野菜 now has トマト and turns from a leaf into a closed
    // folder, while 肉 has nothing below and stays a leaf.
    clickIcon(w, "a11");
    EXPECT_TRUE(w.treTekiyou.node("a11")->expanded());
    ASSERT_NE(w.treTekiyou.node("a11b1c1"), nullptr);
    EXPECT_EQ(w.treTekiyou.node("a11b1c1")->image(), kImageLeaf);
    EXPECT_EQ(w.treTekiyou.node("a11b2")->image(), kImageLeaf);
    EXPECT_EQ(w.treTekiyou.node("a11b1")->image(), kImageClosed);
    EXPECT_TRUE(w.visible());
    EXPECT_TRUE(listener.heard.empty()) << "an icon click never picks";

    // Closing and opening the branch again reloads nothing twice.
    clickIcon(w, "a11");
    clickIcon(w, "a11");
    // トマト must still be there once; loading the branch again on each opening without a check would
    // add it a second time.
    EXPECT_EQ(w.treTekiyou.node("a11b1")->childCount(), 1);
}

// The reload builds the nodes anew, so 食費 is closed again and the 内訳２ loaded by opening it are
// gone. Nodes are looked up by key after the click, since pointers fetched earlier may no longer
// be valid.
TEST_F(TreeTest, AClickOnTheRootIconReloadsTheKindWithBranchesClosed) {
    Himoku3& w = openWindow(1, 1);
    clickIcon(w, "a11");
    ASSERT_TRUE(w.treTekiyou.node("a11")->expanded());
    clickIcon(w, "a");
    ASSERT_NE(w.treTekiyou.node("a11"), nullptr);
    EXPECT_FALSE(w.treTekiyou.node("a11")->expanded());
    EXPECT_EQ(w.treTekiyou.node("a11b1c1"), nullptr);
    EXPECT_TRUE(w.treTekiyou.node("a")->expanded());
    EXPECT_EQ(w.lblTekiyou.caption(), "(費目)");
}

TEST_F(TreeTest, TheLocationLabelDropsBlanksAndThe2ndLevelName) {
    put(rec(1, 2, 1, 2, 1, "豚 バラ"));
    Himoku3& w = openWindow(1, 1);
    // Both icons are clicked first because an 内訳２ node does not exist until its 費目 has been
    // opened.
    clickIcon(w, "a11");
    clickIcon(w, "a11b2");
    clickText(w, "a11b2c1");
    EXPECT_EQ(w.lblTekiyou.caption(), "食費-肉-(内訳2)");
    // An 内訳２ has no level below, so a click on one lists its siblings and makes its 内訳 the parent.
    // The label names that path and the level being edited, not the clicked entry.
    EXPECT_EQ(w.parentNode(), w.treTekiyou.node("a11b2"));
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"豚 バラ"}));
}

// A pick hands over the stored record: the codes, the name and unit with their padding, the
// packaging and the days. The window hides but stays loaded, so it can be shown again with its
// tree intact.
TEST_F(TreeTest, ClickOnANamePicksItAndHidesThePicker) {
    HimokuRec r = rec(1, 1, 1, 1, 0, "");
    ASSERT_TRUE(find(1, 1, 1, 1, 0, &r));
    // UpdateHimoku needs the record to be read by key first. The new values are stored before the
    // window opens, so its tree is loaded from the changed record.
    SetHimokuKey(4, r);
    ReadEqHimoku(r);
    r.days = 7;
    r.pack = 3;
    shell::StrToBytes("kg", rt::Field(r.unit), 10);
    UpdateHimoku(r);
    Himoku3& w = openWindow(0, 1);
    clickIcon(w, "a11");
    clickText(w, "a11b1");
    ASSERT_EQ(listener.heard.size(), 1u);
    const Heard& h = listener.heard[0];
    EXPECT_EQ(h.syori, kSyoriPicked);
    EXPECT_EQ(h.message, "野菜                ");
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(std::vector<int16_t>({h.code1, h.code2, h.code3}), std::vector<int16_t>({1, 1, 0}));
    EXPECT_EQ(h.tani, "kg        ");
    EXPECT_EQ(h.pack, 3);
    EXPECT_EQ(h.days, 7);
    EXPECT_FALSE(w.visible());
    EXPECT_TRUE(w.loaded());

    // Keyboard moves select without picking.
    w.show();
    // The tree needs the focus to receive the key. The count staying at 1 shows that a moved
    // selection is not mistaken for a click.
    driver.focus(w.treTekiyou);
    driver.key(w.treTekiyou, forms::kKeyDown);
    EXPECT_EQ(listener.heard.size(), 1u);
}

// Hiding and closing differ: the button keeps the window alive and sends nothing, while the close
// box sends the notice and stores the kind for the next start. The default of -1 in the read makes
// a missing entry fail the test.
TEST_F(TreeTest, ClosingTheWindowSendsTheCloseNoticeWithTheKindShown) {
    Himoku3& w = openWindow(0, 2);
    driver.click(w.btn(2));  // a picker only hides
    EXPECT_TRUE(listener.heard.empty());
    w.show();
    driver.closeBox(w);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].syori, kSyoriClosed);
    EXPECT_EQ(listener.heard[0].kind, 2);
    EXPECT_EQ(listener.heard[0].tani, "0");
    EXPECT_EQ(ini::ReadIniInt("費目･内訳", "Opt", -1, shell::gSuitouIni), 2);
}

// The window is opened by hand here, without openWindow, which takes a kind of its own. The kinds
// run from 0 to 2, so the stored 7 falls back to 0.
TEST_F(TreeTest, StoredKindOutOfRangeOpensOnIncome) {
    ini::WriteIniStr("費目･内訳", "Opt", "7", shell::gSuitouIni);
    listener.ensureLoaded();
    Himoku3& w = theHimoku3();
    w.setHensyu(0);
    w.show();
    EXPECT_EQ(w.kind(), 0);
    EXPECT_TRUE(w.opt(0).value());
}

// The second opening passes no kind, so the window has to remember it and fill the empty tree
// again by itself.
TEST_F(TreeTest, ReopenedAfterUnloadTheWindowLoadsTheKindItShowedLast) {
    Himoku3& w = openWindow(1, 2);
    ASSERT_EQ(w.treTekiyou.node("a")->childCount(), 10);
    w.unload();
    w.setHensyu(1);
    w.show();
    EXPECT_EQ(w.kind(), 2);
    ASSERT_NE(w.treTekiyou.node("a"), nullptr);
    EXPECT_EQ(w.treTekiyou.node("a")->childCount(), 10);
    EXPECT_EQ(w.fraEdit.caption(), "設定<口座入出>");
}

// Hensyu 1 means editing and 0 selecting. Changing it on an open window switches at once, which
// hides the sibling list and gives the tree its select-mode width.
TEST_F(TreeTest, ModesFollowHensyu) {
    Himoku3& w = openWindow(1, 1);
    EXPECT_EQ(w.editMode(), 1);
    EXPECT_EQ(w.btn(0).caption(), "選択ﾓｰﾄﾞへ");
    EXPECT_TRUE(w.fraEdit.visible());
    w.setHensyu(1);  // the same value changes nothing
    EXPECT_EQ(w.editMode(), 1);
    w.setHensyu(0);
    EXPECT_EQ(w.editMode(), 0);
    EXPECT_FALSE(w.lstEdit.visible());
    EXPECT_EQ(w.treTekiyou.width(), 5800);
}

TEST_F(TreeTest, EditModeTextClickFillsTheSiblingListAndTheLocation) {
    Himoku3& w = openWindow(1, 1);
    clickText(w, "a11");
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"肉", "野菜"}));
    EXPECT_EQ(w.parentNode(), w.treTekiyou.node("a11"));
    EXPECT_EQ(w.lblTekiyou.caption(), "食費-(内訳)");
    // The list ends with 野菜, whose order is 2. An added entry gets one more than this value, here
    // 3, and so lands at the end.
    EXPECT_EQ(w.lastOrder(), 2);  // the order of the last entry
    EXPECT_TRUE(listener.heard.empty());
}

// The docking values are set before show, which applies them. They must not outlive the unload:
// the second half opens the same window object with setHensyu alone and expects the usual border,
// captions, colours and button positions.
TEST_F(TreeTest, DockedEditorHasNoCaptionBarAndItsOwnButtons) {
    listener.ensureLoaded();
    Himoku3& w = theHimoku3();
    w.setHensyu(1);
    w.setProDialogMode(1);
    w.setProWindowTop(1200);
    w.setProWindowLeft(300);
    w.show();
    EXPECT_EQ(w.borderStyle(), 0);
    EXPECT_EQ(w.height(), 5720);
    EXPECT_EQ(w.top(), 1200);
    EXPECT_EQ(w.btn(2).caption(), "費目入力");
    EXPECT_EQ(w.btn(0).caption(), "閉じる");
    EXPECT_FALSE(w.btn(0).enabled());

    // The settings hub opens the same window afterwards as an ordinary editor.
    w.unload();
    w.setHensyu(1);
    w.show();
    EXPECT_EQ(w.borderStyle(), 3);
    EXPECT_EQ(w.btn(2).caption(), "閉じる");
    EXPECT_EQ(w.btn(0).caption(), "選択ﾓｰﾄﾞへ");
    EXPECT_TRUE(w.btn(0).enabled());
    EXPECT_NE(w.backColor(), 0xB5FDE6);
    EXPECT_NE(w.fraEdit.backColor(), 0xB5FDE6);
    EXPECT_LT(w.btnPrint.top(), 4320);
}

// From step 3 the buttons lead to 2, 4 and 99: one back, one on, and a fixed value for the third.
TEST_F(TreeTest, WizardButtonsUnloadTheWindowAndMoveTheWizard) {
    std::vector<int16_t> steps;
    shell::RegisterNaviMode([&](int16_t step) { steps.push_back(step); });
    for (int16_t index : {0, 1, 2}) {
        // Each click unloads the window and resets its mode to 0, so every pass has to open it and
        // set the mode again.
        Himoku3& w = openWindow(2, 0);
        w.setUMode(3);
        w.BtnNavi(index).setVisible(true);
        driver.click(w.BtnNavi(index));
        EXPECT_FALSE(w.loaded());
        EXPECT_EQ(w.uMode(), 0);
    }
    // The callback refers to the local `steps`, so it is unregistered before that vector goes
    // away.
    shell::RegisterNaviMode(nullptr);
    EXPECT_EQ(steps, (std::vector<int16_t>{2, 4, 99}));
}

// The preview is in select mode but ignores clicks on names. Its button 2 also acts differently
// from that of a picker: it unloads the window, closes the category file and sends the close
// notice instead of just hiding.
TEST_F(TreeTest, TemplatePreviewNeverPicks) {
    Himoku3& w = openWindow(2, 1);
    EXPECT_EQ(w.editMode(), 0);
    clickText(w, "a11");
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(w.visible());
    driver.click(w.btn(2));  // the preview unloads and closes its files
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(data::gFileState[data::kFileHimoku], data::kStateClosed);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].syori, kSyoriClosed);
}

// The window starts on kind 0 and has to switch to the kind passed in before it copies the state,
// as the indexes refer to that kind's nodes. Indexes start at 1, so node 1 is the root in both
// trees.
TEST_F(TreeTest, CopiesTheExpansionAndSelectionOfAnotherTree) {
    Himoku3& w = openWindow(0, 0);
    forms::Form other("frmOther");
    forms::TreeView tree(other, "tree");
    other.ensureLoaded();
    tree.add(nullptr, forms::kTvwLast, "a", "費目");
    tree.add("a", forms::kTvwChild, "a11", "食費");
    tree.add("a", forms::kTvwChild, "a12", "住居");
    tree.setExpanded(tree.node(1), true);
    tree.setSelectedItem(tree.node("a12"));
    w.SubSetTreTekiyou(tree, 1);
    EXPECT_EQ(w.kind(), 1);
    EXPECT_TRUE(w.treTekiyou.node(1)->expanded());
    // Indexes, not keys, are matched: the other tree's selection is its
    // third node, and the third node here is 食費.
    EXPECT_EQ(w.treTekiyou.selectedItem(), w.treTekiyou.node("a11"));
    other.unload();
}

}  // namespace
}  // namespace cattest
