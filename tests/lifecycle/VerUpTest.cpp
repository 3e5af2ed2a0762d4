// Taking over the ledgers of an older installation, and the take-overs that
// must leave the current ledgers alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lifecycle/basVerUp.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmPassword.h"
#include "tests/lifecycle/BackupFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"

namespace {

namespace fs = std::filesystem;
using shell::PasswordPrompt;

const char* const kReplaceAsk = "今の家計簿のデータはすべて削除され";

class VerUp : public lifecycletest::BackupTest {
  protected:
    VerUp() {
        // A ledger of this version whose files serve as old record files.
        makeYear(9, 2002, 4, someLines());
        makeYear(9, 2001, 4, someLines());
        closeAll();
        for (int n : {1, 2, 3}) {
            addKakeibo(n, "今" + std::to_string(n), n == 1);
            fs::create_directories(ledgerFolder(n));
            writeText(ledgerFolder(n) + "mark.dat", "current " + std::to_string(n));
        }
        shell::gComPath = "com/";
        fs::create_directories(dataRoot() + "com");
    }
    ~VerUp() override { shell::gComPath.clear(); }

    std::string recordFile(const std::string& name) const {
        return sys::resolvePath(ledgerFolder(9) + name);
    }
    // An old ledger folder: two years of ledger files in capitals, the old
    // single budget, its INI files and a file that is not taken over.
    void oldLedger(const std::string& folder) {
        fs::create_directories(folder);
        fs::copy_file(recordFile("suitou02.dat"), folder + "SUITOU02.DAT");
        fs::copy_file(recordFile("suitou01.dat"), folder + "SUITOU01.DAT");
        fs::copy_file(recordFile("kouza.dat"), folder + "yosan.dat");
        writeText(folder + "NENDO.INI", "[年度]\r\n年度=2002\r\n");
        std::ofstream(folder + "suitou.ini") << "[出納帳]\r\n表示=1\r\n";
        std::ofstream(folder + "memo.txt") << "not taken";
    }
    // An old registry at path listing (number, former folder).
    // A ledger numbered in protected has the password "ab12".
    void oldRegistry(const std::string& path,
                     const std::vector<std::pair<int, std::string>>& ledgers,
                     const std::vector<int>& protectedLedgers = {}) {
        const std::string keep = kakeiFolder() + "kankyou.dat";
        fs::rename(keep, keep + ".now");
        for (const auto& [n, folder] : ledgers) {
            data::KankyouRec rec;
            rec.kakeiNo = static_cast<std::uint8_t>(n);
            rec.name = "旧" + std::to_string(n);
            rec.folder = folder;
            if (std::find(protectedLedgers.begin(), protectedLedgers.end(), n) !=
                protectedLedgers.end()) {
                rec.passFlg = 1;
                rec.pass = "ab12";
            }
            data::OpenKankyou();
            data::PackKankyou(rec, data::gKankyouBlk.Rec);
            data::WriteKankyou();
            data::CloseKankyou();
        }
        fs::create_directories(fs::path(path).parent_path());
        fs::rename(keep, path);
        fs::rename(keep + ".now", keep);
    }
    std::map<std::string, std::string> tree() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(kakeiFolder()))
            if (e.is_regular_file()) files[e.path().string()] = bytesOf(e.path().string());
        return files;
    }
    std::vector<std::string> names(int n) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(ledgerFolder(n)))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(VerUp, VersionThreeReplacesTheLedgersWithTheOldOnes) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}, {4, ""}});
    fs::copy_file(recordFile("kouza.dat"), old + "kojin.dat");
    driver.expectBox(forms::kYes, kReplaceAsk);
    driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
    EXPECT_EQ(lifecycle::SubDataVerUp("  " + old + " ", 3), "");

    EXPECT_TRUE(sameFile(kakeiFolder() + "kankyou.dat", old + "kankyou.dat"));
    EXPECT_TRUE(sameFile(dataRoot() + "com/kojin.dat", old + "kojin.dat"));
    EXPECT_FALSE(exists(ledgerFolder(1)));
    EXPECT_FALSE(exists(ledgerFolder(3)));
    EXPECT_FALSE(exists(ledgerFolder(4))) << "a blank former folder is passed over";
    EXPECT_EQ(names(2), (std::vector<std::string>{"SUITOU01.DAT", "SUITOU02.DAT", "Yosan01.dat",
                                                  "Yosan02.dat", "nendo.ini"}));
    EXPECT_TRUE(sameFile(ledgerFolder(2) + "Yosan01.dat", old + "data/k2/yosan.dat"));
    EXPECT_TRUE(sameFile(ledgerFolder(2) + "SUITOU02.DAT", old + "data/k2/SUITOU02.DAT"));
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{2, 4}));
    EXPECT_FALSE(exists(kakeiFolder() + "tmp"));
}

