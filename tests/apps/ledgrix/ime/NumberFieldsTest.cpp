// Figures typed with the input method left on, as a Japanese user leaves it:
// every number field takes them as figures, none is lost.
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace numberfieldstest {
namespace {

using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::pumpUntil;

class NumberFields : public desktoptest::DesktopScreen {
  protected:
    NumberFields() : DesktopScreen("number-fields") {}

    void clickAt(QWidget* view, QPoint at) {
        ASSERT_NE(view, nullptr);
        const QPoint global = view->mapToGlobal(at);
        desktop().clickAt(global.x(), global.y());
    }
    void clickCell(forms::FlexGrid& grid, std::int32_t row, std::int32_t col) {
        const forms::CellBox cell = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        clickAt(viewOf(grid), {(cell.left + cell.width / 2) / k, (cell.top + cell.height / 2) / k});
    }

    // Figures typed as a user types them with the input method on: where
    // the field hands them to the input method, its preedit is committed
    // with Return, as the user would.
    void typeFigures(const std::string& figures) {
        desktop().forgetComposition();
        desktop().type(figures);
        if (!desktop().preedit().isEmpty()) {
            ADD_FAILURE() << "the figures went to the input method: 「"
                          << desktop().preedit().toStdString() << "」";
            desktop().commitComposition();
        }
    }
};

// The entry card's amount and quantity, with the input method switched on
// in the card's remark before.
TEST_F(NumberFields, TheCardTakesFiguresWithTheInputMethodOn) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    QWidget* remark = viewOf(card.cboBikou);
    ASSERT_NO_FATAL_FAILURE(clickAt(remark, {8, remark->height() / 2}));
    ASSERT_EQ(card.activeControl(), &card.cboBikou);
    desktop().switchInputMethod(true);
    ASSERT_TRUE(testsupport::InputMethodSession::on());

    {
        SCOPED_TRACE("the card's amount");
        QWidget* amount = viewOf(card.txtKingaku);
        ASSERT_NO_FATAL_FAILURE(clickAt(amount, {8, amount->height() / 2}));
        ASSERT_EQ(card.activeControl(), &card.txtKingaku);
        card.txtKingaku.setText("");
        typeFigures("1200");
        EXPECT_EQ(card.txtKingaku.text(), "1200");
    }
    {
        SCOPED_TRACE("the card's quantity");
        ASSERT_TRUE(card.txtRyo.effectivelyEnabled());
        QWidget* quantity = viewOf(card.txtRyo);
        ASSERT_NO_FATAL_FAILURE(clickAt(quantity, {8, quantity->height() / 2}));
        ASSERT_EQ(card.activeControl(), &card.txtRyo);
        typeFigures("25");
        EXPECT_EQ(card.txtRyo.text(), "25");
    }
    qtui::testing::Boxes answers;
    answers.expect("はい");
    card.cmdEdit(2).press();
    ASSERT_TRUE(pumpUntil([&] { return !card.visible(); }));
}

// The cash book's amount, day and quantity cells in the period view, with
// the input method switched on in the category cell before.
TEST_F(NumberFields, TheCashBookCellsTakeFiguresWithTheInputMethodOn) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->inputMode(), 0);
    forms::FlexGrid& grid = book->grdSuitou;
    ASSERT_NO_FATAL_FAILURE(clickCell(grid, 1, ColOf(Item::Himoku)));
    ASSERT_TRUE(pumpUntil([&] { return book->activeControl() == &book->cboInput; }));
    pumpUntil([&] { return !book->TimCboInput.running() && !book->TimCboInput2.running(); });
    desktop().quiet();
    desktop().switchInputMethod(true);
    ASSERT_TRUE(testsupport::InputMethodSession::on());
    desktop().keys("Escape");

    struct Cell {
        Item item;
        const char* typed;
        const char* shown;
    };
    const Cell cells[] = {
        {Item::Hiduke, "5", "5"},
        {Item::Sisyutu, "1200", "1,200"},
        {Item::Kounyu, "3", "3"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(clickCell(grid, 1, ColOf(c.item)));
        ASSERT_TRUE(pumpUntil([&] { return grid.isEditing(); }))
            << "no editor " << grid.row() << "," << grid.col() << " active "
            << (book->activeControl() ? book->activeControl()->name() : "-");
        typeFigures(c.typed);
        desktop().keys("Return");
        EXPECT_EQ(grid.textMatrix(1, ColOf(c.item)), c.shown);
    }
    const std::int32_t line = grid.rowData(1);
    ASSERT_GT(line, 0);
    EXPECT_EQ(book->mLines[static_cast<std::size_t>(line)].amount, 1200);
    EXPECT_EQ(book->mLines[static_cast<std::size_t>(line)].quantity, 3);
}

}  // namespace
}  // namespace numberfieldstest
