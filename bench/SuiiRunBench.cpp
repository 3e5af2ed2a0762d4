// The annual trend's run on two fiscal years of 36,500 ledger lines each (100
// a day), 40 categories and 10 accounts: both years month by month with the
// month-end balances, the budgets, and the grids filled against the previous
// year. Beside it, the plain walk of both years' ledger files by date.
// Goal: the run under 0.5 s.
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "platform/forms/TestDriver.h"

namespace {

constexpr double kGoalSeconds = 0.5;

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("suii-bench-");
    aggregation::syukei_frm w;
    w.show();
    w.tabSyukei.setTab(1);
    w.optSyukeiType(1).setValue(true);
    const auto t0 = std::chrono::steady_clock::now();
    w.SuiiSyukei();
    const double run = bench::seconds(t0);
    const bool filled =
        w.mSuiiDone == 1 && w.grdHimokuOut(1).rows() == bench::kAggregationCategories + 1 &&
        w.grdKouza(1).rows() == bench::kAggregationAccounts + 1 &&
        w.grdHimokuOut(1).textMatrix(1, 34) != "" && w.mZenSuiiTbl[12].HimokuOutTotal > 0;
    w.unload();
    return bench::CloseAggregationYears(years, "trend run of both years", run, kGoalSeconds,
                                        filled);
}
