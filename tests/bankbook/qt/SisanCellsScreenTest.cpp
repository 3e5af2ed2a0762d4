// The asset table's cells as drawn: the program's own registrations on a
// test ledger with the safe keeper's files, the Qt backend, Qt mouse and key
// events. Every text the table shows is whole in its cell.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>

#include <filesystem>
#include <string>

#include "bankbook/suitou_frm4.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "tests/accounts/SafeKeeperFiles.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace sisancellstest {
namespace {

namespace fs = std::filesystem;
using qtui::testing::settle;
using qtui::testing::whenModal;

class SisanCells : public testsupport::ProgramScreen {
  protected:
    SisanCells() : ProgramScreen("sisan-cells") {}

    void clickSidebarTab(std::int16_t tab) {
        QWidget* bar = viewOf(shell::gFrmMain->Picture1);
        QWidget* icon = viewOf(shell::gFrmMain->ImgMainTabIcon(tab));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(icon, nullptr);
        const QPoint at = icon->mapTo(bar, icon->rect().center());
        QWidget* target = bar->childAt(at);
        ASSERT_NE(target, nullptr);
        qtui::testing::click(target, target->mapFrom(bar, at));
        settle(50);
    }
};

// The safe keeper's password is refused, so its list reads 「参照できません」;
// an asset account holds a balance of more than a billion yen.
TEST_F(SisanCells, EveryTextIsWholeInItsCell) {
    ASSERT_NO_FATAL_FAILURE(openFromLedgerChoice());
    data::gKouzaTbl = {data::KouzaEntry{1, "定期預金", 1, 1900000000, 0}};
    data::gKouzaCnt = 1;
    fs::create_directories(data::gDataPath + "nub");
    shell::gNubPath = "nub\\";
    safekeeper::writeKabu({safekeeper::holding(1, "東京電力", 1200, 100)});
    safekeeper::writeMina("ab", '1');
    bool refused = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        box->buttons().at(0)->click();
        whenModal<QWidget>([&](QWidget*) {
            refused = true;
            clickControl(shell::PasswordPrompt().btn_cancel);
        });
    });
    clickSidebarTab(5);
    ASSERT_TRUE(refused);
    auto* table = dynamic_cast<bankbook::suitou_frm4*>(forms::runtime().findForm("suitou_frm4"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->mPassLock, 1);

    struct Cell {
        forms::FlexGrid& grid;
        int row, col;
        const char* text;
    };
    const Cell cells[] = {
        {table->vsFlexArray1(0), 1, 0, "      パスワードの為、"},
        {table->vsFlexArray1(0), 1, 1, "参照できません"},
        {table->vsFlexArray1(1), 1, 1, "1,900,000,000"},
        {table->vsFlexArray2(1), 0, 1, "1,900,000,000"},
        {table->vsFlexArray2(1), 0, 0, "合計金額"},
    };
    constexpr int kTwipsPerPixel = 15;
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.grid.textMatrix(c.row, c.col), c.text);
        QWidget* view = viewOf(c.grid);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        const int cell = c.grid.cellRect(c.row, c.col).width / kTwipsPerPixel;
        // The text and a few pixels of the cell's own margins.
        const int text = QFontMetrics(view->font()).horizontalAdvance(QString::fromUtf8(c.text));
        EXPECT_GE(cell, text + 4) << "cut: " << cell << " pixels for " << text;
        EXPECT_LE(c.grid.cellRect(c.row, c.col).left + c.grid.cellRect(c.row, c.col).width,
                  c.grid.width())
            << "the cell runs past its grid";
    }
    EXPECT_EQ(backend_->faults(), 0);
}

}  // namespace
}  // namespace sisancellstest
