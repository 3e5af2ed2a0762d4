// Set-up shared by the benchmarks that run the ledger's own layers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/basBtrv.h"
#include "shell/basIni.h"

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

// Timing against a reference. A figure alone says little on a shared machine;
// the program path and the reference it should come close to run in pairs,
// alternately first, and the goal is judged on the median of the per-pair
// ratios, which a load spike in one round cannot move.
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

// A bench that got a wrong answer has measured nothing; it says so in the
// table and fails whatever its times were.
inline void ReportWrong(const std::string& bench, const std::string& what) {
    std::printf("wrong result: %s\n", what.c_str());
    std::printf("bench-result\t%s\t-\t-\t-\t-\twrong\n", bench.c_str());
    std::fflush(stdout);
}

}  // namespace bench
