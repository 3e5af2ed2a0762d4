// Set-up shared by the benchmarks that run the ledger's own layers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "cashbook/SuitouHooks.h"
#include "categories/basHimoku.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/LedgerFiles.h"

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A ledger folder of its own under the temporary folder, named per process so
// that two runs never share files; the caller removes it when done.
inline std::filesystem::path MakeLedgerRoot(const std::string& prefix) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prog/kakeibo1");
    data::gDataPath = root.string() + "/";
    data::gKakeiPath = "prog/";
    data::gKakeiboPath = (root / "prog/kakeibo1").string() + "/";
    shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
    return root;
}

// A fixed-seed generator, so that every run measures the same data.
inline uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The fiscal year from April 1st of nendo, with its months' table.
inline void SetFiscalYear(int16_t nendo) {
    data::gNendo = nendo;
    data::SetStartGlobals(nendo, 4, 1);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
}

// count ledger lines spread evenly over days from first, numbered within
// their date; shape gives each its kind, codes and amount from a random draw
// (and may write what goes with it) before the line is written.
template <class Shape>
void WriteSpreadLines(int32_t first, int days, int count, uint32_t& seed, Shape shape) {
    int16_t seq = 0;
    int32_t lastDate = 0;
    for (int n = 0; n < count; ++n) {
        data::SuitouLine l;
        l.date = first + static_cast<int32_t>(static_cast<int64_t>(n) * days / count);
        seq = l.date == lastDate ? static_cast<int16_t>(seq + 1) : int16_t{1};
        lastDate = l.date;
        l.seqNo = seq;
        shape(l, NextRandom(seed));
        data::WriteSuitou(l);
    }
}

// Accounts 口座1 … 口座count on file.
inline void WriteAccounts(int16_t count) {
    for (int16_t k = 1; k <= count; ++k) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = k;
        rt::StrToBytes("口座" + std::to_string(k), rt::Field(data::gKouzaBlk.Rec.name.data(), 20),
                       20);
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        data::WriteKouza();
    }
}

// Expense categories 費目1 … 費目count of the ledger, in code order.
inline void WriteExpenseCategories(int16_t count) {
    for (int16_t code = 1; code <= count; ++code)
        testsupport::WriteCategory(1, code, "費目" + std::to_string(code), code);
}

// The cash book's files of the ledger open, its links to other windows at
// their defaults, and saves made without asking.
inline void OpenCashBook() {
    shell::gHozonMode = 0;
    cashbook::ResetSuitouHooks();
    categories::OpenHimoku(data::gKakeiboPath);
    testsupport::OpenCashBookFiles();
}

inline void CloseCashBook() {
    categories::CloseHimoku();
    testsupport::CloseCashBookFiles();
}

// Every ledger line of the fiscal years by date: what any run over those
// years reads at the least.
inline int32_t WalkYears(std::initializer_list<int16_t> years) {
    int32_t count = 0;
    for (int16_t nendo : years) {
        data::NendoSwitch year(nendo);
        data::OpenSuitou();
        data::gSuitouBlk.KeyNo = 0;
        data::gSuitouBlk.KeyBuf.clear();
        data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, rt::DateSerial(nendo, 4, 1));
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) ++count;
        data::gBtrStat = 0;
    }
    return count;
}

// The account lines dated from..to, by the account key.
inline int32_t WalkAccountLines(int32_t from, int32_t to = std::numeric_limits<int32_t>::max()) {
    int32_t count = 0;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 8;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, from);
    for (data::ReadGeSuitou(); data::gBtrStat == 0 && blk.Rec[data::suitou_rec::kKouzaFlg] == 1 &&
                               data::getI32(blk.Rec.data(), data::suitou_rec::kDate) <= to;
         data::ReadNxtSuitou())
        ++count;
    data::gBtrStat = 0;
    return count;
}

