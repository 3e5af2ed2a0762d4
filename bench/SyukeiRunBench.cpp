// The period tab's year run with the previous-year comparison, on two fiscal
// years of 36,500 ledger lines each (100 a day), 40 categories and 10
// accounts: the run sums the year by category and kind, the year before the
// same way, carries the accounts to the year's end and fills the three lists,
// the totals and the differences. Beside it, alternated with the run, the
// same work done with plain SQLite on copies of both years (bench/
// PlainLedger.h): the year's lines read by the date index in the program's
// order and summed into the same arrays, the account lines among them carried
// onto the opening balances, then the year before's copy opened, summed and
// closed within the run as the program opens and closes that year's files.
// Its sums and balances are held against the program's; the lists, the
// budgets and the differences are the program's alone.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/SatSum.h"
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "data/basTable.h"
#include "platform/records/ReadRuns.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

namespace fs = std::filesystem;
namespace plain = bench::plain;

// A run over many lines is held tighter than a window's switch: plain code
// over the same files sets its pace, and 1.3 leaves room only for the layer.
constexpr double kGoal = 1.3;
constexpr int16_t kOpenYear = 2002;

struct YearSums {
    std::vector<int32_t> in, out, inBefore, outBefore, balances;
    int32_t inTotal = 0, outTotal = 0, inBeforeTotal = 0, outBeforeTotal = 0, balanceTotal = 0;
};

// The whole year summed, and the accounts carried to its last day.
bool sumYear(const plain::Year& year, const plain::Shape& shape, bool purchaseBasis,
             YearSums& sums) {
    bool ok = plain::Exec(year.db(), "BEGIN");
    const std::vector<std::pair<int32_t, int32_t>> months = year.months();
    ok = ok && months.size() == 12;
    if (!ok) return false;
    const int32_t first = months.front().first;
    const int32_t last = months.back().second;
    sums.balances = year.opening(shape);
    ok = year.sumPeriod(shape, purchaseBasis, first, last, sums.in, sums.out, sums.inTotal,
                        sums.outTotal, &sums.balances) &&
         year.noInstalments(first - 31, last) && year.noInstalments(first - 10, last);
    sums.balanceTotal = 0;
    for (std::size_t p = 0; p < shape.accounts.size(); ++p)
        aggregation::SatAdd(sums.balanceTotal, sums.balances[p]);
    return plain::Exec(year.db(), "COMMIT") && ok;
}

// The year before, by categories only, as the comparison column takes it.
bool sumYearBefore(const plain::Year& year, const plain::Shape& shape, bool purchaseBasis,
                   YearSums& sums) {
    bool ok = year.ok() && plain::Exec(year.db(), "BEGIN");
    const std::vector<std::pair<int32_t, int32_t>> months = year.months();
    ok = ok && months.size() == 12 &&
         year.sumPeriod(shape, purchaseBasis, months.front().first, months.back().second,
                        sums.inBefore, sums.outBefore, sums.inBeforeTotal, sums.outBeforeTotal,
                        nullptr) &&
         year.noInstalments(months.front().first - 31, months.back().second);
    return plain::Exec(year.db(), "COMMIT") && ok;
}

bool sameSums(const aggregation::syukei_frm& w, const YearSums& s) {
    const bool same = w.mInKingaku == s.in && w.mOutKingaku == s.out && w.mInGoukei == s.inTotal &&
                      w.mOutGoukei == s.outTotal && w.mInZenKingaku == s.inBefore &&
                      w.mOutZenKingaku == s.outBefore && w.mInZenGoukei == s.inBeforeTotal &&
                      w.mOutZenGoukei == s.outBeforeTotal && w.mKouzaZandaka == s.balances &&
                      w.mKouzaGoukei == s.balanceTotal;
    if (!same)
        std::printf("sums differ: in %d/%d, out %d/%d, before %d/%d %d/%d, accounts %d/%d\n",
                    w.mInGoukei, s.inTotal, w.mOutGoukei, s.outTotal, w.mInZenGoukei,
                    s.inBeforeTotal, w.mOutZenGoukei, s.outBeforeTotal, w.mKouzaGoukei,
                    s.balanceTotal);
    return same;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("syukei-bench-");
    const fs::path plainNow = years.root / "plain-now.db";
    const fs::path plainBefore = years.root / "plain-before.db";
    const bool copied = plain::WriteYear(kOpenYear, plainNow, true) &&
                        plain::WriteYear(kOpenYear - 1, plainBefore, false) &&
                        data::gCreditCnt == 0;

    aggregation::syukei_frm w;
    w.show();
    w.optKikan(2).setValue(true);
    w.opt3(0).setValue(true);

    const plain::Shape shape(
        w.mInCnt > 0 ? w.mInList[static_cast<std::size_t>(w.mInCnt)].code1 : int16_t{0},
        w.mOutCnt > 0 ? w.mOutList[static_cast<std::size_t>(w.mOutCnt)].code1 : int16_t{0});
    const bool purchaseBasis = shell::gSyukeiMode == 1;

    auto now = std::make_unique<plain::Year>(plainNow);
    YearSums sums;
    bool plainOk = now->ok();
    bool ran = true;
    // In the program the run is one click, whose reads share their read
    // transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        bench::kSteadyPairs, kGoal,
        [&] {
            ran = w.FncKikanSyukei() && ran;
            btr::endReadRun();
        },
        [&] {
            plainOk = sumYear(*now, shape, purchaseBasis, sums) && plainOk;
            const plain::Year before(plainBefore);
            plainOk = sumYearBefore(before, shape, purchaseBasis, sums) && plainOk;
        });
    btr::setReadRuns(false);

    const bool filled = ran && w.grdKikanSyukei(0).textMatrix(1, 2) != "" &&
                        w.grdKikanSyukei(2).rows() == bench::kAggregationAccounts + 1 &&
                        w.mZenNenNasi == 0;
    const bool same = plainOk && sameSums(w, sums);
    w.unload();
    now.reset();
    const bool met = bench::Report("year run", "year run with the previous year",
                                   "the same sums of both years with plain SQLite", pairs, kGoal);
    bench::CloseAggregationYears(years);
    if (years.walked != 2 * 365 * bench::kAggregationLinesPerDay || !copied || !filled || !same) {
        bench::ReportWrong("year run",
                           std::to_string(years.walked) + " lines walked" +
                               (copied ? "" : ", the plain copy failed") +
                               (filled ? "" : ", lists not filled") +
                               (same ? "" : ", the plain sums differ from the program's"));
        return 1;
    }
    return met ? 0 : 1;
}
