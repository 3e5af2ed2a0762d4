// Every way into an amount, in both books, with the X server's pointer and
// keys under a window manager: the amount cell reached by keys (a category
// chosen with Return), by a click on it empty or holding an amount, or 金額
// on the entry card opened the first time or again after it was closed;
// the calculator ended with 記入 or with Escape, or not opened; the keys
// typed in one go while the program is busy, or a key every 5 ms while it
// handles them; and where an input method runs, with it off or switched on
// before the figures. The figures typed are the amount the book stores, read
// back from its files.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "cashbook/SuitouBook.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouDialog.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/BookScreen.h"
#include "tests/support/InputMethodSession.h"

namespace amountways {
namespace {

using desktoptest::Book;
using desktoptest::books;
using qtui::testing::pumpUntil;

constexpr int16_t kRice = 1;
constexpr int16_t kAccount = 1;
// A stored line's amount, and the figures the user types.
constexpr int32_t kStored = 800;
constexpr int32_t kTyped = 1234;

enum class Way {
    // The category typed and chosen with Return, which goes on to the amount.
    Keys,
    // The same on a new line of the month view, started at its day.
    KeysAfterTheDay,
    // The category typed and left by a click on the empty amount cell.
    ClickOnEmpty,
    // The same after the quantity's calculator, closed with Escape.
    ClickAfterTheQuantity,
    // The same while the quantity's calculator is still up.
    ClickOverTheQuantity,
    // A click on a stored line's amount.
    ClickOnFilled,
    // 金額 of the entry card opened on a stored line.
    Card,
    // The same card opened again after it was closed twice with the keys
    // in 金額 (Escape, which asks nothing of a card left as it opened).
    CardAgain,
};
enum class End { Enter, Escape, NotOpened };

struct Case {
    Way way;
    End end;
    const char* name;
};
// How the keys come: all at once, read by the program in one go, or a key
// every 5 ms while it goes on handling them.
enum class Pace { InOneGo, Every5ms };
// The input method as the figures come: none running, or off as the user
// left it to type the category's name in letters; or on, switched on where
// a field that takes Japanese had the keys, so that every figure reaches
// the program through it.
enum class Im { NoneOrOff, On };
using Param = std::tuple<Case, Pace, Im>;

// The input-method column, where the run has one.
std::vector<Im> inputMethodStates() {
    if (LEDGRIX_DESKTOP_INPUT_METHOD || testsupport::InputMethodSession::askedFor())
        return {Im::NoneOrOff, Im::On};
    return {Im::NoneOrOff};
}

// The case by its name in the messages of a failure.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

bool onCard(Way way) {
    return way == Way::Card || way == Way::CardAgain;
}
bool onStoredLine(Way way) {
    return way == Way::ClickOnFilled || onCard(way);
}

class AmountWays : public desktoptest::BookScreen, public ::testing::WithParamInterface<Param> {
  protected:
    AmountWays() : BookScreen("amount-ways") {}

