// The keyboard as a desktop user meets it under a window manager, with the
// X server's keys: Return on the ledger choice's list, F1 in windows that
// have no help page of their own, Tab through the garbage counts, the keys
// after a declined question, digits typed on day lists,
// Escape on the use-by calendar, Tab and Return after an amount.
#include <gtest/gtest.h>
#include <QApplication>

#include <fstream>
#include <string>
#include <vector>

#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "aggregation/syukei_frm.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouSet.h"
#include "environment/frmKankyo.h"
#include "platform/sys/Help.h"
#include "shell/clsKakeibo.h"
#include "shell/frmCal.h"
#include "shell/frmSelec.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/sys/RecordingHelpViewer.h"

namespace keystest {
namespace {

using qtui::testing::pumpUntil;

class Keys : public desktoptest::DesktopScreen {
  protected:
    Keys() : DesktopScreen("keys") {}
    void TearDown() override {
        sys::setHelpViewer(nullptr);
        DesktopScreen::TearDown();
    }
    // Real keys go to the window the window manager has given them.
    void waitForKeys(forms::Form& form) {
        QWidget* w = top(form);
        ASSERT_NE(w, nullptr) << form.name();
        EXPECT_TRUE(desktop().activates(w)) << form.name();
        qtui::testing::settle(0);
    }
};

// Return on the list of ledgers opens the chosen one, as a double click does.
TEST_F(Keys, ReturnOnTheLedgerListOpensTheChosenLedger) {
    ledgrix::RegisterSubsystems();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    shell::frmSelec& choice = *shell::gFrmSelec;
    ASSERT_NO_FATAL_FAILURE(waitForKeys(choice));
    QWidget* list = viewOf(choice.lstKName);
    ASSERT_NE(list, nullptr);
    const QPoint first = list->mapToGlobal(QPoint(20, 8));
    desktop().clickAt(first.x(), first.y());
    ASSERT_EQ(choice.lstKName.listIndex(), 0);
    ASSERT_TRUE(choice.lstKName.hasFocus());
    desktop().keys("Return");
    ASSERT_TRUE(pumpUntil([] { return forms::runtime().findForm("frmSuitouG") != nullptr; }))
        << "Return on the list opened nothing";
    EXPECT_NE(shell::gFrmMain, nullptr);
}

// F1 in a window without a page of its own opens the page of the book it
// was opened from: the cash book's settings, the bank book's search.
TEST_F(Keys, FOneInASubWindowOpensThePageOfItsBook) {
    sys::RecordingHelpViewer viewer;
    sys::setHelpViewer(&viewer);
    openOnDesktop();
    const struct {
        int tab;
        int16_t icon;
        const char* page;
    } cases[] = {{0, 2, "suitou.html"}, {1, 0, "kouza.html"}};
    for (const auto& c : cases) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(c.tab));
        forms::Form* book = shell::gFrmMain->view(c.tab);
        ASSERT_NE(book, nullptr) << c.page;
        auto* cash = dynamic_cast<cashbook::frmSuitouG*>(book);
        auto* bank = dynamic_cast<bankbook::frmSuitouK*>(book);
        ASSERT_TRUE(cash != nullptr || bank != nullptr) << c.page;
        clickControl(cash != nullptr ? cash->imgToolIcon(c.icon) : bank->imgToolIcon(c.icon));
        forms::Form* sub = forms::runtime().activeForm();
        ASSERT_NE(sub, nullptr) << c.page;
        ASSERT_NE(sub, book) << c.page;
        ASSERT_TRUE(sub->helpKeyword().empty()) << sub->name();
        ASSERT_NO_FATAL_FAILURE(waitForKeys(*sub));
        viewer.shownFile.clear();
        desktop().keys("F1");
        EXPECT_TRUE(pumpUntil([&] { return !viewer.shownFile.empty(); })) << sub->name();
        EXPECT_EQ(viewer.shownFile, c.page) << sub->name();
        sub->unload();
        qtui::testing::settle(0);
    }
}

// The garbage diary's counts typed from the top with Tab between them: each
// figure lands in the box below the last.
TEST_F(Keys, RawGarbageCountsTakeTabFromTheTopDown) {
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    QWidget* large = viewOf(diary->txtDustNum(2));
    ASSERT_NE(large, nullptr);
    const QPoint at = large->mapToGlobal(large->rect().center());
    desktop().clickAt(at.x(), at.y());
    ASSERT_TRUE(diary->txtDustNum(2).hasFocus());
    desktop().type("1");
    desktop().keys("Tab");
    desktop().type("2");
    desktop().keys("Tab");
    desktop().type("3");
    EXPECT_EQ(diary->txtDustNum(2).text(), "1");
    EXPECT_EQ(diary->txtDustNum(1).text(), "2");
    EXPECT_EQ(diary->txtDustNum(0).text(), "3");
}

