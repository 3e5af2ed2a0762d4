// A budget typed on its tab is stored as the tab is left, a year of months
// for each category at once: killed at any change, or met by another program
// taking every file at any change, the budget file is as it was or holds the
// typed budget, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "tests/aggregation/BudgetFixture.h"
#include "tests/support/KillSweep.h"

namespace budgettest {
namespace {

class SweptBudget : public BudgetTest {
  protected:
    SweptBudget() {
        addCategories();
        addBudget(4, 0, 1, 1000);
        addBudget(4, 1, 3, 2000);
    }
};

TEST_F(SweptBudget, ABudgetsSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a year's budget of two categories stored as the tab is left",
         [this] {
             openLedgerFiles();
             aggregation::OpenYosan();
             open();
             clickTab(2);
             enter(grid(0), "25000");
             enter(grid(0), "3000");
             clickTab(0);
             w->unload();
         }},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace budgettest
