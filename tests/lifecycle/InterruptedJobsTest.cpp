// Restores and backups killed at every change they make to a file: the next
// start leaves the ledgers as they were or as the complete run leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "lifecycle/BackupBook.h"
#include "platform/sys/FileSwitch.h"
#include "shell/basKakeiOpen.h"
#include "tests/lifecycle/BackupFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"

namespace {

namespace fs = std::filesystem;

class InterruptedJobs : public lifecycletest::BackupTest {
  protected:
    InterruptedJobs() {
        addKakeibo(1, "家族", true);
        makeYear(1, 2002, 4, someLines());
        fs::create_directories(archivesFolder());
        EXPECT_TRUE(lifecycle::MakeBackupArchive(request()));
        EXPECT_TRUE(lifecycle::CopyBackupArchive(request()));
        // The household goes on writing after the backup.
        makeYear(1, 2002, 4, {{2002, 6, 1, 1, 1, 1, 0, 0, 500, "", "後から"}});
        closeAll();
        shell::CloseAllFiles();
        fs::copy(tmp.dir(), pristine.dir(), fs::copy_options::recursive);
    }
    lifecycle::BackupRequest request() const { return {1, "家族", 2002, tmp.dir() + "/saved"}; }
    std::string archive() const { return lifecycle::BackupArchivePath(request()); }

