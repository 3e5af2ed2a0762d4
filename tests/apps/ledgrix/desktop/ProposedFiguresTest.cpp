// A figure the program works out and puts where the user is typing (tax
// added by 外税 to the amount in a book's cell or on the entry card, by 税込
// on the calculator) is there to be typed over, as an editor opened on a
// figure is: the digits typed next are the amount stored, never added to
// it. The grid's cell editor shows its selected text highlighted. With the
// X server's pointer and keys; each amount is read back from the files.
#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Bytes.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace proposedfigures {
namespace {

using qtui::testing::pumpUntil;

class ProposedFigures : public desktoptest::DesktopScreen {
  protected:
    ProposedFigures() : DesktopScreen("proposed-figures") {}

    void SetUp() override {
        DesktopScreen::SetUp();
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "bank";
        seedAccounts({bank});
        // The day view (one new line, the grid's last row), direct entry,
        // amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    void keys(const std::string& names) {
        desktop().keys(names);
        desktop().quiet();
    }
    void clickOnScreen(QPoint at) {
        desktop().clickAt(at.x(), at.y());
        desktop().quiet();
    }
    void clickOnScreen(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        clickOnScreen(w->mapToGlobal(w->rect().center()));
    }
    QPoint cellOnScreen(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
    }

    // A book's grid on a new line of rice, its expense cell open: the
    // cash book's or, with the account chosen, the bank book's.
    struct Book {
        forms::FlexGrid& grid;
        forms::CommandButton& tax;
        int32_t row, amount;
    };
    Book newLine(bool bank) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(bank ? 1 : 0));
        forms::FlexGrid* grid = nullptr;
        forms::CommandButton* tax = nullptr;
        int32_t himoku = 0, amount = 0;
        if (bank) {
            auto* b = findForm<bankbook::frmSuitouK>("frmSuitouK");
            EXPECT_NE(b, nullptr);
            for (int i = 0; i < b->cboKouza.listCount(); ++i)
                if (b->cboKouza.itemData(i) == 1) b->cboKouza.setListIndex(i);
            grid = &b->grdSuitou;
            tax = &b->cmdZei;
            himoku = bankbook::ColOf(bankbook::Col::Himoku);
            amount = bankbook::ColOf(bankbook::Col::Sisyutu);
        } else {
            auto* c = findForm<cashbook::frmSuitouG>("frmSuitouG");
            EXPECT_NE(c, nullptr);
            grid = &c->grdSuitou;
            tax = &c->cmdZei;
            himoku = cashbook::ColOf(cashbook::Item::Himoku);
            amount = cashbook::ColOf(cashbook::Item::Sisyutu);
        }
        int32_t row = 1;
        while (grid->rowData(row) != 0) ++row;
        clickOnScreen(cellOnScreen(*grid, row, himoku));
        desktop().typeLetters("rice");
        keys("Return");
        EXPECT_TRUE(pumpUntil([&] { return grid->col() == amount; })) << "not on the expense";
        return {*grid, *tax, row, amount};
    }
    // The cash book, shown.
    cashbook::frmSuitouG& cashBook() {
        clickControl(shell::gFrmMain->ImgMainTabIcon(0));
        auto* c = findForm<cashbook::frmSuitouG>("frmSuitouG");
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // The cash book's calculator switched by its icon.
    void useCalculator(bool on) {
        cashbook::frmSuitouG& c = cashBook();
        clickOnScreen(on ? c.imgEditF(0) : c.imgEditT(0));
        ASSERT_EQ(shell::gCalcFlg, on ? 1 : 0);
    }
};