// A category name that matches nothing, left with a click elsewhere: after
// いいえ to the question whether to register it, the keys typed next go into
// the cell that was emptied.
TEST_F(Keys, KeysAfterDecliningToRegisterACategoryGoIntoTheCell) {
    seedFood();
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const auto cellAt = [&](int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
    };
    const int32_t himoku = cashbook::ColOf(cashbook::Item::Himoku);
    QPoint at = cellAt(1, himoku);
    desktop().clickAt(at.x(), at.y());
    ASSERT_TRUE(book->cboInput.visible());
    desktop().typeLetters("zz");
    ASSERT_EQ(book->cboInput.text(), "zz");
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    at = cellAt(3, himoku);
    desktop().clickAt(at.x(), at.y());
    ASSERT_TRUE(pumpUntil([&] { return !boxes.pending(); })) << "no question";
    EXPECT_TRUE(
        boxes.seen().value(0).startsWith(QString::fromUtf8("入力された内容は、未登録です。")))
        << boxes.seen().join("|").toStdString();
    EXPECT_EQ(grid.row(), 1);
    ASSERT_NO_FATAL_FAILURE(waitForKeys(*shell::gFrmMain));
    desktop().typeLetters("abc");
    const std::string typed = book->cboInput.visible() ? book->cboInput.text()
                              : grid.isEditing()       ? grid.editText()
                                                       : "";
    EXPECT_EQ(typed, "abc") << "the keys after いいえ were lost";
}

// The card register's day lists take typed digits: two at once spell the
// day, and the choice counts as the user's.
TEST_F(Keys, TheCardRegistersDayListsTakeTypedDigits) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    clickControl(hub.Btn(2));
    accounts::SetCredit_frm& cards = accounts::theSetCredit();
    ASSERT_TRUE(cards.visible());
    ASSERT_NO_FATAL_FAILURE(waitForKeys(cards));
    for (int16_t list : {0, 2}) {
        forms::ComboBox& days = cards.cmb2(list);
        QWidget* field = viewOf(days);
        ASSERT_NE(field, nullptr);
        const QPoint at = field->mapToGlobal(field->rect().center());
        desktop().clickAt(at.x(), at.y());
        if (days.dropped()) desktop().keys("Escape");
        ASSERT_TRUE(days.hasFocus()) << list;
        desktop().type("25");
        EXPECT_EQ(days.text(), "25") << list;
    }
    qtui::testing::Boxes boxes;
    cards.unload();
    hub.unload();
}

// The account register closes with Escape from each of its boxes as from
// its list: the balance, which takes figures only, among them.
TEST_F(Keys, EscapeClosesTheAccountRegisterFromEveryBox) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    accounts::SetKouza_Frm& reg = accounts::theSetKouzaFrm();
    for (const int16_t box : {0, 4, 5}) {
        SCOPED_TRACE(box);
        if (!hub.visible()) clickControl(book->imgToolIcon(2));
        ASSERT_TRUE(pumpUntil([&] { return hub.visible(); }));
        bool typed = false, closed = false;
        // The register holds the click that opened it until it closes: the
        // keys go to it from its own loop.
        qtui::testing::whenShown("SetKouza_Frm", [&](forms::Form& f) {
            waitForKeys(f);
            forms::TextBox& field = reg.txt(box);
            if (!field.effectivelyVisible() || !field.effectivelyEnabled()) clickControl(reg.btn2);
            QWidget* view = viewOf(field);
            if (view == nullptr || !field.effectivelyEnabled()) {
                ADD_FAILURE() << "the box cannot be reached";
                f.unload();
                return;
            }
            const QPoint at = view->mapToGlobal(view->rect().center());
            desktop().clickAt(at.x(), at.y());
            EXPECT_EQ(f.activeControl(), &field);
            typed = true;
            desktop().keys("Escape");
            closed = pumpUntil([&] { return !f.loaded() || !f.visible(); });
            if (!closed) f.unload();
        });
        clickControl(hub.Btn(1));
        ASSERT_TRUE(pumpUntil([&] { return typed; })) << "the register never opened";
        EXPECT_TRUE(closed) << "Escape left the register up";
    }
    if (hub.visible()) clickControl(hub.Btn(99));
}