    void reset() {
        closeAll();
        shell::CloseAllFiles();
        fs::remove_all(dataRoot());
        fs::remove_all(archivesFolder());
        fs::copy(pristine.dir(), tmp.dir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The data root and the backup folder, an archive by what it holds (its
    // headers carry the time it was made); the backup's scratch folder is not
    // part of the data, nor is a copy a kill cut short beside the archive,
    // which keeps its mark until the next backup there replaces it.
    killtest::Tree state() const {
        killtest::Tree t = killtest::tree(dataRoot());
        for (const auto& [k, v] : killtest::tree(archivesFolder())) {
            if (k.ends_with(sys::kPartialCopyMark)) continue;
            t["saved/" + k] = v;
            if (!k.ends_with(".lzh")) continue;
            testsupport::TempFolder out("unpacked");
            if (!arc::extractLzh(archivesFolder() + k, out.dir()).ok) continue;
            t["saved/" + k] = "";
            for (const auto& [name, bytes] : killtest::tree(out.dir()))
                t["saved/" + k] += name + "=" + bytes + ";";
        }
        return t;
    }
    killtest::Tally sweep(const std::string& what, const std::function<void()>& job,
                          killtest::Slice slice = {}) {
        return killtest::sweep(
            what, [this] { reset(); }, job, [this] { return state(); }, 8, 15, slice);
    }
    lifecycle::RecoveryRequest intoTheOpenLedger() const {
        return {archive(), "LZH", 2002, 1, false};
    }
    lifecycle::RecoveryRequest asANewLedger() const { return {archive(), "LZH", 2002, 2, true}; }
    testsupport::TempFolder pristine{"pristine"};
    testsupport::TempFolder scratch{"scratch"};
};

// The kill points of each sweep are shared out among kJobSlices tests, so
// that they run side by side.
constexpr int kJobSlices = 4;

class KilledJobs : public InterruptedJobs, public ::testing::WithParamInterface<int> {
  protected:
    killtest::Slice slice() const { return {GetParam(), kJobSlices}; }
};

TEST_P(KilledJobs, RestoresAreWholeOrNotAtAll) {
    struct Case {
        const char* what;
        lifecycle::RecoveryRequest request;
        const char* name;
    };
    const Case cases[] = {
        {"into the open ledger", intoTheOpenLedger(), "家族"},
        {"as a new ledger", asANewLedger(), ""},
    };
    for (const Case& c : cases) {
        const killtest::Tally t = sweep(
            std::string("restore ") + c.what,
            [&] {
                if (lifecycle::RestoreBackupArchive(c.request))
                    lifecycle::FinishRecovery(c.request, c.name, {});
            },
            slice());
        EXPECT_EQ(t.half, 0) << c.what << ": " << t.firstHalf;
        EXPECT_GT(t.old, 0) << c.what;
        EXPECT_GT(t.made, 0) << c.what;
    }
}

TEST_P(KilledJobs, ABackupReplacesTheSavedArchiveWholeOrNotAtAll) {
    const killtest::Tally t = sweep(
        "backup",
        [&] {
            if (lifecycle::MakeBackupArchive(request())) lifecycle::CopyBackupArchive(request());
        },
        slice());
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(InterruptedJobs, KilledJobs, ::testing::Range(0, kJobSlices));

// Another program takes every record file it can at any change of a restore
// or a backup, and keeps them past the wait: the job ends at one box, the
// program's end or its refusal, and the data and the saved archive are as
// before or as the job leaves them, after the next start. A test a job, so
// that the three run side by side.
class HeldJobs : public InterruptedJobs, public ::testing::WithParamInterface<int> {};

TEST_P(HeldJobs, FilesTakenByAnotherProgramAtAnyChangeEndAtOneBoxWithAllOrNothing) {
    const lifecycle::RecoveryRequest restore = intoTheOpenLedger();
    const lifecycle::RecoveryRequest asNew = asANewLedger();
    const std::function<void()> jobs[] = {
        [&] {
            if (lifecycle::RestoreBackupArchive(restore))
                lifecycle::FinishRecovery(restore, "家族", {});
        },
        [&] {
            if (lifecycle::RestoreBackupArchive(asNew)) lifecycle::FinishRecovery(asNew, "", {});
        },
        [&] {
            if (lifecycle::MakeBackupArchive(request())) lifecycle::CopyBackupArchive(request());
        },
    };
    const std::function<void()>& job = jobs[GetParam()];
    const killtest::HeldTally t = killtest::sweepHeld(
        dataRoot(), [this] { reset(); },
        [&](const killtest::EndHere& endHere) { return driver.endsProgramHeld(endHere, job); },
        [&] { return driver.toldBoxes(); }, [this] { return state(); }, 4, 15);
    EXPECT_EQ(t.failure, "");
    EXPECT_GT(t.points, 0);
}

std::string heldJobName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"RestoreIntoTheOpenLedger", "RestoreAsANewLedger", "Backup"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(InterruptedJobs, HeldJobs, ::testing::Range(0, 3), heldJobName);

// A restore refused because another program is in the middle of a write to
// one of the ledger's files, killed at every change it makes on the way to
// the refusal: the next start finds everything as it was.
TEST_F(InterruptedJobs, ARefusedRestoreLeavesEverythingAsItWasWhereverItIsKilled) {
    const killtest::Refusal r = killtest::sweepRefusal(
        [this] { reset(); },
        [this] {
            testsupport::HeldFile other(ledgerFolder(1) + "suitou02.dat");
            driver.expectBox(forms::kOK, "ほかのプログラムが家計簿を使用中です。");
            if (lifecycle::RestoreBackupArchive(intoTheOpenLedger()))
                lifecycle::FinishRecovery(intoTheOpenLedger(), "家族", {});
        },
        [this] { return state(); });
    EXPECT_EQ(r.failure, "");
    EXPECT_GT(r.changes, 0);
}

// After a kill the next new-ledger restore finds no folder in its way.
TEST_F(InterruptedJobs, ARestoreAfterAKilledOneFindsNoFolderInItsWay) {
    reset();
    killtest::runKilledAt(
        40,
        [&] {
            if (lifecycle::RestoreBackupArchive(asANewLedger()))
                lifecycle::FinishRecovery(asANewLedger(), "", {});
        },
        scratch / "count");
    sys::recoverSwitches(data::gDataPath);
    EXPECT_TRUE(lifecycle::RestoreBackupArchive(asANewLedger()));
    lifecycle::FinishRecovery(asANewLedger(), "", {});
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 2}));
}

}  // namespace
