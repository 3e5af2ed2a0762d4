// The ledger choice, the start-up setting and the ledger password prompt.
#include <gtest/gtest.h>

#include "platform/ini/Ini.h"
#include "shell/basIni.h"
#include "shell/frmKidou.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"
#include "tests/shell/StartupFixture.h"

namespace shelltest {
namespace {

using shell::PasswordPrompt;

// Drives the ledger choice through a real start: each test registers its ledgers, starts the
// program, then acts on the list, the buttons or an end request and checks the windows and
// kakei.ini. The ledgers must be registered before the start, because the list and its selection
// come from the registry. The last test needs no start and uses the setting window alone.
class SelecTest : public StartupTest {
  protected:
    // Starts with the ledger choice shown.
    shell::frmSelec& startWithChoice() {
        // The option must be on disk before startMain(): with a current ledger and no option 1,
        // the start would open that ledger and skip the choice.
        writeText(kakeiFolder() + "kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
        startMain();
        EXPECT_TRUE(shown("frmSelec"));
        return *shell::gFrmSelec;
    }
    std::string option() { return shell::GetIniKakeiSelect(); }
};

// Has nothing but the name frmNavi, which is enough for an end request to be refused while it is
// shown.
class NaviStandIn : public forms::Form {
  public:
    NaviStandIn() : Form("frmNavi") {}
};

TEST_F(SelecTest, AtMostFiveLedgers) {
    for (int n = 1; n <= 4; ++n) addKakeibo(n, "家計簿" + std::to_string(n), n == 1);
    shell::frmSelec& selec = startWithChoice();
    // Four ledgers plus the new-ledger line make five rows.
    EXPECT_EQ(selec.lstKName.listCount(), 5);
    EXPECT_TRUE(selec.btn(2).enabled());

    // The wizard adds a fifth ledger: the new-ledger line goes at the next activation.
    std::string name = "家計簿5";
    // A syori of 2 reports an added ledger; 3, used below, reports a new name for an existing
    // code.
    std::int16_t code = 5, syori = 2;
    shell::gKakeiboMeiNotify->Notify("", name, code, syori);
    // Five ledgers and the new-ledger line, which has moved from index 4 to 5 to let the fifth
    // ledger in.
    EXPECT_EQ(selec.lstKName.listCount(), 6);
    EXPECT_EQ(selec.lstKName.list(4), "家計簿5");
    selec.hide();
    selec.show();
    EXPECT_EQ(selec.lstKName.listCount(), 5);
    EXPECT_FALSE(selec.btn(2).enabled());

    name = "改名";
    syori = 3;
    code = 2;
    shell::gKakeiboMeiNotify->Notify("", name, code, syori);
    // Code 2 stands in the second row, index 1; the notice also moves the selection there.
    EXPECT_EQ(selec.lstKName.list(1), "改名");
    EXPECT_EQ(selec.lstKName.listIndex(), 1);
}

TEST_F(SelecTest, FiveLedgersOfferNoNewLine) {
    for (int n = 1; n <= 5; ++n) addKakeibo(n, "家計簿" + std::to_string(n), n == 3);
    shell::frmSelec& selec = startWithChoice();
    EXPECT_EQ(selec.lstKName.listCount(), 5);
    EXPECT_EQ(selec.lstKName.listIndex(), 2);
    EXPECT_FALSE(selec.btn(2).enabled());
}

TEST_F(SelecTest, StartupCheckCannotBeClearedWithoutALedger) {
    startMain();  // no wizard: the choice is shown
    shell::frmSelec& selec = *shell::gFrmSelec;
    ASSERT_TRUE(selec.visible());
    // The box comes up inside setValue(), so its answer has to be queued first.
    driver.expectBox(forms::kOK, "このチェックをはずすことができません");
    selec.ChkKidou.setValue(0);
    EXPECT_EQ(selec.ChkKidou.value(), 1);
}

TEST_F(SelecTest, SettingsWithTheNewLineSelectedStartsTheWizard) {
    addKakeibo(1, "わが家", true);
    int wizard = 0;
    std::int16_t settingsFor = 0;
    shell::setupWindows().showNewLedgerWizard = [&](forms::Form&) { ++wizard; };
    shell::setupWindows().showInitialSettings = [&](std::int16_t n, forms::Form*, forms::Form*) {
        settingsFor = n;
    };
    shell::frmSelec& selec = startWithChoice();
    // Index 0 is the one ledger, so index 1 is the new-ledger line, which can't be opened.
    selec.lstKName.setListIndex(1);
    EXPECT_FALSE(selec.btn(0).enabled());
    driver.click(selec.btn(1));
    EXPECT_EQ(wizard, 1);
    selec.lstKName.setListIndex(0);
    driver.click(selec.btn(1));
    EXPECT_EQ(settingsFor, 1);
}

TEST_F(SelecTest, EndRequestWhileTheOpenPasswordIsUpOpensNothing) {
    addKakeibo(1, "わが家", true, "pw");
    shell::frmSelec& selec = startWithChoice();
    bool ended = false;
    // click() does not return until the prompt has closed, so the end request has to come from
    // this handler, registered beforehand.
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        std::int16_t no = 0;
        ended = kakeibo->FncEndCheck(no);
    });
    driver.click(selec.btn(0));
    EXPECT_TRUE(ended);
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(forms::Forms().empty());
    // A path still empty shows that the open stopped when the prompt returned.
    EXPECT_TRUE(data::gKakeiboPath.empty());
    EXPECT_EQ(option(), "1");  // the choice wrote its check box as it closed
}

TEST_F(SelecTest, CloseIsRefusedWhileTheWizardIsOpen) {
    addKakeibo(1, "わが家", true);
    shell::frmSelec& selec = startWithChoice();
    NaviStandIn navi;
    navi.show();
    std::int16_t no = 0;
    EXPECT_FALSE(kakeibo->FncEndCheck(no));
    EXPECT_TRUE(selec.visible());
    navi.unload();
    selec.ChkKidou.setValue(0);
    EXPECT_TRUE(kakeibo->FncEndCheck(no));
    EXPECT_EQ(kakeiboEnds, 1);
    // The closing choice replaced the 1 that startWithChoice() had stored.
    EXPECT_EQ(option(), "0");
}

TEST_F(SelecTest, OpeningAProtectedLedgerAfterTheRightPassword) {
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "店", false, "ab");
    shell::frmSelec& selec = startWithChoice();
    selec.lstKName.setListIndex(1);
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        EXPECT_FALSE(selec.enabled());  // the prompt alone takes input
        EXPECT_EQ(PasswordPrompt().Text1.maxLenB(), 4);
        driver.type(PasswordPrompt().Text1, "ab");
        driver.click(PasswordPrompt().btn_ok);
    });
    driver.click(selec.btn(0));
    EXPECT_EQ(shell::GetPassResult(), 0);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(2));
    EXPECT_EQ(currentMark(), 2);
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_EQ(count(shell::gMsgNubMenu, 10), 1);
    EXPECT_EQ(count(shell::gMsgNubMenu, 11), 1);
}

TEST_F(SelecTest, StartupSettingWindowWritesOnlyOnOK) {
    shell::frmKidou kidou;
    std::filesystem::create_directories(kakeiFolder());
    // No start has run here to set the INI path, so the test sets it before the window reads the
    // option.
    shell::gKakeiIni = kakeiFolder() + "kakei.ini";
    kidou.show();
    EXPECT_EQ(kidou.ChkKidou.value(), 0);
    kidou.ChkKidou.setValue(1);
    // Closing without OK drops the changed check box.
    kidou.unload();
    EXPECT_EQ(option(), "0");
    kidou.show();
    kidou.ChkKidou.setValue(1);
    driver.click(kidou.btn(99));
    EXPECT_FALSE(kidou.loaded());
    EXPECT_EQ(option(), "1");
}

}  // namespace
}  // namespace shelltest
