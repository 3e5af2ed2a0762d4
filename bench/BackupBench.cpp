// Backup and restore of a fiscal year of 20,000 ledger lines with the
// category, account and card files, headless, each alternated with zip and
// unzip of the same files: the archive made and copied to the backup folder
// beside zip writing its archive there; the restore (unpacked, every record
// file opened, files replaced) beside unzip unpacking that archive.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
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
constexpr double kGoal = 1.5;
constexpr int kRounds = 5;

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
    testsupport::WriteYearStart(2002);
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
    // The restore checks each file's record layout, so these are the real files.
    categories::OpenHimoku(data::gKakeiboPath);
    categories::CloseHimoku();
    data::OpenKouza();
    data::CloseKouza();
    data::OpenCredit();
    data::CloseCredit();
    const std::vector<std::string> list = lifecycle::SetBackupFileList(2002);
    const std::string ledger = data::gKakeiboPath + "suitou02.dat";
    const std::string original = bytesOf(ledger);

    const std::string zip = (root / "plain/year.zip").string();
    std::string files;
    for (const std::string& name : list) files += " '" + data::gKakeiboPath + name + "'";
    const std::string zipCommand = "rm -f '" + zip + "' && zip -q -j '" + zip + "'" + files;
    const std::string unzipCommand =
        "unzip -q -o '" + zip + "' -d '" + (root / "plain/restored").string() + "'";

    const lifecycle::BackupRequest request{1, "bench", 2002, (root / "saved").string()};
    bool right = true;
    bool zipped = true;
    const bench::Pairs backups = bench::TimePairs(
        kRounds,
        [&] {
            right = lifecycle::MakeBackupArchive(request) &&
                    lifecycle::CopyBackupArchive(request) && right;
        },
        [&] { zipped = std::system(zipCommand.c_str()) == 0 && zipped; });
    const bench::Pairs restores = bench::TimePairs(
        kRounds,
        [&] {
            std::filesystem::remove(ledger);
            const lifecycle::RecoveryRequest recovery{lifecycle::BackupArchivePath(request), "LZH",
                                                      2002, 1, false};
            right = lifecycle::RestoreBackupArchive(recovery) && right;
            lifecycle::FinishRecovery(recovery, "bench", {});
            right = right && bytesOf(ledger) == original;
        },
        [&] { zipped = std::system(unzipCommand.c_str()) == 0 && zipped; });

    std::printf("%zu bytes of ledger, %zu files\n", original.size(), list.size());
    const bool backupMet = bench::Report("backup", "backup archive made and copied",
                                         "zip of the same files", backups, kGoal);
    const bool restoreMet = bench::Report("restore", "restore of the archive",
                                          "unzip of the same files", restores, kGoal);
    lifecycle::ClearFolder(lifecycle::BackupWorkFolder());
    std::filesystem::remove_all(root);
    if (!right || !zipped) {
        bench::ReportWrong("backup", !right ? "the restored ledger differs" : "zip failed");
        return 1;
    }
    return backupMet && restoreMet ? 0 : 1;
}
