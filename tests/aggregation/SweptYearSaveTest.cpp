// A year run saved over the results of an earlier one, killed at any change
// or met by another program taking every file at any change: the saved
// results are the earlier run's or the new run's, income and outgoings of the
// same run, never one run's income beside the other's outgoings.
#include <gtest/gtest.h>

#include "aggregation/basSyukeiFile.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/KillSweep.h"

namespace syukeitest {
namespace {

class SweptYearSave : public SyukeiTest {
  protected:
    SweptYearSave() {
        addCategories();
        addLine({.kind = 0, .code1 = 1, .date = day(2002, 6, 25), .amount = 300000});
        addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
        open();
        runYear();
        w->unload();
        // The next run finds both kinds changed.
        addLine({.kind = 0, .code1 = 2, .date = day(2002, 8, 1), .amount = 5000});
        addLine({.kind = 1, .code1 = 2, .date = day(2002, 9, 1), .amount = 80000});
    }
    void runYear() {
        driver.click(w->optKikan(2));
        if (w->chkNenDataWrite.value() != forms::kChecked) driver.click(w->chkNenDataWrite);
        driver.click(w->imgToolIcon(5));
    }
};

TEST_F(SweptYearSave, AYearsSavedResultsAreOneRunsWhereverTheSaveIsKilledOrItsFilesTaken) {
    ASSERT_EQ(aggregation::ReadSavedYear().size(), 7u);
    const killtest::Job jobs[] = {
        {"a year run saving its income and outgoings over an earlier run's",
         [this] {
             openLedgerFiles();
             open();
             runYear();
             w->unload();
         }},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace syukeitest
