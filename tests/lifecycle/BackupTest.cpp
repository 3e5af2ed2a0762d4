// The archive names and information line, and the backup, recovery and CSV
// runs on real ledger folders.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "accounts/basRevoFile.h"
#include "data/basSuitouFile.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Paths.h"
#include "tests/lifecycle/BackupFixture.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/FileSizeCap.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"
#include "tests/support/Lzh.h"
#include "tests/support/Zip.h"

namespace {

using lifecycle::BackupInfo;
using lifecycletest::BackupTest;

TEST(BackupNames, FileNameFormIsHalfWidthWithFullWidthStandIns) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"家族", "家族"},
        {"A/B:C", "A／B：C"},
        {"ＡＢＣ", "ABC"},
        {"a\\b*c?d\"e<f>g|h", "a￥b＊c？d＂e＜f＞g｜h"},
        {"カード　家計", "ｶｰﾄﾞ 家計"},
        {"a，b", "a,b"},
    };
    for (const Case& c : cases) EXPECT_EQ(lifecycle::FncFileNameChg(c.name), c.expected) << c.name;
    EXPECT_EQ(lifecycle::BackupArchiveName(2002, "A／B：C"), "家計2002(A／B：C).lzh");
}

TEST(BackupNames, InformationLineIsReadFieldByField) {
    struct Case {
        const char* line;
        const char* name;
        int y, m, d;
        const char* what;
    } cases[] = {
        {"家族,2002,4,1,2002", "家族", 2002, 4, 1, "as written"},
        {"x,1899,4,1,2002", "x", 2002, 4, 1, "a year before 1900 gives the fiscal year"},
        {"x,2002,13,1,2002", "x", 2002, 1, 1, "no month 13"},
        {"x,2002,4", "x", 2002, 4, 1, "missing fields keep their defaults"},
        {"x,2002,,15,2002", "x", 2002, 1, 15, "an empty month"},
        {"x", "x", 2002, 1, 1, "only the name"},
        {" 家族 ,2001,10,5,2002", "家族", 2001, 10, 5, "blanks around the name"},
        {"x,2002,2,31,2002", "x", 2002, 3, 3, "a day past the month's end rolls on"},
        {"a,b,2002,4,1,2002", "a,b", 2002, 4, 1, "a comma in the name keeps the numbers"},
        {"a,b,c,2001,12,24,2002", "a,b,c", 2001, 12, 24, "two commas in the name"},
        {"", "", 2002, 1, 1, "an empty line"},
    };
    for (const Case& c : cases) {
        const BackupInfo info = lifecycle::ParseBackupInfoLine(c.line, 2002);
        EXPECT_EQ(info.name, c.name) << c.what;
        EXPECT_EQ(info.year, c.y) << c.what;
        EXPECT_EQ(info.month, c.m) << c.what;
        EXPECT_EQ(info.day, c.d) << c.what;
    }
    EXPECT_EQ(lifecycle::BackupInfoLine("家族", 2002, 4, 1, 2002),
              rt::toCp932("家族,2002,4,1,2002") + "\r\n");
}

TEST(BackupNames, ArchiveEntriesAndFolderLabels) {
    const std::string entry = lifecycle::ArchiveListEntry("家計2002(家族).lzh");
    EXPECT_EQ(entry, "家計2002(家族).lzh 　");
    EXPECT_EQ(lifecycle::EntryFileName(entry), "家計2002(家族).lzh");
    EXPECT_EQ(lifecycle::EntryYear(entry), 2002);
    EXPECT_EQ(lifecycle::EntryKind(entry), "LZH");
    EXPECT_EQ(lifecycle::EntryKind(lifecycle::ArchiveListEntry("家計2003.Zip")), "ZIP");
    EXPECT_EQ(lifecycle::EntryYear(lifecycle::ArchiveListEntry("家計(家族).lzh")), 0);
    EXPECT_EQ(lifecycle::EntryYear(lifecycle::ArchiveListEntry("家計20x2.lzh")), 0);
    EXPECT_EQ(lifecycle::FncKakeiMark("backup2002.lzh"), "");

    struct Case {
        std::string path, folder, shown;
    } cases[] = {
        {"/home/user/backup/", "/home/user/backup", "/home/user/backup"},
        {"/" + std::string(24, 'a'), "/" + std::string(24, 'a'), "/" + std::string(24, 'a')},
        {"/" + std::string(25, 'a'), "/" + std::string(25, 'a'), "/aa.../" + std::string(22, 'a')},
        {"/home/user/Documents and Settings/My Documents/backup",
         "/home/user/Documents and Settings/My Documents/backup", "/ho.../My Documents/backup"},
        // Characters count, not bytes.
        {"/home/user/家計簿の控え/二〇〇二年/", "/home/user/家計簿の控え/二〇〇二年",
         "/home/user/家計簿の控え/二〇〇二年"},
    };
    for (const Case& c : cases) {
        const lifecycle::DirLabel label = lifecycle::SetDirLabel(c.path);
        EXPECT_EQ(label.folder, c.folder) << c.path;
        EXPECT_EQ(label.shown, c.shown) << c.path;
    }
}

