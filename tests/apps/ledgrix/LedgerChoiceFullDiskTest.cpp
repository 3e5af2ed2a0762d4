// The ledger choice on a full disk: opening another ledger stores its start
// of year (when it has none yet) and moves the current mark to it. When
// either cannot be stored the user is told once, the choice stays up, the
// mark stays where it was, and no book opens; once there is room the same
// click opens the ledger.
#include <gtest/gtest.h>

#include <filesystem>

#include "cashbook/frmSuitouG.h"
#include "data/basKakeiFile.h"
#include "platform/base/Conv.h"
#include "shell/basKakeiOpen.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/ProgramScreen.h"

namespace {

class LedgerChoiceFullDisk : public testsupport::ProgramScreen,
                             public ::testing::WithParamInterface<bool> {
  protected:
    LedgerChoiceFullDisk() : ProgramScreen("ledger-choice-full-disk") {}
    // Every file the program opens goes through the shim that can refuse writes.
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }

    void SetUp() override {
        ProgramScreen::SetUp();
        data::ResetFatalEnd();
        addLedger(2, "実家の家計簿", false);
        std::filesystem::create_directories(ledger(2));
        if (startOnFile()) {
            // Opened once before: its start of year is on file.
            data::gKakeiboPath = ledger(2).string() + "/";
            data::gNendo = rt::CIntSat(rt::Val(data::FncGetNendo()));
            ASSERT_TRUE(data::ReadStartInfo());
            data::gFileState.reset();
            data::gKakeiboPath.clear();
        }
    }
    void TearDown() override {
        btrtest::setFaultBytesBudget(-1);
        ProgramScreen::TearDown();
    }
    // Whether the chosen ledger's start of year is on file, so that only its
    // current mark is left to store.
    bool startOnFile() const { return GetParam(); }
    static bool bookOpen() {
        forms::Form* book = forms::runtime().findForm("frmSuitouG");
        return book != nullptr && book->loaded();
    }
};

TEST_P(LedgerChoiceFullDisk, ALedgerThatCannotBeMarkedStaysClosedAndTheChoiceStaysUp) {
    ledgrix::RegisterSubsystems();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    qtui::testing::settle(50);
    qtui::testing::Boxes boxes;
    ASSERT_EQ(shell::gFrmSelec->lstKName.itemData(1), 2);
    shell::gFrmSelec->lstKName.setListIndex(1);

    boxes.expect("いいえ");
    btrtest::setFaultBytesBudget(0);
    clickControl(shell::gFrmSelec->btn(0));
    btrtest::setFaultBytesBudget(-1);
    ASSERT_EQ(boxes.seen().size(), 1) << "told once";
    EXPECT_TRUE(boxes.seen()[0].startsWith("ディスクが一杯のため"))
        << boxes.seen()[0].toStdString();
    EXPECT_FALSE(data::FatalEnded());
    EXPECT_TRUE(shell::gFrmSelec->visible());
    EXPECT_FALSE(bookOpen());
    EXPECT_EQ(shell::FncDefaultKakeiNo(), 1);

    shell::gFrmSelec->lstKName.setListIndex(1);
    clickControl(shell::gFrmSelec->btn(0));
    EXPECT_EQ(boxes.seen().size(), 1);
    EXPECT_TRUE(bookOpen());
    EXPECT_EQ(data::gKakeiboPath, ledger(2).string() + "/");
    EXPECT_EQ(shell::FncDefaultKakeiNo(), 2);
}

INSTANTIATE_TEST_SUITE_P(StartOfYear, LedgerChoiceFullDisk, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnFile" : "Missing";
                         });

}  // namespace