TEST_F(VerUp, VersionFourReadsTheRootOfTheDriveThatHoldsTheFolder) {
    const std::string root = tmp / "Nubdata/kakeibo/";
    oldLedger(root + "kakeibo1/");
    oldLedger(root + "kakeibo3/");
    // A budget without ledger files goes to the year its ledger showed.
    fs::remove(root + "kakeibo3/SUITOU01.DAT");
    fs::remove(root + "kakeibo3/SUITOU02.DAT");
    oldRegistry(root + "kankyou.dat", {{1, "C:\\old\\1"}, {3, "C:\\old\\3"}});
    driver.expectBox(forms::kYes, kReplaceAsk);
    driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
    EXPECT_EQ(lifecycle::SubDataVerUp(tmp / "Program Files/Nubera/", 4), "");
    EXPECT_TRUE(exists(ledgerFolder(1) + "SUITOU02.DAT"));
    EXPECT_FALSE(exists(ledgerFolder(2)));
    EXPECT_EQ(names(3), (std::vector<std::string>{"Yosan02.dat", "nendo.ini"}));
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 3}));
}

// Each leaves every current ledger and the registry as they were.
TEST_F(VerUp, TakeOversThatCannotBeDoneChangeNothing) {
    const std::string old = tmp / "old/";
    oldLedger(old + "k1/");
    std::ofstream(old + "k1/SUITOU03.DAT", std::ios::binary) << std::string(2048, 'x');
    oldRegistry(old + "bad/kankyou.dat", {{1, old + "k1"}});
    oldRegistry(old + "blank/kankyou.dat", {{1, ""}});
    writeText(old + "broken/kankyou.dat", "not a registry");
    // An old ledger file that carries SQL of its own.
    oldLedger(old + "sql/");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((old + "sql/SUITOU02.DAT").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW lines AS SELECT data FROM btr_rec", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    oldRegistry(old + "sqlreg/kankyou.dat", {{1, old + "sql"}});
    // why: how the returned reason starts; a run that replaced nothing says
    // why to a caller without windows, even where its last box is the
    // closing "終了しました".
    struct Case {
        std::string folder;
        std::int16_t version;
        std::vector<const char*> messages;
        const char* why;
    } cases[] = {
        {old + "bad",
         2,
         {"データの引継ぎに失敗しました。(Ver2)"},
         "データの引継ぎに失敗しました。(Ver2)"},
        {old + "blank",
         3,
         {"引き継ぐ家計簿のデータがありませんでした"},
         "引き継ぐ家計簿のデータがありませんでした。"},
        {old + "broken",
         3,
         {"データの引継ぎに失敗しました。(Ver3)"},
         "データの引継ぎに失敗しました。(Ver3)"},
        {old + "sqlreg",
         3,
         {"読めないファイルがあります。\n  kakeibo1/SUITOU02.DAT"},
         "データの引継ぎに失敗しました。(Ver3) 家計簿のデータとして読めない"},
        {old + "none",
         3,
         {"家計簿のデータが見つかりませんでした。", "データの引継ぎが終了しました。"},
         "家計簿のデータが見つかりませんでした。"},
        {old + "k1", 1, {"データの引継ぎが終了しました。"}, "引き継げるのはバージョン2から4"},
        {old + "k1", 5, {"データの引継ぎが終了しました。"}, "引き継げるのはバージョン2から4"},
    };
    const auto before = tree();
    for (const Case& c : cases) {
        for (const char* m : c.messages) driver.expectBox(forms::kOK, m);
        const std::string why = lifecycle::SubDataVerUp(c.folder, c.version);
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(tree(), before) << c.folder << " " << c.version;
    }
}

// The current ledgers go only when the user agrees; with none there is
// nothing to ask.
TEST_F(VerUp, ReplacingTheCurrentLedgersIsAskedFirst) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    const auto before = killtest::tree(dataRoot());
    driver.expectBox(forms::kNo, kReplaceAsk);
    driver.expectBox(forms::kOK, "データの引継ぎを中止しました。");
    lifecycle::SubDataVerUp(old, 3);
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    EXPECT_EQ(driver.pendingBoxes(), 0u);

    fs::remove_all(kakeiFolder());
    fs::create_directories(kakeiFolder());
    driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
    lifecycle::SubDataVerUp(old, 3);
    EXPECT_EQ(driver.shownBoxes().size(), 3u);
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{2}));
}

