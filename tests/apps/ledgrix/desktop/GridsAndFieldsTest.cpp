// The ledger's grids and entry fields under a window manager, with the pointer
// and the keys of the X server: a column edge dragged, the tax button beside
// an amount clicked, figures typed into boxes that hold "0".
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "accounts/SetCredit_frm.h"
#include "accounts/frmRevo.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
#include "environment/frmKankyo.h"
#include "envreports/frmKankyoSyukei.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace gridsandfieldstest {
namespace {

using cashbook::ColOf;
using cashbook::Item;

class GridsAndFields : public desktoptest::DesktopScreen {
  protected:
    GridsAndFields() : DesktopScreen("grids-and-fields") {}

    // Direct entry in the day view, amounts typed (no calculator).
    cashbook::frmSuitouG& openBook() {
        std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
            << rt::toCp932("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        openOnDesktop();
        auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        EXPECT_NE(book, nullptr);
        return *book;
    }

    // A point of a control's view on the screen.
    QPoint onScreen(forms::Control& c, QPoint at) {
        QWidget* w = viewOf(c);
        EXPECT_NE(w, nullptr) << c.name();
        return w != nullptr ? w->mapToGlobal(at) : QPoint();
    }
    QPoint cellOnScreen(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return onScreen(grid, {(box.left + box.width / 2) / k, (box.top + box.height / 2) / k});
    }
    // The X server's pointer: the window manager and the stacking have
    // their say, as for a user's hand.
    void clickOnScreen(QPoint at) { desktop().clickAt(at.x(), at.y()); }
    void keys(const std::string& names) { desktop().keys(names); }
    void type(const std::string& text) { desktop().type(text); }
};

// The column edge in the caption row dragged wider: the grid takes the width
// and the ledger's settings keep it in characters.
TEST_F(GridsAndFields, ACashBookColumnWidensByDraggingItsEdge) {
    cashbook::frmSuitouG& book = openBook();
    forms::FlexGrid& grid = book.grdSuitou;
    const int32_t col = ColOf(Item::Syunyu);
    const int32_t before = grid.colWidth(col);
    const forms::CellBox caption = grid.cellRect(0, col);
    const int k = forms::kTwipsPerPixel;
    const QPoint edge = onScreen(
        grid, {(caption.left + caption.width) / k, (caption.top + caption.height / 2) / k});
    const std::string y = std::to_string(edge.y());
    desktop().input("mousemove --sync " + std::to_string(edge.x()) + " " + y +
                    " mousedown 1 mousemove --sync " + std::to_string(edge.x() + 30) + " " + y +
                    " mousemove --sync " + std::to_string(edge.x() + 60) + " " + y + " mouseup 1");
    EXPECT_GE(grid.colWidth(col), before + 55 * k);
    EXPECT_LE(grid.colWidth(col), before + 65 * k);
    std::ifstream ini(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary);
    const std::string stored = rt::fromCp932(
        std::string(std::istreambuf_iterator<char>(ini), std::istreambuf_iterator<char>()));
    const long chars = std::lround((grid.colWidth(col) - 120) / 90.0);
    EXPECT_NE(stored.find("項目4=収入," + std::to_string(chars) + ":1"), std::string::npos)
        << stored;
}

// The end of a figure or a date shows at the default widths: a text cut at
// the cell's edge would look the same with its last digit changed.
TEST_F(GridsAndFields, FiguresAndDatesShowTheirEndAtDefaultWidths) {
    cashbook::frmSuitouG& book = openBook();
    forms::FlexGrid& grid = book.grdSuitou;
    QWidget* view = viewOf(grid);
    ASSERT_NE(view, nullptr);
    // As the book fills them: the use-by date beside its 済み box.
    const struct {
        Item item;
        const char* text;
        const char* lastChanged;
        bool box;
    } cases[] = {
        {Item::Sisyutu, "123,456,789", "123,456,780", false},
        {Item::Kigen, " 2026/12/31", " 2026/12/30", true},
    };
    for (const auto& c : cases) {
        const int32_t col = ColOf(c.item);
        const forms::CellBox box = grid.cellRect(2, col);
        const int k = forms::kTwipsPerPixel;
        const QRect cell(box.left / k, box.top / k, box.width / k, box.height / k);
        if (c.box) grid.setCell(forms::CellProp::Checked, 2, col, 2, col, 2);
        grid.setTextMatrix(2, col, c.text);
        qtui::testing::settle(50);
        const QImage one = view->grab().toImage().copy(cell);
        grid.setTextMatrix(2, col, c.lastChanged);
        qtui::testing::settle(50);
        const QImage other = view->grab().toImage().copy(cell);
        EXPECT_NE(one, other) << c.text;
        grid.setTextMatrix(2, col, "");
    }
}

// The tax button beside an amount cell has a size, lies over the grid and
// takes the pointer's click: the amount gains the tax.
TEST_F(GridsAndFields, TheCashBookTaxButtonTakesAClick) {
    cashbook::frmSuitouG& book = openBook();
    forms::FlexGrid& grid = book.grdSuitou;
    const int16_t rate = data::gTaxRate;
    data::gTaxRate = 10;
    const int32_t col = ColOf(Item::Syunyu);
    clickOnScreen(cellOnScreen(grid, 1, col));
    ASSERT_TRUE(grid.isEditing());
    type("1000");
    keys("Return");
    ASSERT_EQ(grid.textMatrix(1, col), "1,000");
    clickOnScreen(cellOnScreen(grid, 1, col));
    ASSERT_EQ(grid.col(), col);
    ASSERT_TRUE(book.cmdZei.visible());
    QWidget* button = viewOf(book.cmdZei);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance("外税"));
    EXPECT_GE(button->height(), 12);
    clickOnScreen(button->mapToGlobal(button->rect().center()));
    EXPECT_EQ(grid.textMatrix(1, col), "1,100");
    const int32_t line = grid.rowData(1);
    ASSERT_GT(line, 0);
    EXPECT_EQ(book.mLines[static_cast<std::size_t>(line)].amount, 1100);
    EXPECT_TRUE(grid.hasFocus());
    data::gTaxRate = rate;
}

// The bank book's tax button as well.
TEST_F(GridsAndFields, TheBankBookTaxButtonTakesAClick) {
    std::ofstream(tmp_ / "root/NubData5/kakeibo/kakeibo1/suitou.ini", std::ios::binary)
        << rt::toCp932("[出納帳]\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->inputMode(), 0);
    forms::FlexGrid& grid = book->grdSuitou;
    const int16_t rate = data::gTaxRate;
    data::gTaxRate = 10;
    const int32_t col = bankbook::ColOf(bankbook::Col::Syunyu);
    clickOnScreen(cellOnScreen(grid, 1, col));
    ASSERT_TRUE(grid.isEditing());
    type("1000");
    keys("Return");
    ASSERT_EQ(grid.textMatrix(1, col), "1,000");
    clickOnScreen(cellOnScreen(grid, 1, col));
    ASSERT_EQ(grid.col(), col);
    ASSERT_TRUE(book->cmdZei.visible());
    QWidget* button = viewOf(book->cmdZei);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance("外税"));
    clickOnScreen(button->mapToGlobal(button->rect().center()));
    EXPECT_EQ(grid.textMatrix(1, col), "1,100");
    data::gTaxRate = rate;
}

// The captions beside the option pictures of both books stand on the
// window's own background, not on grey boxes of their own: past the end of
// its text a caption shows what the gap before it shows.
TEST_F(GridsAndFields, TheOptionCaptionsOfBothBooksShowTheBackgroundBehindThem) {
    cashbook::frmSuitouG& cash = openBook();
    auto expectSeeThrough = [&](forms::Label& label) {
        QWidget* view = viewOf(label);
        ASSERT_NE(view, nullptr) << label.name();
        QWidget* window = view->window();
        const QImage shot = window->grab().toImage();
        const QPoint origin = view->mapTo(window, QPoint(0, 0));
        const int y = origin.y() + view->height() / 2;
        const QColor pastText = shot.pixelColor(origin.x() + view->width() - 2, y);
        const QColor gap = shot.pixelColor(origin.x() - 1, y);
        EXPECT_EQ(pastText.name().toStdString(), gap.name().toStdString())
            << label.name() << " " << label.caption();
    };
    expectSeeThrough(cash.lblKikan(0));
    expectSeeThrough(cash.lblInputMode(1));
    expectSeeThrough(cash.lblKoumoku(2));
    expectSeeThrough(cash.lblSuitouSyukei);

    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* bank = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(bank, nullptr);
    expectSeeThrough(bank->lblInputMode(0));
    expectSeeThrough(bank->lblInputMode(1));
}

// A box holding "0" takes a typed figure whole whether the pointer or Tab
// brings the focus, and Ctrl+A chooses a box's whole text.
TEST_F(GridsAndFields, FiguresTypedIntoZeroBoxesReplaceTheZero) {
    qtui::testing::Boxes boxes;
    cashbook::frmSuitouG& book = openBook();
    clickControl(book.imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    clickControl(hub.Btn(2));
    accounts::SetCredit_frm& cards = accounts::theSetCredit();
    ASSERT_TRUE(cards.visible());
    clickControl(cards.Check1);
    accounts::frmRevo& terms = accounts::theRevo();
    bool done = false;
    qtui::testing::whenShown("frmRevo", [&](forms::Form& shown) {
        // Real keys go to the window the window manager has given them.
        QWidget* window = backend_->windowOf(shown)->window();
        desktop().activates(window);
        qtui::testing::settle(0);
        ASSERT_EQ(terms.txtLimit.text(), "0");
        ASSERT_EQ(terms.txtRate.text(), ".00");
        // The window opens with the focus in the limit.
        ASSERT_TRUE(terms.txtLimit.hasFocus());
        type("300000");
        EXPECT_EQ(terms.txtLimit.text(), "300000");
        // The pointer, left of the right-aligned figure.
        clickOnScreen(onScreen(terms.txtRate, {6, 8}));
        ASSERT_TRUE(terms.txtRate.hasFocus());
        type("15");
        EXPECT_EQ(terms.txtRate.text(), "15");
        keys("shift+Tab");
        ASSERT_TRUE(terms.txtLimit.hasFocus());
        type("250000");
        EXPECT_EQ(terms.txtLimit.text(), "250000");
        keys("Home ctrl+a");
        type("200000");
        EXPECT_EQ(terms.txtLimit.text(), "200000");
        clickControl(terms.cmdCancel);
        done = true;
    });
    clickControl(cards.cmdRevo);
    EXPECT_TRUE(done);
    boxes.expect("いいえ");  // the card is not kept
    clickControl(cards.Btn(3));
    EXPECT_FALSE(cards.loaded()) << boxes.seen().join("|").toStdString();
    hub.unload();
}

// Two quick clicks on a grid's scroll arrow scroll two steps, as on any
// scroll bar: the second is not taken for a double click on the grid.
TEST_F(GridsAndFields, QuickClicksOnAGridsScrollArrowEachScroll) {
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(0));
    auto* sums = findForm<envreports::frmKankyoSyukei>("frmKankyoSyukei");
    ASSERT_NE(sums, nullptr);
    clickControl(sums->opt(2));
    forms::FlexGrid& months = sums->Grid2(0);
    ASSERT_TRUE(months.visible());
    ASSERT_EQ(months.leftCol(), 1);
    QWidget* view = viewOf(months);
    ASSERT_NE(view, nullptr);
    // The right arrow at the end of the horizontal bar.
    const int bar = forms::FlexGrid::kScrollBarTwips / forms::kTwipsPerPixel;
    const QPoint arrow =
        view->mapToGlobal(QPoint(view->width() - bar / 2 - 3, view->height() - bar / 2 - 2));
    desktop().input("mousemove " + std::to_string(arrow.x()) + " " + std::to_string(arrow.y()) +
                    " click --repeat 2 --delay 40 1");
    EXPECT_EQ(months.leftCol(), 3);
    sums->unload();
}

// With card-style entry, the books' default, a line is typed in the entry
// card: clicks on a stored line's filled cells open no editor in the grid
// and the keys typed after them change nothing; a double click opens the
// entry card on the line.
TEST_F(GridsAndFields, ClicksWithCardStyleEntryOpenNoEditorInTheGrid) {
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    seedAccounts({{0, 1, "普通預金", "", "", "", 0, 0, ""}});
    openOnDesktop();
    // The card, closed on a filled line, asks whether to close it.
    qtui::testing::Boxes boxes;
    struct Book {
        const char* name;
        forms::Form* view;
        forms::FlexGrid* grid;
        std::vector<int32_t> cols;
        const std::vector<data::SuitouLine>* lines;
        forms::Control* next;
        forms::Control* back;
    };
    const auto cash = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(0));
        auto* b = dynamic_cast<cashbook::frmSuitouG*>(shell::gFrmMain->view(0));
        return Book{"cash book",    b,
                    &b->grdSuitou,  {ColOf(Item::Sisyutu), ColOf(Item::Himoku)},
                    &b->mLines,     &b->cmdMonth(1),
                    &b->cmdMonth(0)};
    };
    const auto bank = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        auto* b = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
        return Book{
            "bank book",
            b,
            &b->grdSuitou,
            {bankbook::ColOf(bankbook::Col::Sisyutu), bankbook::ColOf(bankbook::Col::Himoku)},
            &b->mLines,
            &b->ssBtnMonth(1),
            &b->ssBtnMonth(0)};
    };
    // One expense paid in cash and one from the account, stored in the
    // month the books open on.
    auto* cashBook = dynamic_cast<cashbook::frmSuitouG*>(shell::gFrmMain->view(0));
    ASSERT_NE(cashBook, nullptr);
    data::OpenSuitou();
    for (int16_t n = 1; n <= 2; ++n) {
        data::SuitouLine line;
        line.date = cashBook->mFromDate + 2;
        line.seqNo = n;
        line.kind = 1;
        line.code1 = 1;
        line.himokuName = "rice";
        line.amount = 1000;
        line.cashFlg = n == 1 ? 1 : 0;
        line.kouzaFlg = n == 2 ? 1 : 0;
        line.kouzaCode = n == 2 ? 1 : 0;
        line.kouzaName = n == 2 ? "普通預金" : "";
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    for (const auto& open : {std::function<Book()>(cash), std::function<Book()>(bank)}) {
        Book book = open();
        ASSERT_NE(book.view, nullptr);
        // Away and back: the book reads the month with the stored line.
        clickControl(*book.next);
        clickControl(*book.back);
        forms::FlexGrid& grid = *book.grid;
        ASSERT_EQ(grid.rowData(1), 1) << book.name;
        for (const int32_t col : book.cols) {
            const std::string shown = grid.textMatrix(1, col);
            ASSERT_FALSE(shown.empty()) << book.name << " " << col;
            // A click makes the cell the current one; the next opened the
            // editor over it.
            clickOnScreen(cellOnScreen(grid, 1, col));
            clickOnScreen(cellOnScreen(grid, 1, col));
            EXPECT_FALSE(grid.isEditing()) << book.name << " " << col;
            type("5");
            keys("Return");
            EXPECT_FALSE(grid.isEditing()) << book.name << " " << col;
            EXPECT_EQ(grid.textMatrix(1, col), shown) << book.name << " " << col;
            EXPECT_EQ(book.lines->at(1).amount, 1000) << book.name;
            EXPECT_EQ(rt::Trim(book.lines->at(1).himokuName), "rice") << book.name;
        }
        bool carded = false;
        qtui::testing::whenShown("frmSuitouDialog", [&](forms::Form& card) {
            carded = true;
            boxes.expect("はい");
            clickControl(dynamic_cast<entry::frmSuitouDialog&>(card).cmdEdit(2));
        });
        const QPoint at = cellOnScreen(grid, 1, book.cols.front());
        desktop().doubleClickAt(at.x(), at.y());
        EXPECT_TRUE(qtui::testing::pumpUntil([&] { return carded; }))
            << book.name << ": no entry card on a double click";
        qtui::testing::settle(20);
        EXPECT_FALSE(entry::theSuitouDialog().visible()) << book.name;
    }
}

}  // namespace
}  // namespace gridsandfieldstest
