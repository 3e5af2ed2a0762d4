// What a closed editor, button or list leaves on the screen: the X server's
// pixels of a window against what its views draw now.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "accounts/SetCredit_frm.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouSet.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace leftoverstest {
namespace {

using qtui::testing::pumpUntil;

class Leftovers : public desktoptest::DesktopScreen {
  protected:
    Leftovers() : DesktopScreen("leftovers") {}

    QPoint cellOnScreen(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
    }
    void clickOnScreen(QPoint at) { desktop().clickAt(at.x(), at.y()); }

    // The pixels the X server shows for a view against the view drawn now:
    // a part of a closed overlay left behind shows in the first only. The
    // pointer goes out of the way first, as a field under it is drawn lit.
    bool screenShowsWhatIsDrawn(QWidget* view, const std::string& what) {
        desktop().input("mousemove 1279 1023");
        const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
        const QImage shown =
            view->screen()
                ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        if (drawn == shown) return true;
        QRect differs;
        for (int y = 0; y < std::min(drawn.height(), shown.height()); ++y)
            for (int x = 0; x < std::min(drawn.width(), shown.width()); ++x)
                if (drawn.pixel(x, y) != shown.pixel(x, y)) differs |= QRect(x, y, 1, 1);
        ADD_FAILURE() << what << ": the screen differs at " << differs.x() << "," << differs.y()
                      << " " << differs.width() << "x" << differs.height();
        drawn.save(QString::fromStdString((tmp_ / ("drawn-" + what + ".png")).string()));
        shown.save(QString::fromStdString((tmp_ / ("shown-" + what + ".png")).string()));
        return false;
    }
};

// ">" with an editor, the tax button or the in-cell list open on a book's
// last row: the next month's rows show none of them.
TEST_F(Leftovers, TheNextMonthShowsNothingOfTheCellLeftInTheMonthBefore) {
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    struct Book {
        forms::FlexGrid& grid;
        forms::CommandButton& tax;
        forms::ComboBox& list;
        forms::ComboBox& month;
        forms::CommandButton& next;
    };
    const auto cash = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(0));
        auto* b = dynamic_cast<cashbook::frmSuitouG*>(shell::gFrmMain->view(0));
        return Book{b->grdSuitou, b->cmdZei, b->cboInput, b->cboDate(0), b->cmdMonth(1)};
    };
    const auto bank = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        auto* b = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
        return Book{b->grdSuitou, b->cmdZei, b->cboInput, b->cboDate(0), b->ssBtnMonth(1)};
    };
    const struct {
        const char* name;
        std::function<Book()> open;
        int32_t col;
    } cases[] = {
        {"cash-amount", cash, cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"cash-day", cash, cashbook::ColOf(cashbook::Item::Hiduke)},
        {"cash-category", cash, cashbook::ColOf(cashbook::Item::Himoku)},
        {"bank-amount", bank, bankbook::ColOf(bankbook::Col::Sisyutu)},
        {"bank-day", bank, bankbook::ColOf(bankbook::Col::Hiduke)},
        {"bank-category", bank, bankbook::ColOf(bankbook::Col::Himoku)},
    };
    for (const auto& c : cases) {
        Book book = c.open();
        book.month.setListIndex(0);
        qtui::testing::settle(0);
        clickOnScreen(cellOnScreen(book.grid, 1, c.col));
        ASSERT_TRUE(book.grid.isEditing() || book.list.visible()) << c.name;
        QWidget* next = viewOf(book.next);
        ASSERT_NE(next, nullptr);
        clickOnScreen(next->mapToGlobal(next->rect().center()));
        ASSERT_EQ(book.month.listIndex(), 1) << c.name;
        EXPECT_FALSE(book.grid.isEditing()) << c.name;
        EXPECT_FALSE(book.tax.visible()) << c.name;
        EXPECT_FALSE(book.list.visible()) << c.name;
        EXPECT_TRUE(screenShowsWhatIsDrawn(viewOf(book.grid)->window(), c.name)) << c.name;
    }
}

