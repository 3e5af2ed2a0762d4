// A new ledger's first save (the registry, its folder, its year's files and
// its preset's copies) and a change of a ledger's settings write several
// files: killed at any change, or met by another program taking every file
// at any change, each leaves the data root as it was or as the save leaves
// it, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "lifecycle/basSyoki.h"
#include "tests/lifecycle/LifecycleFixture.h"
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
        lifecycle::SyokiInput in;
        in.hensyu = hensyu;
        in.name = name;
        in.startYear = "2002";
        in.month = "4";
        in.day = "1";
        in.dataYear = "2002";
        in.cash = "15000";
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

}  // namespace
