// Keys typed faster than the windows they open come up, with the X server's
// keys under a window manager: a new line typed into either book a key every
// 5 ms keeps every field that was typed, also where a key opens a window
// (the calculator on the amount, the category list beside the category).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace fasttyping {
namespace {

using qtui::testing::pumpUntil;

// The book's view (0 the month, 1 the day), whether the calculator is on,
// and whether the keys come while the program is busy, all read at once.
struct Setting {
    const char* view;
    const char* calculator;
    bool busy = false;
};
void PrintTo(const Setting& s, std::ostream* os) {
    *os << "view " << s.view << ", calculator " << s.calculator << (s.busy ? ", busy" : "");
}

class FastTyping : public desktoptest::DesktopScreen,
                   public ::testing::WithParamInterface<Setting> {
  protected:
    FastTyping() : DesktopScreen("fasttyping") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }
};

// Day, category, amount and Return for a new line, a key every 5 ms, in
// both books, in the month view (from the day) and the day view (from the
// category), with the calculator on as after a fresh start and off, and
// all of them typed while the program was busy.
TEST_P(FastTyping, ANewLineTypedAKeyEvery5msKeepsEveryField) {
    // Names the X server's keys can type.
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    const Setting s = GetParam();
    struct Book {
        const char* name;
        int16_t tab;
        std::function<forms::FlexGrid&(forms::Form&)> grid;
        int32_t day, himoku, amount;
    };
    const Book books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         cashbook::ColOf(cashbook::Item::Hiduke), cashbook::ColOf(cashbook::Item::Himoku),
         cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         bankbook::ColOf(bankbook::Col::Hiduke), bankbook::ColOf(bankbook::Col::Himoku),
         bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    const std::string setting = std::string("view ") + s.view + ", calculator " + s.calculator +
                                (s.busy ? ", busy" : "") + ": ";
    std::ofstream(ledger() / "suitou.ini", std::ios::binary)
        << rt::toCp932(std::string("[出納帳]\r\n表示=") + s.view +
                       "\r\n入力モード=0\r\n[電卓]\r\n使用=" + s.calculator + "\r\n");
    openOnDesktop();
    const bool dayView = std::string(s.view) == "1";
    for (const Book& b : books) {
        const std::string what = setting + b.name;
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << what;
        forms::FlexGrid& grid = b.grid(*view);
        const int32_t first = dayView ? b.himoku : b.day;
        clickCell(grid, 1, first);
        ASSERT_TRUE(pumpUntil([&] { return grid.col() == first && grid.row() == 1; })) << what;
        // Where an input method runs, the category cell switches it on as
        // it gets the keys, and the user switches it off there to type the
        // name in letters, in the same run of keys.
        const std::string letters = desktop().inputMethod() ? "ctrl+space r i c e" : "r i c e";
        if (s.busy) {
            // The switch is typed into the category before the program has
            // taken the keys there, and still reaches the input method.
            ASSERT_NO_FATAL_FAILURE(typeWhileBusy(std::string("5 Return ") + letters));
            if (desktop().inputMethod()) {
                EXPECT_TRUE(pumpUntil([] { return !testsupport::InputMethodSession::on(); }, 5000))
                    << what << ": the input method stayed on";
            }
            ASSERT_NO_FATAL_FAILURE(typeMeanwhile("Return 1 0 0 0 Return"));
        } else {
            ASSERT_NO_FATAL_FAILURE(typeMeanwhile(std::string(dayView ? "" : "5 Return ") +
                                                  letters + " Return 1 0 0 0 Return"));
        }
        if (!dayView) {
            EXPECT_EQ(rt::Trim(grid.textMatrix(1, b.day)), "5") << what;
        }
        EXPECT_EQ(rt::Trim(grid.textMatrix(1, b.himoku)), "rice") << what;
        EXPECT_EQ(rt::Trim(grid.textMatrix(1, b.amount)), "1,000") << what;
        desktop().keys("Escape");
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        // ibus shares anthy's own Latin mode among every field, and the
        // program switches on only ibus's engine: the user puts anthy back
        // from the panel, as they would before the next field's Japanese.
        if (desktop().inputMethod() && testsupport::InputMethodSession::ibus())
            testsupport::InputMethodSession::deactivate();
    }
    // The bank book's line names no account, which its close would refuse to
    // store: what is stored is no part of this test.
    if (auto* bank = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK")))
        bank->ClearEdited();
}

INSTANTIATE_TEST_SUITE_P(ViewsAndCalculator, FastTyping,
                         ::testing::Values(Setting{"0", "1"}, Setting{"1", "1"}, Setting{"0", "0"},
                                           Setting{"0", "1", true}));

}  // namespace
}  // namespace fasttyping