// Another ledger chosen in the book's ledger list with the keys: the list
// closes, nothing of it stays on the book that opens, and the summary pane
// stands where it stood, with no strip between it and the grid.
TEST_F(Leftovers, ALedgerChosenWithTheKeysLeavesNoListOnTheScreen) {
    std::filesystem::create_directories(ledger(2));
    addLedger(2, "実家", false);
    openOnDesktop();
    auto* book = dynamic_cast<cashbook::frmSuitouG*>(shell::gFrmMain->view(0));
    ASSERT_NE(book, nullptr);
    QWidget* field = viewOf(book->cmbKSel);
    ASSERT_NE(field, nullptr);
    const auto placed = [&] {
        std::string at;
        for (forms::Control* c : {static_cast<forms::Control*>(&book->grdSuitou),
                                  static_cast<forms::Control*>(&book->grdSyukei(0)),
                                  static_cast<forms::Control*>(&book->grdSyukei(1)),
                                  static_cast<forms::Control*>(&book->grdSyukei(2))})
            at += c->name() + " " + std::to_string(c->left()) + "," + std::to_string(c->top()) +
                  " " + std::to_string(c->width()) + "x" + std::to_string(c->height()) + "; ";
        return at;
    };
    ASSERT_TRUE(book->grdSyukei(1).visible());
    const std::string before = placed();
    clickOnScreen(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(book->cmbKSel.dropped());
    ASSERT_NE(qtui::testing::openList(), nullptr);
    desktop().keys("Escape");
    ASSERT_FALSE(book->cmbKSel.dropped());
    desktop().keys("alt+Down");
    ASSERT_TRUE(book->cmbKSel.dropped());
    desktop().keys("Down Return");
    ASSERT_TRUE(pumpUntil([&] { return book->caption() == "出納帳 - 実家"; }))
        << "the ledger did not change";
    qtui::testing::settle(0);
    EXPECT_EQ(qtui::testing::openList(), nullptr);
    auto* opened = dynamic_cast<cashbook::frmSuitouG*>(shell::gFrmMain->view(0));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->cmbKSel.dropped());
    EXPECT_EQ(placed(), before);
    QWidget* window = viewOf(opened->grdSuitou)->window();
    EXPECT_TRUE(screenShowsWhatIsDrawn(window, "ledger-list"));
}

// A day typed quickly into an open day list and Tab to the next field: the
// list closes with the day chosen and nothing of it stays over the window,
// in the card register and in the cash book's day view.
TEST_F(Leftovers, ADayListLeftWithTabClosesAndLeavesNothingOnTheScreen) {
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    clickControl(hub.Btn(2));
    accounts::SetCredit_frm& cards = accounts::theSetCredit();
    ASSERT_TRUE(cards.visible());
    const struct {
        const char* name;
        forms::ComboBox& days;
        const char* typed;
        const char* shown;
    } lists[] = {
        {"closing-day", cards.cmb2(0), "2 5", "25"},
        {"payment-day", cards.cmb2(2), "1 2", "12"},
    };
    for (const auto& l : lists) {
        QWidget* field = viewOf(l.days);
        ASSERT_NE(field, nullptr);
        QWidget* window = field->window();
        ASSERT_TRUE(desktop().activates(window)) << l.name;
        clickOnScreen(field->mapToGlobal(field->rect().center()));
        ASSERT_TRUE(pumpUntil([&] { return qtui::testing::openList() != nullptr; })) << l.name;
        ASSERT_TRUE(l.days.dropped()) << l.name;
        desktop().keys(std::string(l.typed) + " Tab");
        EXPECT_EQ(l.days.text(), l.shown) << l.name;
        EXPECT_FALSE(l.days.hasFocus()) << l.name;
        EXPECT_FALSE(l.days.dropped()) << l.name;
        EXPECT_EQ(qtui::testing::openList(), nullptr) << l.name;
        EXPECT_TRUE(screenShowsWhatIsDrawn(window, l.name)) << l.name;
    }
    qtui::testing::Boxes boxes;  // the changed card is not kept
    cards.unload();
    hub.unload();
}

}  // namespace
}  // namespace leftoverstest