class BackupRuns : public BackupTest {
  protected:
    BackupRuns() {
        addKakeibo(1, "家族", true);
        makeYear(1, 2002, 4, someLines());
        std::filesystem::create_directories(archivesFolder());
    }
    lifecycle::BackupRequest request() const { return {1, "家族", 2002, tmp.dir() + "/saved"}; }
    std::string backUp() {
        EXPECT_TRUE(lifecycle::MakeBackupArchive(request()));
        EXPECT_TRUE(lifecycle::CopyBackupArchive(request()));
        return lifecycle::BackupArchivePath(request());
    }
    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static std::vector<std::string> yearFiles() {
        return {"himoku.dat", "kouza.dat", "credit.dat", "suitou02.dat"};
    }
    std::vector<std::string> names(int n) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(ledgerFolder(n)))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::map<std::string, std::string> snapshot(int n) const {
        std::map<std::string, std::string> files;
        // Names in lower case: a restore writes the archive's spelling.
        for (const auto& e : std::filesystem::directory_iterator(ledgerFolder(n)))
            if (e.is_regular_file())
                files[lower(e.path().filename().string())] = bytesOf(e.path().string());
        return files;
    }
};

TEST_F(BackupRuns, ArchiveHoldsTheYearAndItsInformationLineAndLhasaReadsIt) {
    const std::string path = backUp();
    EXPECT_EQ(path, archivesFolder() + "家計2002(家族).lzh");
    ASSERT_TRUE(exists(path));
    EXPECT_EQ(bytesOf(ledgerFolder(1) + "2002.tmp"), rt::toCp932("家族,2002,4,1,2002") + "\r\n");

    std::string listing;
    if (FILE* p = ::popen(("lha l '" + path + "' 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) listing += buf;
        ::pclose(p);
    }
    for (const char* name : {"himoku.dat", "kouza.dat", "credit.dat", "suitou02.dat", "2002.tmp"})
        EXPECT_NE(listing.find(name), std::string::npos) << name << "\n" << listing;
    EXPECT_EQ(listing.find("start02.dat"), std::string::npos)
        << "the start file travels in the line";
    const std::string out = tmp / "lhasa/";
    std::filesystem::create_directories(out);
    ASSERT_EQ(std::system(("cd '" + out + "' && lha xq '" + path + "'").c_str()), 0);
    EXPECT_TRUE(sameFile(out + "suitou02.dat", ledgerFolder(1) + "suitou02.dat"));
}

// Links planted where a backup writes its information line and its copy
// point outside the data root: the files they point to stay as they were.
TEST_F(BackupRuns, PlantedLinksAreNeverWrittenThrough) {
    writeText(tmp / "victim", "untouched");
    const std::string copy =
        lifecycle::BackupArchivePath(request()) + std::string(sys::kPartialCopyMark);
    for (const std::string& at : {ledgerFolder(1) + "2002.tmp", copy})
        ASSERT_EQ(::symlink((tmp / "victim").c_str(), at.c_str()), 0) << at;
    const std::string path = backUp();
    EXPECT_EQ(bytesOf(tmp / "victim"), "untouched");
    EXPECT_EQ(bytesOf(ledgerFolder(1) + "2002.tmp"), rt::toCp932("家族,2002,4,1,2002") + "\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(ledgerFolder(1) + "2002.tmp"));
    EXPECT_TRUE(exists(path));
}

// The backup's work folder is the program's own: a link planted as the folder
// or inside it leads nowhere, neither when a backup empties and fills it nor
// when the window clears it on closing.
TEST_F(BackupRuns, ALinkPlantedAsTheWorkFolderIsNeverFollowed) {
    const std::string outside = tmp / "outside";
    writeText(outside + "/suitou02.dat", "victim");
    const auto untouched = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(outside))
            names.push_back(e.path().filename().string() + "=" + bytesOf(e.path().string()));
        return names == std::vector<std::string>{"suitou02.dat=victim"};
    };
    const std::string work = lifecycle::BackupWorkFolder();
    ASSERT_EQ(::symlink(outside.c_str(), work.c_str()), 0);
    const std::string path = backUp();
    EXPECT_TRUE(untouched());
    EXPECT_FALSE(std::filesystem::is_symlink(work));
    const testsupport::TempFolder out("unpacked");
    ASSERT_TRUE(arc::extractLzh(path, out.dir()).ok);
    EXPECT_TRUE(sameFile(out / "suitou02.dat", ledgerFolder(1) + "suitou02.dat"));
    ASSERT_EQ(::symlink(outside.c_str(), (work + "/inner").c_str()), 0);
    lifecycle::ClearFolder(work);
    EXPECT_TRUE(untouched());
    EXPECT_FALSE(exists(work));
}

// A backup folder on another file system than the data root (a USB stick):
// a backup that replaces the archive there succeeds, holds the ledger as it
// is now, and leaves nothing for the next start.
TEST_F(BackupRuns, ABackupReplacesAnArchiveOnAnotherFileSystem) {
    // /dev/shm, or the build tree where the scratch folders are on /dev/shm.
    struct stat here {};
    ASSERT_EQ(::stat(tmp.dir().c_str(), &here), 0);
    std::string made;
    for (const std::string& candidate :
         {std::string("/dev/shm"),
          std::filesystem::read_symlink("/proc/self/exe").parent_path().string()}) {
        struct stat there {};
        if (::stat(candidate.c_str(), &there) != 0 || there.st_dev == here.st_dev) continue;
        made = candidate + "/lgx-backup-XXXXXX";
        if (::mkdtemp(made.data()) == nullptr) made.clear();
        if (!made.empty()) break;
    }
    if (made.empty())
        GTEST_SKIP() << "neither /dev/shm nor the build tree is another file system than "
                     << tmp.dir();
    struct Gone {
        std::string dir;
        ~Gone() { std::filesystem::remove_all(dir); }
    } gone{made};
    lifecycle::BackupRequest r = request();
    r.folder = made;
    std::int16_t seq = 9;
    for (const char* bikou : {"先", "後"}) {
        SCOPED_TRACE(bikou);
        makeYear(1, 2002, 4, {{2002, 6, 1, seq++, 1, 1, 0, 0, 500, "", bikou}});
        closeAll();
        ASSERT_TRUE(lifecycle::MakeBackupArchive(r));
        ASSERT_TRUE(lifecycle::CopyBackupArchive(r));
        const testsupport::TempFolder out("unpacked");
        ASSERT_TRUE(arc::extractLzh(lifecycle::BackupArchivePath(r), out.dir()).ok);
        EXPECT_TRUE(sameFile(out / "suitou02.dat", ledgerFolder(1) + "suitou02.dat"));
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(made))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"家計2002(家族).lzh"});
        EXPECT_FALSE(exists(lifecycle::SwitchWorkFolder("backup")));
    }
}