// Each place types 1000, has the tax added (1,050 shown, the keys still in
// the field, the cell or the calculator), types a new figure and confirms:
// the new figure is stored, never 1050 followed by it.
TEST_F(ProposedFigures, DigitsTypedAfterTheTaxIsAddedReplaceTheFigure) {
    ASSERT_NO_FATAL_FAILURE(openOnDesktop());
    struct Place {
        const char* what;
        std::function<void()> run;
    };
    // 外税 beside a book's open amount cell, then digits: they replace the taxed figure.
    const auto taxInGrid = [this](bool bank) {
        Book b = newLine(bank);
        ASSERT_TRUE(b.grid.isEditing());
        keys("1 0 0 0");
        clickOnScreen(b.tax);
        ASSERT_EQ(b.grid.col(), b.amount);
        EXPECT_EQ(b.grid.editText(), "1,050");
        keys("2 0 0 0 Return");
        EXPECT_EQ(rt::Trim(b.grid.textMatrix(b.row, b.amount)), "2,000");
    };
    const Place places[] = {
        {"外税 beside the cash book's cell", [&] { taxInGrid(false); }},
        {"外税 beside the bank book's cell", [&] { taxInGrid(true); }},
        {"外税 on the entry card of the cash book's line",
         [this] {
             cashbook::frmSuitouG& book = cashBook();
             clickOnScreen(book.optInputMode(1));
             ASSERT_EQ(book.inputMode(), 1);
             doubleClickCell(book.grdSuitou, 1, cashbook::ColOf(cashbook::Item::Sisyutu));
             entry::frmSuitouDialog& card = entry::theSuitouDialog();
             ASSERT_TRUE(pumpUntil([&] { return card.visible(); })) << "no entry card";
             ASSERT_TRUE(desktop().activates(top(card)));
             clickOnScreen(card.txtKingaku);
             keys("Home shift+End BackSpace 1 0 0 0");
             clickOnScreen(card.imgSotozei(0));
             ASSERT_EQ(card.activeControl(), &card.txtKingaku);
             EXPECT_EQ(card.txtKingaku.text(), "1,050");
             keys("3 0 0 0 Tab");
             EXPECT_EQ(card.mLine.amount, 3000);
             clickOnScreen(card.cmdEdit(0));
             ASSERT_TRUE(pumpUntil([&] { return !card.visible(); })) << "the card stayed up";
             clickOnScreen(book.optInputMode(0));
         }},
        {"税込 on the calculator of the cash book's cell",
         [this] {
             ASSERT_NO_FATAL_FAILURE(useCalculator(true));
             Book b = newLine(false);
             shell::frmNumpad& pad = shell::theNumpad();
             ASSERT_TRUE(pumpUntil([&] { return pad.visible(); })) << "no calculator";
             keys("1 0 0 0");
             clickOnScreen(pad.Command1);
             EXPECT_EQ(pad.Readout.caption(), "1050.");
             keys("4 0 0 0 Return");
             EXPECT_EQ(rt::Trim(b.grid.textMatrix(b.row, b.amount)), "4,000");
             if (pad.visible()) keys("Escape");
             ASSERT_NO_FATAL_FAILURE(useCalculator(false));
         }},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        p.run();
        if (HasFatalFailure()) return;
    }
    // Each book saves as it is left for the other.
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    std::vector<int32_t> cash, bank;
    for (const desktoptest::StoredLine& l : storedLines())
        (l.account ? bank : cash).push_back(l.amount);
    std::sort(cash.begin(), cash.end());
    EXPECT_EQ(cash, (std::vector<int32_t>{3000, 4000}));
    EXPECT_EQ(bank, (std::vector<int32_t>{2000}));
}

// A click on the current cell opens its editor on the text selected, to be
// typed over: the screen shows the text in the desktop's highlight, as a
// line edit shows a selection.
TEST_F(ProposedFigures, TheSelectedTextOfTheCellEditorIsShownHighlighted) {
    ASSERT_NO_FATAL_FAILURE(openOnDesktop());
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int32_t amount = cashbook::ColOf(cashbook::Item::Sisyutu);
    clickOnScreen(cellOnScreen(grid, 1, cashbook::ColOf(cashbook::Item::Himoku)));
    desktop().typeLetters("rice");
    keys("Return");
    ASSERT_TRUE(pumpUntil([&] { return grid.col() == amount && grid.isEditing(); }))
        << "no editor on the expense";
    keys("8 8 8 8 8 Return");
    ASSERT_EQ(rt::Trim(grid.textMatrix(1, amount)), "88,888");
    clickOnScreen(cellOnScreen(grid, 1, amount));
    if (!grid.isEditing()) clickOnScreen(cellOnScreen(grid, 1, amount));
    ASSERT_TRUE(grid.isEditing());
    ASSERT_TRUE(grid.editTextSelected());
    desktop().input("mousemove 1279 1023");
    QWidget* view = viewOf(grid);
    ASSERT_NE(view, nullptr);
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const forms::CellBox box = grid.cellRect(1, amount);
    const int k = forms::kTwipsPerPixel;
    const QPoint at = view->mapToGlobal(QPoint(box.left / k, box.top / k));
    // The X server's pixels of the cell, once the editor is drawn there.
    int lit = 0;
    const bool shown = pumpUntil([&] {
        const QImage cell = view->screen()
                                ->grabWindow(0, at.x(), at.y(), box.width / k, box.height / k)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        lit = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (QColor(cell.pixel(x, y)) == highlight) ++lit;
        return lit > cell.width() * cell.height() / 5;
    });
    EXPECT_TRUE(shown) << lit << " pixels of the cell in the highlight colour";
}

}  // namespace
}  // namespace proposedfigures
