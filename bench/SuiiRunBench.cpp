// The annual trend's run on two fiscal years of 36,500 ledger lines each (100
// a day), 40 categories and 10 accounts: both years month by month with the
// month-end balances, the budgets, and the grids filled against the previous
// year. Beside it, alternated with the run, the plain walk of both years'
// ledger files by date.
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "platform/forms/TestDriver.h"

namespace {

constexpr double kGoal = 1.5;
constexpr int kRounds = 5;

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("suii-bench-");
    aggregation::syukei_frm w;
    w.show();
    w.tabSyukei.setTab(1);
    w.optSyukeiType(1).setValue(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, [&] { w.SuiiSyukei(); },
        [] {
            bench::WalkYears({2001, 2002});
        });
    const bool filled =
        w.mSuiiDone == 1 && w.grdHimokuOut(1).rows() == bench::kAggregationCategories + 1 &&
        w.grdKouza(1).rows() == bench::kAggregationAccounts + 1 &&
        w.grdHimokuOut(1).textMatrix(1, 34) != "" && w.mZenSuiiTbl[12].HimokuOutTotal > 0;
    w.unload();
    return bench::CloseAggregationYears(years, "trend run", "trend run of both years", pairs, kGoal,
                                        filled);
}