    void SetUp() override {
        BookScreen::SetUp();
        seedCategories({{1, 0, kRice, 0, 0, 1, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = kAccount;
        bank.name = "bank";
        seedAccounts({bank});
        // The day view for a new line's category by keys, else the month
        // view; direct entry; the calculator on unless it is not to open.
        const Case& c = theCase();
        writeText(ledger() / "suitou.ini", std::string("[出納帳]\r\n表示=") +
                                               (c.way == Way::Keys ? "1" : "0") +
                                               "\r\n入力モード=0\r\n[電卓]\r\n使用=" +
                                               (c.end == End::NotOpened ? "0" : "1") + "\r\n");
    }
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        BookScreen::TearDown();
    }

    static const Case& theCase() { return std::get<Case>(GetParam()); }
    static bool imOn() { return std::get<Im>(GetParam()) == Im::On; }
    // In the case's column, the input method is still on as the figures go.
    static void expectOnForTheFigures() {
        if (imOn()) {
            EXPECT_TRUE(testsupport::InputMethodSession::on())
                << "the input method went off before the figures";
        }
    }
    // The input method on, in the case's column, with the keys in a field
    // that takes Japanese; it holds for every window of the program.
    static void switchOnForTheFigures() {
        if (imOn()) desktop().switchInputMethod(true);
    }
    // The same from a book's category cell, for the ways that then leave it
    // by a click on a stored line: the cell asks for Japanese as it gets
    // the keys.
    void switchOnInTheCategoryCell(const Book& b, forms::Form& view) {
        if (!imOn()) return;
        forms::FlexGrid& grid = b.grid(view);
        enterCell(grid, b.list(view), freeRow(grid, b.himoku), b.himoku);
        switchOnForTheFigures();
    }
    // Keys (xdotool's names) at the case's pace.
    void typeKeys(const std::string& keys) {
        if (std::get<Pace>(GetParam()) == Pace::Every5ms) {
            typeMeanwhile(keys);
        } else {
            desktop().keys(keys);
        }
    }
    // The figures typed, each a key of its own.
    static std::string figureKeys() {
        std::string keys;
        for (const char c : std::to_string(kTyped))
            keys += std::string(keys.empty() ? "" : " ") + c;
        return keys;
    }

    static bool padUp() { return shell::theNumpad().loaded() && shell::theNumpad().visible(); }
    // Escape until the calculator is gone: the first clears a figure it
    // shows, as on a stored amount, the next closes it.
    static void escapeCalculator() {
        for (int press = 0; press < 2 && padUp(); ++press) {
            desktop().keys("Escape");
            pumpUntil([] { return !padUp() || shell::theNumpad().Readout.caption() == "0."; });
        }
        EXPECT_FALSE(padUp()) << "the calculator stayed";
    }

    // A line of rice for kStored on a day of the cash book's month, in each
    // book, written into the program's open files and read by the cash
    // book again (the bank book reads it as it opens).
    void storeLines() {
        auto* cash = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(cash, nullptr);
        const int32_t day = cash->mFromDate + 4;
        for (const bool account : {false, true}) {
            data::SuitouLine l;
            cashbook::SuitouBook::NewLine(l);
            l.date = day;
            l.seqNo = account ? 2 : 1;
            l.kind = 1;
            l.code1 = kRice;
            l.amount = kStored;
            l.cashFlg = account ? 0 : 1;
            l.kouzaCode = account ? kAccount : 0;
            l.kouzaFlg = account ? 1 : 0;
            data::gSuitouBlk.KeyNo = 5;
            data::WriteSuitou(l);
            ASSERT_EQ(data::gBtrStat, 0);
        }
        realClick(cash->cmdSuitouRedraw);
        ASSERT_TRUE(pumpUntil([&] { return storedRow(books()[0], *cash) > 0; }))
            << "the cash book does not show the stored line";
    }
    // The row that shows the stored line, 0 when none does.
    static int32_t storedRow(const Book& b, forms::Form& view) {
        forms::FlexGrid& grid = b.grid(view);
        const std::string shown = "800";
        for (int32_t row = 1; row < grid.rows(); ++row)
            if (rt::Trim(grid.textMatrix(row, b.amount)) == shown &&
                rt::Trim(grid.textMatrix(row, b.himoku)) == "rice")
                return row;
        return 0;
    }

    // The amount cell of the row reached the case's way, with the calculator
    // up on it unless it is not to open; the row.
    int32_t reachCell(const Book& b, forms::Form& view) {
        forms::FlexGrid& grid = b.grid(view);
        forms::ComboBox& list = b.list(view);
        const Way way = theCase().way;
        if (way == Way::ClickOnFilled) {
            switchOnInTheCategoryCell(b, view);
            const int32_t row = storedRow(b, view);
            EXPECT_GT(row, 0) << "the stored line is not shown";
            clickCell(grid, row, b.amount);
            return row;
        }
        const int32_t row = freeRow(grid, b.himoku);
        if (way == Way::KeysAfterTheDay) {
            clickCell(grid, row, b.day);
            desktop().type("5");
            desktop().keys("Return");
        } else {
            enterCell(grid, list, row, b.himoku);
        }
        desktop().lettersNext();
        if ((way == Way::Keys || way == Way::KeysAfterTheDay) && !imOn()) {
            typeKeys("r i c e Return");
            return row;
        }
        typeKeys("r i c e");
        switchOnForTheFigures();
        if (way == Way::Keys || way == Way::KeysAfterTheDay) {
            typeKeys("Return");
            return row;
        }
        if (way != Way::ClickOnEmpty) {
            clickCell(grid, row, b.quantity);
            EXPECT_TRUE(pumpUntil([&] { return padUp() && grid.col() == b.quantity; }))
                << "no calculator on the quantity";
            if (way == Way::ClickAfterTheQuantity) {
                desktop().keys("Escape");
                EXPECT_TRUE(pumpUntil([&] { return !padUp(); })) << "the calculator stayed";
            }
        }
        EXPECT_TRUE(rt::Trim(grid.textMatrix(row, b.amount)).empty());
        clickCell(grid, row, b.amount);
        return row;
    }

    // The figures typed into the amount cell, through the calculator as the
    // case ends it; what the cell then shows.
    std::string typeIntoCell(const Book& b, forms::Form& view, int32_t row) {
        forms::FlexGrid& grid = b.grid(view);
        const End end = theCase().end;
        expectOnForTheFigures();
        if (end == End::NotOpened) {
            EXPECT_TRUE(pumpUntil([&] { return grid.row() == row && grid.col() == b.amount; }))
                << "the cursor is at " << grid.row() << "," << grid.col();
            EXPECT_FALSE(padUp());
            typeKeys(figureKeys() + " Return");
        } else {
            shell::frmNumpad& pad = shell::theNumpad();
            EXPECT_TRUE(pumpUntil([&] { return padUp() && grid.col() == b.amount; }))
                << "no calculator on the amount";
            EXPECT_TRUE(desktop().activates(top(pad))) << "the calculator never got the keys";
            if (end == End::Enter) {
                typeKeys(figureKeys());
                realClick(pad.button);
            } else {
                escapeCalculator();
                typeKeys(figureKeys() + " Return");
            }
        }
        pumpUntil([&] { return rt::Trim(grid.textMatrix(row, b.amount)) == "1,234"; });
        return rt::Trim(grid.textMatrix(row, b.amount));
    }

    // The entry card on the stored line, opened with a double click on its
    // amount in card-style entry; opened and closed first where the case
    // says. Null when it did not come up with the keys.
    entry::frmSuitouDialog* openCard(const Book& b, forms::Form& view) {
        switchOnInTheCategoryCell(b, view);
        realClick(b.inputMode(view, 1));
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        const int closings = theCase().way == Way::CardAgain ? 2 : 0;
        for (int opening = 0; opening <= closings; ++opening) {
            const int32_t row = storedRow(b, view);
            if (row <= 0) {
                ADD_FAILURE() << "the stored line is not shown";
                return nullptr;
            }
            doubleClickCell(b.grid(view), row, b.amount);
            if (!pumpUntil([&] { return card.visible(); }) || !desktop().activates(top(card))) {
                ADD_FAILURE() << "no entry card with the keys";
                return nullptr;
            }
            if (opening == closings) break;
            desktop().keys("Escape");
            if (!pumpUntil([&] { return !card.visible(); })) {
                ADD_FAILURE() << "the card stayed up";
                return nullptr;
            }
        }
        return &card;
    }
    // The figures typed on the card, through the calculator as the case
    // ends it, and 上書き保存; the amount the card handed the book.
    int32_t typeOnCard(const Book& b, forms::Form& view, entry::frmSuitouDialog& card) {
        EXPECT_EQ(card.activeControl(), &card.txtKingaku) << "the keys are not in 金額";
        expectOnForTheFigures();
        const End end = theCase().end;
        if (end != End::NotOpened) {
            shell::frmNumpad& pad = shell::theNumpad();
            realClick(card.imgDentaku(0));
            EXPECT_TRUE(pumpUntil(padUp)) << "no calculator";
            EXPECT_TRUE(desktop().activates(top(pad))) << "the calculator never got the keys";
            if (end == End::Enter) {
                typeKeys(figureKeys());
                realClick(pad.button);
                EXPECT_TRUE(pumpUntil([&] { return card.mLine.amount == kTyped; }))
                    << "金額 took " << card.mLine.amount;
            } else {
                escapeCalculator();
                EXPECT_TRUE(desktop().activates(top(card))) << "the card never got the keys back";
            }
        }
        if (end != End::Enter) typeKeys(figureKeys() + " Tab");
        const int32_t taken = card.mLine.amount;
        realClick(card.cmdEdit(0));
        EXPECT_TRUE(pumpUntil([&] { return !card.visible(); })) << "the card stayed up";
        realClick(b.inputMode(view, 0));
        return taken;
    }

    // Every box that comes up, answered as the case expects.
    qtui::testing::Boxes boxes_;
};

TEST_P(AmountWays, TheFiguresTypedAreTheAmountStored) {
    openOnDesktop();
    const Way way = theCase().way;
    if (onStoredLine(way)) {
        ASSERT_NO_FATAL_FAILURE(storeLines());
    }
    for (const Book& b : desktoptest::books()) {
        SCOPED_TRACE(b.name);
        forms::Form& view = open(b);
        if (onCard(way)) {
            entry::frmSuitouDialog* card = openCard(b, view);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(typeOnCard(b, view, *card), kTyped);
        } else {
            const int32_t row = reachCell(b, view);
            EXPECT_EQ(typeIntoCell(b, view, row), "1,234");
        }
        if (padUp()) shell::theNumpad().unload();
    }
    // Each book saves as it is left for the other.
    realClick(shell::gFrmMain->ImgMainTabIcon(0));
    ASSERT_TRUE(pumpUntil([] {
        const forms::Form* bankView = forms::runtime().findForm("frmSuitouK");
        const forms::Form* cashView = forms::runtime().findForm("frmSuitouG");
        return (bankView == nullptr || !bankView->loaded()) && cashView != nullptr &&
               cashView->visible();
    })) << "the bank book stayed";
    int cash = 0, bank = 0;
    for (const desktoptest::StoredLine& l : storedLines()) {
        EXPECT_EQ(l.amount, kTyped) << "a line of kind " << l.kind << ", account " << l.kouza;
        EXPECT_EQ(l.code1, kRice);
        ++(l.account ? bank : cash);
    }
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(bank, 1);
    // A card closed as it opened asks nothing as it goes.
    EXPECT_EQ(boxes_.seen(), QStringList{}) << boxes_.seen().join("|").toStdString();
}

const Case kCases[] = {
    {Way::Keys, End::Enter, "KeysThenEnter"},
    {Way::Keys, End::Escape, "KeysThenEscape"},
    {Way::Keys, End::NotOpened, "KeysWithoutCalculator"},
    {Way::KeysAfterTheDay, End::Enter, "KeysAfterTheDayThenEnter"},
    {Way::KeysAfterTheDay, End::Escape, "KeysAfterTheDayThenEscape"},
    {Way::KeysAfterTheDay, End::NotOpened, "KeysAfterTheDayWithoutCalculator"},
    {Way::ClickOnEmpty, End::Enter, "ClickOnEmptyThenEnter"},
    {Way::ClickOnEmpty, End::Escape, "ClickOnEmptyThenEscape"},
    {Way::ClickOnEmpty, End::NotOpened, "ClickOnEmptyWithoutCalculator"},
    {Way::ClickAfterTheQuantity, End::Enter, "ClickAfterTheQuantityThenEnter"},
    {Way::ClickAfterTheQuantity, End::Escape, "ClickAfterTheQuantityThenEscape"},
    {Way::ClickOverTheQuantity, End::Enter, "ClickOverTheQuantityThenEnter"},
    {Way::ClickOverTheQuantity, End::Escape, "ClickOverTheQuantityThenEscape"},
    {Way::ClickOnFilled, End::Enter, "ClickOnFilledThenEnter"},
    {Way::ClickOnFilled, End::Escape, "ClickOnFilledThenEscape"},
    {Way::ClickOnFilled, End::NotOpened, "ClickOnFilledWithoutCalculator"},
    {Way::Card, End::Enter, "CardThenEnter"},
    {Way::Card, End::Escape, "CardThenEscape"},
    {Way::Card, End::NotOpened, "CardWithoutCalculator"},
    {Way::CardAgain, End::Enter, "CardAgainThenEnter"},
    {Way::CardAgain, End::Escape, "CardAgainThenEscape"},
    {Way::CardAgain, End::NotOpened, "CardAgainWithoutCalculator"},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, AmountWays,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Pace::InOneGo, Pace::Every5ms),
                                            ::testing::ValuesIn(inputMethodStates())),
                         [](const ::testing::TestParamInfo<Param>& c) {
                             return std::string(std::get<Case>(c.param).name) +
                                    (std::get<Pace>(c.param) == Pace::Every5ms ? "Every5ms" : "") +
                                    (std::get<Im>(c.param) == Im::On ? "ImOn" : "");
                         });

}  // namespace
}  // namespace amountways
