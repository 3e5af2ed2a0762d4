// A click on the cash book's card cell opens the card list, whatever list
// was open before: real clicks and keys through the X server, as a user
// enters lines and goes back to one above.
#include <gtest/gtest.h>
#include <QWidget>

#include <string>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/basString.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace cardlistclicktest {
namespace {

using qtui::testing::pumpUntil;

class CardListClick : public desktoptest::DesktopScreen {
  protected:
    CardListClick() : DesktopScreen("card-list-click") {}

    void SetUp() override {
        DesktopScreen::SetUp();
        // Names the X server's keys can type.
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}, {1, 0, 2, 0, 0, 2, "milk", "milk"}});
        seedAccounts({{0, 1, "bank", "", "", "", 0, 0, ""}});
        inLedger([] {
            data::OpenCredit();
            data::CreditRec& c = data::gCreditBlk.Rec;
            c = data::CreditRec{};
            c.code = 1;
            shell::StrToBytes("card-a", rt::Field(c.name), 20);
            c.kouza = 1;
            c.simeDay = 15;
            c.payMonth = 2;
            c.payDay = 27;
            data::gCreditBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteCredit().failed());
            data::CloseCredit();
        });
        // The day view, direct entry, amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    // What the input so far set off, the lists a cell drops open by its
    // timer a moment after it is reached included.
    void settled(cashbook::frmSuitouG& book) {
        desktop().quiet();
        pumpUntil([&] { return !book.TimCboInput.running() && !book.TimCboInput2.running(); });
        qtui::testing::settle(0);
    }
    void clickCell(cashbook::frmSuitouG& book, forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
        settled(book);
    }
    void keys(cashbook::frmSuitouG& book, const std::string& names) {
        desktop().keys(names);
        settled(book);
    }
    void type(cashbook::frmSuitouG& book, const std::string& text) {
        desktop().typeLetters(text);
        settled(book);
    }
    // Two cash purchases typed into the day's first two lines: rice for 100,
    // milk for 200.
    void typeTwoPurchases(cashbook::frmSuitouG& book) {
        forms::FlexGrid& grid = book.grdSuitou;
        const int32_t himoku = cashbook::ColOf(cashbook::Item::Himoku);
        const struct {
            int32_t row;
            const char* category;
            const char* amount;
        } lines[] = {{1, "rice", "100"}, {2, "milk", "200"}};
        for (const auto& l : lines) {
            clickCell(book, grid, l.row, himoku);
            type(book, l.category);
            keys(book, "Return");
            ASSERT_EQ(grid.textMatrix(l.row, himoku), l.category);
            type(book, l.amount);
            keys(book, "Return");
            ASSERT_EQ(grid.textMatrix(l.row, cashbook::ColOf(cashbook::Item::Sisyutu)), l.amount);
        }
    }
    // The card list dropped open on line 1's card cell, listing the card.
    void expectCardList(cashbook::frmSuitouG& book, const std::string& what) {
        EXPECT_EQ(book.grdSuitou.row(), 1) << what;
        EXPECT_EQ(book.grdSuitou.col(), cashbook::ColOf(cashbook::Item::Kouza)) << what;
        EXPECT_TRUE(book.cboInput.dropped()) << what;
        EXPECT_NE(qtui::testing::openList(), nullptr) << what;
        EXPECT_NE(items(book.cboInput).find("card-a"), std::string::npos)
            << what << ": " << items(book.cboInput);
    }
    static std::string items(const forms::ComboBox& list) {
        std::string s;
        for (int i = 0; i < list.listCount(); ++i) s += list.list(i) + "|";
        return s;
    }
};

// Two cash purchases typed into the grid; with one list or another open on
// a line, a single click on line 1's card cell opens the card list there.
TEST_F(CardListClick, TheCashBooksCardCellOpensItsListWhateverListWasOpen) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int32_t card = cashbook::ColOf(cashbook::Item::Kouza);
    ASSERT_NO_FATAL_FAILURE(typeTwoPurchases(*book));
    // The new line's category field is where the last Return left the keys.
    ASSERT_TRUE(book->cboInput.visible());
    const struct {
        const char* what;
        int32_t row;
        cashbook::Item item;
        const char* keys;
    } before[] = {
        {"the new line's category field", 0, cashbook::Item::Himoku, ""},
        {"line 2's category field", 2, cashbook::Item::Himoku, ""},
        {"line 2's category list", 2, cashbook::Item::Himoku, "alt+Down"},
        {"line 2's remark list", 2, cashbook::Item::Bikou, ""},
        {"line 2's unit list", 2, cashbook::Item::Tani, ""},
        {"line 2's card list", 2, cashbook::Item::Kouza, ""},
        {"line 2's card list, a card marked", 2, cashbook::Item::Kouza, "Down"},
        {"line 1's remark list", 1, cashbook::Item::Bikou, ""},
    };
    for (const auto& b : before) {
        if (b.row > 0) clickCell(*book, grid, b.row, cashbook::ColOf(b.item));
        if (*b.keys != 0) keys(*book, b.keys);
        ASSERT_TRUE(book->cboInput.visible()) << b.what;
        clickCell(*book, grid, 1, card);
        expectCardList(*book, b.what);
        keys(*book, "Escape");
    }
}

// Line 2 bought on the card has its amount typed again, which makes its card
// plan anew; the cursor goes on with Return. A click on line 1's card cell
// afterwards opens the card list there at once, as on any line but the one
// whose plan was just made.
TEST_F(CardListClick, AnAmountRetypedOnACardLineLeavesOtherCardCellsTheirList) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int32_t card = cashbook::ColOf(cashbook::Item::Kouza);
    const int32_t amount = cashbook::ColOf(cashbook::Item::Sisyutu);
    ASSERT_NO_FATAL_FAILURE(typeTwoPurchases(*book));
    clickCell(*book, grid, 2, card);
    keys(*book, "Down");
    keys(*book, "Return");
    ASSERT_EQ(book->mLines[static_cast<std::size_t>(grid.rowData(2))].creditCode, 1);

    clickCell(*book, grid, 2, amount);
    type(*book, "300");
    keys(*book, "Return");
    ASSERT_EQ(grid.textMatrix(2, amount), "300");
    clickCell(*book, grid, 1, card);
    expectCardList(*book, "after line 2's amount");
}

}  // namespace
}  // namespace cardlistclicktest
