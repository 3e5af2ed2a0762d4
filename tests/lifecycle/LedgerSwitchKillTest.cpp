// Opening another ledger moves the registry's current mark (the step the
// ledger's open takes); a program killed at any change of that move leaves
// exactly one ledger current, the old one or the new one.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/basKakeiOpen.h"
#include "tests/lifecycle/LifecycleFixture.h"
#include "tests/support/KillSweep.h"

namespace {

namespace fs = std::filesystem;

class LedgerSwitch : public lifecycletest::LifecycleTest {
  protected:
    LedgerSwitch() {
        addKakeibo(1, "家族", true);
        addKakeibo(2, "店", false);
        addKakeibo(3, "実家", false);
        data::CloseKankyou();
        fs::copy(dataRoot(), pristine.dir(), fs::copy_options::recursive);
    }
    void reset() {
        shell::CloseAllFiles();
        fs::remove_all(dataRoot());
        fs::copy(pristine.dir(), dataRoot(), fs::copy_options::recursive);
    }
    // Which ledgers carry the mark, as the registry reads after a restart.
    static killtest::Tree marks() {
        std::string current;
        for (const data::KankyouRec& r : data::ReadKankyouList())
            if (r.current == 1) current += std::to_string(r.kakeiNo) + " ";
        return {{"current", current}};
    }
    testsupport::TempFolder pristine{"pristine"};
};

TEST_F(LedgerSwitch, AKillAtAnyChangeLeavesOneLedgerCurrent) {
    const killtest::Tally t = killtest::sweep(
        "ledger switch", [this] { reset(); }, [] { shell::SetKakeiCurrent(2); },
        [] { return marks(); });
    // The move is one commit: up to its last change a kill leaves the old
    // mark, and a complete run the new one (half is -1 when it made none).
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    reset();
    EXPECT_EQ(marks().at("current"), "1 ");
}

}  // namespace
