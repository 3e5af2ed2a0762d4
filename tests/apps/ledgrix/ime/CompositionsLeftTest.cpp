// Compositions the user ends otherwise than with Return, in the books' cells,
// through the real input method of the test's desktop
// (tests/support/InputMethodSession.h): cancelled with Escape, or left by a
// click elsewhere. What the line then holds is read back from the ledger's
// file after the book saved it.
#include <gtest/gtest.h>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "tests/apps/ledgrix/desktop/BookScreen.h"
#include "tests/support/LedgerCheck.h"

namespace compositionsleft {
namespace {

using qtui::testing::pumpUntil;

using desktoptest::Book;
using desktoptest::books;

class CompositionsLeft : public desktoptest::BookScreen {
  protected:
    CompositionsLeft() : BookScreen("compositions-left") {}

    void SetUp() override {
        BookScreen::SetUp();
        // An expense category the X server's keys type.
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "bank";
        seedAccounts({bank});
        // The month view, whose 日付順 saves and shows the month again;
        // amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    // The row that shows an amount of the book's expense column.
    static int32_t rowOf(forms::FlexGrid& grid, int32_t amountCol, int32_t amount) {
        const std::string shown = rt::Format(amount, "###,###,###");
        for (int32_t row = 1; row < grid.rows(); ++row)
            if (rt::Trim(grid.textMatrix(row, amountCol)) == shown) return row;
        return -1;
    }
    static std::vector<data::SuitouLine> storedOf(int32_t amount) {
        std::vector<data::SuitouLine> found;
        for (const data::SuitouLine& l : testsupport::ReadLedgerContents().lines)
            if (l.amount == amount) found.push_back(l);
        return found;
    }

    // Letters typed as a Japanese user types a name in them: the program
    // switches the input method on in the field, the user switches it off.
    void typeWithTheInputMethodOff(const std::string& letters) {
        EXPECT_TRUE(pumpUntil([] { return testsupport::InputMethodSession::on(); }))
            << "the input method stayed off in the field";
        desktop().switchInputMethod(false);
        desktop().type(letters);
    }

    // A line of rice for amount typed with the input method off and saved
    // by 再表示; the row that shows it afterwards, -1 when none does.
    int32_t savedLine(const Book& b, forms::Form& view, int32_t amount) {
        forms::FlexGrid& grid = b.grid(view);
        forms::ComboBox& list = b.list(view);
        const int32_t row = freeRow(grid, b.himoku);
        enterCell(grid, list, row, b.himoku);
        typeWithTheInputMethodOff("rice");
        desktop().keys("Return");
        EXPECT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(row, b.himoku)) == "rice"; }))
            << grid.textMatrix(row, b.himoku);
        clickCell(grid, row, b.amount);
        desktop().type(std::to_string(amount));
        desktop().keys("Return");
        realClick(b.redraw(view));
        EXPECT_TRUE(pumpUntil([&] { return storedOf(amount).size() == 1; }))
            << "the line of " << amount << " was never saved";
        return rowOf(grid, b.amount, amount);
    }

    // Escape until the input method has thrown the composition away: the
    // first takes a conversion back to its kana, the next the kana.
    void cancelComposition() {
        for (int press = 0; press < 2 && !desktop().preedit().isEmpty(); ++press) {
            const QString before = desktop().preedit();
            desktop().keys("Escape");
            pumpUntil([&] { return desktop().preedit() != before; },
                      testsupport::WindowManagerSession::kAnswerMs);
        }
        EXPECT_TRUE(desktop().preedit().isEmpty())
            << "the composition stayed: " << desktop().preedit().toStdString();
    }
};

// A composition in the category cell of a saved line takes the place of the
// category, selected as the cell opens; cancelled with Escape and the cell
// left by a click, the line keeps its category, as when the cell is emptied
// with BackSpace: the cell shows it, the amount stays in the expense column,
// and the next save keeps the line.
TEST_F(CompositionsLeft, ACategoryCellEmptiedAndLeftKeepsTheLinesCategory) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    struct Way {
        const char* what;
        bool composed;
    };
    const Way ways[] = {{"emptied with BackSpace", false}, {"a composition cancelled", true}};
    int32_t amount = 700;
    for (const Book& b : books()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(b.name) + ", " + way.what);
            forms::Form& view = open(b);
            forms::FlexGrid& grid = b.grid(view);
            forms::ComboBox& list = b.list(view);
            const int32_t row = savedLine(b, view, amount);
            ASSERT_GT(row, 0) << "the saved line is not shown";

            ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.himoku));
            ASSERT_EQ(list.text(), "rice");
            if (way.composed) {
                desktop().switchInputMethod(true);
                desktop().typeRomaji("sho", QStringLiteral("しょ"));
                cancelComposition();
            } else {
                desktop().keys("BackSpace");
            }
            EXPECT_EQ(list.text(), "");
            clickCell(grid, row, b.amount);
            ASSERT_TRUE(pumpUntil([&] { return grid.col() == b.amount; }));
            desktop().resetInputMethod();
            EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.himoku)), "rice");
            EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.income)), "");

            realClick(b.redraw(view));
            const auto stored = storedOf(amount);
            EXPECT_EQ(stored.size(), 1U) << "the line of " << amount << " is gone from the file";
            for (const data::SuitouLine& l : stored) {
                EXPECT_EQ(l.kind, 1);
                EXPECT_EQ(l.code1, 1);
            }
            amount += 100;
        }
    }
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