// Another program is committing to the current registry past the wait when
// the take-over reads it: the fatal path's one box, which names the file,
// and the program ends there: nothing is taken over or asked after it.
TEST_F(VerUp, ARegistryHeldPastTheWaitEndsTheTakeOverAtItsOneBox) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    const auto before = killtest::tree(dataRoot());
    {
        testsupport::HeldFile other(kakeiFolder() + "kankyou.dat", true);
        ASSERT_TRUE(other.held());
        driver.expectBox(forms::kOK, "kankyou.dat」をほかのプログラムが使用中です。");
        EXPECT_EQ(driver.endsProgram([&] { lifecycle::SubDataVerUp(old, 3); }), 1);
    }
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    data::ResetFatalEnd();
}

// Another program is in the middle of a write to a current ledger's file
// when the take-over would replace the ledgers: it refuses naming the file
// once the wait is over, and every current ledger, the registry and the
// other files stay as they were, also after the next start.
TEST_F(VerUp, ATakeOverRefusesWhileAnotherProgramWritesALedger) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    fs::copy_file(recordFile("suitou02.dat"), ledgerFolder(3) + "suitou02.dat");
    const auto before = killtest::tree(dataRoot());
    {
        testsupport::HeldFile other(ledgerFolder(3) + "suitou02.dat");
        ASSERT_TRUE(other.held());
        driver.expectBox(forms::kYes, kReplaceAsk);
        driver.expectBox(forms::kOK, "ほかのプログラムが家計簿を使用中です。");
        lifecycle::SubDataVerUp(old, 3);
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    const std::string told = driver.shownBoxes().back().prompt;
    EXPECT_NE(told.find("kakeibo3/suitou02.dat"), std::string::npos) << told;
    EXPECT_NE(told.find("今の家計簿はそのまま残っています"), std::string::npos) << told;
    EXPECT_FALSE(data::FatalEnded());
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    sys::recoverSwitches(dataRoot());
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    // Held by another process, the refusal names that program and its
    // process number, so that the user knows which one to end.
    {
        testsupport::HeldByAnotherProcess other(ledgerFolder(3) + "suitou02.dat");
        ASSERT_TRUE(other.held());
        driver.expectBox(forms::kYes, kReplaceAsk);
        driver.expectBox(forms::kOK, "ほかのプログラム「test_lifecycle」（プロセス番号 " +
                                         std::to_string(other.pid()) + "）が家計簿を使用中です。");
        lifecycle::SubDataVerUp(old, 3);
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(killtest::tree(dataRoot()), before);
}

// A protected old ledger is read only with its password: cancelled, nothing
// is copied and nothing asked further; given, it is taken over and stays
// protected.
TEST_F(VerUp, AProtectedOldLedgerIsTakenOverOnlyWithItsPassword) {
    struct Case {
        std::int16_t version;
        bool cancel;
    } cases[] = {{3, true}, {4, true}, {3, false}, {4, false}};
    // Each case starts from the unprotected current ledgers: a protected one
    // taken over before would ask its own password too.
    const std::string current = tmp / "current";
    fs::copy(kakeiFolder(), current, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " cancel " << c.cancel);
        fs::remove_all(kakeiFolder());
        fs::copy(current, kakeiFolder(), fs::copy_options::recursive);
        const std::string old = tmp / ("old" + std::to_string(c.version) + "/");
        const std::string root = c.version == 4 ? tmp / "Nubdata/kakeibo/" : old;
        const std::string folder = c.version == 4 ? root + "kakeibo2/" : old + "data/k2/";
        if (!exists(folder)) {
            oldLedger(folder);
            oldLedger(root + "kakeibo1/");
            oldRegistry(root + "kankyou.dat", {{1, root + "kakeibo1"}, {2, folder}}, {2});
        }
        const auto before = killtest::tree(dataRoot());
        int prompts = 0;
        driver.onModal(PasswordPrompt(), [&](forms::Form&) {
            ++prompts;
            EXPECT_EQ(PasswordPrompt().NameLbl(1).caption(), "「旧2」");
            if (c.cancel) {
                driver.click(PasswordPrompt().btn_cancel);
                return;
            }
            driver.type(PasswordPrompt().Text1, "ab13");
            driver.click(PasswordPrompt().btn_ok);
            PasswordPrompt().Text1.setText("");
            driver.type(PasswordPrompt().Text1, "ab12");
            driver.click(PasswordPrompt().btn_ok);
        });
        if (c.cancel) {
            driver.expectBox(forms::kOK, "データの引継ぎを中止しました。");
        } else {
            driver.expectBox(forms::kOK, "パスワードが違います。");
            driver.expectBox(forms::kYes, kReplaceAsk);
            driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
        }
        lifecycle::SubDataVerUp(c.version == 4 ? tmp / "Program Files/Nubera/" : old, c.version);
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        if (c.cancel) {
            EXPECT_EQ(killtest::tree(dataRoot()), before);
            continue;
        }
        EXPECT_TRUE(exists(ledgerFolder(2) + "SUITOU02.DAT"));
        EXPECT_TRUE(sameFile(kakeiFolder() + "kankyou.dat", root + "kankyou.dat"));
        // The taken-over ledger asks its password as before.
        driver.onModal(PasswordPrompt(),
                       [&](forms::Form&) { driver.click(PasswordPrompt().btn_cancel); });
        EXPECT_EQ(shell::FncPassCheck(1, 2, nullptr), 1);
    }
}

