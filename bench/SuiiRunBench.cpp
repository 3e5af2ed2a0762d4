// The annual trend's run on two fiscal years of 36,500 ledger lines each (100
// a day), 40 categories and 10 accounts: both years month by month with the
// month-end balances, the budgets, and the grids filled against the previous
// year. Beside it, alternated with the run, the same work done with plain
// SQLite: each year's lines copied (untimed) into a database of its own, a
// row per line in plain columns under an index on the date, with the year's
// periods, its accounts' opening balances and its instalments (none in
// these years) beside them; the reference reads each month's lines by that
// index in the order the program reads them and sums them into the same
// tables the program fills, the previous year's database opened and closed
// within the run as the program opens and closes that year's files. Its
// tables are held against the program's, so the two are known to have done
// the same work; the grids it leaves out are the program's alone.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/SatSum.h"
#include "aggregation/basSyukeiSuii.h"
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

namespace fs = std::filesystem;

// A run over many lines is held tighter than a window's switch: plain code
// over the same files sets its pace, and 1.3 leaves room only for the layer.
constexpr double kGoal = 1.3;
constexpr int16_t kOpenYear = 2002;

// The year's twelve months: each month's lines summed by category and kind,
// and the accounts' balances at the month's end carried on from the opening
// balances by the account lines among them. False when the year held
// something the reference does not sum.
bool sumYear(const bench::plain::Year& year, const bench::plain::Shape& shape, bool purchaseBasis,
             aggregation::SuiiTable& table) {
    bool ok = bench::plain::Exec(year.db(), "BEGIN");
    const std::vector<std::pair<int32_t, int32_t>> months = year.months();
    std::vector<int32_t> balances = year.opening(shape);
    ok = ok && months.size() == 12;
    table.assign(1, aggregation::SuiiRec{});
    for (const auto& [first, last] : months) {
        aggregation::SuiiRec& rec = table.emplace_back();
        ok = year.sumPeriod(shape, purchaseBasis, first, last, rec.HimokuIn, rec.HimokuOut,
                            rec.HimokuInTotal, rec.HimokuOutTotal, &balances) &&
             ok;
        // Instalments debited in the month, and those debited since the
        // year's start that come off the accounts.
        ok = ok && year.noInstalments(first - 31, last) &&
             year.noInstalments(months.front().first - 10, last);
        rec.Kouza = balances;
        int32_t total = 0;
        for (std::size_t p = 0; p < shape.accounts.size(); ++p)
            aggregation::SatAdd(total, balances[p]);
        rec.KouzaTotal = total;
    }
    return bench::plain::Exec(year.db(), "COMMIT") && ok;
}

// The program's table of a year against the reference's, month by month.
bool sameTables(const aggregation::SuiiTable& program, const aggregation::SuiiTable& plain) {
    if (program.size() < 13 || plain.size() != 13) return false;
    for (std::size_t k = 1; k <= 12; ++k) {
        const aggregation::SuiiRec& a = program[k];
        const aggregation::SuiiRec& b = plain[k];
        if (a.HimokuIn != b.HimokuIn || a.HimokuOut != b.HimokuOut || a.Kouza != b.Kouza ||
            a.HimokuInTotal != b.HimokuInTotal || a.HimokuOutTotal != b.HimokuOutTotal ||
            a.KouzaTotal != b.KouzaTotal) {
            std::printf("month %zu differs: in %d/%d, out %d/%d, accounts %d/%d\n", k,
                        a.HimokuInTotal, b.HimokuInTotal, a.HimokuOutTotal, b.HimokuOutTotal,
                        a.KouzaTotal, b.KouzaTotal);
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("suii-bench-");
    const fs::path plainNow = years.root / "plain-now.db";
    const fs::path plainBefore = years.root / "plain-before.db";
    const bool copied = bench::plain::WriteYear(kOpenYear, plainNow, true) &&
                        bench::plain::WriteYear(kOpenYear - 1, plainBefore, false) &&
                        data::gCreditCnt == 0;

    aggregation::syukei_frm w;
    w.show();
    w.tabSyukei.setTab(1);
    w.optSyukeiType(1).setValue(true);

    const bench::plain::Shape shape(
        w.mInCnt > 0 ? w.mInList[static_cast<std::size_t>(w.mInCnt)].code1 : int16_t{0},
        w.mOutCnt > 0 ? w.mOutList[static_cast<std::size_t>(w.mOutCnt)].code1 : int16_t{0});
    const bool purchaseBasis = shell::gSyukeiMode == 1;

    auto now = std::make_unique<bench::plain::Year>(plainNow);
    aggregation::SuiiTable plainNowTbl, plainBeforeTbl;
    bool plainOk = now->ok();
    // In the program the run is one click, whose reads share their read
    // transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        bench::kSteadyPairs, kGoal,
        [&] {
            w.SuiiSyukei();
            btr::endReadRun();
        },
        [&] {
            plainOk = sumYear(*now, shape, purchaseBasis, plainNowTbl) && plainOk;
            bench::plain::Year before(plainBefore);
            plainOk =
                before.ok() && sumYear(before, shape, purchaseBasis, plainBeforeTbl) && plainOk;
        });
    btr::setReadRuns(false);

    const bool filled =
        w.mSuiiDone == 1 && w.grdHimokuOut(1).rows() == bench::kAggregationCategories + 1 &&
        w.grdKouza(1).rows() == bench::kAggregationAccounts + 1 &&
        w.grdHimokuOut(1).textMatrix(1, 34) != "" && w.mZenSuiiTbl[12].HimokuOutTotal > 0;
    const bool same =
        plainOk && sameTables(w.mSuiiTbl, plainNowTbl) && sameTables(w.mZenSuiiTbl, plainBeforeTbl);
    w.unload();
    now.reset();
    const bool met = bench::Report("trend run", "trend run of both years",
                                   "the same sums of both years with plain SQLite", pairs, kGoal);
    bench::CloseAggregationYears(years);
    if (years.walked != 2 * 365 * bench::kAggregationLinesPerDay || !copied || !filled || !same) {
        bench::ReportWrong("trend run",
                           std::to_string(years.walked) + " lines walked" +
                               (copied ? "" : ", the plain copy failed") +
                               (filled ? "" : ", grids not filled") +
                               (same ? "" : ", the plain sums differ from the program's"));
        return 1;
    }
    return met ? 0 : 1;
}
