// The transfer picker as the bank book opens it, one opening after another:
// each shows the accounts of the line it was opened for, never those of the
// opening before.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "accounts/basKouza.h"
#include "accounts/itiran3_frm.h"
#include "bankbook/frmSuitouK.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/support/ProgramScreen.h"

namespace {

using qtui::testing::pump;
using qtui::testing::settle;

class TransferPickerScreen : public testsupport::ProgramScreen {
  protected:
    TransferPickerScreen() : ProgramScreen("transfer-picker-screen") {}

    void TearDown() override {
        if (accounts::theItiran3().loaded()) accounts::theItiran3().unload();
        ProgramScreen::TearDown();
    }

    void clickCell(bankbook::frmSuitouK& book, int32_t row, bankbook::Col c) {
        const forms::CellBox box = book.grdSuitou.cellRect(row, bankbook::ColOf(c));
        qtui::testing::clickInWindow(viewOf(book.grdSuitou),
                                     {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                      (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }

    void whenPickerShown(std::function<void(accounts::itiran3_frm&)> action) {
        whenShown(accounts::theItiran3(), [action] { action(accounts::theItiran3()); });
    }

    // A transfer out typed in the row's category and amount cells; the
    // picker opens when the account cell is reached.
    void typeTransfer(bankbook::frmSuitouK& book, int32_t row) {
        clickCell(book, row, bankbook::Col::Himoku);
        ASSERT_TRUE(book.cboInput.visible());
        type("口座振替（出金）");
        key(Qt::Key_Return);
        type("5000");
        key(Qt::Key_Return);
        clickCell(book, row, bankbook::Col::Kouza);
        settle(100);
    }

    static std::pair<std::string, std::string> shown(accounts::itiran3_frm& picker) {
        auto text = [](forms::ComboBox& c) {
            return c.listIndex() >= 0 ? rt::Trim(c.list(c.listIndex())) : std::string("-");
        };
        return {text(picker.cmb(0)), text(picker.cmb(1))};
    }
};

TEST_F(TransferPickerScreen, EachOpeningShowsTheAccountsOfItsOwnLine) {
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}, {0, 2, "給与口座", "", "", "", 0, 0, ""}});
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(book, nullptr);
    clickControl(book->optInputMode(0));

    // First opening: nothing chosen yet; the household picks both accounts.
    std::pair<std::string, std::string> first, second, third;
    whenPickerShown([&](accounts::itiran3_frm& picker) {
        first = shown(picker);
        QWidget* dialog = backend_->windowOf(picker)->window();
        qtui::testing::press(dialog, Qt::Key_Home);
        qtui::testing::press(dialog, Qt::Key_Tab);
        qtui::testing::press(dialog, Qt::Key_End);
        settle(20);
        clickControl(picker.Btn(0));
    });
    typeTransfer(*book, 1);
    EXPECT_EQ(first, std::make_pair(std::string("-"), std::string("-")));
    ASSERT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Kouza)), "普通");
    ASSERT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Kouza)), "給与口座");

    // Opened again on that line: its two accounts; cancelled.
    whenPickerShown([&](accounts::itiran3_frm& picker) {
        second = shown(picker);
        clickControl(picker.Btn(1));
    });
    clickCell(*book, 2, bankbook::Col::Himoku);
    clickCell(*book, 1, bankbook::Col::Kouza);
    settle(100);
    EXPECT_EQ(second, std::make_pair(std::string("普通"), std::string("給与口座")));

    // A new transfer: nothing preselected, and OK without a choice names no
    // account in the line.
    whenPickerShown([&](accounts::itiran3_frm& picker) {
        third = shown(picker);
        clickControl(picker.Btn(0));
    });
    typeTransfer(*book, 3);
    EXPECT_EQ(third, std::make_pair(std::string("-"), std::string("-")));
    EXPECT_EQ(book->grdSuitou.textMatrix(3, bankbook::ColOf(bankbook::Col::Kouza)), "");

    // A transfer of no account is not stored: the close asks, once, and
    // はい leaves it out.
    qtui::testing::Boxes boxes;
    boxes.expect("はい");
    shell::gFrmMain->unload();
    EXPECT_FALSE(shell::gFrmMain->loaded());
    ASSERT_EQ(boxes.seen().size(), 1) << boxes.seen().join("|").toStdString();
    EXPECT_TRUE(boxes.seen().front().startsWith(
        QString::fromUtf8("口座が記入されていないデータがあります")));
}

}  // namespace
