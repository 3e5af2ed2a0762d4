#pragma once
// A run of the aggregation window on the aggregation years, timed against the
// plain walk of both years' lines that any run over them needs at the least.
#include <string>

#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "tests/support/forms/TestDriver.h"

namespace bench {

// choose sets the shown window up for the run; filled, asked once the rounds
// are over, says whether the run left in the window what it should. Returns
// the exit code of the benchmark.
template <class Choose, class Run, class Filled>
int TimeAggregationRun(const std::string& prefix, const std::string& bench, const std::string& run,
                       int rounds, double goal, Choose choose, Run runOnce, Filled filled) {
    forms::TestDriver driver;
    const AggregationYears years = OpenAggregationYears(prefix);
    aggregation::syukei_frm w;
    w.show();
    choose(w);
    const Pairs pairs = TimePairs(
        rounds, [&] { runOnce(w); },
        [] {
            WalkYears({2001, 2002});
        });
    const bool full = filled(w);
    w.unload();
    return CloseAggregationYears(years, bench, run, pairs, goal, full);
}

}  // namespace bench