// A take-over replaces every current ledger, and an old registry may name a
// current ledger's folder as its own: each protected current ledger asks its
// own password before anything is read; cancelled, nothing changes.
TEST_F(VerUp, AProtectedCurrentLedgerIsReadOrReplacedOnlyWithItsPassword) {
    addKakeibo(5, "今5", false, "cd34");
    writeText(ledgerFolder(5) + "mark.dat", "current 5");
    oldLedger(ledgerFolder(5));
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    struct Case {
        const char* what;
        std::string source;
        bool cancel;
    } cases[] = {
        {"an old ledger pointing at it, cancelled", ledgerFolder(5), true},
        {"an old ledger of its own, given", old + "data/k2/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(old + "kankyou.dat");
        oldRegistry(old + "kankyou.dat", {{2, c.source}});
        const auto before = killtest::tree(dataRoot());
        int prompts = 0;
        driver.onModal(PasswordPrompt(), [&](forms::Form&) {
            ++prompts;
            EXPECT_EQ(PasswordPrompt().NameLbl(1).caption(), "「今5」");
            if (c.cancel) {
                driver.click(PasswordPrompt().btn_cancel);
                return;
            }
            driver.type(PasswordPrompt().Text1, "cd34");
            driver.click(PasswordPrompt().btn_ok);
        });
        if (c.cancel) {
            driver.expectBox(forms::kOK, "データの引継ぎを中止しました。");
        } else {
            driver.expectBox(forms::kYes, kReplaceAsk);
            driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
        }
        lifecycle::SubDataVerUp(old, 3);
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        if (c.cancel) {
            EXPECT_EQ(killtest::tree(dataRoot()), before);
        } else {
            EXPECT_EQ(ledgerNumbers(), (std::vector<int>{2}));
            EXPECT_TRUE(sameFile(ledgerFolder(2) + "SUITOU02.DAT", old + "data/k2/SUITOU02.DAT"));
        }
    }
}

// Killed at any change, a take-over leaves the current ledgers and registers
// or the taken-over ones after the next start, never a mixture or none. The
// kill points are shared out among kTakeOverSlices tests, so that they run side
// by side.
constexpr int kTakeOverSlices = 2;

class KilledTakeOver : public VerUp, public ::testing::WithParamInterface<int> {};

TEST_P(KilledTakeOver, LeavesTheOldOrTheNewLedgers) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    fs::copy_file(recordFile("kouza.dat"), old + "kojin.dat");
    writeText(dataRoot() + "com/kojin.dat", "current register");
    closeAll();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    fs::copy(dataRoot(), pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        "take-over of older data",
        [&] {
            fs::remove_all(dataRoot());
            fs::copy(pristine.dir(), dataRoot(), fs::copy_options::recursive);
        },
        [&] {
            driver.expectBox(forms::kYes, kReplaceAsk);
            driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
            lifecycle::SubDataVerUp(old, 3);
        },
        [&] { return killtest::tree(dataRoot()); }, 2, 15, {GetParam(), kTakeOverSlices});
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(VerUp, KilledTakeOver, ::testing::Range(0, kTakeOverSlices));

// Another program takes every record file it can at any change of a
// take-over, and keeps them past the wait: the take-over ends at one box, the
// program's end or its refusal, with the current ledgers or the taken-over
// ones after the next start.
TEST_F(VerUp, FilesTakenByAnotherProgramAtAnyChangeEndAtOneBoxWithTheOldOrTheNewLedgers) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    fs::copy_file(recordFile("kouza.dat"), old + "kojin.dat");
    writeText(dataRoot() + "com/kojin.dat", "current register");
    closeAll();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    fs::copy(dataRoot(), pristine.dir(), fs::copy_options::recursive);
    const killtest::HeldTally t = killtest::sweepHeld(
        dataRoot(),
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(dataRoot());
            fs::copy(pristine.dir(), dataRoot(), fs::copy_options::recursive);
        },
        [&](const killtest::EndHere& endHere) {
            return driver.endsProgramHeld(endHere, [&] {
                driver.expectBox(forms::kYes, kReplaceAsk);
                driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
                lifecycle::SubDataVerUp(old, 3);
            });
        },
        [&] { return driver.toldBoxes(); }, [&] { return killtest::tree(dataRoot()); }, 2, 15);
    EXPECT_EQ(t.failure, "");
    EXPECT_GT(t.points, 0);
}

