// The cash book as the main window's first view: opened by the program's
// start, switching ledgers through its ledger combo.
#include <gtest/gtest.h>

#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"

namespace cashtest {
namespace apptest {
namespace {

class AppTest : public shelltest::StartupTest {
  protected:
    AppTest() { cashbook::ResetSuitouHooks(); }
    ~AppTest() override {
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) {
            int16_t cancel = 0;
            shell::gHozonMode = 0;
            shell::gFrmMain->FrmUnLoad(cancel);
        }
        categories::CloseHimoku();
        environment::CloseSuiSub();
    }
    cashbook::frmSuitouG* view() {
        return dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
    }
};

TEST_F(AppTest, TheFirstTabIsTheCashBookAndTheLedgerComboSwitches) {
    addKakeibo(1, "我が家", true);
    addKakeibo(2, "実家", false);
    cashbook::RegisterCashbook();
    startMain();
    cashbook::frmSuitouG* f = view();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->visible());
    EXPECT_EQ(f->caption(), "出納帳 - 我が家");
    ASSERT_EQ(f->cmbKSel.listCount(), 3);
    EXPECT_EQ(f->cmbKSel.listIndex(), 0);

    // An unsaved line in confirm mode: Cancel keeps the ledger.
    shell::gHozonMode = 1;
    f->mLines[static_cast<std::size_t>(f->grdSuitou.rowData(f->grdSuitou.row()))].code1 = 3;
    f->MarkEdited();
    driver.expectBox(2, "出納帳が変更されています");
    driver.selectItem(f->cmbKSel, 1);
    EXPECT_EQ(f->cmbKSel.listIndex(), 0);
    EXPECT_EQ(f->caption(), "出納帳 - 我が家");

    // No: the lines are dropped and the other ledger opens.
    driver.expectBox(7, "出納帳が変更されています");
    driver.selectItem(f->cmbKSel, 1);
    EXPECT_EQ(f->cmbKSel.listIndex(), 1);
    EXPECT_EQ(f->caption(), "出納帳 - 実家");
    EXPECT_EQ(f->mChanged, 0);
    EXPECT_EQ(shell::gCalcFlg, 0);

    // Choosing the open ledger again does nothing.
    driver.selectItem(f->cmbKSel, 1);
    EXPECT_EQ(f->caption(), "出納帳 - 実家");
}

}  // namespace
}  // namespace apptest
}  // namespace cashtest
