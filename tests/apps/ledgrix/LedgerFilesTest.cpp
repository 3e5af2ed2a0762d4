// The program's own registration lets the ledger's opening reach the files of
// the environment and revolving subsystems: started like the program, on a
// ledger without those files and then switched to one that has some, no test
// opening anything by hand.
#include <gtest/gtest.h>

#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFileCreate.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"

namespace {

using data::kStateAbsent;
using data::kStateClosed;
using data::kStateOpen;

class LedgerFiles : public shelltest::StartupTest {
  protected:
    LedgerFiles() { cashbook::ResetSuitouHooks(); }
    ~LedgerFiles() override {
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) {
            int16_t cancel = 0;
            shell::gHozonMode = 0;
            shell::gFrmMain->FrmUnLoad(cancel);
        }
    }

    // The packaging master and the card terms of ledger n, empty.
    void makePackAndCredit2(int n) {
        data::gKakeiboPath = ledgerFolder(n);
        data::CreatePackFile();
        data::CreateCredit2File();
        data::gKakeiboPath.clear();
        ASSERT_TRUE(exists(ledgerFolder(n) + "Pack.dat"));
        ASSERT_TRUE(exists(ledgerFolder(n) + "Credit2.dat"));
        data::gFileState.reset();
    }

    cashbook::frmSuitouG* view() {
        return dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
    }

    struct Expected {
        int16_t fileNo;
        const char* name;
        int16_t state;
    };
    static void expectStates(std::initializer_list<Expected> table, const char* when) {
        for (const Expected& e : table)
            EXPECT_EQ(data::gFileState[e.fileNo], e.state) << e.name << " " << when;
    }
};

TEST_F(LedgerFiles, TheLedgerOpenReachesThemAndTheSwitchAndCloseAllReleaseThem) {
    addKakeibo(1, "我が家", true);
    addKakeibo(2, "実家", false);
    makePackAndCredit2(2);
    ledgrix::RegisterSubsystems();
    startMain();
    cashbook::frmSuitouG* f = view();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->visible());

    // Ledger 1 has none of them: each was looked for, found missing and
    // marked so; the files opened by the parts that use them stay closed.
    expectStates({{data::kFileCredit2, "Credit2", kStateAbsent},
                  {data::kFileRevo, "Revo", kStateAbsent},
                  {data::kFileSuiRev, "SuiRev", kStateAbsent},
                  {data::kFilePack, "Pack", kStateAbsent},
                  {data::kFileSuiSub, "SuiSub", kStateAbsent},
                  {data::kFileRecycle, "Recycle", kStateClosed},
                  {data::kFileDust1, "Dust1", kStateClosed},
                  {data::kFileDust2, "Dust2", kStateClosed}},
                 "after the start");

    // The switch closes ledger 1's files, so the marks of missing files do
    // not carry over and ledger 2's own files open.
    shell::gHozonMode = 0;
    driver.selectItem(f->cmbKSel, 1);
    ASSERT_EQ(f->caption(), "出納帳 - 実家");
    expectStates({{data::kFileCredit2, "Credit2", kStateOpen},
                  {data::kFileRevo, "Revo", kStateAbsent},
                  {data::kFileSuiRev, "SuiRev", kStateAbsent},
                  {data::kFilePack, "Pack", kStateOpen},
                  {data::kFileSuiSub, "SuiSub", kStateAbsent},
                  {data::kFileRecycle, "Recycle", kStateClosed},
                  {data::kFileDust1, "Dust1", kStateClosed},
                  {data::kFileDust2, "Dust2", kStateClosed}},
                 "after the switch");

    shell::CloseAllFiles();
    for (int16_t n : {data::kFileCredit2, data::kFileRevo, data::kFileSuiRev, data::kFilePack,
                      data::kFileSuiSub})
        EXPECT_EQ(data::gFileState[n], kStateClosed) << "file " << n << " after closing all";
}

}  // namespace
