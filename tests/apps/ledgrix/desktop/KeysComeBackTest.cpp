// Where the keys go when a window the user was typing into goes away, under
// a window manager with the X server's keys: after the calculator of a book
// closes with Escape, the keys go on in the book's cell.
#include <gtest/gtest.h>
#include <QApplication>

#include <fstream>
#include <functional>
#include <string>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace keyscomeback {
namespace {

using qtui::testing::pumpUntil;

class KeysComeBack : public desktoptest::DesktopScreen {
  protected:
    KeysComeBack() : DesktopScreen("keysback") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }
    void clickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
    }
};

// A new line by keyboard with the calculator on: the category typed and
// chosen with Return opens the calculator on the expense; Escape closes it,
// and from then on the keys move through the book and a typed amount lands
// in its line. In both books.
TEST_F(KeysComeBack, AfterTheCalculatorClosesWithEscapeTheKeysGoOnInTheBook) {
    // Names the X server's keys can type.
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    accounts::KouzaRec bank;
    bank.code = 1;
    bank.name = "bank";
    seedAccounts({bank});
    std::ofstream(ledger() / "suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    openOnDesktop();
    struct Book {
        const char* name;
        int16_t tab;
        std::function<forms::FlexGrid&(forms::Form&)> grid;
        int32_t himoku, amount;
    } books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         cashbook::ColOf(cashbook::Item::Himoku), cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         bankbook::ColOf(bankbook::Col::Himoku), bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    shell::frmNumpad& pad = shell::theNumpad();
    for (const Book& b : books) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << b.name;
        forms::FlexGrid& grid = b.grid(*view);
        clickCell(grid, 1, b.himoku);
        desktop().type("rice");
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] { return pad.loaded() && pad.visible(); }))
            << b.name << ": no calculator on the expense";
        ASSERT_EQ(grid.col(), b.amount) << b.name;
        ASSERT_TRUE(desktop().activates(top(pad))) << b.name;
        desktop().keys("Escape");
        ASSERT_TRUE(pumpUntil([&] { return !pad.loaded() || !pad.visible(); })) << b.name;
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
