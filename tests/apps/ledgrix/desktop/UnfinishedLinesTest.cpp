// Lines of the bank book left unfinished by a user who moves on to another
// month, with the X server's keys under a window manager: a line that names
// no account is never stored.
#include <gtest/gtest.h>
#include <QApplication>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace unfinishedlines {
namespace {

using qtui::testing::pumpUntil;

struct Row {
    const char* what;
    const char* category;  // typed, then Return
    const char* keys;      // xdotool's names, after the category
};
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.what;
}

class UnfinishedLines : public desktoptest::DesktopScreen,
                        public ::testing::WithParamInterface<Row> {
  protected:
    UnfinishedLines() : DesktopScreen("unfinished") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }
    void clickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
    }
};

// The bank book showing every account, direct entry in the day view, the
// calculator off. Each row leaves a new line without its account and goes
// to the next month: nothing of the line is on file.
TEST_P(UnfinishedLines, ALineThatNamesNoAccountIsNeverStored) {
    const Row row = GetParam();
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    accounts::KouzaRec bank, post;
    bank.code = 1;
    bank.name = "bank";
    post.code = 2;
    post.name = "post";
    seedAccounts({bank, post});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int32_t himoku = bankbook::ColOf(bankbook::Col::Himoku);
    ASSERT_EQ(book->cboKouza.itemData(book->cboKouza.listIndex()), 0) << "not every account";
    const int month = book->cboDate(0).listIndex();
    clickCell(grid, 1, himoku);
    desktop().type(row.category);
    desktop().keys("Return");
    ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(1, himoku)) != ""; }))
        << "no category taken";
    desktop().keys(row.keys);
    // The month is left as with any line; the line of no account is left
    // out of the files, as a line of no category is.
    clickControl(book->ssBtnMonth(1));
    ASSERT_TRUE(pumpUntil([&] { return book->cboDate(0).listIndex() != month; }))
        << "the month stayed";
    for (const desktoptest::StoredLine& l : storedLines())
        ADD_FAILURE() << "stored: kind " << l.kind << ", category " << l.code1 << ", account "
                      << l.kouza << ", " << l.amount << " yen";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnfinishedLines,
    ::testing::Values(Row{"a category, no amount, no account", "rice", "Escape"},
                      Row{"a category and an amount, no account", "rice", "1 0 0 0 Return"}));

}  // namespace
}  // namespace unfinishedlines
