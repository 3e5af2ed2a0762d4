// The cash book as the main window's first view: opened by the program's
// start, switching ledgers through its ledger combo.
#include <gtest/gtest.h>

#include <filesystem>

#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/basSuitouFile.h"
#include "environment/Environment.h"
#include "environment/basPullDate.h"
#include "environment/eco.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/OwnProcess.h"

namespace cashtest {
namespace apptest {
namespace {

class AppTest : public shelltest::StartupTest {
  protected:
    AppTest() { cashbook::ResetSuitouHooks(); }
    ~AppTest() override {
        // A program that has ended runs nothing more, its shut-down neither.
        if (driver.endCode() < 0 && shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) {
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
    // The first ledger keeps the calculator off, the second has it on.
    writeText(ledgerFolder(1) + "suitou.ini", "[電卓]\r\n使用=0\r\n");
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
    EXPECT_EQ(shell::gCalcFlg, 1) << "the ledger's own calculator setting";
    EXPECT_TRUE(f->imgEditT(0).visible());

    // Choosing the open ledger again does nothing.
    driver.selectItem(f->cmbKSel, 1);
    EXPECT_EQ(f->caption(), "出納帳 - 実家");
}

// Another program holds the ledger file past the wait while the cash book
// saves, and finishes while the error is shown: the program ends at the box,
// and nothing runs on after it (the views' own closing saves among it) to
// change a file.
TEST_F(AppTest, AFatalErrorDuringASaveEndsTheProgramAndLeavesTheFilesAsTheyWere) {
    if (!testsupport::runsInItsOwnProcess()) return;
    addKakeibo(1, "我が家", true);
    addKakeibo(2, "実家", false);
    cashbook::RegisterCashbook();
    startMain();
    cashbook::frmSuitouG* f = view();
    ASSERT_NE(f, nullptr);
    const int32_t shown = f->mFromDate;
    for (int16_t seq = 1; seq <= 2; ++seq) {
        data::SuitouLine l;
        cashbook::SuitouBook::NewLine(l);
        l.date = shown;
        l.seqNo = seq;
        l.kind = 1;
        l.code1 = 3;
        l.amount = 100 * seq;
        l.cashFlg = 1;
        data::gSuitouBlk.KeyNo = 5;
        ASSERT_FALSE(data::WriteSuitou(l).failed());
    }
    f->LoadRange(f->mFromDate, f->mToDate);
    ASSERT_GE(f->mLineCnt, 2);
    f->mLines[1].amount = 900;
    f->MarkEdited();
    shell::gHozonMode = 0;
    const std::string folder = ledgerFolder(1);
    const auto before = testsupport::RecordsIn(folder);

    testsupport::HeldFile other(testsupport::FileNamedIn(folder, "suitou02.dat"));
    ASSERT_TRUE(other.held());
    driver.expectBox(1, "", [&] { other.release(); });
    driver.selectItem(f->cmbKSel, 1);
    other.release();
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_EQ(driver.endCode(), 1);
    EXPECT_EQ(f->cmbKSel.listIndex(), 1) << "the ledger combo went back after the end";
    EXPECT_EQ(testsupport::RecordsIn(folder), before);
}

// The other program goes on holding the file after the box: the program
// ends at the box, without its own way out (the main window's unload and
// its end), so it neither waits on the file again nor writes the use-by list.
TEST_F(AppTest, AfterTheFatalBoxTheWayOutLeavesTheLedgerAlone) {
    if (!testsupport::runsInItsOwnProcess()) return;
    addKakeibo(1, "我が家", true);
    cashbook::RegisterCashbook();
    environment::RegisterEnvironment();
    startMain();
    cashbook::frmSuitouG* f = view();
    ASSERT_NE(f, nullptr);
    data::SuitouLine l;
    cashbook::SuitouBook::NewLine(l);
    l.date = f->mFromDate;
    l.seqNo = 1;
    l.kind = 1;
    l.code1 = 3;
    l.amount = 100;
    l.cashFlg = 1;
    data::gSuitouBlk.KeyNo = 5;
    ASSERT_FALSE(data::WriteSuitou(l).failed());
    f->LoadRange(f->mFromDate, f->mToDate);
    ASSERT_GE(f->mLineCnt, 1);
    f->mLines[1].amount = 900;
    f->MarkEdited();
    shell::gHozonMode = 0;
    const std::string folder = ledgerFolder(1);
    const std::string list = folder + environment::kPullFile;
    std::filesystem::remove(list);
    const auto before = testsupport::RecordsIn(folder);

    testsupport::HeldFile other(testsupport::FileNamedIn(folder, "suitou02.dat"));
    ASSERT_TRUE(other.held());
    driver.expectBox(1, "使用中");
    int16_t cancel = 0;
    EXPECT_EQ(driver.endsProgram([&] { shell::gFrmMain->FrmUnLoad(cancel); }), 1);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_NE(driver.shownBoxes().front().prompt.find("保存されていません"), std::string::npos)
        << "a change was lost";
    EXPECT_FALSE(std::filesystem::exists(list)) << "the use-by list read the ledger again";
    other.release();
    EXPECT_EQ(testsupport::RecordsIn(folder), before);
}

// Another program holds the registry past the wait when the ledger combo
// switches the ledger: the switch meets the wait once, and its one box names
// the file and says another program holds it. The program ends there, with
// no second box after it (that the ledger chosen is not registered).
TEST_F(AppTest, ASwitchThatMeetsTheRegistryHeldEndsAtOneBoxNamingIt) {
    if (!testsupport::runsInItsOwnProcess()) return;
    addKakeibo(1, "我が家", true);
    addKakeibo(2, "実家", false);
    cashbook::RegisterCashbook();
    environment::RegisterEnvironment();
    startMain();
    cashbook::frmSuitouG* f = view();
    ASSERT_NE(f, nullptr);
    const std::string registry = kakeiFolder() + "kankyou.dat";
    testsupport::HeldFile other(registry, true);
    ASSERT_TRUE(other.held());
    driver.expectBox(1, "kankyou.dat」をほかのプログラムが使用中です。");
    EXPECT_EQ(driver.endsProgram([&] { driver.selectItem(f->cmbKSel, 1); }), 1);
    other.release();
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "one box";
}

}  // namespace
}  // namespace apptest
}  // namespace cashtest
