/*
 * Runs the jobs that write a test ledger and tells which record files they touch. The files come
 * either from a table of names per kind of write or from a trial run in a forked child whose
 * changes on disk are undone. Another process can hold one of those files locked until it is
 * released. Backup, restore and takeover work through the data paths in data:: and need a
 * registry, which they create if there is none. The old installation must be made before it is
 * taken over. Records and archive bytes can then be read back for comparison.
 */
#include "tests/cashbook/RandomLedgerJobs.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basNewBK.h"
#include "lifecycle/basVerUp.h"
#include "platform/forms/Types.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/HeldFile.h"
#include "tests/support/Ledgers.h"
#include "tests/support/QuickWrites.h"
#include "tests/support/TempFolder.h"

namespace cashtest {
namespace randomjobs {

namespace fs = std::filesystem;

static std::string lowered(std::string s) {
    // The characters pass as unsigned char because tolower is undefined for negative values, which
    // the bytes of a Japanese file name can give.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The year as it stands in file names, zero padded: 2002 gives "02", and the year after 1999 gives
// "00".
static std::string twoDigitsOf(int16_t nendo) {
    const int yy = nendo % 100;
    return std::string(1, static_cast<char>('0' + yy / 10)) + static_cast<char>('0' + yy % 10);
}

// Gives the full paths, sorted, of the files that the kind of write may touch and that exist in
// the ledger now. A file the job would newly create is not in the result, and a folder that cannot
// be read gives an empty one. For CashBook in 2002 the names run from suitou02 to bunkat03.
std::vector<std::string> RecordFilesWritten(Writes kind, const std::string& ledger, int16_t nendo) {
    const std::string yy = twoDigitsOf(nendo);
    const std::string next = twoDigitsOf(static_cast<int16_t>(nendo + 1));
    // A save of the year's lines refreshes the card bills and the next year's
    // carried instalments too.
    const std::vector<std::string> lines = {"suitou" + yy, "bunkat" + yy,   "suirev" + yy,
                                            "revo" + yy,   "suitou" + next, "bunkat" + next};
    std::vector<std::string> names;
    switch (kind) {
        case Writes::CashBook:
        case Writes::BankBook:
        case Writes::Statement:
            names = lines;
            break;
        case Writes::Automatic:
            names = lines;
            names.push_back("jidou");
            break;
        case Writes::Slip:
            names = lines;
            names.push_back("kyuyo" + yy);
            break;
        case Writes::YearEnd:
            // The year-end job is listed with the next year's files alone; the closing year's are
            // not among them.
            names = {"suitou" + next, "bunkat" + next, "zan" + next,   "start" + next,
                     "revo" + next,   "suirev" + next, "suisub" + next};
            break;
        case Writes::Backup:
            break;
        case Writes::Restore:
            // The backup list carries full file names. Other extensions are dropped and ".dat" is
            // cut off, because the match below puts it back.
            for (const std::string& n : BackedUpNames(nendo))
                if (n.ends_with(".dat")) names.push_back(n.substr(0, n.size() - 4));
            break;
        case Writes::TakeOver: {
            std::error_code ec;
            // A takeover replaces the whole ledger, so every .dat file found there counts.
            for (const auto& e : fs::directory_iterator(ledger, ec)) {
                const std::string n = lowered(e.path().filename().string());
                if (n.ends_with(".dat")) names.push_back(n.substr(0, n.size() - 4));
            }
            break;
        }
    }
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ledger, ec)) {
        const std::string n = lowered(e.path().filename().string());
        // Names are compared in lower case, but the path is kept as it is spelled on disk.
        for (const std::string& want : names)
            if (n == want + ".dat") out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Finds the written files by running the step for real in a child process and noting which files
// were synced. The fork keeps the step's changes in memory away from the caller, and the folders
// under root are put back afterwards. Plain files lying directly in root are not copied, so a step
// must not change those.
std::vector<std::string> RecordFilesWrittenBy(const std::function<void()>& step,
                                              const std::string& root, const std::string& ledger) {
    // The step changes the data root, the backups and the switch folders: a
    // copy of each is put back.
    const std::string aside = root + "/probe";
    std::error_code ec;
    fs::remove_all(aside, ec);
    fs::create_directories(aside);
    std::vector<std::string> kept;
    // The copies lie under root themselves, so "probe" is skipped here and below. Otherwise it
    // would be copied into itself, or removed before the originals are back.
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.is_directory() && e.path().filename() != "probe") {
            const std::string name = e.path().filename().string();
            fs::copy(e.path(), aside + "/" + name, fs::copy_options::recursive, ec);
            kept.push_back(name);
        }
    const std::string listFile = aside + "/written.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        const testsupport::ProgramWrites writes;
        // Installed in the child only, so the caller's own database access goes on as before.
        btrtest::installFaultVfs({0, -1, true});
        step();
        {
            // The inner block closes the stream and so writes it out; _exit runs no destructors
            // and would lose buffered names.
            std::ofstream out(listFile);
            for (const std::string& f : btrtest::faultSyncedFiles()) out << f << '\n';
        }
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    std::vector<std::string> synced;
    {
        // If the child died before writing the list, the file does not open and the result is
        // empty.
        std::ifstream in(listFile);
        for (std::string line; std::getline(in, line);) synced.push_back(line);
    }
    // The paths are collected before anything is removed, so the folder is not changed while it is
    // being read. Folders that the step created are in this list too and go with the rest.
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.is_directory() && e.path().filename() != "probe") made.push_back(e.path());
    for (const fs::path& p : made) fs::remove_all(p, ec);
    for (const std::string& name : kept) fs::rename(aside + "/" + name, root + "/" + name, ec);
    fs::remove_all(aside, ec);
    std::vector<std::string> out;
    // Checked against the restored ledger, so a file that only the step created is left out. Paths
    // are compared as text: ledger must be spelled the way the program opens its files.
    for (const auto& e : fs::directory_iterator(ledger, ec)) {
        const std::string path = e.path().string();
        if (lowered(path).ends_with(".dat") &&
            std::find(synced.begin(), synced.end(), path) != synced.end())
            out.push_back(path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Starts a process that takes the write lock on a record file and sits on it until ReleaseHolder
// ends it. Returns its process number, or -1 if there is no pipe or the fork fails.
pid_t HoldRecordFile(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the step
        ::close(ready[0]);
        sqlite3* db = nullptr;
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. The transaction is never committed; it ends with the process.
        const bool held =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char byte = held ? 1 : 0;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child has tried for the lock or has died, so the caller does not run ahead
    // of the attempt.
    if (::read(ready[0], &byte, 1) != 1) byte = 0;
    ::close(ready[0]);
    return pid;
}

void ReleaseHolder(pid_t holder) {
    // Covers a holder that never started. It must come before the kill: -1 would signal every
    // process the user may signal, and 0 the whole process group. Waiting afterwards makes sure
    // the process, and its lock, are gone on return.
    if (holder <= 0) return;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

// Registers the ledger as number 1 only when there is no registry file. An existing registry stays
// as it is, whatever ledgers it names.
void EnsureListed(const std::string& ledgerName) {
    if (!fs::exists(data::gDataPath + data::gKakeiPath + "kankyou.dat"))
        testsupport::RegisterLedger(1, ledgerName, true);
}

// The archive's path follows from this request, so making, reading and restoring a backup all
// build it here and meet at the same file.
static lifecycle::BackupRequest backupOf(int16_t nendo, const std::string& ledgerName,
                                         const std::string& folder) {
    return lifecycle::BackupRequest{1, lifecycle::FncFileNameChg(ledgerName), nendo, folder};
}

bool BackUp(int16_t nendo, const std::string& ledgerName, const std::string& folder) {
    EnsureListed(ledgerName);
    fs::create_directories(folder);
    const lifecycle::BackupRequest request = backupOf(nendo, ledgerName, folder);
    // The copy into the folder is tried only once the archive has been made; both must succeed.
    return lifecycle::MakeBackupArchive(request) && lifecycle::CopyBackupArchive(request);
}

// A missing archive gives an empty string, so a caller can compare before and after without
// checking for the file.
std::string ArchiveBytes(int16_t nendo, const std::string& ledgerName, const std::string& folder) {
    const std::string path = lifecycle::BackupArchivePath(backupOf(nendo, ledgerName, folder));
    return fs::exists(path) ? testsupport::ReadWhole(path) : std::string();
}

// Two stages: the archive is unpacked first, and only if that worked does the recovery finish.
// True means that the program switched to the restored ledger.
bool Restore(int16_t nendo, const std::string& ledgerName, const std::string& folder) {
    EnsureListed(ledgerName);
    const lifecycle::RecoveryRequest r{
        lifecycle::BackupArchivePath(backupOf(nendo, ledgerName, folder)), "LZH", nendo, 1, false};
    if (!lifecycle::RestoreBackupArchive(r)) return false;
    return lifecycle::FinishRecovery(r, ledgerName, {}).switched;
}

// Builds an old installation from the present ledger: its files go to data/k1 under oldRoot, next
// to a registry with one entry. What oldRoot held before is removed, since copy_file does not
// overwrite.
void MakeOldInstallation(const std::string& ledger, const std::string& oldRoot) {
    std::error_code ec;
    fs::remove_all(oldRoot, ec);
    const std::string folder = oldRoot + "/data/k1";
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(ledger))
        if (e.is_regular_file())
            fs::copy_file(e.path(), folder + "/" + e.path().filename().string());
    // The old registry, written where the current one would be for a moment.
    const std::string dataPath = data::gDataPath;
    const std::string kakeiPath = data::gKakeiPath;
    // The registry's path is built from these two globals. They must be changed before it is
    // opened and set back only after it is closed, or the entry would land in the current
    // registry.
    data::gDataPath = oldRoot + "/";
    data::gKakeiPath = "";
    data::KankyouRec rec;
    rec.current = 1;
    rec.kakeiNo = 1;
    rec.pass = "    ";
    // TakenOver looks for this name to tell that the old ledger has arrived.
    rec.name = "旧家計簿";
    rec.folder = folder;
    data::OpenKankyou();
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    data::WriteKankyou();
    data::CloseKankyou();
    data::gDataPath = dataPath;
    data::gKakeiPath = kakeiPath;
}

// Attended, the run counts as done only if the closing message appeared and no box but the job's
// own two did. Unattended, no answers are queued and the result is true without a check; TakenOver
// can tell what came of it.
bool TakeOver(const std::string& oldRoot, forms::TestDriver& driver, bool unattended) {
    EnsureListed("家族");
    // The driver keeps the boxes of earlier steps too, so only those from this position on are
    // judged.
    const std::size_t before = driver.shownBoxes().size();
    if (!unattended) {
        driver.expectBox(forms::kYes, "今の家計簿のデータはすべて削除され");
        driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
    }
    lifecycle::SubDataVerUp(oldRoot, 3);
    if (unattended) return true;
    const std::vector<forms::ShownBox>& shown = driver.shownBoxes();
    bool done = false;
    for (std::size_t b = before; b < shown.size(); ++b) {
        if (!IsJobsOwnBox(shown[b].prompt)) return false;
        done = done || shown[b].prompt.find("終了しました") != std::string::npos;
    }
    return done;
}

bool TakenOver() {
    bool done = false;
    // The name is searched for within the field, so padding around it does not matter. The number
    // must be 1 as well, the place the takeover fills.
    for (const data::KankyouRec& r : data::ReadKankyouList())
        done = done || (r.kakeiNo == 1 && r.name.find("旧家計簿") != std::string::npos);
    return done;
}

bool IsJobsOwnBox(const std::string& prompt) {
    return prompt.find("データの引継ぎを実行しますか") != std::string::npos ||
           prompt.find("データの引継ぎが終了しました") != std::string::npos;
}

// Reads the records of a folder by lower-case file name. An empty names list means all files, and
// a missing folder gives an empty map. Entries in names must be in lower case to match.
std::map<std::string, std::vector<std::string>> Records(const std::string& folder,
                                                        const std::vector<std::string>& names) {
    std::map<std::string, std::vector<std::string>> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (auto& [file, records] : testsupport::RecordsIn(folder)) {
        const std::string name = lowered(file);
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
        // The entry is made even for a file without records, so an empty file differs from an
        // absent one. Names that differ only in case are joined under one key.
        std::vector<std::string>& kept = out[name];
        kept.insert(kept.end(), records.begin(), records.end());
    }
    return out;
}

std::vector<std::string> BackedUpNames(int16_t nendo) {
    return lifecycle::SetBackupFileList(nendo);
}

}  // namespace randomjobs
}  // namespace cashtest
