// Set-up shared by the benchmarks that run the ledger's own layers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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
// ratios, which a load spike in one round cannot move.
//
// kSteadyPairs is how many pairs a row takes at the least where a pair takes
// under a second or so: the median of five pairs moved by ±0.02 from one run
// to the next, enough to flip a verdict near its goal, where three runs of
// thirty-one pairs gave the same ratio to the hundredth.
inline constexpr int kSteadyPairs = 21;

struct Pairs {
    std::vector<double> program;
    std::vector<double> reference;
    std::vector<double> ratio;
};

template <class F>
double TimeOnce(F&& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return seconds(t0);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

template <class Program, class Reference>
Pairs TimePairs(int rounds, Program&& program, Reference&& reference) {
    Pairs p;
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = TimeOnce(program);
            b = TimeOnce(reference);
        } else {
            b = TimeOnce(reference);
            a = TimeOnce(program);
        }
        p.program.push_back(a);
        p.reference.push_back(b);
        p.ratio.push_back(b > 0 ? a / b : 0);
    }
    return p;
}

// Prints both medians and the ratio, then one tab-separated line starting
// "bench-result" that scripts/bench gathers into its table. Returns whether
// the ratio is within the goal.
inline bool Report(const std::string& bench, const std::string& program,
                   const std::string& reference, const Pairs& p, double goal) {
    const double ratio = Median(p.ratio);
    const bool met = !p.ratio.empty() && ratio <= goal;
    std::printf("%s: %.4f s (median of %zu)\n", program.c_str(), Median(p.program),
                p.program.size());
    std::printf("%s: %.4f s\n", reference.c_str(), Median(p.reference));
    std::printf("ratio (median of pairs): %.2f x, goal %.2f x: %s\n", ratio, goal,
                met ? "met" : "MISSED");
    std::printf("bench-result\t%s\t%.4f\t%.4f\t%.2f\t%.2f\t%s\n", bench.c_str(), Median(p.program),
                Median(p.reference), ratio, goal, met ? "yes" : "no");
    std::fflush(stdout);
    return met;
}

// A figure that shows where a goal's time goes but is no goal itself: the
// table lists it with no goal, and it never fails the run.
inline void ReportInfo(const std::string& bench, const std::string& program,
                       const std::string& reference, const Pairs& p) {
    const double ratio = Median(p.ratio);
    std::printf("%s: %.4f s (median of %zu)\n", program.c_str(), Median(p.program),
                p.program.size());
    std::printf("%s: %.4f s\n", reference.c_str(), Median(p.reference));
    std::printf("ratio (median of pairs): %.2f x, no goal\n", ratio);
    std::printf("bench-result\t%s\t%.4f\t%.4f\t%.2f\t-\tinfo\n", bench.c_str(), Median(p.program),
                Median(p.reference), ratio);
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
        std::printf("bench-result\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%s\n", bench.c_str(), value,
                    referenceValue, value / referenceValue, limit, met ? "yes" : "no");
    else
        std::printf("bench-result\t%s\t%.2f\t-\t-\t%.2f\t%s\n", bench.c_str(), value, limit,
                    met ? "yes" : "no");
    std::fflush(stdout);
    return met;
}

// A bench that got a wrong answer has measured nothing; it says so in the
// table and fails whatever its times were.
inline void ReportWrong(const std::string& bench, const std::string& what) {
    std::printf("wrong result: %s\n", what.c_str());
    std::printf("bench-result\t%s\t-\t-\t-\t-\twrong\n", bench.c_str());
    std::fflush(stdout);
}

}  // namespace bench