// A take-over refused because another program is in the middle of a write
// to a current ledger's file, killed at every change it makes on the way to
// the refusal: the next start finds everything as it was.
TEST_F(VerUp, ARefusedTakeOverLeavesEverythingAsItWasWhereverItIsKilled) {
    const std::string old = tmp / "old/";
    oldLedger(old + "data/k2/");
    oldRegistry(old + "kankyou.dat", {{2, old + "data/k2"}});
    fs::copy_file(recordFile("suitou02.dat"), ledgerFolder(3) + "suitou02.dat");
    closeAll();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    fs::copy(dataRoot(), pristine.dir(), fs::copy_options::recursive);
    const killtest::Refusal r = killtest::sweepRefusal(
        [&] {
            fs::remove_all(dataRoot());
            fs::copy(pristine.dir(), dataRoot(), fs::copy_options::recursive);
        },
        [&] {
            testsupport::HeldFile other(ledgerFolder(3) + "suitou02.dat");
            driver.expectBox(forms::kYes, kReplaceAsk);
            driver.expectBox(forms::kOK, "ほかのプログラムが家計簿を使用中です。");
            lifecycle::SubDataVerUp(old, 3);
        },
        [&] { return killtest::tree(dataRoot()); });
    EXPECT_EQ(r.failure, "");
    EXPECT_GT(r.changes, 0);
}

}  // namespace
