// The recycle kinds: codes, deleting the selected kind by its code, what the
// opener hears, the packaging window's combo, and the settings menu getting
// its input back from the windows it opened.
#include <gtest/gtest.h>

#include <tuple>

#include "environment/Pack_frm.h"
#include "environment/Recycle_frm.h"
#include "environment/eco.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmSette.h"
#include "tests/environment/DiaryFixture.h"

namespace diarytest {
namespace recycletest {
namespace {

using namespace environment;

using Heard = std::tuple<std::string, int16_t, int16_t>;

// Stands in for a window that opens the recycle window and keeps the arguments of each
// RecycleNotify call in order, so a test can compare the whole conversation at once.
class Listener : public forms::Form, public shell::IRecycleNotify {
  public:
    Listener() : Form("RecycleOpener") {}
    // The arguments come by reference; they are copied into heard and left unchanged, so the
    // sender gets back what it passed.
    void RecycleNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override {
        heard.emplace_back(sMessage, Code, syori);
    }
    std::vector<Heard> heard;
};

class RecycleTest : public DiaryTest {
  protected:
    RecycleTest() {
        OpenRecycle();
        opener.show();
    }
    // Windows go before the files are closed. Only loaded ones are unloaded, as most tests open
    // just some of them, and the opener comes last because the others may have been shown for it.
    ~RecycleTest() override {
        for (forms::Form* w : std::initializer_list<forms::Form*>{
                 &theRecycleFrm(), &thePackFrm(), &theSette(), &theKankyoSet(), &opener})
            if (w->loaded()) w->unload();
        CloseRecycle();
        data::CloseTani();
    }
    // Opens the window modally for the opener and runs the steps inside it.
    void edit(const std::function<void(Recycle_frm&)>& steps) {
        Recycle_frm& w = theRecycleFrm();
        // The steps are registered before show, because a modal show returns only once the window
        // has closed. The click on btn2 after the steps closes it, so code after edit() sees the
        // final file and the closing notice.
        driver.onModal(w, [&](forms::Form&) {
            steps(w);
            driver.click(w.btn2);
        });
        w.SetForm(opener);
        w.setHensyu(1);
        w.show(forms::kModal, &opener);
    }
    void add(Recycle_frm& w, const std::string& name) {
        w.Text1.setText(name);
        driver.click(w.insert);
    }
    // Writes through the shared record globals. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    static void store(int16_t code, const std::string& name) {
        gRecycleCode = code;
        gRecycleName = name;
        WriteRecycle();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Walks the file from the first record by key 0 until a read gives a nonzero status, which is
    // also how the end shows. That status is reset so a later check doesn't take it for an error.
    // An empty file gives an empty vector, and gRecycleCode and gRecycleName are overwritten on
    // the way.
    static std::vector<std::pair<int16_t, std::string>> stored() {
        std::vector<std::pair<int16_t, std::string>> out;
        gRecycleKey.clear();
        gRecycleKey.setStoredKeyNumber(0);
        for (ReadFstRecycle(); data::gBtrStat == 0; ReadNxtRecycle())
            out.emplace_back(gRecycleCode, rt::Trim(gRecycleName));
        data::gBtrStat = 0;
        return out;
    }