// What the aggregation window's runs read: fiscal years 2001 and 2002 of
// 100 lines a day (one in ten an income, one in seven on an account), 20
// top-level categories of each kind and a table of 10 accounts, with the year
// 2002 current and its files open.
constexpr int kAggregationLinesPerDay = 100;
constexpr int16_t kAggregationCategories = 20;
constexpr int16_t kAggregationAccounts = 10;

inline void WriteAggregationYears() {
    constexpr int16_t categories = kAggregationCategories;
    constexpr int16_t accounts = kAggregationAccounts;
    SetFiscalYear(2002);
    categories::OpenHimoku(data::gKakeiboPath);
    for (int16_t kind = 0; kind <= 1; ++kind) {
        for (int16_t c = 1; c <= categories; ++c) {
            categories::HimokuRec rec = categories::HimokuKeyRec(kind, 0, c, 0, 0);
            data::putText(rec.name.data(), 0, categories::kHimokuNameLen,
                          (kind == 0 ? "収入" : "支出") + std::to_string(c));
            rec.order = static_cast<int16_t>(categories + 1 - c);
            categories::WriteHimoku(rec);
        }
    }
    for (int16_t k = 1; k <= accounts; ++k) {
        data::KouzaEntry e;
        e.code = k;
        e.name = "口座" + std::to_string(k);
        e.zandaka = 100000 * k;
        data::gKouzaTbl.push_back(e);
    }
    data::gKouzaCnt = accounts;
    for (auto [nendo, seed] : {std::pair<int16_t, uint32_t>{2001, 777}, {2002, 12345}}) {
        data::NendoSwitch year(nendo);
        data::OpenStart();
        data::PackStart({nendo, nendo, 4, 1}, data::gStartBlk.Rec);
        data::WriteStart();
        data::OpenSuitou();
        uint32_t state = seed;
        btr::beginTransaction();
        WriteSpreadLines(rt::DateSerial(nendo, 4, 1), 365, 365 * kAggregationLinesPerDay, state,
                         [&](data::SuitouLine& l, uint32_t r) {
                             l.kind = static_cast<int16_t>(r % 10 == 0 ? 0 : 1);
                             l.code1 = static_cast<int16_t>(1 + r / 10 % categories);
                             l.amount = static_cast<int32_t>(100 + r % 5000);
                             l.cashFlg = 1;
                             if (r % 7 == 0) {
                                 l.cashFlg = 0;
                                 l.kouzaFlg = 1;
                                 l.kouzaCode = static_cast<int16_t>(1 + r % accounts);
                             }
                         });
        btr::endTransaction();
    }
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenKyuyoKingaku();
}

// The aggregation years in a ledger folder of their own, the budget run on,
// and the plain walk of both years timed: the baseline of every run over them.
struct AggregationYears {
    std::filesystem::path root;
    int32_t walked = 0;
    double walk = 0;
};

inline AggregationYears OpenAggregationYears(const std::string& prefix) {
    AggregationYears years;
    years.root = MakeLedgerRoot(prefix);
    ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    WriteAggregationYears();
    const auto t0 = std::chrono::steady_clock::now();
    years.walked = WalkYears({2001, 2002});
    years.walk = seconds(t0);
    return years;
}

// Closes what a run over the aggregation years left open and removes their folder.
inline void CloseAggregationYears(const AggregationYears& years) {
    categories::CloseHimoku();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    data::CloseYosan();
    std::filesystem::remove_all(years.root);
}

// Timing against a reference. A figure alone says little on a shared machine;
// the program path and the reference it should come close to run in pairs,
// alternately first, and the goal is judged on the median of the per-pair
// ratios, which a load spike in one round cannot move. Each run is timed in
// wall time and in CPU time (this process's and that of the children it
// waited for): a busy machine stretches the first, and only the second shows
// whether the program does more work or merely waited longer; a row meets
// its goal when both ratios do.
//
// kSteadyPairs is how many pairs a row takes at the least where a pair takes
// under a second or so: the median of five pairs moved by ±0.02 from one run
// to the next, enough to flip a verdict near its goal. Where the goal still
// lies inside the spread of a median (its 95% confidence range, from the
// order of the pairs' ratios), more pairs are taken, up to kMostPairs times
// as many: a verdict is then as steady as the machine lets it be.
inline constexpr int kSteadyPairs = 21;
inline constexpr int kMostPairs = 3;

