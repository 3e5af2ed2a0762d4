// Figures typed with the input method left on, as a Japanese user leaves it:
// every number field takes them as figures, none is lost.
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <string>

#include "accounts/basKouza.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Format.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/LedgerCheck.h"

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
    void clickMiddle(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        clickAt(w, w->rect().center());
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
        SCOPED_TRACE("a click on the card's category");
        ASSERT_NO_FATAL_FAILURE(clickMiddle(card.lblTekiyou));
        EXPECT_EQ(card.activeControl(), &card.treTekiyou);
        typeFigures("55");
        EXPECT_EQ(card.mLine.amount, 1200) << "figures typed after it went to 金額";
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

// The bank book's amount cell, the input method switched on in the line's
// category cell before: the figures typed are the amount on file.
TEST_F(NumberFields, TheBankBooksAmountCellTakesFiguresWithTheInputMethodOn) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    accounts::KouzaRec account;
    account.code = 1;
    account.name = "bank";
    seedAccounts({account});
    writeText(ledger() / "suitou.ini", "[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    ASSERT_NO_FATAL_FAILURE(clickMiddle(shell::gFrmMain->ImgMainTabIcon(1)));
    bankbook::frmSuitouK* bank = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
        return bank != nullptr && bank->visible();
    })) << "no bank book";
    ASSERT_EQ(bank->inputMode(), 0);
    // The book shows the account, so that the line typed is the account's:
    // a line of no account is not stored.
    if (bank->cboKouza.listIndex() == 0) bank->cboKouza.setListIndex(1);
    forms::FlexGrid& grid = bank->grdSuitou;
    const std::int32_t himoku = bankbook::ColOf(bankbook::Col::Himoku);
    const std::int32_t amount = bankbook::ColOf(bankbook::Col::Sisyutu);
    const auto inCategoryCell = [&] {
        return grid.row() == 1 && grid.col() == himoku && bank->cboInput.visible() &&
               bank->cboInput.hasFocus();
    };
    ASSERT_NO_FATAL_FAILURE(clickCell(grid, 1, himoku));
    ASSERT_TRUE(pumpUntil(inCategoryCell)) << "no list in the category cell";
    pumpUntil([&] { return !bank->TimCboInput.running() && !bank->TimCboInput2.running(); });
    desktop().quiet();
    desktop().switchInputMethod(true);
    ASSERT_TRUE(testsupport::InputMethodSession::on());
    desktop().keys("Escape");

    ASSERT_NO_FATAL_FAILURE(clickCell(grid, 1, amount));
    ASSERT_TRUE(pumpUntil([&] { return grid.isEditing(); })) << "no editor";
    typeFigures("800");
    desktop().keys("Return");
    EXPECT_EQ(grid.textMatrix(1, amount), "800");

    // The category typed as its name, the input method off.
    ASSERT_NO_FATAL_FAILURE(clickCell(grid, 1, himoku));
    ASSERT_TRUE(pumpUntil(inCategoryCell)) << "no list in the category cell";
    desktop().switchInputMethod(false);
    desktop().type("rice");
    desktop().keys("Return");
    ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(1, himoku)) == "rice"; }))
        << grid.textMatrix(1, himoku);
    ASSERT_NO_FATAL_FAILURE(clickMiddle(bank->cmdSuitouRedraw));
    EXPECT_TRUE(pumpUntil([&] {
        const auto lines = testsupport::ReadLedgerContents().lines;
        return std::any_of(lines.begin(), lines.end(), [](const data::SuitouLine& l) {
            return l.kind == 1 && l.code1 == 1 && l.amount == 800;
        });
    })) << "no line of rice for 800 on file";
}

