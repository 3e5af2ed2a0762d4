// Set-up shared by the benchmarks that run the ledger's own layers.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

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

}  // namespace bench
