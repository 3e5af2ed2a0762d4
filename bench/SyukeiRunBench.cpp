// The period tab's year run with the previous-year comparison, on two fiscal
// years of 36,500 ledger lines each (100 a day), 40 categories and 10
// accounts: the run fills the three lists, the totals and the differences.
// Beside it, alternated with the run, the plain walk of both years' ledger
// files by date that every run needs at least.
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "platform/forms/TestDriver.h"

namespace {

constexpr double kGoal = 1.5;
constexpr int kRounds = 5;

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("syukei-bench-");
    aggregation::syukei_frm w;
    w.show();
    w.optKikan(2).setValue(true);
    w.opt3(0).setValue(true);
    bool ran = true;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, [&] { ran = w.FncKikanSyukei() && ran; },
        [] {
            bench::WalkYears({2001, 2002});
        });
    const bool filled = ran && w.grdKikanSyukei(0).textMatrix(1, 2) != "" &&
                        w.grdKikanSyukei(2).rows() == bench::kAggregationAccounts + 1 &&
                        w.mZenNenNasi == 0;
    w.unload();
    return bench::CloseAggregationYears(years, "year run", "year run with the previous year", pairs,
                                        kGoal, filled);
}