// The calculator's Escape with the input method on, the first of the run
// and the next: the category typed by its reading and entered with Return
// opens the calculator on the expense, Escape closes it, and the figures and
// Return typed next are the amount on file, not a composition. In both
// books.
TEST_F(NumberFields, FiguresTypedAfterTheCalculatorsEscapeAreTheAmount) {
    seedCategories({{1, 0, 1, 0, 0, 1, "食費", "しょくひ"}});
    accounts::KouzaRec account;
    account.code = 1;
    account.name = "bank";
    seedAccounts({account});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    openOnDesktop();
    struct Book {
        const char* name;
        std::int16_t tab;
        std::int32_t himoku, amount;
    };
    const Book books[] = {
        {"frmSuitouG", 0, ColOf(Item::Himoku), ColOf(Item::Sisyutu)},
        {"frmSuitouK", 1, bankbook::ColOf(bankbook::Col::Himoku),
         bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    shell::frmNumpad& pad = shell::theNumpad();
    std::int32_t amount = 1234;
    for (const Book& b : books) {
        SCOPED_TRACE(b.name);
        ASSERT_NO_FATAL_FAILURE(clickMiddle(shell::gFrmMain->ImgMainTabIcon(b.tab)));
        forms::Form* view = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            view = forms::runtime().findForm(b.name);
            return view != nullptr && view->visible();
        }));
        forms::FlexGrid* grid = nullptr;
        forms::ComboBox* list = nullptr;
        if (auto* cash = dynamic_cast<cashbook::frmSuitouG*>(view)) {
            grid = &cash->grdSuitou;
            list = &cash->cboInput;
        } else {
            auto* bank = dynamic_cast<bankbook::frmSuitouK*>(view);
            ASSERT_NE(bank, nullptr);
            // A line of no account is not stored.
            if (bank->cboKouza.listIndex() == 0) bank->cboKouza.setListIndex(1);
            grid = &bank->grdSuitou;
            list = &bank->cboInput;
        }
        ASSERT_NO_FATAL_FAILURE(clickCell(*grid, 1, b.himoku));
        ASSERT_TRUE(pumpUntil([&] { return list->visible() && list->hasFocus(); }))
            << "no list in the category cell";
        desktop().switchInputMethod(true);
        ASSERT_TRUE(testsupport::InputMethodSession::on());
        desktop().forgetComposition();
        desktop().type("shokuhi");
        ASSERT_TRUE(pumpUntil([&] { return desktop().preedit() == QStringLiteral("しょくひ"); },
                              testsupport::WindowManagerSession::kAnswerMs))
            << desktop().preedit().toStdString();
        EXPECT_EQ(desktop().convert(), QStringLiteral("食費"));
        EXPECT_EQ(desktop().commitComposition(), QStringLiteral("食費"));
        ASSERT_TRUE(pumpUntil([&] { return list->text() == "食費"; })) << list->text();
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] { return pad.loaded() && pad.visible(); })) << "no calculator";
        ASSERT_EQ(grid->col(), b.amount);
        ASSERT_TRUE(desktop().activates(top(pad)));
        desktop().keys("Escape");
        ASSERT_TRUE(pumpUntil([&] { return !pad.loaded() || !pad.visible(); }));
        typeFigures(std::to_string(amount));
        desktop().keys("Return");
        EXPECT_EQ(grid->textMatrix(1, b.amount), rt::Format(amount, "#,##0"));
        amount += 1111;
    }
    // Each book saves as it is left for the other.
    ASSERT_NO_FATAL_FAILURE(clickMiddle(shell::gFrmMain->ImgMainTabIcon(0)));
    int cash = 0, bank = 0;
    for (const data::SuitouLine& l : testsupport::ReadLedgerContents().lines) {
        if (l.code1 == 0) continue;
        EXPECT_EQ(l.amount, l.kouzaCode != 0 ? 2345 : 1234) << "a line of account " << l.kouzaCode;
        ++(l.kouzaCode != 0 ? bank : cash);
    }
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(bank, 1);
}

// The new-ledger wizard's opening cash, the input method switched on in the
// ledger's name before: the figures typed are the ledger's opening cash.
TEST_F(NumberFields, TheWizardsOpeningCashTakesFiguresWithTheInputMethodOn) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    // The ledger list's last entry makes a new ledger.
    book->cmbKSel.setListIndex(book->cmbKSel.listCount() - 1);
    lifecycle::frmNaviStart* start = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        start = findForm<lifecycle::frmNaviStart>("frmNaviStart");
        return start != nullptr && start->visible();
    })) << "no wizard";
    ASSERT_TRUE(desktop().activates(top(*start)));
    ASSERT_NO_FATAL_FAILURE(clickMiddle(start->BtnNavi(1)));
    lifecycle::frmSyokiSet& page = lifecycle::theSyokiSet();
    ASSERT_TRUE(pumpUntil([&] { return page.visible(); })) << "no settings page";
    ASSERT_TRUE(desktop().activates(top(page)));

    ASSERT_NO_FATAL_FAILURE(clickMiddle(page.txtKName));
    ASSERT_EQ(page.activeControl(), &page.txtKName);
    desktop().switchInputMethod(true);
    ASSERT_TRUE(testsupport::InputMethodSession::on());
    page.txtKName.setText("実家");

    ASSERT_NO_FATAL_FAILURE(clickMiddle(page.txtZandaka));
    ASSERT_EQ(page.activeControl(), &page.txtZandaka);
    page.txtZandaka.setText("");
    typeFigures("35000");
    EXPECT_EQ(page.txtZandaka.text(), "35000");
    ASSERT_NO_FATAL_FAILURE(clickMiddle(page.BtnNavi(2)));
    ASSERT_TRUE(pumpUntil([&] { return !page.loaded() || !page.visible(); }))
        << "the page stayed up; " << boxes.seen().join("|").toStdString();
    const auto balances = testsupport::ReadLedgerContents().openingBalances;
    const auto cash = balances.find(0);
    ASSERT_NE(cash, balances.end()) << "no opening cash on file";
    EXPECT_EQ(cash->second, 35000);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace numberfieldstest
