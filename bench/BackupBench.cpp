// Backup and restore of a fiscal year of 20,000 ledger lines with the
// category, account and card files, headless, each alternated with zip and
// unzip of the same files. The backup copies the files aside, packs them and
// copies the archive to the backup folder, where it becomes final only once
// it and its folder are on the disk; its reference zips the same files into a
// name beside the final one, syncs that archive, renames it into place and
// syncs the folder: a zip left unsynced times a backup that a power cut can
// still take away. The restore is timed beside the least a
// restore that survives a power cut must do. The restore unpacks the
// archive, opens every record file, and replaces the year's files all at
// once behind an intent record, each file on the disk before the switch.
// Its reference unzips the same files into a new folder, syncs each file and
// the folder, renames the folder into place and syncs its parent: without
// the syncs a power cut could leave the restored names pointing at empty
// files, so a reference that skips them times a job that is not done.
#include <fcntl.h>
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
#include "platform/records/RecordManager.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLines = 20000;
constexpr double kBackupGoal = 1.2;
constexpr double kRestoreGoal = 1.5;
constexpr int kRounds = bench::kSteadyPairs;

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

void syncPath(const std::filesystem::path& path, bool folder, bool& ok) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    ok = fd >= 0 && ::fsync(fd) == 0 && ok;
    if (fd >= 0) ::close(fd);
}

// The archive unzipped into a folder of its own, each file and the folder
// synced, the folder renamed to its final name and that name synced.
bool restoreDurably(const std::string& unzipInto, const std::filesystem::path& unpacked,
                    const std::filesystem::path& restored) {
    bool ok = std::system((unzipInto + " '" + unpacked.string() + "'").c_str()) == 0;
    for (const auto& e : std::filesystem::directory_iterator(unpacked))
        syncPath(e.path(), false, ok);
    syncPath(unpacked, true, ok);
    std::error_code ec;
    std::filesystem::rename(unpacked, restored, ec);
    syncPath(restored.parent_path(), true, ok);
    return ok && !ec;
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
    const std::string zipPart = zip + ".part";
    const std::string zipCommand = "rm -f '" + zipPart + "' && zip -q -j '" + zipPart + "'" + files;
    // The zip made durably, as the backup's archive is.
    const auto zipDurably = [&] {
        bool ok = std::system(zipCommand.c_str()) == 0;
        syncPath(zipPart, false, ok);
        std::error_code ec;
        std::filesystem::rename(zipPart, zip, ec);
        syncPath(std::filesystem::path(zip).parent_path(), true, ok);
        return ok && !ec;
    };
    const std::string unzipInto = "unzip -q -o '" + zip + "' -d";

    const lifecycle::BackupRequest request{1, "bench", 2002, (root / "saved").string()};
    bool right = true;
    bool zipped = true;
    const bench::Pairs backups = bench::TimePairs(
        kRounds, kBackupGoal,
        [&] {
            right = lifecycle::MakeBackupArchive(request) &&
                    lifecycle::CopyBackupArchive(request) && right;
        },
        [&] { zipped = zipDurably() && zipped; });
    // Each round starts with the ledger gone and ends with both results read
    // back, outside the times.
    const lifecycle::RecoveryRequest recovery{lifecycle::BackupArchivePath(request), "LZH", 2002, 1,
                                              false};
    bench::Pairs restores;
    for (int round = 0; round < kRounds || (round < bench::kMostPairs * kRounds &&
                                            bench::Unsteady(restores, kRestoreGoal));
         ++round) {
        std::filesystem::remove(ledger);
        const std::string n = std::to_string(round);
        const auto restore = [&] {
            right = lifecycle::RestoreBackupArchive(recovery) && right;
            lifecycle::FinishRecovery(recovery, "bench", {});
        };
        const auto reference = [&] {
            zipped = restoreDurably(unzipInto, root / ("plain/unpack" + n),
                                    root / ("plain/restored" + n)) &&
                     zipped;
        };
        const bool programFirst = round % 2 == 0;
        const bench::Sample first = bench::Measure([&] { programFirst ? restore() : reference(); });
        const bench::Sample second =
            bench::Measure([&] { programFirst ? reference() : restore(); });
        restores.add(programFirst ? first : second, programFirst ? second : first);
        right = right && bytesOf(ledger) == original;
        zipped = zipped &&
                 bytesOf((root / ("plain/restored" + n + "/suitou02.dat")).string()) == original;
    }

    std::printf("%zu bytes of ledger, %zu files\n", original.size(), list.size());
    const bool backupMet =
        bench::Report("backup", "backup archive made and copied",
                      "zip of the same files, synced and renamed into place", backups, kBackupGoal);
    const bool restoreMet = bench::Report("restore", "restore of the archive",
                                          "unzip of the same files, synced and renamed into place",
                                          restores, kRestoreGoal);
    lifecycle::ClearFolder(lifecycle::BackupWorkFolder());
    std::filesystem::remove_all(root);
    if (!right || !zipped) {
        bench::ReportWrong("backup",
                           !right ? "the restored ledger differs" : "the reference failed");
        return 1;
    }
    return backupMet && restoreMet ? 0 : 1;
}
