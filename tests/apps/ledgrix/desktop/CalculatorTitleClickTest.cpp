// The calculator up for an amount of a book or of the salary slip, and the
// main window brought to the front by a click on its title, with the X
// server's keys and pointer under a window manager: what is typed next still
// works the amount out, and Return puts it into the line.
#include <gtest/gtest.h>
#include <QApplication>

#include <functional>
#include <string>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "postings/frmKyuyo.h"
#include "shell/basString.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace calculatortitleclicktest {
namespace {

using qtui::testing::pumpUntil;

class CalculatorTitleClick : public desktoptest::DesktopScreen {
  protected:
    CalculatorTitleClick() : DesktopScreen("calc-title-click") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }
};

TEST_F(CalculatorTitleClick, KeysAfterAClickOnTheMainTitleStillReachTheAmount) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"},
                    {1, 0, 2, 0, 0, 2, "tax", "tax"},
                    {1, 0, 3, 0, 0, 3, "pension", "pension"}});
    accounts::KouzaRec bank;
    bank.code = 1;
    bank.name = "bank";
    seedAccounts({bank});
    // An earner whose slip deducts the tax and the pension.
    inLedger([] {
        namespace k = data::kyuyo_rec;
        data::OpenKyuyo();
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kNameCode, 1);
        shell::StrToBytes("hanako", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        for (int16_t i = 1; i <= 2; ++i) {
            data::KyuyoBuf item{};
            data::putI16(item.data(), k::kKind, 1);
            data::putI16(item.data(), k::kNameCode, 1);
            data::putI16(item.data(), k::kItemNo, i);
            item[k::kItemType] = 1;
            data::putI16(item.data(), k::kCode1, static_cast<int16_t>(i + 1));
            data::WriteKyuyo(item);
        }
        data::CloseKyuyo();
    });
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    openOnDesktop();
    // Brings the calculator up for an amount, as a user does.
    const auto throughCategory = [&](forms::FlexGrid& grid, int32_t himoku) {
        clickCell(grid, 1, himoku);
        desktop().typeLetters("rice");
        desktop().keys("Return");
    };
    struct Book {
        const char* name;
        int16_t tab;
        std::function<forms::FlexGrid&(forms::Form&)> grid;
        std::function<void(forms::FlexGrid&)> open;
        int32_t row, amount;
    } books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         [&](forms::FlexGrid& g) { throughCategory(g, cashbook::ColOf(cashbook::Item::Himoku)); },
         1, cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         [&](forms::FlexGrid& g) { throughCategory(g, bankbook::ColOf(bankbook::Col::Himoku)); }, 1,
         bankbook::ColOf(bankbook::Col::Sisyutu)},
        // The slip's second deduction: a click on its amount, in a row
        // other than the one the grid opens on, brings the calculator.
        {"frmKyuyo", 2,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<postings::frmKyuyo&>(f).grdKyuyo(1);
         },
         [&](forms::FlexGrid& g) { clickCell(g, 2, 1); }, 2, 1},
    };
    shell::frmNumpad& pad = shell::theNumpad();
    QWidget* main = top(*shell::gFrmMain);
    ASSERT_NE(main, nullptr);
    for (const Book& b : books) {
        SCOPED_TRACE(b.name);
        // The bank book's line names no account: leaving it asks, and はい
        // leaves the line out.
        qtui::testing::Boxes leaving;
        if (b.tab == 2) leaving.expect("はい");
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr);
        forms::FlexGrid& grid = b.grid(*view);
        b.open(grid);
        ASSERT_TRUE(pumpUntil([&] { return pad.loaded() && pad.visible(); })) << "no calculator";
        ASSERT_TRUE(desktop().activates(top(pad)));
        desktop().type("68");
        ASSERT_EQ(rt::Trim(pad.Readout.caption()), "68.");
        // The middle of the main window's title bar, as the window manager
        // draws it above the client area.
        const QRect frame = frameOnScreen(main);
        ASSERT_FALSE(frame.isEmpty());
        const QPoint client = main->mapToGlobal(QPoint(0, 0));
        ASSERT_GT(client.y(), frame.top() + 4);
        desktop().clickAt(frame.center().x(), (frame.top() + client.y()) / 2);
        ASSERT_TRUE(desktop().activates(main)) << "the title click left the main window behind";
        desktop().type("0");
        EXPECT_TRUE(pumpUntil([&] { return rt::Trim(pad.Readout.caption()) == "680."; }))
            << "the figure typed went nowhere; the calculator shows " << pad.Readout.caption();
        desktop().keys("Return");
        EXPECT_TRUE(pumpUntil([&] { return grid.textMatrix(b.row, b.amount) == "680"; }))
            << "the line holds " << grid.textMatrix(b.row, b.amount);
        desktop().keys("Escape");
        if (pad.loaded()) pad.unload();
    }
    // The changed slip is not kept.
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    shell::gFrmMain->unload();
    EXPECT_FALSE(shell::gFrmMain->loaded()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace calculatortitleclicktest
