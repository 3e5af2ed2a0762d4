// The pop-up calculator of the three books under a window manager, driven by
// the X server's pointer and keys: it opens on the amount the user chose,
// beside that cell and clear of the window's buttons, stays above the main
// window when the user clicks it, and its result lands in the cell it was
// opened for.
#include <gtest/gtest.h>
#include <QScopeGuard>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/ini/Ini.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "shell/basIni.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace calculatortest {
namespace {

namespace k = data::kyuyo_rec;

class Calculator : public desktoptest::DesktopScreen {
  protected:
    Calculator() : DesktopScreen("calculator") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }

    // Direct entry, the calculator on, as the ledger's settings keep them.
    void directEntryWithCalculator() {
        std::ofstream(ledger() / "suitou.ini", std::ios::binary)
            << rt::toCp932("[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=1\r\n");
    }
    static accounts::KouzaRec account(int16_t code, const char* name) {
        accounts::KouzaRec a;
        a.code = code;
        a.name = name;
        return a;
    }
    // One earner with an income, two deductions and a deposit.
    void seedEarner() {
        seedAccounts({account(6, "積立口座")});
        inLedger([] {
            data::OpenKyuyo();
            data::KyuyoBuf rec{};
            data::putI16(rec.data(), k::kNameCode, 1);
            shell::StrToBytes("花子", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
            data::gKyuyoBlk.KeyNo = 0;
            data::WriteKyuyo(rec);
            // item, grid, category, account
            const int16_t items[][4] = {{1, 0, 1, 0}, {2, 1, 2, 0}, {3, 1, 3, 0}, {4, 2, 1, 6}};
            for (const auto& item : items) {
                data::KyuyoBuf r{};
                data::putI16(r.data(), k::kKind, 1);
                data::putI16(r.data(), k::kNameCode, 1);
                data::putI16(r.data(), k::kItemNo, item[0]);
                r[k::kItemType] = static_cast<uint8_t>(item[1]);
                data::putI16(r.data(), k::kCode1, item[2]);
                data::putI16(r.data(), k::kItemKouza, item[3]);
                data::WriteKyuyo(r);
            }
            data::CloseKyuyo();
        });
        seedCategories({{0, 0, 1, 0, 0, 1, "給与", "きゅうよ"},
                        {1, 0, 2, 0, 0, 1, "住民税", "じゅうみんぜい"},
                        {1, 0, 3, 0, 0, 2, "生命保険", "せいめいほけん"}});
    }

    QRect onScreen(forms::Control& c) {
        QWidget* w = viewOf(c);
        return w != nullptr ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
    }
    QRect cellOnScreen(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int t = forms::kTwipsPerPixel;
        const QRect grid0 = onScreen(grid);
        return {grid0.x() + box.left / t, grid0.y() + box.top / t, box.width / t, box.height / t};
    }
    QWidget* padWindow() {
        qtui::FormWindow* w = backend_->windowOf(shell::theNumpad());
        return w != nullptr ? w->window() : nullptr;
    }
    QWidget* mainWindow() { return backend_->windowOf(*shell::gFrmMain)->window(); }
    void clickAt(QPoint at) { desktop().clickAt(at.x(), at.y()); }
    // A click on the title bar the window manager draws above the window.
    void clickTitle(QWidget* w) {
        const QRect frame = frameOnScreen(w);
        clickAt({frame.left() + 30, frame.top() + (w->geometry().y() - frame.top()) / 2});
    }
    void doubleClickAt(QPoint at) { desktop().doubleClickAt(at.x(), at.y()); }
    // The calculator is up beside the cell, above the main window, with the
    // keyboard; a click on the main window's title bar leaves it above.
    void expectBesideAndAbove(QRect cell, const std::string& where) {
        QWidget* pad = padWindow();
        ASSERT_NE(pad, nullptr) << where;
        ASSERT_TRUE(qtui::testing::pumpUntil([&] { return pad->isVisible() && level(pad) >= 0; }))
            << where;
        // Pixels of a cell and of the calculator are rounded from twips
        // apart; the window manager's title bar may sit above the cell's top.
        const QRect frame = frameOnScreen(pad);
        EXPECT_FALSE(frame.intersects(cell.adjusted(1, 0, -1, 0))) << where;
        EXPECT_TRUE(std::abs(frame.left() - (cell.right() + 1)) <= 1 ||
                    std::abs(frame.right() - (cell.left() - 1)) <= 1)
            << where << ": the calculator at x " << frame.left() << ".." << frame.right()
            << ", the cell at " << cell.left() << ".." << cell.right();
        EXPECT_LE(std::abs(frame.top() - cell.top()), 30) << where;
        EXPECT_EQ(pad->windowHandle()->transientParent(), mainWindow()->windowHandle()) << where;
        clickTitle(mainWindow());
        EXPECT_GT(level(pad), level(mainWindow())) << where;
    }
};

// The amount double-clicked on the slip's second deduction takes the typed
// figure; the first deduction keeps its own; the calculator covers neither
// the cell nor the slip's buttons.
TEST_F(Calculator, TheSlipsCalculatorFillsTheCellItWasOpenedForBesideIt) {
    seedEarner();
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    forms::FlexGrid& deductions = slip->grdKyuyo(1);
    ASSERT_EQ(deductions.textMatrix(2, 0), "生命保険");
    const QRect cell = cellOnScreen(deductions, 2, 1);
    doubleClickAt(cell.center());
    ASSERT_TRUE(shell::theNumpad().visible());
    expectBesideAndAbove(cell, "the slip");
    QWidget* pad = padWindow();
    std::vector<forms::Control*> buttons = {&slip->cmdDsk, &slip->cmdSuitou, &slip->cmdMonth(0),
                                            &slip->cmdMonth(1)};
    for (int16_t i = 0; i <= 5; ++i) buttons.push_back(&slip->imgToolIcon(i));
    for (forms::Control* b : buttons)
        EXPECT_FALSE(frameOnScreen(pad).intersects(onScreen(*b))) << b->name();
    // The keys reach the calculator, above the main window clicked just now.
    clickTitle(pad);
    desktop().type("12000");
    desktop().keys("Return");
    EXPECT_EQ(deductions.textMatrix(2, 1), "12,000");
    EXPECT_EQ(deductions.textMatrix(1, 1), "0");
    // The changed slip is not kept.
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    shell::gFrmMain->unload();
    EXPECT_FALSE(shell::gFrmMain->loaded()) << boxes.seen().join("|").toStdString();
}

// A user types straight into the calculator each time it opens, the second
// time too, after the first figure went in with Return; and it stands clear
// of the whole amount cell as drawn, where the figure shows at its right.
// The double-click comes as from a hand: the first click moves to the row
// and opens the calculator before the second lands on the main window.
TEST_F(Calculator, EveryOpeningTakesTheTypedFigureBesideTheDrawnCell) {
    seedEarner();
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    forms::FlexGrid& deductions = slip->grdKyuyo(1);
    QWidget* gridView = viewOf(deductions);
    ASSERT_NE(gridView, nullptr);
    const struct {
        int32_t row;
        const char* typed;
        const char* shown;
    } inputs[] = {{2, "12000", "12,000"}, {1, "3000", "3,000"}, {2, "4000", "4,000"}};
    // Each first click moves to another row. A loaded machine takes its time
    // over what the first click opens; the second still counts as a double click.
    QStyleHints& hints = *qGuiApp->styleHints();
    const int interval = hints.mouseDoubleClickInterval();
    hints.setMouseDoubleClickInterval(5000);
    const auto restore = qScopeGuard([&] { hints.setMouseDoubleClickInterval(interval); });
    for (const auto& in : inputs) {
        const QRect cell = cellOnScreen(deductions, in.row, 1);
        const std::string click = "mousemove " + std::to_string(cell.center().x()) + " " +
                                  std::to_string(cell.center().y()) + " click --delay 0 1";
        desktop().input(click);
        desktop().input(click);
        QWidget* pad = padWindow();
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(desktop().activates(pad)) << in.typed << ": the calculator never got the keys";
        // The amount column is drawn to the grid's right edge.
        const QRect drawn(cell.left(), cell.top(),
                          gridView->mapToGlobal(QPoint(gridView->width(), 0)).x() - cell.left(),
                          cell.height());
        EXPECT_FALSE(frameOnScreen(pad).intersects(drawn.adjusted(1, 0, -4, 0)))
            << in.typed << ": the calculator at x " << frameOnScreen(pad).left()
            << ", the cell drawn up to " << drawn.right();
        desktop().type(in.typed);
        desktop().keys("Return");
        EXPECT_EQ(deductions.textMatrix(in.row, 1), in.shown);
    }
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    shell::gFrmMain->unload();
    EXPECT_FALSE(shell::gFrmMain->loaded()) << boxes.seen().join("|").toStdString();
}

// Each book with direct entry and the calculator on opens it on an amount
// cell clicked, beside the cell and above the main window, and the figure
// lands in that cell.
TEST_F(Calculator, EachBookOpensItBesideTheAmountCell) {
    directEntryWithCalculator();
    seedAccounts({account(1, "普通預金")});
    openOnDesktop();
    struct Book {
        const char* name;
        int16_t tab;
        std::function<forms::FlexGrid&(forms::Form&)> grid;
        int32_t col;
    } books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    for (const Book& b : books) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << b.name;
        forms::FlexGrid& grid = b.grid(*view);
        const QRect cell = cellOnScreen(grid, 1, b.col);
        clickAt(cell.center());
        ASSERT_TRUE(shell::theNumpad().visible()) << b.name;
        expectBesideAndAbove(cell, b.name);
        QWidget* pad = padWindow();
        clickTitle(pad);
        desktop().type("800");
        desktop().keys("Return");
        EXPECT_EQ(grid.textMatrix(1, b.col), "800") << b.name;
    }
}

