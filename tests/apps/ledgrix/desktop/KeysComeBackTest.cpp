// Where the keys go when a window the user was typing into goes away, under
// a window manager with the X server's keys: after the calculator of a book
// closes with Escape, the keys go on in the book's cell.
#include <gtest/gtest.h>
#include <QApplication>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace keyscomeback {
namespace {

using qtui::testing::pumpUntil;

// Names the X server's keys can type, one account, direct entry in the day
// view with the calculator on.
struct Book {
    const char* name;
    int16_t tab;
    std::function<forms::FlexGrid&(forms::Form&)> grid;
    int32_t day, himoku, amount, quantity;
};
// The columns are known once the program has set up its books.
std::vector<Book> books() {
    return {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         cashbook::ColOf(cashbook::Item::Hiduke), cashbook::ColOf(cashbook::Item::Himoku),
         cashbook::ColOf(cashbook::Item::Sisyutu), cashbook::ColOf(cashbook::Item::Kounyu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         bankbook::ColOf(bankbook::Col::Hiduke), bankbook::ColOf(bankbook::Col::Himoku),
         bankbook::ColOf(bankbook::Col::Sisyutu), bankbook::ColOf(bankbook::Col::Kounyu)},
    };
}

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
    // The day view, or the month view, where a new line starts at its day.
    void open(bool dayView = true) {
        dayView_ = dayView;
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "bank";
        seedAccounts({bank});
        std::ofstream(ledger() / "suitou.ini", std::ios::binary)
            << rt::toCp932(std::string("[出納帳]\r\n表示=") + (dayView ? "1" : "0") +
                           "\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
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
        if (dayView_) {
            clickCell(grid, 1, b.himoku);
        } else {
            clickCell(grid, 1, b.day);
            desktop().type("5");
            desktop().keys("Return");
        }
        desktop().typeLetters("rice");
        desktop().keys("Return");
        if (!pumpUntil([&] { return pad.loaded() && pad.visible(); }) || grid.col() != b.amount ||
            !desktop().activates(top(pad)))
            return nullptr;
        desktop().keys("Escape");
        if (!pumpUntil([&] { return !pad.loaded() || !pad.visible(); })) return nullptr;
        return &grid;
    }
    bool dayView_ = true;
};

// After Escape on the calculator the keys move through the book. In both books.
TEST_F(KeysComeBack, AfterTheCalculatorClosesWithEscapeTheKeysGoOnInTheBook) {
    open();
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

// The amount typed into the cell after Escape on the calculator is the
// amount stored, whatever limit or mode the cell before left: the category
// of the day view, the day of the month view. In both books.
class TypedAfterEscape : public KeysComeBack, public ::testing::WithParamInterface<bool> {};

TEST_P(TypedAfterEscape, AnAmountTypedAfterTheCalculatorsEscapeIsStoredAsTyped) {
    open(GetParam());
    for (const Book& b : books()) {
        forms::FlexGrid* grid = calculatorClosedOnNewLine(b);
        ASSERT_NE(grid, nullptr) << b.name << ": no calculator on the expense, or it stayed";
        desktop().type("1234");
        desktop().keys("Return");
        EXPECT_EQ(rt::Trim(grid->textMatrix(1, b.amount)), "1,234") << b.name;
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
    }
    // Each book saves as it is left for the other.
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    int cash = 0, bank = 0;
    for (const desktoptest::StoredLine& l : storedLines()) {
        EXPECT_EQ(l.amount, 1234) << "a line of kind " << l.kind << ", account " << l.kouza;
        ++(l.account ? bank : cash);
    }
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(bank, 1);
}

INSTANTIATE_TEST_SUITE_P(DayAndMonthView, TypedAfterEscape, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& view) {
                             return std::string(view.param ? "DayView" : "MonthView");
                         });

// The empty expense cell reached by a click instead of keys: the calculator
// the click opens is closed at once with Escape, and the amount typed then
// is the amount stored, as on the way by keys. The click comes after the
// quantity cell's calculator was closed with Escape, and while it is still
// up. In both books.
TEST_F(KeysComeBack, AnAmountTypedAfterEscapeOnTheCalculatorOfAClickedCellIsStoredAsTyped) {
    open();
    shell::frmNumpad& pad = shell::theNumpad();
    const auto padUp = [&] { return pad.loaded() && pad.visible(); };
    const auto escaped = [&] {
        desktop().keys("Escape");
        return pumpUntil([&] { return !padUp(); });
    };
    const struct {
        const char* name;
        bool quantityEscaped;
    } ways[] = {{"after the quantity's Escape", true}, {"over the quantity's calculator", false}};
    int typedLines = 0;
    for (const Book& b : books()) {
        forms::FlexGrid* found = calculatorClosedOnNewLine(b);
        ASSERT_NE(found, nullptr) << b.name << ": no calculator on the expense, or it stayed";
        forms::FlexGrid& grid = *found;
        for (int32_t row = 1; row <= 2; ++row) {
            const auto& way = ways[row - 1];
            const std::string where = std::string(b.name) + ", " + way.name;
            if (row == 2) {
                // The next line's category by keys, its calculator closed
                // the same way.
                clickCell(grid, 2, b.himoku);
                desktop().typeLetters("rice");
                desktop().keys("Return");
                ASSERT_TRUE(pumpUntil(padUp) && desktop().activates(top(pad))) << where;
                ASSERT_TRUE(escaped()) << where;
            }
            ASSERT_TRUE(rt::Trim(grid.textMatrix(row, b.amount)).empty()) << where;
            clickCell(grid, row, b.quantity);
            ASSERT_TRUE(pumpUntil([&] { return padUp() && grid.col() == b.quantity; }))
                << where << ": no calculator on the quantity";
            if (way.quantityEscaped) {
                ASSERT_TRUE(escaped()) << where;
            }
            clickCell(grid, row, b.amount);
            ASSERT_TRUE(pumpUntil([&] { return padUp() && grid.col() == b.amount; }))
                << where << ": no calculator on the expense";
            ASSERT_TRUE(desktop().activates(top(pad))) << where;
            ASSERT_TRUE(escaped()) << where << ": the calculator stayed";
            desktop().type("1234");
            desktop().keys("Return");
            EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.amount)), "1,234") << where;
            ++typedLines;
        }
        if (padUp()) pad.unload();
    }
    // Each book saves as it is left for the other.
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    int stored = 0;
    for (const desktoptest::StoredLine& l : storedLines()) {
        EXPECT_EQ(l.amount, 1234) << "a line of kind " << l.kind << ", account " << l.kouza;
        ++stored;
    }
    EXPECT_EQ(stored, typedLines);
}

}  // namespace
}  // namespace keyscomeback
