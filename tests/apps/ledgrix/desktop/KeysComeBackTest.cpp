// Where the keys go when a window the user was typing into goes away, under
// a window manager with the X server's keys: after the calculator of a book
// closes with Escape, the keys go on in the book's cell.
#include <gtest/gtest.h>
#include <QApplication>

#include <fstream>
#include <string>

#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/BookScreen.h"

namespace keyscomeback {
namespace {

using qtui::testing::pumpUntil;

using desktoptest::Book;
using desktoptest::books;

// Names the X server's keys can type, one account, direct entry in the day
// view with the calculator on.
class KeysComeBack : public desktoptest::BookScreen {
  protected:
    KeysComeBack() : BookScreen("keysback") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        BookScreen::TearDown();
    }
    void openBooks() {
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "bank";
        seedAccounts({bank});
        std::ofstream(ledger() / "suitou.ini", std::ios::binary)
            << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
        openOnDesktop();
    }
    // The book's tab (the bank book showing the account); a new line by
    // keyboard: the category typed and chosen with Return opens the
    // calculator on the expense, and Escape closes it.
    forms::FlexGrid* calculatorClosedOnNewLine(const Book& b) {
        shell::frmNumpad& pad = shell::theNumpad();
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        if (view == nullptr) return nullptr;
        if (auto* bank = dynamic_cast<bankbook::frmSuitouK*>(view)) {
            for (int i = 0; i < bank->cboKouza.listCount(); ++i)
                if (bank->cboKouza.itemData(i) == 1) bank->cboKouza.setListIndex(i);
        }
        forms::FlexGrid& grid = b.grid(*view);
        clickCell(grid, 1, b.himoku);
        desktop().typeLetters("rice");
        desktop().keys("Return");
        if (!pumpUntil([&] { return pad.loaded() && pad.visible(); }) || grid.col() != b.amount ||
            !desktop().activates(top(pad)))
            return nullptr;
        desktop().keys("Escape");
        if (!pumpUntil([&] { return !pad.loaded() || !pad.visible(); })) return nullptr;
        return &grid;
    }
};

// After Escape on the calculator the keys move through the book. In both books.
TEST_F(KeysComeBack, AfterTheCalculatorClosesWithEscapeTheKeysGoOnInTheBook) {
    openBooks();
    shell::frmNumpad& pad = shell::theNumpad();
    for (const Book& b : books()) {
        forms::FlexGrid* found = calculatorClosedOnNewLine(b);
        ASSERT_NE(found, nullptr) << b.name << ": no calculator on the expense, or it stayed";
        forms::FlexGrid& grid = *found;
        // The keys are the book's: Left moves off the amount (past the
        // income cell, which is not the line's), Return moves on from there.
        desktop().keys("Left");
        EXPECT_TRUE(pumpUntil([&] { return grid.col() < b.amount; }))
            << b.name << ": Left after Escape went nowhere";
        const int32_t col = grid.col();
        desktop().keys("Return");
        EXPECT_TRUE(pumpUntil([&] { return grid.col() != col || grid.row() != 1; }))
            << b.name << ": Return after Escape went nowhere";
        // Nothing is left open for the next book.
        desktop().keys("Escape");
        if (pad.loaded()) pad.unload();
    }
}

}  // namespace
}  // namespace keyscomeback