struct Sample {
    double wall = 0;
    double cpu = 0;
};

inline double cpuSeconds() {
    timespec own{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    const auto tv = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    return static_cast<double>(own.tv_sec) + own.tv_nsec / 1e9 + tv(children.ru_utime) +
           tv(children.ru_stime);
}

template <class F>
Sample Measure(F&& run) {
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double wall = seconds(t0);
    return {wall, cpuSeconds() - cpu0};
}

template <class F>
double TimeOnce(F&& run) {
    return Measure(std::forward<F>(run)).wall;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// The 95% confidence range of the median of v: the order statistics about
// n/2 ± 0.98·√n, which hold whatever the times' distribution.
inline std::pair<double, double> MedianRange(std::vector<double> v) {
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    const double n = static_cast<double>(v.size());
    const double half = 0.98 * std::sqrt(n);
    const auto at = [&](double rank) {
        const double r = std::clamp(rank, 1.0, n);
        return v[static_cast<std::size_t>(r) - 1];
    };
    return {at(std::floor(n / 2 - half)), at(std::ceil(n / 2 + 1 + half))};
}

struct Pairs {
    std::vector<double> program;
    std::vector<double> reference;
    std::vector<double> ratio;
    std::vector<double> cpuProgram;
    std::vector<double> cpuReference;
    std::vector<double> cpuRatio;

    void add(Sample a, Sample b) {
        program.push_back(a.wall);
        reference.push_back(b.wall);
        ratio.push_back(b.wall > 0 ? a.wall / b.wall : 0);
        cpuProgram.push_back(a.cpu);
        cpuReference.push_back(b.cpu);
        cpuRatio.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
    }
    std::size_t size() const { return ratio.size(); }
};

// Whether more pairs could still turn the verdict: the goal lies inside the
// spread of the wall or the CPU ratio's median.
inline bool Unsteady(const Pairs& p, double goal) {
    if (goal <= 0) return false;
    for (const std::vector<double>* r : {&p.ratio, &p.cpuRatio}) {
        const auto [low, high] = MedianRange(*r);
        if (low <= goal && goal < high) return true;
    }
    return false;
}

// rounds pairs at the least, more while the verdict on goal is unsteady (no
// more when goal is 0), with between() run untimed before each pair: what a
// user does between two runs (an entry), so that both sides meet its
// effects.
template <class Between, class Program, class Reference>
Pairs TimePairsAfter(int rounds, double goal, Between&& between, Program&& program,
                     Reference&& reference) {
    Pairs p;
    for (int round = 0; round < rounds || (round < kMostPairs * rounds && Unsteady(p, goal));
         ++round) {
        between();
        Sample a, b;
        if (round % 2 == 0) {
            a = Measure(program);
            b = Measure(reference);
        } else {
            b = Measure(reference);
            a = Measure(program);
        }
        p.add(a, b);
    }
    return p;
}

template <class Program, class Reference>
Pairs TimePairs(int rounds, double goal, Program&& program, Reference&& reference) {
    return TimePairsAfter(
        rounds, goal, [] {}, std::forward<Program>(program), std::forward<Reference>(reference));
}

// Prints both medians, the wall and CPU ratios with their spreads, then one
// tab-separated line starting "bench-result" that scripts/bench gathers into
// its table: name, program, reference, ratio, goal, met, CPU ratio, the
// spreads of both ratios and the pairs taken. Returns whether both ratios
// are within the goal.
inline bool Report(const std::string& bench, const std::string& program,
                   const std::string& reference, const Pairs& p, double goal) {
    const double ratio = Median(p.ratio);
    const double cpu = Median(p.cpuRatio);
    const auto [low, high] = MedianRange(p.ratio);
    const auto [cpuLow, cpuHigh] = MedianRange(p.cpuRatio);
    const bool met = !p.ratio.empty() && ratio <= goal && cpu <= goal;
    std::printf("%s: %.4f s, CPU %.4f s (median of %zu)\n", program.c_str(), Median(p.program),
                Median(p.cpuProgram), p.size());
    std::printf("%s: %.4f s, CPU %.4f s\n", reference.c_str(), Median(p.reference),
                Median(p.cpuReference));
    std::printf(
        "ratio (median of pairs): wall %.2f x (%.2f-%.2f), CPU %.2f x (%.2f-%.2f),"
        " goal %.2f x: %s\n",
        ratio, low, high, cpu, cpuLow, cpuHigh, goal, met ? "met" : "MISSED");
    std::printf("bench-result\t%s\t%.4f\t%.4f\t%.2f\t%.2f\t%s\t%.2f\t%.2f-%.2f\t%.2f-%.2f\t%zu\n",
                bench.c_str(), Median(p.program), Median(p.reference), ratio, goal,
                met ? "yes" : "no", cpu, low, high, cpuLow, cpuHigh, p.size());
    std::fflush(stdout);
    return met;
}

// A figure that shows where a goal's time goes but is no goal itself: the
// table lists it with no goal, and it never fails the run.
inline void ReportInfo(const std::string& bench, const std::string& program,
                       const std::string& reference, const Pairs& p) {
    const double ratio = Median(p.ratio);
    const auto [low, high] = MedianRange(p.ratio);
    std::printf("%s: %.4f s (median of %zu)\n", program.c_str(), Median(p.program), p.size());
    std::printf("%s: %.4f s\n", reference.c_str(), Median(p.reference));
    std::printf("ratio (median of pairs): %.2f x (%.2f-%.2f), no goal\n", ratio, low, high);
    std::printf("bench-result\t%s\t%.4f\t%.4f\t%.2f\t-\tinfo\t-\t%.2f-%.2f\t-\t%zu\n",
                bench.c_str(), Median(p.program), Median(p.reference), ratio, low, high, p.size());
    std::fflush(stdout);
}

// A measure held against a fixed limit rather than timed (memory): the
// reference's figure, where there is one (reference < 0: none), is shown
// beside it for scale. The bench's name gives the unit. Returns whether the
// figure is within the limit.
inline bool ReportLimit(const std::string& bench, const std::string& program, double value,
                        const std::string& reference, double referenceValue, double limit) {
    const bool met = value <= limit;
    std::printf("%s: %.2f\n", program.c_str(), value);
    if (referenceValue >= 0) std::printf("%s: %.2f\n", reference.c_str(), referenceValue);
    std::printf("limit %.2f: %s\n", limit, met ? "met" : "MISSED");
    if (referenceValue > 0)
        std::printf("bench-result\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%s\t-\t-\t-\t-\n", bench.c_str(),
                    value, referenceValue, value / referenceValue, limit, met ? "yes" : "no");
    else
        std::printf("bench-result\t%s\t%.2f\t-\t-\t%.2f\t%s\t-\t-\t-\t-\n", bench.c_str(), value,
                    limit, met ? "yes" : "no");
    std::fflush(stdout);
    return met;
}

// A bench that got a wrong answer has measured nothing; it says so in the
// table and fails whatever its times were.
inline void ReportWrong(const std::string& bench, const std::string& what) {
    std::printf("wrong result: %s\n", what.c_str());
    std::printf("bench-result\t%s\t-\t-\t-\t-\twrong\t-\t-\t-\t-\n", bench.c_str());
    std::fflush(stdout);
}

}  // namespace bench
