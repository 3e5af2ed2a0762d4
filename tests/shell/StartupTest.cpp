// Start-up of the ledger program on a temporary data root: first start, the
// current ledger opened after its password, the ledger choice, a second copy,
// the host's end request and the refusals of a broken data root.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "data/basFileCreate.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Input.h"
#include "platform/forms/ScopeExit.h"
#include "platform/ini/Ini.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Instance.h"
#include "shell/basIni.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"
#include "tests/shell/StartupFixture.h"
#include "tests/shell/TabView.h"
#include "tests/support/HeldFile.h"

namespace shelltest {
namespace {

using shell::PasswordPrompt;

// Tab 0 as the cash book's view; view points at it once the start-up has made
// it.
void registerCashTab(TabView*& view) {
    shell::RegisterMainView(0, [&view] {
        auto v = std::make_unique<TabView>("frmSuitouG");
        v->setMdiChild(true);
        view = v.get();
        return v;
    });
}

TEST_F(StartupTest, FirstStartMakesTheFoldersAndAsksForTheWizard) {
    int wizardCalls = 0;
    shell::setupWindows().showNewLedgerWizard = [&](forms::Form& owner) {
        ++wizardCalls;
        EXPECT_EQ(owner.name(), "frmSelec");
        EXPECT_FALSE(owner.visible());
    };
    startMain();
    for (const char* folder : {"", "com", "kakeibo", "nub", "ryori"})
        EXPECT_TRUE(sys::dirExists(dataRoot() + folder)) << folder;
    EXPECT_EQ(wizardCalls, 1);
    EXPECT_EQ(shell::gKakeiIni, kakeiFolder() + "kakei.ini");
    EXPECT_EQ(kakeiboEnds, 0);

    // The wizard cancelled while no ledger exists ends the program.
    std::string name;
    std::int16_t code = 0, syori = 4;
    shell::gKakeiboMeiNotify->Notify("", name, code, syori);
    EXPECT_FALSE(loaded("frmSelec"));
    EXPECT_EQ(kakeiboEnds, 1);
}

// The folders and files a start makes are the user's alone, whatever mask the
// desktop started the program with.
TEST_F(StartupTest, WhatTheStartMakesOnlyItsUserCanRead) {
    const mode_t before = ::umask(022);
    const forms::ScopeExit restore([before] { ::umask(before); });
    shell::setupWindows().showNewLedgerWizard = [](forms::Form&) {};
    startMain();
    struct stat st {};
    for (const char* folder : {"", "com", "kakeibo", "nub", "ryori"}) {
        ASSERT_EQ(::stat((dataRoot() + folder).c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    ASSERT_TRUE(shell::SetIniKakeiSelect("1"));
    ASSERT_EQ(::stat(shell::gKakeiIni.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StartupTest, FirstStartWithoutTheWizardShowsTheChoiceSoTheUserCanLeave) {
    startMain();
    EXPECT_TRUE(shown("frmSelec"));
    auto* selec = dynamic_cast<shell::frmSelec*>(forms::runtime().findForm("frmSelec"));
    ASSERT_NE(selec, nullptr);
    EXPECT_EQ(selec->lstKName.listCount(), 1);
    EXPECT_EQ(selec->lstKName.list(0), shell::kNewKakeiboLine);
    driver.click(selec->btn(3));
    EXPECT_EQ(kakeiboEnds, 1);
}

TEST_F(StartupTest, MissingRegistryWithLedgerFoldersIsReported) {
    std::filesystem::create_directories(ledgerFolder(2));
    int wizardCalls = 0;
    shell::setupWindows().showNewLedgerWizard = [&](forms::Form&) { ++wizardCalls; };
    driver.expectBox(forms::kOK, "「kankyou.dat」が見つかりません");
    startMain();
    EXPECT_NE(driver.shownBoxes().at(0).prompt.find("kakeibo2"), std::string::npos);
    EXPECT_EQ(wizardCalls, 1);
    EXPECT_FALSE(exists(kakeiFolder() + "kankyou.dat"));
}

TEST_F(StartupTest, LedgerWithoutPasswordOpensOnTheCashTab) {
    addKakeibo(1, "わが家", false);
    addKakeibo(2, "実家", true);
    writeText(ledgerFolder(2) + "suitou.ini", "[ｵﾌﾟｼｮﾝ]\r\n集計=1\r\n税率=8\r\n期間月=-5\r\n");
    TabView* view = nullptr;
    registerCashTab(view);
    startMain();
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_FALSE(loaded("frmSelec"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(2));
    EXPECT_EQ(rt::Trim(shell::gKakeiboName), "実家");
    EXPECT_EQ(shell::gSuitouIni, ledgerFolder(2) + "suitou.ini");
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gFileState[data::kFileKouza], data::kStateAbsent);
    EXPECT_EQ(shell::gSyukeiMode, 1);
    EXPECT_EQ(data::gTaxRate, 8);
    EXPECT_EQ(shell::gCalcFlg, 1);
    EXPECT_EQ(shell::gKikanTuki, 0);  // -5 is no period setting
    EXPECT_EQ(currentMark(), 2);      // opening the current ledger changes no mark
    // The start file of the year was made in the ledger's folder.
    EXPECT_TRUE(exists(ledgerFolder(2) + "start02.dat"));
}

// A job killed while it switched a ledger's files left its intent record:
// the start finishes the switch before the ledger is read.
TEST_F(StartupTest, AnUnfinishedSwitchIsFinishedBeforeTheLedgerOpens) {
    addKakeibo(2, "実家", true);
    writeText(ledgerFolder(2) + "suitou.ini", "[ｵﾌﾟｼｮﾝ]\r\n税率=5\r\n");
    const std::string work = dataRoot() + "switch-restore/";
    writeText(work + "new/suitou.ini", "[ｵﾌﾟｼｮﾝ]\r\n税率=8\r\n");
    writeText(work + "intent", "ledgrix-switch 1\nphase\tforward\nput\t" + work +
                                   "new/suitou.ini\t" + ledgerFolder(2) + "suitou.ini\nend\n");
    TabView* view = nullptr;
    registerCashTab(view);
    startMain();
    EXPECT_EQ(data::gTaxRate, 8);
    EXPECT_FALSE(exists(work));
}

// A record planted in the data root that names a file outside it is set
// aside with a message; the file stays and the ledger opens.
TEST_F(StartupTest, APlantedSwitchRecordIsSetAsideAndSaid) {
    addKakeibo(2, "実家", true);
    writeText(tmp / "victim", "outside");
    const std::string work = dataRoot() + "switch-restore/";
    writeText(work + "intent",
              "ledgrix-switch 1\nphase\tforward\ndrop\t" + tmp / "victim" + "\nend\n");
    TabView* view = nullptr;
    registerCashTab(view);
    driver.expectBox(forms::kOK, "データフォルダの外のファイルを指していた");
    startMain();
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_EQ(tmp.read("victim"), "outside");
    EXPECT_FALSE(exists(work));
    EXPECT_TRUE(exists(dataRoot() + "set-aside-switch-restore/intent"));
}

// A record file that is a link to a device cannot be used: one message says
// so, and none also calls the year missing.
TEST_F(StartupTest, ARecordFileLinkedToADeviceGivesOneMessage) {
    addKakeibo(2, "実家", true);
    writeText(ledgerFolder(2) + "nendo.ini", "[年度]\r\n年度=2002\r\n");
    ASSERT_EQ(::symlink("/dev/zero", (ledgerFolder(2) + "start02.dat").c_str()), 0);
    TabView* view = nullptr;
    registerCashTab(view);
    driver.expectBox(forms::kOK, "壊れているか");
    EXPECT_EQ(driver.endsProgram([&] { startMain(); }), 1);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
}

// Another program holds the ledger registry past the record layer's wait as
// the program starts: the start waits for it once, then one box names the
// file and the program that holds it, and the start ends there. Each wait
// long enough to be shown is counted; a second one lets the other program go,
// so that a start that waits again goes on instead of waiting for ever.
TEST_F(StartupTest, ARegistryHeldPastTheWaitIsWaitedForOnceAndItsHolderNamed) {
    addKakeibo(2, "実家", true);
    testsupport::HeldByAnotherProcess other(kakeiFolder() + "kankyou.dat");
    ASSERT_TRUE(other.held());
    const pid_t holder = other.pid();
    btr::setBusyTimeoutMs(btr::kLockWaitNoticeMs + 200);
    int waits = 0;
    driver.onWaitShown = [&] {
        if (++waits > 1) other.release();
    };
    const forms::ScopeExit unhook([this] { driver.onWaitShown = {}; });
    driver.expectBox(forms::kOK, "kankyou.dat");
    startMain();
    EXPECT_EQ(waits, 1) << "the start waited for the registry again";
    EXPECT_TRUE(shell::StartFailed());
    EXPECT_FALSE(loaded("frmMain"));
    ASSERT_EQ(driver.shownBoxes().size(), 1u);
    const std::string& told = driver.shownBoxes()[0].prompt;
    EXPECT_NE(told.find("プロセス番号 " + std::to_string(holder)), std::string::npos) << told;
    EXPECT_NE(told.find("「test_shell」"), std::string::npos) << told;
    EXPECT_NE(told.find("起動できませんでした"), std::string::npos) << told;
}

// What a killed run left beside the data goes at the next start: copies and
// probes cut short, an information line that got no line; the data stays.
TEST_F(StartupTest, TheStartRemovesWhatAKilledRunLeft) {
    addKakeibo(2, "実家", true);
    struct Planted {
        std::string path;
        std::string bytes;
        bool stays;
    };
    const Planted planted[] = {
        {tmp / ".lgx-probe-a1B2c3", "x", false},
        {dataRoot() + ".lgx-probe-Zz9yX8", "x", false},
        {kakeiFolder() + "kankyou.dat.lgx-copy-77-1", "half", false},
        {ledgerFolder(2) + "himoku.dat.lgx-copy-77-2", "half", false},
        {ledgerFolder(2) + "2002.tmp.lgx-new-77-3", "half", false},
        {ledgerFolder(2) + "2002.tmp", "", false},
        {ledgerFolder(2) + "2001.tmp", "家族,2001,4,1,2001\r\n", true},
        {ledgerFolder(2) + "memo.txt", "", true},
        {tmp / "2002.tmp", "", true},
    };
    for (const Planted& p : planted) writeText(p.path, p.bytes);
    TabView* view = nullptr;
    registerCashTab(view);
    startMain();
    EXPECT_TRUE(shown("frmMain"));
    for (const Planted& p : planted) EXPECT_EQ(exists(p.path), p.stays) << p.path;
}

TEST_F(StartupTest, ThePasswordOfTheLedgerThatOpensIsAsked) {
    // No ledger carries the current mark: the lowest-numbered one opens, and
    // its password is asked.
    addKakeibo(1, "わが家", false, "ab");
    int prompts = 0;
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        ++prompts;
        EXPECT_EQ(PasswordPrompt().NameLbl(1).caption(), "「わが家」");
        driver.type(PasswordPrompt().Text1, "ab");
        driver.click(PasswordPrompt().btn_ok);
    });
    startMain();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    EXPECT_EQ(currentMark(), 0);
}

TEST_F(StartupTest, WrongPasswordsKeepThePromptAndCancelShowsTheChoice) {
    addKakeibo(1, "わが家", true, "1234");
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            driver.expectBox(forms::kOK, "パスワードが違います。もう一度入力し直してください。");
            driver.type(PasswordPrompt().Text1, "9999");
            driver.click(PasswordPrompt().btn_ok);
            ASSERT_TRUE(PasswordPrompt().loaded());
            EXPECT_EQ(PasswordPrompt().Text1.selLength(), 4);
            EXPECT_EQ(shell::GetPassResult(), 1);
            PasswordPrompt().Text1.setText("");
        }
        driver.click(PasswordPrompt().btn_cancel);
    });
    startMain();
    EXPECT_TRUE(shown("frmSelec"));
    EXPECT_FALSE(loaded("frmMain"));
    EXPECT_EQ(data::gFileState[data::kFileKouza], data::kStateClosed);
    EXPECT_EQ(driver.shownBoxes().size(), 3u);
}

TEST_F(StartupTest, StartupOptionShowsTheChoiceWithTheCurrentLedgerSelected) {
    addKakeibo(1, "わが家", false);
    addKakeibo(2, "実家", true);
    writeText(kakeiFolder() + "kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
    startMain();
    auto* selec = dynamic_cast<shell::frmSelec*>(forms::runtime().findForm("frmSelec"));
    ASSERT_NE(selec, nullptr);
    EXPECT_TRUE(selec->visible());
    ASSERT_EQ(selec->lstKName.listCount(), 3);
    EXPECT_EQ(selec->lstKName.listIndex(), 1);
    EXPECT_EQ(selec->lstKName.itemData(2), -1);
    EXPECT_EQ(selec->ChkKidou.value(), 1);
    EXPECT_FALSE(loaded("frmMain"));

    // オープン on ledger 1 marks it current and shows the main window.
    selec->lstKName.setListIndex(0);
    driver.click(selec->btn(0));
    EXPECT_FALSE(loaded("frmSelec"));
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_EQ(currentMark(), 1);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    EXPECT_EQ(kakeiboEnds, 0);
}

// A hand-edited start-up option the check box cannot show opens the current
// ledger as the default does, instead of ending every start.
TEST_F(StartupTest, AStartupOptionOutOfRangeOpensTheCurrentLedger) {
    addKakeibo(1, "わが家", true);
    writeText(kakeiFolder() + "kakei.ini", "[起動時]\r\n家計簿選択画面=-1\r\n");
    startMain();
    EXPECT_TRUE(shown("frmMain"));
    EXPECT_EQ(kakeiboEnds, 0);
    EXPECT_FALSE(shell::StartFailed());
}

// The ledger program's lock, held by a child process for as long as this lives.
class LockHeldElsewhere {
  public:
    LockHeldElsewhere() {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            sys::acquireInstance(shell::kInstanceName);
            char c = 1;
            (void)!::write(ready_[1], &c, 1);
            (void)!::read(release_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        held_ = ::read(ready_[0], &c, 1) == 1;
    }
    ~LockHeldElsewhere() {
        char c = 0;
        (void)!::write(release_[1], &c, 1);
        int status = 0;
        if (child_ > 0) ::waitpid(child_, &status, 0);
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
    bool held() const { return held_; }

  private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

TEST_F(StartupTest, SecondCopyBroadcastsAndShowsNothing) {
    std::filesystem::create_directories(tmp.path());
    const LockHeldElsewhere first;
    ASSERT_TRUE(first.held());
    addKakeibo(1, "わが家", true);
    startMain();
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(count(sys::registerMessage("NUBKAKEI_MESSAGE"), 3), 1);
    EXPECT_FALSE(shell::StartFailed());
}

// A copy that holds the lock and does not answer the call (it hangs) cannot
// come forward: the second start says why nothing opens and counts as failed.
TEST_F(StartupTest, ACopyThatDoesNotAnswerMakesTheSecondStartSayWhy) {
    const LockHeldElsewhere first;
    ASSERT_TRUE(first.held());
    addKakeibo(1, "わが家", true);
    bus.answers = 0;
    driver.expectBox(forms::kOK, "応答がありません");
    startMain();
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(shell::StartFailed());
    EXPECT_TRUE(forms::Forms().empty());
}

TEST_F(StartupTest, EndRequestWhileTheStartupPasswordIsUpOpensNothing) {
    addKakeibo(1, "わが家", true, "pw");
    bool answered = false;
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        std::int16_t no = 0;
        answered = kakeibo->FncEndCheck(no);
        EXPECT_EQ(kakeiboEnds, 1);
    });
    startMain();
    EXPECT_TRUE(answered);
    EXPECT_EQ(shell::GetPassResult(), 2);
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(data::gFileState[data::kFileKouza], data::kStateClosed);
    EXPECT_TRUE(data::gKakeiboPath.empty());
}

TEST_F(StartupTest, EndRequestAsksTheMainWindowFirstAndEndsOnce) {
    addKakeibo(1, "わが家", true);
    TabView* view = nullptr;
    registerCashTab(view);
    startMain();
    ASSERT_NE(view, nullptr);
    std::int16_t no = 0;

    view->refuse = true;
    EXPECT_FALSE(kakeibo->FncEndCheck(no));
    EXPECT_EQ(kakeiboEnds, 0);
    EXPECT_TRUE(shown("frmMain"));

    shell::SetModalFlag(1);
    EXPECT_FALSE(kakeibo->FncEndCheck(no));
    shell::SetModalFlag(0);
    EXPECT_EQ(view->asked, 1);  // the modal flag refused before the view was asked

    view->refuse = false;
    data::gNendo = 2001;
    EXPECT_TRUE(kakeibo->FncEndCheck(no));
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_FALSE(loaded("frmMain"));
    EXPECT_EQ(count(shell::gMsgNubera, 3), 1);
    EXPECT_EQ(ini::ReadIniInt("年度", "年度", 0, ledgerFolder(1) + "nendo.ini"), 2001);
    EXPECT_EQ(ini::ReadIniInt("Win", "ScreenWidth", 0, kakeiFolder() + "kakei.ini"), 15360);
    for (int n = 1; n <= data::kFileCount; ++n) EXPECT_EQ(data::gFileState[n], 0) << n;
}

TEST_F(StartupTest, MissingLedgerFolderIsReportedAndNotMadeUp) {
    addKakeibo(1, "わが家", true, "", /*withFolder=*/false);
    driver.expectBox(forms::kOK, "データフォルダが見つかりません");
    startMain();
    EXPECT_TRUE(shown("frmSelec"));
    EXPECT_FALSE(loaded("frmMain"));
    EXPECT_FALSE(exists(ledgerFolder(1)));
}

TEST_F(StartupTest, NendoNamingAYearWithoutFilesOpensTheLatestYear) {
    addKakeibo(1, "わが家", true);
    writeText(ledgerFolder(1) + "nendo.ini", "[年度]\r\n年度=1998\r\n");
    // Years 2000 and 2001 exist.
    for (int year : {2000, 2001}) {
        data::gKakeiboPath = ledgerFolder(1);
        data::gNendo = static_cast<std::int16_t>(year);
        data::StartBuf buf{};
        data::PackStart({static_cast<std::int16_t>(year), static_cast<std::int16_t>(year), 4, 1},
                        buf);
        data::OpenStart();
        data::gStartBlk.Rec = buf;
        data::WriteStart();
        data::CloseStart();
    }
    data::gKakeiboPath.clear();
    driver.expectBox(forms::kOK, "1998年度のデータが見つかりません");
    startMain();
    EXPECT_EQ(data::gNendo, 2001);
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2001, 4, 1));
    EXPECT_FALSE(exists(ledgerFolder(1) + "start98.dat"));
}

// A data root below a plain file cannot be made: one message that names it,
// no record-manager status box, and a start-up that reports its failure.
TEST_F(StartupTest, ADataRootThatCannotBeMadeStopsWithOneMessage) {
    writeText(tmp / "blocked", "a file where the data root's parent should be");
    ::setenv("LEDGRIX_ROOT", (tmp / "blocked").c_str(), 1);
    driver.expectBox(forms::kOK, "/blocked/NubData5/」を作成できないため");
    startMain();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(shell::StartFailed());
    EXPECT_TRUE(forms::Forms().empty());
}

// A folder the start keeps the suite's settings in is a file in the user's
// way: one box names it, and the ledger opens all the same.
class SettingsFolderTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsFolderTest, ThatIsAFileIsToldOnceByItsName) {
    addKakeibo(1, "わが家", true);
    writeText(dataRoot() + GetParam(), "a file where a folder should be");
    TabView* view = nullptr;
    registerCashTab(view);
    driver.expectBox(forms::kOK, dataRoot() + GetParam());
    startMain();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_TRUE(shown("frmMain"));
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsFolderTest, ::testing::Values("com", "nub", "ryori"));

// A ledger file the program cannot use: one message that names it, nothing
// opens, the run reports a failure, and the file is left as it was.
struct SpoiltFile {
    const char* what;
    void (*spoil)(const std::string& file);
};

class UnusableFileTest : public StartupTest, public ::testing::WithParamInterface<SpoiltFile> {};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record file as the ledger makes it, its last page (an index) overwritten.
void damageLastPage(const std::string& file) {
    data::gKakeiboPath = file.substr(0, file.rfind('/') + 1);
    std::int16_t n = data::kFileKouza;
    data::CreateFileByNo(n);
    data::CloseKouza();
    data::gKakeiboPath.clear();
    const auto size = std::filesystem::file_size(file);
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(static_cast<std::streamoff>(size - 4096));
    io << std::string(4096, '\x5A');
}

TEST_P(UnusableFileTest, StopsTheStartWithOneMessageNamingIt) {
    addKakeibo(1, "わが家", true);
    const std::string file = ledgerFolder(1) + "Kouza.dat";
    GetParam().spoil(file);
    const std::string before = fileBytes(file);
    driver.expectBox(forms::kOK, "Kouza.dat」は壊れているか");
    EXPECT_EQ(driver.endsProgram([&] { startMain(); }), 1);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(fileBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(SpoiltFile{"ZeroLength", [](const std::string& f) { std::ofstream{f}; }},
                      SpoiltFile{
                          "ForeignFormat",
                          [](const std::string& f) { std::ofstream{f} << std::string(8192, 'x'); }},
                      SpoiltFile{"AnotherProgramsDatabase",
                                 [](const std::string& f) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open(f.c_str(), &db);
                                     sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES(1)",
                                                  nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 }},
                      SpoiltFile{"DamagedIndexPage", damageLastPage}),
    [](const ::testing::TestParamInfo<SpoiltFile>& info) { return std::string(info.param.what); });

// A ledger file the user may not write: the message says so, before anything
// is typed that could not be saved. Run as another user, since root writes
// any file.
TEST_F(StartupTest, AReadOnlyLedgerFileSaysItCannotBeWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the start as another user";
    addKakeibo(1, "わが家", true);
    const std::string file = ledgerFolder(1) + "Kouza.dat";
    data::gKakeiboPath = ledgerFolder(1);
    std::int16_t n = data::kFileKouza;
    data::CreateFileByNo(n);
    data::CloseKouza();
    data::gKakeiboPath.clear();
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.path()))
        ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
    ::chmod(tmp.path().c_str(), 0777);
    ::chmod(file.c_str(), 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        driver.expectBox(forms::kOK, "Kouza.dat」に書き込みできません");
        const int code = driver.endsProgram([&] { startMain(); });
        const bool ok = driver.pendingBoxes() == 0 && driver.shownBoxes().size() == 1 && code == 1;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Without the single-copy lock a second copy could write the same ledgers:
// one message naming the lock, and nothing opens.
TEST_F(StartupTest, ALockThatCannotBeTakenStopsTheStartWithOneMessage) {
    addKakeibo(1, "わが家", true);
    writeText(tmp / ".ledgrix", "a file where the lock folder should be");
    driver.expectBox(forms::kOK, "/.ledgrix/ledgrix.lock」を作成または使用できないため");
    startMain();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(shell::StartFailed());
    EXPECT_TRUE(forms::Forms().empty());
}

// A clock before 1990 gives a working date in 1990 with today's month and day.
TEST_F(StartupTest, AClockBefore1990StartsIn1990) {
    driver.setToday(rt::DateSerial(1989, 12, 31));
    shell::setupWindows().showNewLedgerWizard = [](forms::Form&) {};
    startMain();
    EXPECT_EQ(data::gYear, 1990);
    EXPECT_EQ(data::gMonth, 12);
    EXPECT_EQ(data::gDay, 31);
    EXPECT_EQ(data::gDate, rt::DateSerial(1990, 12, 31));
    EXPECT_EQ(data::gNendo, 1990);
}

// 期間月 -1 is a setting of its own (the month before); lower values are none.
TEST_F(StartupTest, PeriodMonthKeepsMinusOne) {
    shell::gSuitouIni = tmp / "suitou.ini";
    const struct {
        const char* value;
        int want;
    } cases[] = {{"-1", -1}, {"-2", 0}, {"0", 0}, {"2", 2}};
    for (const auto& c : cases) {
        writeText(shell::gSuitouIni, std::string("[ｵﾌﾟｼｮﾝ]\r\n期間月=") + c.value + "\r\n");
        shell::ReadKakeiOption();
        EXPECT_EQ(shell::gKikanTuki, c.want) << c.value;
    }
}

TEST_F(StartupTest, UnreadableRegistryStopsTheStartup) {
    writeText(kakeiFolder() + "kankyou.dat", "this is not a record file at all");
    driver.expectBox(forms::kOK, "");
    EXPECT_EQ(driver.endsProgram([&] { startMain(); }), 1);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
}

// A record manager that stays busy: 501 opens of the registry, then the
// status text under the start-up's own label, and nothing is shown.
TEST_F(StartupTest, ARegistryThatStaysBusyEndsTheStartupWithItsMessage) {
    addKakeibo(1, "家計簿１", true);
    btr::setBusyTimeoutMs(0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((kakeiFolder() + "kankyou.dat").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    driver.expectBox(forms::kOK, "《エラーコード=20》  ** **環境ファイルオープン** **");
    startMain();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_FALSE(shown("frmSelec"));
    EXPECT_FALSE(shown("frmMain"));
}

TEST_F(StartupTest, LedgerSwitchClosesEveryFile) {
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "実家", false);
    // The packaging file of another subsystem, opened through its registration.
    static data::BtrFileBlock<std::array<std::uint8_t, 16>> packBlock;
    static int packOpens;
    packOpens = 0;
    // The packaging subsystem's own registration comes back for later tests.
    data::BtrBlockBase* const packOwner = data::FileBlock(data::kFilePack);
    const data::FileRoutine ownerOpen = data::FileOpenRoutine(data::kFilePack);
    const data::FileRoutine ownerClose = data::FileCloseRoutine(data::kFilePack);
    const forms::ScopeExit restorePack([&] {
        shell::CloseAllFiles();  // through this test's routine, while it is registered
        if (packOwner != nullptr)
            data::RegisterFile(data::kFilePack, *packOwner, ownerOpen, ownerClose);
    });
    data::RegisterFile(data::kFilePack, packBlock, [] {
        ++packOpens;
        data::BtrOpenFile(data::kFilePack, packBlock, data::gKakeiboPath, "Pack.dat", 16,
                          "Open　Pack");
    });
    // The ledger sub-file, registered with the shell instead.
    int subOpens = 0, subCloses = 0;
    shell::RegisterLedgerFile(
        data::kFileSuiSub,
        [&] {
            ++subOpens;
            data::gFileState[data::kFileSuiSub] = data::kStateAbsent;
        },
        [&] {
            ++subCloses;
            data::gFileState[data::kFileSuiSub] = data::kStateClosed;
        });
    startMain();
    ASSERT_EQ(data::gKakeiboPath, ledgerFolder(1));
    EXPECT_EQ(packOpens, 1);
    EXPECT_EQ(subOpens, 1);
    int open = 0;
    for (int n = 1; n <= data::kFileCount; ++n) open += data::gFileState[n] != 0;
    EXPECT_GE(open, 9);

    shell::CloseAllFiles();
    for (int n = 1; n <= data::kFileCount; ++n) EXPECT_EQ(data::gFileState[n], 0) << n;
    EXPECT_EQ(subCloses, 1);

    // Ledger 2 keeps one account: the switch loads its table.
    data::gKakeiboPath = ledgerFolder(2);
    data::OpenKouza();
    data::gKouzaBlk.Rec = data::KouzaRec{};
    data::gKouzaBlk.Rec.code = 1;
    data::WriteKouza();
    data::CloseKouza();

    std::int16_t n = 2;
    EXPECT_EQ(shell::FncKakeiOpen(n), 0);
    EXPECT_EQ(data::gKouzaCnt, 1);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(2));
    EXPECT_EQ(currentMark(), 2);
    EXPECT_EQ(packOpens, 2);
}

class BackupStandIn : public forms::Form, public shell::IULoadForm {
  public:
    BackupStandIn() : Form("frmBackup") {
        Unload.connect([this](std::int16_t&) { uload(); });
    }
    forms::Event<>& ULoadFormEvent() override { return uload; }
    forms::Event<> uload;
};

TEST_F(StartupTest, BackupRunShowsTheBackupWindowUntilItCloses) {
    BackupStandIn* backup = nullptr;
    shell::setupWindows().backupWindow = [&] {
        auto w = std::make_unique<BackupStandIn>();
        backup = w.get();
        return w;
    };
    kakeibo = std::make_unique<shell::clsKakeibo>();
    int backupEnds = 0;
    kakeibo->BackupEnd.connect([&] { ++backupEnds; });
    kakeibo->BackUpShow();
    ASSERT_NE(backup, nullptr);
    EXPECT_TRUE(backup->visible());
    EXPECT_EQ(shell::gFrmBackup, backup);
    EXPECT_FALSE(loaded("frmSelec"));
    backup->unload();
    EXPECT_EQ(backupEnds, 1);
}

TEST_F(StartupTest, TakeOverGetsTheFolderAsSentAndTheVersionDigit) {
    std::string folder;
    std::int16_t version = -1;
    shell::setupWindows().dataVerUp = [&](const std::string& f, std::int16_t v) {
        folder = f;
        version = v;
        return std::string();
    };
    kakeibo = std::make_unique<shell::clsKakeibo>();
    int convertEnds = 0;
    kakeibo->ConvertEnd.connect([&] { ++convertEnds; });
    std::string command = "/old/NubData4/ , 3";
    kakeibo->ConvertStart(command);
    EXPECT_EQ(folder, "/old/NubData4/ ");
    EXPECT_EQ(version, 3);
    EXPECT_EQ(convertEnds, 1);
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_FALSE(shell::StartFailed());
}

// A take-over that replaced nothing fails the start, with its reason, for
// the command line's code and message: its own last box says "終了しました"
// even when nothing was found.
TEST_F(StartupTest, ATakeOverThatReplacedNothingFailsTheStartAndSaysWhy) {
    shell::setupWindows().dataVerUp = [](const std::string&, std::int16_t) {
        return std::string("家計簿のデータが見つかりませんでした。");
    };
    kakeibo = std::make_unique<shell::clsKakeibo>();
    std::string command = "/nowhere/ , 3";
    kakeibo->ConvertStart(command);
    EXPECT_TRUE(shell::StartFailed());
    EXPECT_EQ(shell::TakeOverFailure(), "家計簿のデータが見つかりませんでした。");
}

}  // namespace
}  // namespace shelltest