    Listener opener;
};

TEST_F(RecycleTest, CodesFollowTheHighestAndTheOpenerHearsEachChange) {
    edit([&](Recycle_frm& w) {
        EXPECT_EQ(w.List1.listCount(), 0) << "no file yet";
        EXPECT_FALSE(w.btn1.enabled());
        add(w, "資源ごみ");
        add(w, "びん");
        // Beyond the unchanged list, this must not reach the opener either: the expected notices
        // hold no entry for it.
        add(w, "   ");  // a blank name does nothing
        EXPECT_EQ(w.List1.listIndex(), -1) << "nothing is selected after an addition";
        EXPECT_FALSE(w.del.enabled());
        driver.selectItem(w.List1, 1);
        EXPECT_EQ(w.Text1.text(), "びん");
        EXPECT_TRUE(w.del.enabled());
        driver.click(w.del);  // the highest code goes and is given again
        add(w, "缶");
        driver.selectItem(w.List1, 0);
        w.Text1.setText("古紙");
        driver.click(w.update);
        EXPECT_EQ(w.List1.list(0), "古紙");
        // Selected just before closing, so that the closing notice carries 缶 and its code 2.
        driver.selectItem(w.List1, 1);
    });
    EXPECT_EQ(stored(), (std::vector<std::pair<int16_t, std::string>>{{1, "古紙"}, {2, "缶"}}));
    // The third value tells the change: 2 an addition, 1 a deletion, 3 a renaming, 4 the closing.
    // Code 2 appears for both びん and 缶: with びん deleted the highest code left is 1, and 1 + 1 is 2
    // again.
    const std::vector<Heard> expected = {{"資源ごみ", 1, 2}, {"びん", 2, 2}, {"びん", 2, 1},
                                         {"缶", 2, 2},       {"古紙", 1, 3}, {"缶", 2, 4}};
    EXPECT_EQ(opener.heard, expected);
}

// Codes 1 and 2 share a name, so a deletion that looked the record up by name could take code 1.
// Row 1 of the list is code 2, and that one has to go.
TEST_F(RecycleTest, DeletingRemovesTheSelectedNamesakeOnly) {
    store(1, "びん");
    store(2, "びん");
    store(3, "缶");
    edit([&](Recycle_frm& w) {
        ASSERT_EQ(w.List1.listCount(), 3);
        driver.selectItem(w.List1, 1);
        driver.click(w.del);
        EXPECT_EQ(w.List1.listCount(), 2);
        // Item data holds the kind's code, the only thing that tells the namesakes apart.
        EXPECT_EQ(w.List1.itemData(0), 1);
        EXPECT_EQ(w.List1.itemData(1), 3);
    });
    EXPECT_EQ(stored(), (std::vector<std::pair<int16_t, std::string>>{{1, "びん"}, {3, "缶"}}));
    ASSERT_EQ(opener.heard.size(), 2u);
    EXPECT_EQ(opener.heard[0], (Heard{"びん", 2, 1}));
    EXPECT_EQ(opener.heard[1], (Heard{"", 0, 4})) << "closed with nothing selected";
}

TEST_F(RecycleTest, NoCodePastTheLargest) {
    // 32767 is the largest int16_t, so the highest code plus one would no longer fit.
    store(32767, "最後の種類");
    edit([&](Recycle_frm& w) {
        // The box has to be announced before the click that raises it.
        driver.expectBox(forms::kOK, "これ以上登録できません。");
        add(w, "もう一つ");
        EXPECT_EQ(w.List1.listCount(), 1);
    });
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(RecycleTest, ThePackagingComboTakesWhatTheRecycleWindowAddedAndRenamed) {
    store(1, "びん");
    data::OpenTani();
    Pack_frm& pack = thePackFrm();
    driver.onModal(pack, [&](forms::Form&) {
        // The edit entry is last in the combo; its index is taken before a new kind moves it down.
        const int edit = pack.cmbRecycle.listCount() - 1;
        ASSERT_EQ(pack.cmbRecycle.list(edit), "<<編集>>");
        // Nested handler: selecting the edit entry below opens the recycle window modally, so its
        // steps must be in place by then.
        driver.onModal(theRecycleFrm(), [&](forms::Form&) {
            Recycle_frm& w = theRecycleFrm();
            add(w, "ペットボトル");
            driver.selectItem(w.List1, 0);
            w.Text1.setText("ガラスびん");
            driver.click(w.update);
            driver.selectItem(w.List1, 1);  // closing with the new kind selected
            driver.click(w.btn2);
        });
        driver.selectItem(pack.cmbRecycle, edit);
        // The combo is refilled on return: the renamed kind keeps its place, the kind selected at
        // closing becomes the combo's choice, and the edit entry is still last.
        EXPECT_EQ(pack.cmbRecycle.list(1), "ガラスびん");
        EXPECT_EQ(pack.cmbRecycle.text(), "ペットボトル");
        EXPECT_EQ(pack.cmbRecycle.list(pack.cmbRecycle.listCount() - 1), "<<編集>>");
        driver.click(pack.Btn(3));
    });
    ShowPackEditor(opener);
}

// Closing gives the input back to the menu that opened the window, not to
// whichever window registered first.
TEST_F(RecycleTest, ClosingEnablesTheMenuThatOpenedTheWindow) {
    open(day(6, 10));
    // Another window registered first, as the calculator or a register may be.
    shell::gSubForms->Add(opener);
    frmKankyoSet& menu = theKankyoSet();
    menu.show();
    // Button 1 opens the recycle window, button 2 the settings. Neither is modal here, so the test
    // goes on while they are open and can see the menu disabled.
    for (int16_t button : {1, 2}) {
        driver.click(menu.Cmd(button));
        EXPECT_FALSE(menu.enabled()) << button;
        // The two windows are different types, so one is cast to give the conditional a common
        // type.
        forms::Form& w = button == 1 ? static_cast<forms::Form&>(theRecycleFrm()) : theSette();
        ASSERT_TRUE(w.visible()) << button;
        driver.closeBox(w);
        EXPECT_TRUE(menu.enabled()) << button;
    }
    // The windows the menu opened go with it.
    driver.click(menu.Cmd(1));
    EXPECT_FALSE(driver.clickMaybe(menu.Cmd(99))) << "the menu waits for the window";
    menu.unload();
    EXPECT_FALSE(theRecycleFrm().loaded());
}

TEST_F(RecycleTest, TheMenuOpensThePackagingKindsForTheDiary) {
    addKinds();
    data::OpenTani();
    frmKankyo& diary = open(day(6, 10));
    frmKankyoSet& menu = theKankyoSet();
    menu.show();
    // Registered before the menu's button 0 is clicked, since that click returns only after the
    // packaging window has closed.
    driver.onModal(thePackFrm(), [&](forms::Form&) {
        Pack_frm& w = thePackFrm();
        w.Text1.setText("トレー");
        driver.click(w.Btn(2));
        driver.click(w.Btn(3));
    });
    driver.click(menu.Cmd(0));
    // The new kind follows the two already there and shows up in the open diary without reopening
    // it.
    EXPECT_EQ(diary.PackCount(), 3);
    EXPECT_EQ(diary.vsGrid(0).textMatrix(3, 0), "トレー");
}

}  // namespace
}  // namespace recycletest
}  // namespace diarytest
