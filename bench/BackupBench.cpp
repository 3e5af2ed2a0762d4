// Backup and restore of a fiscal year of 20,000 ledger lines with the
// category, account and card files, headless: beside each, the plain copy of
// the same files. Goal: the backup (archive made and copied) and the restore
// (unpacked, every record file opened, files replaced) each under 2 s.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Date.h"
#include "platform/forms/TestDriver.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"

namespace {

constexpr int kLines = 20000;
constexpr double kGoal = 2.0;

void writeYear(uint32_t seed) {
    data::OpenSuitou();
    btr::beginTransaction();
    std::vector<int16_t> seqOfDay(366, 0);
    for (int i = 0; i < kLines; ++i) {
        data::SuitouLine line;
        const int day = static_cast<int>(bench::NextRandom(seed) % 365);
        line.date = rt::DateSerial(2002, 4, 1) + day;
        line.seqNo = ++seqOfDay[day];
        line.kind = static_cast<int16_t>(bench::NextRandom(seed) % 2);
        line.code1 = static_cast<int16_t>(1 + bench::NextRandom(seed) % 20);
        line.amount = static_cast<int32_t>(bench::NextRandom(seed) % 50000);
        line.kouzaCode = static_cast<int16_t>(bench::NextRandom(seed) % 4);
        line.cashFlg = line.kouzaCode == 0 ? 1 : 0;
        line.bikou = "メモ" + std::to_string(i % 97);
        data::WriteSuitou(line);
    }
    btr::endTransaction();
    data::CloseSuitou();
    data::gNendo = 2002;
    data::OpenStart();
    data::SetCodeKey(data::gStartBlk, 0, 2002);
    data::PackStart(data::StartRec{2002, 2002, 4, 1}, data::gStartBlk.Rec);
    data::WriteStart();
    data::CloseStart();
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("backup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "kakeibo/kakeibo1");
    std::filesystem::create_directories(root / "saved");
    std::filesystem::create_directories(root / "plain");
    data::gDataPath = root.string() + "/";
    data::gKakeiPath = "kakeibo/";
    data::gKakeiboPath = shell::KakeiboFolder(1);
    data::gNendo = 2002;
    writeYear(4242);
    for (const char* name : {"himoku.dat", "kouza.dat", "credit.dat"})
        std::filesystem::copy_file(data::gKakeiboPath + "start02.dat", data::gKakeiboPath + name);
    const std::vector<std::string> list = lifecycle::SetBackupFileList(2002);
    const std::string ledger = data::gKakeiboPath + "suitou02.dat";
    const std::string original = bytesOf(ledger);

    auto t0 = std::chrono::steady_clock::now();
    lifecycle::CopyBackupFiles(list, data::gKakeiboPath, (root / "plain").string());
    const double plain = bench::seconds(t0);

    const lifecycle::BackupRequest request{1, "bench", 2002, (root / "saved").string()};
    t0 = std::chrono::steady_clock::now();
    bool right = lifecycle::MakeBackupArchive(request) && lifecycle::CopyBackupArchive(request);
    const double backup = bench::seconds(t0);

    std::filesystem::remove(ledger);
    t0 = std::chrono::steady_clock::now();
    right = right && lifecycle::RestoreBackupArchive(
                         {lifecycle::BackupArchivePath(request), "LZH", 2002, 1, false});
    const double restore = bench::seconds(t0);
    right = right && bytesOf(ledger) == original;

    std::printf("plain copy of the year's files (%zu bytes of ledger): %.3f s\n", original.size(),
                plain);
    std::printf("backup of %d lines: %.3f s (%.1f x the copy), goal %.1f s: %s\n", kLines, backup,
                backup / plain, kGoal, backup < kGoal ? "met" : "MISSED");
    std::printf("restore of %d lines: %.3f s (%.1f x the copy), goal %.1f s: %s\n", kLines, restore,
                restore / plain, kGoal, restore < kGoal ? "met" : "MISSED");
    lifecycle::ClearFolder(lifecycle::BackupWorkFolder());
    std::filesystem::remove_all(root);
    if (!right) {
        std::printf("wrong result: the restored ledger differs\n");
        return 1;
    }
    return 0;
}