TEST_F(BackupRuns, YearWithoutStartRecordIsSavedAsStartingOnNewYearsDay) {
    makeYear(1, 2003, 4, {});
    std::filesystem::remove(ledgerFolder(1) + "start03.dat");
    lifecycle::BackupRequest r = request();
    r.yyyy = 2003;
    ASSERT_TRUE(lifecycle::MakeBackupArchive(r));
    EXPECT_EQ(bytesOf(ledgerFolder(1) + "2003.tmp"), rt::toCp932("家族,2003,1,1,2003") + "\r\n");
}

// A read that fails under the backup or the CSV export (a disk whose sectors
// can no longer be read) ends the program with the one box that says so:
// neither job goes on to make an archive or a file of what it could not read,
// and the last good archive stays.
TEST_F(BackupRuns, AFailedReadStopsTheBackupAndTheCsvAtTheirOneBox) {
    const std::string archive = backUp();
    const std::string saved = bytesOf(archive);
    const std::string csv = tmp / "year.csv";
    const std::pair<const char*, std::function<bool()>> jobs[] = {
        {"backup",
         [&] {
             return lifecycle::MakeBackupArchive(request()) &&
                    lifecycle::CopyBackupArchive(request());
         }},
        {"csv",
         [&] {
             data::gKakeiboPath = ledgerFolder(1);
             return lifecycle::SubCsvOut(csv, 2002);
         }},
    };
    for (const auto& [name, run] : jobs) {
        SCOPED_TRACE(name);
        const std::size_t before = driver.shownBoxes().size();
        driver.expectBox(forms::kOK);
        btrtest::installFaultVfs({});
        btrtest::failReadsFrom(1);
        bool done = true;
        const int ended = driver.endsProgram([&] { done = run(); });
        btrtest::failReadsFrom(0);
        btrtest::uninstallFaultVfs();
        lifecycle::SubFileClose();
        closeAll();
        data::ResetFatalEnd();
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(done) << "the job went on after the end";
        EXPECT_EQ(driver.shownBoxes().size() - before, 1u);
    }
    EXPECT_TRUE(bytesOf(archive) == saved) << "the last good archive was replaced";
    EXPECT_FALSE(exists(csv));
}