// The calculator stays as the user left it, on or off, when the user goes to
// card-style entry and back to the grid in either book: the switch, the
// ledger's options and the amount cell agree, all by real clicks.
TEST_F(Calculator, SwitchingTheWayOfEntryLeavesTheCalculatorAsTheUserLeftIt) {
    directEntryWithCalculator();
    seedAccounts({account(1, "普通預金")});
    openOnDesktop();
    const std::string options = (ledger() / "suitou.ini").string();
    const auto stored = [&] { return ini::ReadIniStr("電卓", "使用", "", 8, options); };
    const auto clickOn = [&](forms::Control& c) {
        clickAt(onScreen(c).center());
        qtui::testing::settle(0);
    };
    struct Book {
        const char* name;
        int16_t tab;
        std::function<forms::FlexGrid&(forms::Form&)> grid;
        std::function<forms::ControlArray<forms::PictureBox>&(forms::Form&)> modes;
        std::function<forms::ControlArray<forms::Image>&(forms::Form&, bool on)> calcSwitch;
        int32_t amount;
    } books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).grdSuitou;
         },
         [](forms::Form& f) -> forms::ControlArray<forms::PictureBox>& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).optInputMode;
         },
         [](forms::Form& f, bool on) -> forms::ControlArray<forms::Image>& {
             auto& b = dynamic_cast<cashbook::frmSuitouG&>(f);
             return on ? b.imgEditT : b.imgEditF;
         },
         cashbook::ColOf(cashbook::Item::Sisyutu)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).grdSuitou;
         },
         [](forms::Form& f) -> forms::ControlArray<forms::PictureBox>& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).optInputMode;
         },
         [](forms::Form& f, bool on) -> forms::ControlArray<forms::Image>& {
             auto& b = dynamic_cast<bankbook::frmSuitouK&>(f);
             return on ? b.imgEditT : b.imgEditF;
         },
         bankbook::ColOf(bankbook::Col::Sisyutu)},
    };
    for (const Book& b : books) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << b.name;
        forms::FlexGrid& grid = b.grid(*view);
        for (const bool on : {true, false}) {
            const std::string where = std::string(b.name) + (on ? ", on" : ", off");
            // The user's choice, made on the book's own switch.
            if (b.calcSwitch(*view, !on)(0).visible()) clickOn(b.calcSwitch(*view, !on)(0));
            ASSERT_EQ(stored(), on ? "1" : "0") << where;
            clickOn(b.modes(*view)(1));
            clickOn(b.modes(*view)(0));
            ASSERT_EQ(shell::GetIniInputMode(), "0") << where;
            EXPECT_EQ(stored(), on ? "1" : "0") << where;
            EXPECT_EQ(b.calcSwitch(*view, true)(0).visible(), on) << where;
            EXPECT_EQ(b.calcSwitch(*view, false)(0).visible(), !on) << where;
            clickAt(cellOnScreen(grid, 1, b.amount).center());
            ASSERT_TRUE(qtui::testing::pumpUntil([&] { return grid.col() == b.amount; })) << where;
            qtui::testing::settle(0);
            const bool padUp = shell::theNumpad().loaded() && shell::theNumpad().visible();
            EXPECT_EQ(padUp, on) << where;
            if (padUp) shell::theNumpad().unload();
        }
        // Back on for the next book.
        clickOn(b.calcSwitch(*view, false)(0));
        ASSERT_EQ(stored(), "1") << b.name;
    }
}