// The use-by calendar that opens on a purchase's use-by cell closes with
// Escape, and the line keeps no date.
TEST_F(Keys, EscapeClosesTheUseByCalendarWithoutADate) {
    // An expense category whose name the X server's keys can type.
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const auto clickCell = [&](int32_t row, cashbook::Item item) {
        const forms::CellBox box = grid.cellRect(row, cashbook::ColOf(item));
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
    };
    clickCell(1, cashbook::Item::Himoku);
    desktop().typeLetters("rice");
    desktop().keys("Return");
    desktop().type("1000");
    desktop().keys("Return");
    const int32_t line = grid.rowData(1);
    ASSERT_GT(line, 0);
    ASSERT_EQ(book->mLines[static_cast<std::size_t>(line)].amount, 1000);
    clickCell(1, cashbook::Item::Kigen);
    shell::frmCal& calendar = shell::theCal();
    ASSERT_TRUE(pumpUntil([&] { return calendar.loaded() && calendar.visible(); }))
        << "no calendar on the purchase's use-by cell";
    ASSERT_NO_FATAL_FAILURE(waitForKeys(calendar));
    desktop().keys("Escape");
    EXPECT_TRUE(pumpUntil([&] { return !calendar.loaded() || !calendar.visible(); }))
        << "Escape left the calendar open";
    EXPECT_EQ(book->mSubLines[static_cast<std::size_t>(line)].useByDate, 0);
}

// Tab after an amount typed into a new line, then Return, as a user moving
// on types them: the tax button beside the cell takes neither, and the
// amount stored is the one typed. In both books.
TEST_F(Keys, TabAndReturnAfterAnAmountChangeNoFigure) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    accounts::KouzaRec bank;
    bank.code = 1;
    bank.name = "bank";
    seedAccounts({bank});
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    struct Book {
        const char* name;
        int16_t tab;
        int32_t himoku, amount;
    };
    const Book books[] = {
        {"frmSuitouG", 0, cashbook::ColOf(cashbook::Item::Himoku),
         cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1, bankbook::ColOf(bankbook::Col::Himoku),
         bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    for (const Book& b : books) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << b.name;
        forms::FlexGrid* grid = nullptr;
        forms::CommandButton* zei = nullptr;
        if (auto* cash = dynamic_cast<cashbook::frmSuitouG*>(view)) {
            grid = &cash->grdSuitou;
            zei = &cash->cmdZei;
        } else if (auto* kouza = dynamic_cast<bankbook::frmSuitouK*>(view)) {
            for (int i = 0; i < kouza->cboKouza.listCount(); ++i)
                if (kouza->cboKouza.itemData(i) == 1) kouza->cboKouza.setListIndex(i);
            grid = &kouza->grdSuitou;
            zei = &kouza->cmdZei;
        }
        ASSERT_NE(grid, nullptr) << b.name;
        const forms::CellBox box = grid->cellRect(1, b.himoku);
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(*grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
        desktop().typeLetters("rice");
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] { return grid->col() == b.amount && grid->isEditing(); }))
            << b.name << ": no editor on the expense";
        desktop().type("1000");
        EXPECT_TRUE(zei->visible()) << b.name;
        desktop().keys("Tab");
        EXPECT_FALSE(zei->hasFocus()) << b.name;
        desktop().keys("Return");
        EXPECT_EQ(rt::Trim(grid->textMatrix(1, b.amount)), "1,000") << b.name;
    }
    // Each book saves as it is left for the other.
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    const std::vector<desktoptest::StoredLine> stored = storedLines();
    EXPECT_EQ(stored.size(), 2U);
    for (const desktoptest::StoredLine& l : stored)
        EXPECT_EQ(l.amount, 1000) << (l.account ? "the bank book" : "the cash book");
}

// The aggregation view opens on its budgets the first time, with the first
// amount being edited: the figure typed at once lands there, and Return takes
// it to every month.
TEST_F(Keys, TheBudgetsFirstCellTakesTheFigureTypedAtOnce) {
    seedFood();
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(3));
    auto* view = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->tabSyukei.tab(), 2);
    forms::FlexGrid& names = view->grdYosanHimoku(0);
    ASSERT_EQ(names.textMatrix(1, 0), "食費");
    ASSERT_TRUE(names.isEditing());
    // The view has the keys once the window system has brought it forward.
    QWidget* form = backend_->windowOf(*view);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == form; }));
    desktop().type("40000");
    desktop().keys("Return");
    EXPECT_EQ(view->grdYosanHimoku(1).textMatrix(1, 0), "40,000");
    EXPECT_EQ(view->grdYosanHimoku(1).textMatrix(1, 11), "40,000");
}

}  // namespace
}  // namespace keystest