TEST_F(BackupRuns, RestoringIntoTheSameLedgerBringsTheYearBack) {
    const auto before = snapshot(1);
    const std::string path = backUp();
    // The household goes on writing, then wants the saved year back; a file
    // lost meanwhile comes back under the program's own name.
    makeYear(1, 2002, 4, {{2002, 6, 1, 1, 1, 1, 0, 0, 500, "", "後から"}});
    ASSERT_NE(snapshot(1).at("suitou02.dat"), before.at("suitou02.dat"));
    std::filesystem::remove(ledgerFolder(1) + "Kouza.dat");
    writeText(ledgerFolder(1) + "2002.tmp", "the ledger's own line\r\n");
    lifecycle::RecoveryRequest r{path, "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    int asked = 0;
    const lifecycle::RecoverySettings s =
        lifecycle::FinishRecovery(r, "家族", [&](lifecycle::RecoverySettings& got) {
            ++asked;
            EXPECT_FALSE(got.nameEditable);
            EXPECT_EQ(got.name, "家族");
            EXPECT_EQ(rt::DateSerial(got.year, got.month, got.day), rt::DateSerial(2002, 4, 1));
        });
    EXPECT_EQ(asked, 1);
    const auto after = snapshot(1);
    for (const std::string& f : yearFiles()) EXPECT_EQ(after.at(f), before.at(f)) << f;
    EXPECT_TRUE(exists(ledgerFolder(1) + "Kouza.dat"));
    EXPECT_FALSE(exists(ledgerFolder(1) + "kouza.dat"));
    EXPECT_EQ(bytesOf(ledgerFolder(1) + "2002.tmp"), "the ledger's own line\r\n");
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_EQ(s.month, 4);
}

// A ledger file damaged past use is what a restore is for: the hold that
// keeps the files from other programs' writes finds nothing to hold in it,
// and the saved year comes back over it.
TEST_F(BackupRuns, ARestoreReplacesADamagedFile) {
    const auto before = snapshot(1);
    const std::string path = backUp();
    closeAll();
    writeText(ledgerFolder(1) + "suitou02.dat", std::string(8192, 'x'));
    lifecycle::RecoveryRequest r{path, "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    EXPECT_TRUE(lifecycle::FinishRecovery(r, "家族", {}).switched);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_TRUE(snapshot(1).at("suitou02.dat") == before.at("suitou02.dat"));
}

// The cash book's revolving links travel with the year: restored, every
// revolving purchase stands on its link again. An archive made before they
// travelled still restores.
TEST_F(BackupRuns, TheRevolvingLinksComeBackWithTheYear) {
    accounts::RegisterAccountFiles();
    data::gKakeiboPath = ledgerFolder(1);
    data::gNendo = 2002;
    accounts::OpenSuiRev();
    accounts::SuiRevCur = accounts::SuiRevData{rt::DateSerial(2002, 5, 1), 1, 1, 1, 0, 0, 1, 3000};
    ASSERT_FALSE(accounts::WriteSuiRev().failed());
    accounts::CloseSuiRev();
    const auto linkFile = [&] { return testsupport::FileNamedIn(ledgerFolder(1), "suirev02.dat"); };
    const std::string links = bytesOf(linkFile());
    const std::string path = backUp();
    // The household goes on: the link is gone from the file.
    std::filesystem::remove(linkFile());
    lifecycle::RecoveryRequest r{path, "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    EXPECT_TRUE(lifecycle::FinishRecovery(r, "家族", {}).switched);
    ASSERT_TRUE(exists(linkFile()));
    EXPECT_EQ(bytesOf(linkFile()), links);

    const std::string suitou = sys::resolvePath(ledgerFolder(1) + "suitou02.dat");
    const std::string older = archivesFolder() + "家計2002(以前).lzh";
    ASSERT_TRUE(arc::createLzh(older, {{"suitou02.dat", suitou}}).ok);
    lifecycle::RecoveryRequest o{older, "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(o));
    EXPECT_TRUE(lifecycle::FinishRecovery(o, "家族", {}).switched);
}

// The restored year's start record cannot be written (another program holds
// the file): the ledger stays as it was instead of taking a year without its
// start, and the failure is told once.
TEST_F(BackupRuns, AStartRecordThatCannotBeWrittenUndoesTheRestore) {
    const std::string path = backUp();
    makeYear(1, 2002, 4, {{2002, 6, 1, 1, 1, 1, 0, 0, 500, "", "後から"}});
    const auto before = snapshot(1);
    lifecycle::RecoveryRequest r{path, "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    sqlite3* other = nullptr;
    driver.expectBox(1);
    lifecycle::RecoverySettings s;
    EXPECT_EQ(driver.endsProgram([&] {
        s = lifecycle::FinishRecovery(r, "家族", [&](lifecycle::RecoverySettings&) {
            const std::string start = data::gKakeiboPath + data::NendoDatName("start", 2002);
            ASSERT_EQ(sqlite3_open(start.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            btr::setBusyTimeoutMs(30);
        });
    }),
              1);
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    if (other != nullptr) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    data::ResetFatalEnd();
    EXPECT_FALSE(s.switched);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    const auto after = snapshot(1);
    for (const std::string& f : yearFiles()) EXPECT_TRUE(after.at(f) == before.at(f)) << f;
}

TEST_F(BackupRuns, RestoringIntoANewLedgerRegistersItWithTheConfirmedNameAndStart) {
    addKakeibo(3, "実家", false);
    const std::string path = backUp();
    ASSERT_EQ(data::FncNewKakeiNo(), 4);
    lifecycle::RecoveryRequest r{path, "LZH", 2002, 4, true};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    lifecycle::FinishRecovery(r, "", [](lifecycle::RecoverySettings& s) {
        EXPECT_TRUE(s.nameEditable);
        EXPECT_EQ(s.name, "家族");
        s.name = "家族の控え";
        s.month = 5;
    });
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 3, 4}));
    ASSERT_TRUE(shell::ReadKakeiInfo(4));
    EXPECT_EQ(rt::Trim(shell::gKakeiboName), "家族の控え");
    EXPECT_EQ(currentMark(), 1);
    for (const std::string& f : yearFiles())
        EXPECT_TRUE(
            sameFile(sys::resolvePath(ledgerFolder(4) + f), sys::resolvePath(ledgerFolder(1) + f)))
            << f;
    // The program's own names, and nothing the archive carried besides.
    EXPECT_EQ(names(4), (std::vector<std::string>{"Credit.dat", "Himoku.dat", "Kouza.dat",
                                                  "nendo.ini", "start02.dat", "suitou02.dat"}));
    EXPECT_EQ(iniValue("年度", "年度", ledgerFolder(4) + "nendo.ini"), "2002");
    data::gKakeiboPath = ledgerFolder(4);
    data::StartRec start;
    data::gNendo = 2002;
    data::OpenStart();
    data::SetCodeKey(data::gStartBlk, 0, 2002);
    data::ReadEqStart();
    ASSERT_EQ(data::gBtrStat, 0);
    start = data::UnpackStart(data::gStartBlk.Rec);
    data::CloseStart();
    EXPECT_EQ(start.year, 2002);
    EXPECT_EQ(start.month, 5);
    EXPECT_EQ(start.day, 1);
}

TEST_F(BackupRuns, TheFirstLedgerOfAnEmptyRegistryBecomesCurrent) {
    const std::string path = backUp();
    std::filesystem::remove(kakeiFolder() + "kankyou.dat");
    std::filesystem::remove_all(ledgerFolder(1));
    lifecycle::RecoveryRequest r{path, "LZH", 2002, data::FncNewKakeiNo(), true};
    ASSERT_EQ(r.kakeiNo, 1);
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    lifecycle::FinishRecovery(r, "", {});
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_EQ(currentMark(), 1);
}

// Each bad archive is refused before the ledger is touched.
TEST_F(BackupRuns, ArchivesThatCannotBeRestoredLeaveTheLedgerAsItWas) {
    const std::string good = backUp();
    const std::string saved = archivesFolder();
    std::string damaged = bytesOf(good);
    damaged[damaged.size() / 2] ^= 0x5A;
    std::ofstream(saved + "家計2002(壊れ).lzh", std::ios::binary) << damaged;
    // A ZIP whose ledger file is not one of our record files.
    const std::string foreign = tmp / "foreign/";
    std::filesystem::create_directories(foreign);
    std::ofstream(foreign + "suitou02.dat", std::ios::binary) << std::string(4096, '\x7f');
    ASSERT_TRUE(
        arc::createLzh(saved + "家計2002(他).lzh", {{"suitou02.dat", foreign + "suitou02.dat"}})
            .ok);
    std::filesystem::copy_file(saved + "家計2002(他).lzh", saved + "家計2002(他).zip");
    writeText(saved + "家計2002(空).zip", "PK\x05\x06" + std::string(18, '\0'));
    // The ledger file twice, its names differing only in letter case.
    ASSERT_TRUE(
        arc::createLzh(saved + "家計2002(大小).lzh",
                       {{"SUITOU02.DAT", foreign + "suitou02.dat"},
                        {"suitou02.dat", sys::resolvePath(ledgerFolder(1) + "suitou02.dat")}})
            .ok);

    const auto before = snapshot(1);
    struct Case {
        const char* file;
        const char* kind;
        const char* message;
    } cases[] = {
        {"家計2002(壊れ).lzh", "LZH", "壊れている"},
        {"家計2002(他).zip", "ZIP", "読め"},  // an LHA archive named .zip
        {"家計2002(他).lzh", "LZH", "家計簿のデータとして読めないファイル"},
        {"家計2002(空).zip", "ZIP", "データがありません"},
        {"家計2002(大小).lzh", "LZH",
         "大文字と小文字だけが違う名前のファイルがあります。\n（SUITOU02.DAT、suitou02.dat）"},
    };
    for (const Case& c : cases) {
        driver.expectBox(forms::kOK, c.message);
        lifecycle::RecoveryRequest r{saved + c.file, c.kind, 2002, 1, false};
        EXPECT_FALSE(lifecycle::RestoreBackupArchive(r)) << c.file;
        EXPECT_EQ(snapshot(1), before) << c.file;
    }
    // A new ledger is not left half made either.
    driver.expectBox(forms::kOK, "壊れている");
    lifecycle::RecoveryRequest r{saved + "家計2002(壊れ).lzh", "LZH", 2002, 2, true};
    EXPECT_FALSE(lifecycle::RestoreBackupArchive(r));
    EXPECT_FALSE(exists(ledgerFolder(2)));
}

// Archives that are not a backup of the year restored: each is refused with
// a message before anything is replaced, the data root byte for byte as it was.
TEST_F(BackupRuns, HostileArchivesLeaveTheDataRootAsItWas) {
    const std::string src = tmp / "hostile/";
    std::filesystem::create_directories(src);
    const std::string l1 = ledgerFolder(1);
    auto file = [&](const std::string& name) { return sys::resolvePath(l1 + name); };
    writeText(src + "2003.tmp", rt::toCp932("家族,2002,4,1,2002") + "\r\n");
    writeText(src + "2002.tmp", rt::toCp932("家族,2002,4,1,2002") + "\r\n");
    const std::string saved = archivesFolder();
    auto make = [&](const std::string& name, const std::vector<arc::Entry>& entries) {
        ASSERT_TRUE(arc::createLzh(saved + name, entries).ok) << name;
    };
    // Year 2002's files and information line under a 2003 name.
    make("家計2003(前年).lzh", {{"suitou02.dat", file("suitou02.dat")},
                                {"himoku.dat", file("himoku.dat")},
                                {"2002.tmp", src + "2002.tmp"}});
    // 2003's names, but the information line says 2002.
    make("家計2003(行).lzh",
         {{"suitou03.dat", file("suitou02.dat")}, {"2003.tmp", src + "2003.tmp"}});
    // A record file of another layout under a ledger file's name.
    make("家計2002(形式).lzh",
         {{"suitou02.dat", file("suitou02.dat")}, {"himoku.dat", file("kouza.dat")}});
    make("家計2002(大).lzh", {{"suitou02.dat", file("suitou02.dat")}});
    // A ledger file that carries SQL of its own: a trigger that would empty
    // the year at its next save.
    const std::string planted = src + "suitou02.dat";
    std::filesystem::copy_file(file("suitou02.dat"), planted);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(planted.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER wipe AFTER INSERT ON btr_rec"
                           " BEGIN DELETE FROM btr_rec; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    make("家計2002(命令).lzh", {{"suitou02.dat", planted}, {"himoku.dat", file("himoku.dat")}});
    struct Case {
        const char* file;
        std::int16_t yyyy;
        std::uint64_t limit;
        const char* message;
    } cases[] = {
        {"家計2003(前年).lzh", 2003, 0, "2002年度のバックアップです"},
        {"家計2003(行).lzh", 2003, 0, "2002年度のバックアップです"},
        {"家計2002(形式).lzh", 2002, 0, "形式の違うファイルがあります。\n（Himoku.dat）"},
        {"家計2002(大).lzh", 2002, 1000, "大きすぎます"},
        {"家計2002(命令).lzh", 2002, 0, "読めないファイルがあります。\n（suitou02.dat）"},
    };
    const killtest::Tree before = killtest::tree(dataRoot(), "");
    for (const Case& c : cases) {
        for (bool newLedger : {false, true}) {
            arc::setExtractLimits(c.limit, 0);
            driver.expectBox(forms::kOK, c.message);
            lifecycle::RecoveryRequest r{saved + c.file, "LZH", c.yyyy,
                                         static_cast<std::int16_t>(newLedger ? 2 : 1), newLedger};
            EXPECT_FALSE(lifecycle::RestoreBackupArchive(r)) << c.file;
            arc::setExtractLimits(0, 0);
            EXPECT_EQ(killtest::tree(dataRoot(), ""), before) << c.file << " " << newLedger;
        }
    }
}

// A restore reads the fiscal year an archive was made of from the last of the
// five fields of its information line; the short line of an older backup
// does not say it, and the year in its second field is the start's.
TEST_F(BackupRuns, ARestoreTakesTheFiscalYearFromItsOwnField) {
    const std::string suitou = sys::resolvePath(ledgerFolder(1) + "suitou02.dat");
    const std::string info = tmp / "info/2002.tmp";
    const std::string archive = archivesFolder() + "家計2002(行).lzh";
    struct Case {
        const char* line;
        bool restored;
        int month;
    } cases[] = {
        {"x,2002,4", true, 4},
        {"a,b,2002,5,1,2002", true, 5},
        {"家族,2002,4,1,2003", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeText(info, std::string(c.line) + "\r\n");
        std::filesystem::remove(archive);
        ASSERT_TRUE(arc::createLzh(archive, {{"suitou02.dat", suitou}, {"2002.tmp", info}}).ok);
        if (!c.restored) driver.expectBox(forms::kOK, "2003年度のバックアップです");
        const lifecycle::RecoveryRequest r{archive, "LZH", 2002, 1, false};
        ASSERT_EQ(lifecycle::RestoreBackupArchive(r), c.restored);
        if (!c.restored) continue;
        const lifecycle::RecoverySettings got = lifecycle::FinishRecovery(r, "家族", {});
        EXPECT_TRUE(got.switched);
        EXPECT_EQ(got.month, c.month);
    }
}

// Only the files a backup is made of come out of an archive: a settings file
// or another year's file beside them stays behind, and an entry whose name
// cannot be read is named rather than losing the rest.
TEST_F(BackupRuns, OnlyTheListedFilesAreTakenFromAnArchive) {
    const std::string src = tmp / "extra/";
    std::filesystem::create_directories(src);
    writeText(src + "nendo.ini", "[年度]\r\n年度=1999\r\n");
    writeText(ledgerFolder(1) + "nendo.ini", "[年度]\r\n年度=2002\r\n");
    const std::string ini = bytesOf(ledgerFolder(1) + "nendo.ini");
    const std::string suitou = sys::resolvePath(ledgerFolder(1) + "suitou02.dat");
    const std::string kept = bytesOf(suitou);
    ASSERT_TRUE(
        arc::createLzh(
            archivesFolder() + "家計2002(余分).lzh",
            {{"suitou02.dat", suitou}, {"nendo.ini", src + "nendo.ini"}, {"suitou01.dat", suitou}})
            .ok);
    lifecycle::RecoveryRequest r{archivesFolder() + "家計2002(余分).lzh", "LZH", 2002, 1, false};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    lifecycle::FinishRecovery(r, "家族", {});
    EXPECT_EQ(bytesOf(ledgerFolder(1) + "nendo.ini"), ini);
    EXPECT_FALSE(exists(ledgerFolder(1) + "suitou01.dat"));
    EXPECT_EQ(bytesOf(suitou), kept);

    // A ZIP of a legacy archiver, and an LHA archive, with one name that is
    // not code page 932.
    const std::string zip = archivesFolder() + "家計2002(名前).zip";
    testsupport::WriteZip(
        zip, {{"suitou02.dat", bytesOf(suitou)}, {"\xff\xfe.dat", bytesOf(suitou)}}, false);
    const std::string lzh = archivesFolder() + "家計2002(名前).lzh";
    testsupport::WriteRawLzh(lzh, {{"テスト.dat", "utf8"}, {"suitou02.dat", bytesOf(suitou)}});
    for (const auto& [path, kind] : {std::pair{zip, "ZIP"}, std::pair{lzh, "LZH"}}) {
        SCOPED_TRACE(kind);
        driver.expectBox(forms::kOK, "名前が読めないため");
        lifecycle::RecoveryRequest z{path, kind, 2002, 1, false};
        ASSERT_TRUE(lifecycle::RestoreBackupArchive(z));
        EXPECT_TRUE(lifecycle::FinishRecovery(z, "家族", {}).switched);
        EXPECT_EQ(bytesOf(suitou), kept);
    }
}

TEST_F(BackupRuns, AFailedCopyIntoTheLedgerPutsTheSavedFilesBack) {
    const std::string path = backUp();
    makeYear(1, 2002, 4, {{2002, 6, 1, 1, 1, 1, 0, 0, 500, "", "後から"}});
    const auto before = snapshot(1);
    // A folder where a file must go makes the copy fail half way.
    std::filesystem::remove(ledgerFolder(1) + "suitou02.dat");
    std::filesystem::create_directory(ledgerFolder(1) + "suitou02.dat");
    auto expected = before;
    expected.erase("suitou02.dat");
    driver.expectBox(forms::kOK, "リカバリ先のフォルダに書き込めませんでした");
    EXPECT_FALSE(lifecycle::RestoreBackupArchive({path, "LZH", 2002, 1, false}));
    auto after = snapshot(1);
    after.erase("suitou02.dat");
    EXPECT_EQ(after, expected);
}

TEST_F(BackupRuns, CsvHasTheHeaderQuotedTextsAndEachNameInItsColumn) {
    makeYear(2, 2002, 1,
             {{2002, 1, 5, 2, 1, 1, 0, 0, 980, "ﾊﾟｯｸ,6", "\"特売\",朝市"},
              {2002, 1, 5, 1, 1, 9, 1, 0, -20, "", ""},
              {2002, 1, 4, 1, 1, 1, 1, 1, 3000, "", ""},
              {2002, 1, 6, 1, 1, 1, 7, 0, 1, "", ""}});
    const std::string out = tmp / "出納帳.csv";
    ASSERT_TRUE(lifecycle::SubCsvOut(out, 2002));
    const std::string expected =
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\","
        "\"容器包装名\",\"容器包装数量\",\"備考\"\r\n"
        "\"2002\",\"1\",\"4\",\"食費\",\"3000\",\"普通預金\",\"家族カード\",\"1\",\"\",\"\",0,"
        "\"\"\r\n"
        "\"2002\",\"1\",\"5\",\"******\",\"-20\",\"普通預金\",\"\",\"1\",\"\",\"\",0,\"\"\r\n"
        "\"2002\",\"1\",\"5\",\"食費\",\"980\",\"\",\"\",\"1\",\"ﾊﾟｯｸ,6\",\"\",0,\"特売朝市\"\r\n"
        "\"2002\",\"1\",\"6\",\"食費\",\"1\",\"******\",\"\",\"1\",\"\",\"\",0,\"\"\r\n";
    EXPECT_EQ(bytesOf(out), rt::toCp932(expected));
    // A year without a ledger file gives the header alone.
    ASSERT_TRUE(lifecycle::SubCsvOut(out, 2005));
    EXPECT_EQ(bytesOf(out), rt::toCp932(expected.substr(0, expected.find("\r\n") + 2)));
}

// Each line's packaging name and count come from its own companion record; a
// line without one gets none, and a companion without its line adds no row.
// A plain ASCII remark loses its commas and quotes like any other.
TEST_F(BackupRuns, CsvTakesEachLinesPackagingFromItsCompanion) {
    makeYear(2, 2002, 1,
             {{2002, 1, 4, 1, 1, 1, 0, 0, 300, "kg", " a,\"b\"\tc"},
              {2002, 1, 5, 1, 1, 1, 0, 0, 980, "", ""},
              {2002, 1, 5, 2, 1, 1, 0, 0, 120, "", ""}});
    data::RegisterPackNames([](std::int16_t code) {
        return code == 2 ? std::string("ペットボトル") : std::string("トレー");
    });
    data::OpenSuiSub();
    std::vector<data::SuitouLine> lines(4);
    std::vector<data::SuitouSubLine> subs(4);
    const std::pair<int, int> companions[] = {{5, 2}, {4, 1}, {7, 1}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        lines[i].date = rt::DateSerial(2002, 1, companions[i - 1].first);
        lines[i].seqNo = static_cast<std::int16_t>(companions[i - 1].second);
        lines[i].code1 = 1;
        subs[i].packCode = static_cast<std::int16_t>(i == 1 ? 2 : 3);
        subs[i].containers = static_cast<std::int32_t>(10 * i);
    }
    data::WriteEntrySuiSub(lines, subs, 3);
    data::CloseSuiSub();
    const std::string out = tmp / "出納帳.csv";
    const bool written = lifecycle::SubCsvOut(out, 2002);
    data::RegisterPackNames({});
    ASSERT_TRUE(written);
    const std::string rows = rt::fromCp932(bytesOf(out));
    EXPECT_EQ(
        rows.substr(rows.find("\r\n") + 2),
        "\"2002\",\"1\",\"4\",\"食費\",\"300\",\"\",\"\",\"1\",\"kg\",\"トレー\",20,\"abc\"\r\n"
        "\"2002\",\"1\",\"5\",\"食費\",\"980\",\"\",\"\",\"1\",\"\",\"\",0,\"\"\r\n"
        "\"2002\",\"1\",\"5\",\"食費\",\"120\",\"\",\"\",\"1\",\"\",\"ペットボトル\",10,"
        "\"\"\r\n");
}

// Each line is named by the category of its own level and kind; codes
// below that level are not part of it, and a category not on file shows as
// the placeholder. A name changed between two exports is the new one.
TEST_F(BackupRuns, CsvNamesEachLineByTheCategoryOfItsLevel) {
    makeYear(2, 2002, 1, {});
    categories::OpenHimoku(data::gKakeiboPath);
    const struct {
        std::int16_t kind, level, code1, code2, code3;
        const char* name;
    } categoriesOnFile[] = {
        {1, 1, 1, 2, 0, "外食"},
        {1, 2, 1, 2, 3, "昼食"},
        {0, 0, 1, 0, 0, "給与"},
    };
    for (const auto& c : categoriesOnFile) {
        categories::HimokuRec h =
            categories::HimokuKeyRec(c.kind, c.level, c.code1, c.code2, c.code3);
        fixed(c.name, h.name.data(), h.name.size());
        fixed("", h.unit.data(), h.unit.size());
        fixed("", h.yomi.data(), h.yomi.size());
        categories::WriteHimoku(h);
    }
    categories::CloseHimoku();
    const struct {
        std::int16_t kind, code1, code2, code3;
        const char* name;
    } lines[] = {
        {1, 1, 0, 0, "食費"}, {1, 1, 2, 0, "外食"},   {1, 1, 2, 3, "昼食"}, {0, 1, 0, 0, "給与"},
        {1, 1, 0, 3, "食費"}, {1, 1, 5, 0, "******"}, {1, 1, 2, 3, "昼食"},
    };
    data::OpenSuitou();
    std::int16_t seq = 0;
    for (const auto& l : lines) {
        data::SuitouLine s;
        s.date = rt::DateSerial(2002, 1, 10);
        s.seqNo = ++seq;
        s.kind = l.kind;
        s.code1 = l.code1;
        s.code2 = l.code2;
        s.code3 = l.code3;
        s.amount = 100;
        s.cashFlg = 1;
        data::WriteSuitou(s);
    }
    data::CloseSuitou();
    const std::string out = tmp / "出納帳.csv";
    auto namesInFile = [&] {
        std::vector<std::string> names;
        const std::string csv = rt::fromCp932(bytesOf(out));
        for (std::size_t at = csv.find("\r\n") + 2; at < csv.size();
             at = csv.find("\r\n", at) + 2) {
            std::size_t from = at;
            for (int comma = 0; comma < 3; ++comma) from = csv.find(',', from) + 1;
            names.push_back(csv.substr(from + 1, csv.find(',', from) - from - 2));
        }
        return names;
    };
    ASSERT_TRUE(lifecycle::SubCsvOut(out, 2002));
    std::vector<std::string> expected;
    for (const auto& l : lines) expected.push_back(l.name);
    EXPECT_EQ(namesInFile(), expected);

    categories::OpenHimoku(data::gKakeiboPath);
    categories::HimokuRec lunch;
    categories::ReadHimokuByCodes(1, 2, 1, 2, 3, lunch);
    ASSERT_EQ(data::gBtrStat, 0);
    fixed("弁当", lunch.name.data(), lunch.name.size());
    categories::UpdateHimoku(lunch);
    categories::CloseHimoku();
    ASSERT_TRUE(lifecycle::SubCsvOut(out, 2002));
    expected[2] = expected[6] = "弁当";
    EXPECT_EQ(namesInFile(), expected);
}

// A disk that fills while the year is written: files may grow no larger
// than the user's old export, which the longer new one must not cut off.
TEST_F(BackupRuns, ACsvThatCannotBeWrittenWholeLeavesTheOldFileAndSaysSo) {
    makeYear(2, 2002, 1,
             {{2002, 1, 4, 1, 1, 1, 1, 1, 3000, "", ""},
              {2002, 1, 5, 1, 1, 1, 1, 0, 980, "", ""},
              {2002, 1, 6, 1, 1, 1, 7, 0, 1, "", ""}});
    const std::string out = tmp / "出納帳.csv";
    const std::string before = "\"an earlier export of the user's\"\r\n";
    std::ofstream(out, std::ios::binary) << before;
    bool written = true;
    driver.expectBox(forms::kOK, "CSVファイルを書き込めませんでした");
    {
        const testsupport::FileSizeCap full(before.size());
        ASSERT_TRUE(full.set());
        written = lifecycle::SubCsvOut(out, 2002);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf(out), before);
    EXPECT_FALSE(std::filesystem::exists(out + ".lgx-csv"));
}

TEST_F(BackupRuns, CsvIntoAFolderThatCannotBeWrittenSaysSo) {
    driver.expectBox(forms::kOK, "CSVファイルを書き込めませんでした");
    EXPECT_FALSE(lifecycle::SubCsvOut(tmp / "missing/出納帳.csv", 2002));
}

}  // namespace