// With the calculator off the slip's amounts are typed as in the books: a
// click on the amount opens it, Return takes the figure, and figures typed
// on the same cell afterwards open it again.
TEST_F(Calculator, TheSlipTakesTypedFiguresWithTheCalculatorOff) {
    std::ofstream(ledger() / "suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    seedEarner();
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(2));
    auto* slip = dynamic_cast<postings::frmKyuyo*>(forms::runtime().findForm("frmKyuyo"));
    ASSERT_NE(slip, nullptr);
    forms::FlexGrid& deductions = slip->grdKyuyo(1);
    clickAt(cellOnScreen(deductions, 2, 1).center());
    ASSERT_FALSE(shell::theNumpad().loaded() && shell::theNumpad().visible());
    const struct {
        const char* typed;
        const char* shown;
    } inputs[] = {{"12000", "12,000"}, {"3000", "3,000"}};
    for (const auto& in : inputs) {
        desktop().type(in.typed);
        desktop().keys("Return");
        EXPECT_TRUE(qtui::testing::pumpUntil([&] {
            return !deductions.isEditing() && deductions.textMatrix(2, 1) == in.shown;
        })) << in.typed
            << ": the cell shows " << deductions.textMatrix(2, 1);
    }
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    shell::gFrmMain->unload();
    EXPECT_FALSE(shell::gFrmMain->loaded()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace calculatortest
