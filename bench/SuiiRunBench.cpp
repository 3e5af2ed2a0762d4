// The annual trend's run on two fiscal years of 36,500 ledger lines each (100
// a day), 40 categories and 10 accounts: both years month by month with the
// month-end balances, the budgets, and the grids filled against the previous
// year. Beside it, alternated with the run, the plain walk of both years'
// ledger files by date.
#include "bench/AggregationRun.h"

int main() {
    return bench::TimeAggregationRun(
        "suii-bench-", "trend run", "trend run of both years", bench::kSteadyPairs, 1.5,
        [](aggregation::syukei_frm& w) {
            w.tabSyukei.setTab(1);
            w.optSyukeiType(1).setValue(true);
        },
        [](aggregation::syukei_frm& w) { w.SuiiSyukei(); },
        [](aggregation::syukei_frm& w) {
            return w.mSuiiDone == 1 &&
                   w.grdHimokuOut(1).rows() == bench::kAggregationCategories + 1 &&
                   w.grdKouza(1).rows() == bench::kAggregationAccounts + 1 &&
                   w.grdHimokuOut(1).textMatrix(1, 34) != "" &&
                   w.mZenSuiiTbl[12].HimokuOutTotal > 0;
        });
}
