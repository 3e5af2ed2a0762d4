// Where the keys and what was typed go after a window has done its part,
// with the X server's keys and pointer under a window manager: a protected
// ledger chosen in a book's ledger list asks its password before anything is
// typed, a pick in the category list goes back to the search window it was
// opened for, and an amount still in the calculator reaches its line when the
// program closes.
#include <gtest/gtest.h>
#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "data/basFile.h"
#include "data/basSuitou.h"
#include "entry/Search_frm.h"
#include "shell/frmNumpad.h"
#include "shell/frmPassword.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/platform/qt/TreeInput.h"

namespace keyshandedbacktest {
namespace {

using qtui::testing::pumpUntil;

class KeysHandedBack : public desktoptest::DesktopScreen {
  protected:
    KeysHandedBack() : DesktopScreen("keys-handed-back") {}

    // Real keys go to the window the window manager has given them.
    void waitForKeys(forms::Form& form) {
        QWidget* w = top(form);
        ASSERT_NE(w, nullptr) << form.name();
        EXPECT_TRUE(desktop().activates(w)) << form.name();
        qtui::testing::settle(0);
    }
    void clickOn(QWidget* view, QPoint at) {
        const QPoint global = view->mapToGlobal(at);
        desktop().clickAt(global.x(), global.y());
    }
};

// Another ledger, protected, chosen with Return in the open ledger list of
// either book: the password prompt waits for the password, and the ledger
// opens once it is typed.
class ProtectedLedgerByKeys : public KeysHandedBack, public ::testing::WithParamInterface<int> {};

TEST_P(ProtectedLedgerByKeys, AsksItsPasswordBeforeAnythingIsTyped) {
    std::filesystem::create_directories(ledger(2));
    addLedger(2, "実家", false, "abcd");
    openOnDesktop();
    const int tab = GetParam();
    const char* const caption = tab == 0 ? "出納帳 - 実家" : "口座・通帳 - 実家";
    clickControl(shell::gFrmMain->ImgMainTabIcon(tab));
    forms::Form* view = shell::gFrmMain->view(tab);
    ASSERT_NE(view, nullptr);
    auto* cash = dynamic_cast<cashbook::frmSuitouG*>(view);
    auto* bank = dynamic_cast<bankbook::frmSuitouK*>(view);
    forms::ComboBox& ledgers = cash != nullptr ? cash->cmbKSel : bank->cmbKSel;
    const std::string before = view->caption();
    QWidget* field = viewOf(ledgers);
    ASSERT_NE(field, nullptr);
    clickOn(field, field->rect().center());
    ASSERT_TRUE(ledgers.dropped());
    qtui::testing::Boxes boxes;
    shell::frmPassword& prompt = shell::PasswordPrompt();
    bool asked = false;
    whenShown(prompt, [&] {
        asked = true;
        waitForKeys(prompt);
        desktop().typeLetters("abcd");
        desktop().keys("Return");
    });
    desktop().keys("Down Return");
    ASSERT_TRUE(pumpUntil([&] { return asked && !prompt.visible(); }));
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
    forms::Form* opened = shell::gFrmMain->view(tab);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return opened->caption().rfind(caption, 0) == 0; }))
        << opened->caption() << " (was " << before << ")";
}

INSTANTIATE_TEST_SUITE_P(BothBooks, ProtectedLedgerByKeys, ::testing::Values(0, 1));

// A category picked in the category list opened from the search window: the
// keys are back in the search window, where Return starts the search.
TEST_F(KeysHandedBack, APickInTheCategoryListGivesTheKeysBackToTheSearch) {
    seedFood();
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(0));
    entry::Search_frm& search = entry::theSearch();
    ASSERT_TRUE(search.visible());
    ASSERT_NO_FATAL_FAILURE(waitForKeys(search));
    QWidget* label = viewOf(search.Lbl_tekiyou);
    ASSERT_NE(label, nullptr);
    clickOn(label, label->rect().center());
    categories::Himoku3& list = categories::theHimoku3();
    ASSERT_TRUE(pumpUntil([&] { return list.visible(); }));
    ASSERT_NO_FATAL_FAILURE(waitForKeys(list));
    // The expenses.
    if (!list.opt(1).value()) clickControl(list.opt(1));
    forms::TreeView& tree = list.treTekiyou;
    forms::TreeNode* food = nullptr;
    std::string shown;
    for (forms::TreeNode* n : tree.nodes().visibleNodes()) {
        shown += n->key() + "=" + n->text() + "|";
        if (rt::Trim(n->text()) == "食費") food = n;
    }
    ASSERT_NE(food, nullptr) << shown << " kind " << list.opt(1).value();
    clickOn(viewOf(tree), qtui::testing::treeNodePoint(tree, food));
    ASSERT_TRUE(pumpUntil([&] { return !list.visible(); })) << "no pick";
    ASSERT_EQ(rt::Trim(search.Lbl_tekiyou.caption()), "食費");
    EXPECT_EQ(forms::runtime().activeForm(), &search);
    EXPECT_TRUE(pumpUntil([&] { return top(search)->isActiveWindow(); }))
        << "the search window never got the keys back";
    EXPECT_EQ(search.activeControl(), &search.NextSearch);
    // A stale hit that the search clears when it runs.
    search.lstKekka.addItem("-");
    qtui::testing::Boxes boxes;
    desktop().keys("Return");
    EXPECT_EQ(search.lstKekka.listCount(), 0) << "Return started no search";
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
    EXPECT_FALSE(list.visible()) << "Return went to the category list";
    search.unload();
}

// The main window closed while the calculator still shows the amount for a
// new line: the line is stored with that amount, never with 0 yen.
TEST_F(KeysHandedBack, ClosingTheMainWindowKeepsTheCalculatorsAmount) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const forms::CellBox box = grid.cellRect(1, cashbook::ColOf(cashbook::Item::Himoku));
    const int k = forms::kTwipsPerPixel;
    clickOn(viewOf(grid), {(box.left + box.width / 2) / k, (box.top + box.height / 2) / k});
    desktop().typeLetters("rice");
    desktop().keys("Return");
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(pumpUntil([&] { return pad.loaded() && pad.visible(); })) << "no calculator";
    ASSERT_NO_FATAL_FAILURE(waitForKeys(pad));
    desktop().type("680");
    ASSERT_EQ(rt::Trim(pad.Readout.caption()), "680.");
    qtui::testing::Boxes boxes;
    boxes.expect("はい");
    QWidget* main = top(*shell::gFrmMain);
    ASSERT_NE(main, nullptr);
    main->close();
    ASSERT_TRUE(pumpUntil([] { return !shell::gFrmMain->loaded(); }))
        << boxes.seen().join("|").toStdString();
    std::vector<int32_t> amounts;
    data::OpenSuitou();
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine line;
        data::SuitouRecToLine(blk.Rec, line);
        amounts.push_back(line.amount);
    }
    data::CloseSuitou();
    EXPECT_EQ(amounts, std::vector<int32_t>{680}) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace keyshandedbacktest
