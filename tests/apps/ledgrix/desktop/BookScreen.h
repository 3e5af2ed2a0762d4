// The two books on the test program's desktop: where each keeps its cells
// and buttons, and the real clicks that reach them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "platform/base/Bytes.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace desktoptest {

// One of the two books, and where its cells are.
struct Book {
    const char* name;
    int16_t tab;
    std::function<forms::FlexGrid&(forms::Form&)> grid;
    std::function<forms::ComboBox&(forms::Form&)> list;
    // 日付順 in the cash book's month view, 再表示 in the bank book: the book
    // saves what was typed and shows the same lines again, as read from its
    // files.
    std::function<forms::CommandButton&(forms::Form&)> redraw;
    // The arrow to the next month, which saves too.
    std::function<forms::CommandButton&(forms::Form&)> nextMonth;
    // The input-mode option: 0 direct entry, 1 the entry card.
    std::function<forms::PictureBox&(forms::Form&, int16_t)> inputMode;
    int32_t day, himoku, income, amount, quantity, bikou;
};

// The columns are the books' as the program has loaded them.
inline std::vector<Book> books() {
    using cashbook::Item;
    using G = cashbook::frmSuitouG;
    using K = bankbook::frmSuitouK;
    return {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::FlexGrid& { return dynamic_cast<G&>(f).grdSuitou; },
         [](forms::Form& f) -> forms::ComboBox& { return dynamic_cast<G&>(f).cboInput; },
         [](forms::Form& f) -> forms::CommandButton& {
             return dynamic_cast<G&>(f).cmdSuitouRedraw;
         },
         [](forms::Form& f) -> forms::CommandButton& { return dynamic_cast<G&>(f).cmdMonth(1); },
         [](forms::Form& f, int16_t i) -> forms::PictureBox& {
             return dynamic_cast<G&>(f).optInputMode(i);
         },
         cashbook::ColOf(Item::Hiduke), cashbook::ColOf(Item::Himoku),
         cashbook::ColOf(Item::Syunyu), cashbook::ColOf(Item::Sisyutu),
         cashbook::ColOf(Item::Kounyu), cashbook::ColOf(Item::Bikou)},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::FlexGrid& { return dynamic_cast<K&>(f).grdSuitou; },
         [](forms::Form& f) -> forms::ComboBox& { return dynamic_cast<K&>(f).cboInput; },
         [](forms::Form& f) -> forms::CommandButton& {
             return dynamic_cast<K&>(f).cmdSuitouRedraw;
         },
         [](forms::Form& f) -> forms::CommandButton& { return dynamic_cast<K&>(f).ssBtnMonth(1); },
         [](forms::Form& f, int16_t i) -> forms::PictureBox& {
             return dynamic_cast<K&>(f).optInputMode(i);
         },
         bankbook::ColOf(bankbook::Col::Hiduke), bankbook::ColOf(bankbook::Col::Himoku),
         bankbook::ColOf(bankbook::Col::Syunyu), bankbook::ColOf(bankbook::Col::Sisyutu),
         bankbook::ColOf(bankbook::Col::Kounyu), bankbook::ColOf(bankbook::Col::Bikou)},
    };
}

class BookScreen : public DesktopScreen {
  protected:
    using DesktopScreen::DesktopScreen;

    // The book on the screen, from its tab.
    forms::Form& open(const Book& b) {
        realClick(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = nullptr;
        EXPECT_TRUE(qtui::testing::pumpUntil([&] {
            view = forms::runtime().findForm(b.name);
            return view != nullptr && view->visible();
        })) << b.name;
        // The bank book shows the account, so that a line typed there is
        // the account's: a line of no account is not stored.
        if (auto* bank = dynamic_cast<bankbook::frmSuitouK*>(view);
            bank != nullptr && bank->cboKouza.listIndex() == 0)
            bank->cboKouza.setListIndex(1);
        return *view;
    }
    // A real click in the middle of the control.
    void realClick(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    }
    // The cell's list box placed in it, with the keys.
    void enterCell(forms::FlexGrid& grid, forms::ComboBox& list, int32_t row, int32_t col) {
        clickCell(grid, row, col);
        ASSERT_TRUE(qtui::testing::pumpUntil([&] {
            return grid.row() == row && grid.col() == col && list.visible() && list.hasFocus();
        })) << "cell "
            << grid.row() << "," << grid.col() << ", list shown " << list.visible() << ", focused "
            << list.hasFocus();
    }
    // The first row without a category.
    static int32_t freeRow(forms::FlexGrid& grid, int32_t himoku) {
        int32_t row = 1;
        while (row < grid.rows() - 1 && !rt::Trim(grid.textMatrix(row, himoku)).empty()) ++row;
        return row;
    }
};

}  // namespace desktoptest
