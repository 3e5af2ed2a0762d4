// The period tab's year run with the previous-year comparison, on two fiscal
// years of 36,500 ledger lines each (100 a day), 40 categories and 10
// accounts: the run fills the three lists, the totals and the differences.
// Beside it, alternated with the run, the plain walk of both years' ledger
// files by date that every run needs at least.
#include "bench/AggregationRun.h"

int main() {
    bool ran = true;
    return bench::TimeAggregationRun(
        "syukei-bench-", "year run", "year run with the previous year", bench::kSteadyPairs, 1.5,
        [](aggregation::syukei_frm& w) {
            w.optKikan(2).setValue(true);
            w.opt3(0).setValue(true);
        },
        [&](aggregation::syukei_frm& w) { ran = w.FncKikanSyukei() && ran; },
        [&](aggregation::syukei_frm& w) {
            return ran && w.grdKikanSyukei(0).textMatrix(1, 2) != "" &&
                   w.grdKikanSyukei(2).rows() == bench::kAggregationAccounts + 1 &&
                   w.mZenNenNasi == 0;
        });
}