// A composition in the remark cell left by a click elsewhere (another cell,
// the other book's tab, the arrow to the next month) is the line's remark,
// as a text box keeps what it shows: the kana it showed are on file.
TEST_F(CompositionsLeft, ARemarkCompositionLeftByAClickIsStored) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    enum class Away { Cell, Tab, Month };
    struct Way {
        const char* what;
        Away away;
    };
    const Way ways[] = {{"another cell", Away::Cell},
                        {"the other book", Away::Tab},
                        {"the next month", Away::Month}};
    int32_t amount = 1100;
    for (const Book& b : books()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(b.name) + ", " + way.what);
            forms::Form& view = open(b);
            forms::FlexGrid& grid = b.grid(view);
            forms::ComboBox& list = b.list(view);
            const int32_t row = savedLine(b, view, amount);
            ASSERT_GT(row, 0) << "the saved line is not shown";

            ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.bikou));
            desktop().switchInputMethod(true);
            desktop().typeRomaji("kaimono", QStringLiteral("かいもの"));
            switch (way.away) {
                case Away::Cell:
                    clickCell(grid, row, b.amount);
                    ASSERT_TRUE(pumpUntil([&] { return grid.col() == b.amount; }));
                    EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.bikou)), "かいもの");
                    desktop().resetInputMethod();
                    realClick(b.redraw(view));
                    break;
                case Away::Tab:
                    realClick(shell::gFrmMain->ImgMainTabIcon(b.tab == 0 ? 1 : 0));
                    desktop().resetInputMethod();
                    // The book went with its tab: the one shown again saves.
                    realClick(b.redraw(open(b)));
                    break;
                case Away::Month:
                    realClick(b.nextMonth(view));
                    desktop().resetInputMethod();
                    break;
            }
            std::vector<data::SuitouLine> stored;
            EXPECT_TRUE(pumpUntil([&] {
                stored = storedOf(amount);
                return stored.size() == 1 && rt::Trim(stored[0].bikou) == "かいもの";
            })) << "lines of "
                << amount << " on file: " << stored.size() << ", the remark 「"
                << (stored.empty() ? "" : rt::Trim(stored[0].bikou)) << "」";
            amount += 100;
        }
    }
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

// Where the program asks for the input method on, it comes on as the field
// gets the keys, however the user left it (off here): the books' category
// and remark cells. Romaji typed into the remark cell compose kana at once,
// and what Return commits is the remark on file.
TEST_F(CompositionsLeft, TheBooksTextCellsSwitchTheInputMethodOn) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    int32_t amount = 1700;
    for (const Book& b : books()) {
        SCOPED_TRACE(b.name);
        forms::Form& view = open(b);
        forms::FlexGrid& grid = b.grid(view);
        forms::ComboBox& list = b.list(view);
        const int32_t row = savedLine(b, view, amount);
        ASSERT_GT(row, 0) << "the saved line is not shown";
        // Off where the keys are, as the user left it.
        clickCell(grid, row, b.amount);
        ASSERT_TRUE(pumpUntil([&] { return grid.col() == b.amount; }));
        desktop().resetInputMethod();
        ASSERT_FALSE(testsupport::InputMethodSession::on());

        ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.himoku));
        EXPECT_TRUE(pumpUntil([] { return testsupport::InputMethodSession::on(); }))
            << "off in the category cell";
        // The user switches it off there, and goes on to the remark.
        desktop().resetInputMethod();
        ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.bikou));
        ASSERT_TRUE(pumpUntil([] { return testsupport::InputMethodSession::on(); }))
            << "off in the remark cell";
        desktop().typeRomaji("kaimono", QStringLiteral("かいもの"));
        const QString committed = desktop().commitComposition();
        EXPECT_FALSE(committed.isEmpty());
        ASSERT_TRUE(pumpUntil([&] { return list.text() == committed.toStdString(); }))
            << list.text();
        // Not kept in the list of remarks.
        boxes.expect("いいえ");
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] {
            return rt::Trim(grid.textMatrix(row, b.bikou)) == committed.toStdString();
        })) << grid.textMatrix(row, b.bikou);
        desktop().resetInputMethod();
        realClick(b.redraw(view));
        std::vector<data::SuitouLine> stored;
        EXPECT_TRUE(pumpUntil([&] {
            stored = storedOf(amount);
            return stored.size() == 1 && rt::Trim(stored[0].bikou) == committed.toStdString();
        })) << "lines of "
            << amount << " on file: " << stored.size();
        amount += 100;
    }
}

}  // namespace
}  // namespace compositionsleft
