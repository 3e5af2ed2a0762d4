// A new ledger's first save (the registry, its folder, its year's files and
// its preset's copies), a change of a ledger's settings and the wizard's
// cancel that removes the ledger it made write several files: killed at any
// change, or met by another program taking every file at any change, each
// leaves the data root as it was or as the job leaves it, and after a fatal
// box the program is gone.
#include <gtest/gtest.h>

#include "lifecycle/basSyoki.h"
#include "tests/lifecycle/LifecycleFixture.h"
#include "tests/lifecycle/SettingsInput.h"
#include "tests/support/KillSweep.h"

namespace {

class SweptSyoki : public lifecycletest::LifecycleTest {
  protected:
    SweptSyoki() {
        lifecycle::SyokiInput first = input("わが家", -1);
        EXPECT_EQ(lifecycle::FncSyokiHozon(first), 0);
    }
    ~SweptSyoki() override { shell::CloseAllFiles(); }
    // The settings page's input as the wizard hands it over.
    static lifecycle::SyokiInput input(const std::string& name, std::int16_t hensyu) {
        lifecycle::SyokiInput in = lifecycletest::settingsInput(name, hensyu);
        in.uMode = hensyu < 0 ? 2 : 0;
        return in;
    }
};

TEST_F(SweptSyoki, ALedgersSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a second ledger made by the wizard",
         [] {
             lifecycle::SyokiInput in = input("実家", -1);
             lifecycle::FncSyokiHozon(in);
         },
         8, 8},
        {"the first ledger's settings changed",
         [] {
             lifecycle::SyokiInput in = input("わが家", 1);
             in.day = "10";
             in.cash = "700";
             lifecycle::FncSyokiHozon(in);
         },
         6, 8},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

// The wizard on the accounts page, past the settings page that made the
// second ledger: its cancel removes that ledger's entry and its folder.
class SweptWizardCancel : public SweptSyoki {
  protected:
    SweptWizardCancel() {
        owner.ensureLoaded();
        accounts.registerAs(3);
        lifecycle::ShowNewLedgerWizard(owner);
        driver.click(lifecycle::theNaviStart().BtnNavi(kNext));
        lifecycle::theSyokiSet().txtKName.setText("");
        driver.type(lifecycle::theSyokiSet().txtKName, "実家");
        driver.click(lifecycle::theSyokiSet().BtnNavi(kNext));
        EXPECT_TRUE(accounts.visible());
        EXPECT_EQ(lifecycle::theNavi().KakeiNo(), 2);
    }
    ~SweptWizardCancel() override {
        for (forms::Form* f : {static_cast<forms::Form*>(&accounts), &owner})
            if (f->loaded()) f->unload();
    }
    static constexpr std::int16_t kNext = 1;
    static constexpr std::int16_t kCancel = 3;
    forms::Form owner{"frmOwner"};
    lifecycletest::FakePage accounts{"SetKouza_Frm"};
};

TEST_F(SweptWizardCancel, RemovesTheLedgerItMadeWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    // Every third change, and each of the last ones, where the registry's
    // change becomes final and the folder goes.
    const killtest::Job jobs[] = {
        {"the wizard's cancel", [this] { driver.click(accounts.BtnNavi(kCancel)); }, 3, 8},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
