// What the backup menu and the take-over window refuse before they hand work
// to the ledger, and how a long folder is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "apps/ledgrix/Subsystems.h"
#include "lifecycle/frmBackup.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Instance.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"

namespace {

using namespace utility;

// Checks the shortening of folder paths, then drives the backup menu and the take-over window
// through the test driver's clicks. The HandOverTest cases stop at a refusal box. The InProcess
// cases register the ledger's subsystems in this process, so a click reaches the ledger's real
// windows or a hook the test has put in their place. Each expected box has to be queued before the
// click that raises it, because the box is answered inside that click. Work left to timers runs
// only when a test advances the driver's clock.
TEST(DirNameTest, ALongFolderKeepsItsHeadAndItsLastLevels) {
    struct Case {
        std::string in, name, shown;
    };
    // The 35-byte kakeibo path becomes the 19-byte "/.../kakeibo/old/v2"; keeping "documents" as
    // well would make 29 bytes, over the 25 that stay whole. A trailing separator is dropped,
    // except for the root, which would otherwise be empty.
    const Case cases[] = {
        {"/home/user/", "/home/user", "/home/user"},
        {"/", "/", "/"},
        {"C:\\OLD\\", "C:\\OLD", "C:\\OLD"},
        {"/home/taro/documents/kakeibo/old/v2", "/home/taro/documents/kakeibo/old/v2",
         "/.../kakeibo/old/v2"},
        {"C:\\Program Files\\Pokota\\Nubera\\", "C:\\Program Files\\Pokota\\Nubera",
         "C:\\...\\Pokota\\Nubera"},
        // Exactly 25 bytes stays whole.
        {"/abcdefghij/klmnopqrstuvw", "/abcdefghij/klmnopqrstuvw", "/abcdefghij/klmnopqrstuvw"},
    };
    for (const Case& c : cases) {
        std::string name;
        // The second argument is both input and output: it goes in as the full folder and comes
        // back as the text to show, so the case's own string is copied first.
        std::string area = c.in;
        SubDirNameChange(name, area);
        EXPECT_EQ(name, c.name) << c.in;
        EXPECT_EQ(area, c.shown) << c.in;
    }
}

class HandOverTest : public utiltest::UtilityTest {};

TEST_F(HandOverTest, TheOtherProgramsAreNotInstalled) {
    frmBackupMenu menu;
    menu.show();
    driver.click(menu.optKinou(4));
    driver.expectBox(1, "「料理」がインストールされていないため、この処理はできません。");
    driver.click(menu.cmdEdit(0));
    driver.click(menu.optKinou(6));
    driver.expectBox(1, "「日課」がインストールされていないため、この処理はできません。");
    driver.click(menu.cmdEdit(0));
    EXPECT_TRUE(menu.enabled());
}

TEST_F(HandOverTest, NothingIsHandedOverWhileTheLedgerRuns) {
    // Holds the ledger's instance name until the test ends, so both windows below find the ledger
    // running.
    utiltest::LockHolder ledger(shell::kInstanceName);
    ASSERT_TRUE(ledger.held());
    {
        frmBackupMenu menu;
        menu.show();
        driver.expectBox(1, "家計簿を終了してから実行してください。");
        driver.click(menu.cmdEdit(0));
        EXPECT_TRUE(menu.enabled());
    }
    {
        frmDataVerup takeOver;
        takeOver.show();
        EXPECT_TRUE(takeOver.optKoumoku(1).value());
        EXPECT_FALSE(takeOver.optKoumoku(2).enabled());
        driver.expectBox(1, "家計簿を終了してから実行してください。");
        driver.click(takeOver.cmdEdit(0));
        EXPECT_TRUE(takeOver.enabled());
        // The second item starts disabled and becomes available with this version option, even
        // after the refusal.
        driver.click(takeOver.optVer(3));
        EXPECT_TRUE(takeOver.optKoumoku(2).enabled());
        driver.click(takeOver.cmdEdit(1));
    }
}

// The ledger's own class runs in this process, on a data root of the test's.
class InProcess : public utiltest::UtilityTest {
  protected:
    InProcess() { ledgrix::RegisterSubsystems(); }
    ~InProcess() override {
        // Files, instance, notifications and hooks outlive a single test, so they are reset here,
        // before the base fixture and its driver are destroyed.
        shell::CloseAllFiles();
        shell::ReleaseStartInstance();
        shell::ResetNotify();
        shell::ResetShellHooks();
    }
    static bool busyBoxUp() {
        forms::Form* box = forms::runtime().findForm("frmMsg");
        // No form of that name counts as not up, so this can also be asked after the box has been
        // unloaded.
        return box && box->visible();
    }
    // The take-over window on folder "old" of the root with a version option
    // chosen (1 is "２").
    void chooseOld(frmDataVerup& window, std::int16_t version) {
        std::filesystem::create_directories(tmp / "old");
        window.Dir1.setPath(tmp / "old");
        driver.click(window.optVer(version));
    }
};

TEST_F(InProcess, TheBackupMenuWaitsForTheLedgersBackupWindow) {
    frmBackupMenu menu;
    menu.show();
    // The second run shows that the first one left nothing behind that stops the backup window
    // from opening again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        driver.click(menu.cmdEdit(0));
        auto* backup = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
        ASSERT_NE(backup, nullptr);
        EXPECT_TRUE(backup->visible());
        EXPECT_FALSE(menu.enabled());
        // Uses the variant that returns false on refused input, since a plain click would fail the
        // test here.
        EXPECT_FALSE(driver.clickMaybe(menu.cmdEdit(1))) << "no close while it waits";
        driver.click(backup->cmdCancel);
        EXPECT_TRUE(menu.enabled()) << "back at the end of the backup";
        // The menu is back as soon as the backup is cancelled, but the form is looked for only
        // after the due timers have run. The pointer from this run must not be used past this
        // point.
        driver.advance(10);
        EXPECT_EQ(forms::runtime().findForm("frmBackup"), nullptr) << "the class is released";
    }
    driver.click(menu.cmdEdit(1));
    EXPECT_FALSE(menu.loaded());
}

TEST_F(InProcess, AFailingLedgerClassLeavesTheMenuUsable) {
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit the hook.
    shell::setupWindows().backupWindow = []() -> std::unique_ptr<forms::Form> {
        throw std::runtime_error("画面を作れません");
    };
    frmBackupMenu menu;
    menu.show();
    driver.expectBox(1, "家計簿のバックアップ画面を開けませんでした。");
    driver.click(menu.cmdEdit(0));
    EXPECT_TRUE(menu.enabled());
    driver.advance(10);
    // The ledger's start is not left half-done: a working class runs next.
    ledgrix::RegisterSubsystems();
    driver.click(menu.cmdEdit(0));
    auto* backup = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(backup, nullptr);
    driver.click(backup->cmdCancel);
    EXPECT_TRUE(menu.enabled());
}

TEST_F(InProcess, TheTakeOverRunsBehindTheBusyBox) {
    frmDataVerup window;
    window.show();
    chooseOld(window, 2);
    // The click returns only when the whole take-over is over, so the state in the middle can be
    // checked only from code run while a box is up.
    const auto whileRunning = [&] {
        EXPECT_TRUE(busyBoxUp());
        EXPECT_FALSE(window.enabled());
    };
    // The folder was only just created and holds no ledger data, so this box comes first; the
    // closing message still follows it.
    driver.expectBox(1, "家計簿のデータが見つかりませんでした。", whileRunning);
    driver.expectBox(1, "データの引継ぎが終了しました。");
    driver.click(window.cmdEdit(0));
    EXPECT_FALSE(busyBoxUp());
    EXPECT_TRUE(window.enabled()) << "open for another take-over";
    driver.advance(10);
    driver.click(window.cmdEdit(1));
}

TEST_F(InProcess, TheLedgerReceivesTheFolderAndTheVersion) {
    struct Received {
        std::string folder;
        std::int16_t version = 0;
    };
    std::vector<Received> received;
    // Replaces the real take-over and only notes its arguments. No box is queued in this test, so
    // one shown by either run would fail it.
    shell::setupWindows().dataVerUp = [&](const std::string& folder, std::int16_t version) {
        received.push_back({folder, version});
        return std::string();
    };
    frmDataVerup window;
    window.show();
    chooseOld(window, 1);
    driver.click(window.cmdEdit(0));
    // The same window is used again without being reopened, which also shows that it was enabled
    // after the first run.
    chooseOld(window, 2);
    driver.click(window.cmdEdit(0));
    const std::string old = tmp / "old/";
    ASSERT_EQ(received.size(), 2u);
    // The folder arrives with its trailing slash and one blank after it, and the version is the
    // option's index plus one: option 1 gives 2, option 2 gives 3.
    EXPECT_EQ(received[0].folder, old + " ");
    EXPECT_EQ(received[0].version, 2);
    EXPECT_EQ(received[1].version, 3);
    driver.click(window.cmdEdit(1));
}

TEST_F(InProcess, AFailingTakeOverIsReportedAndTheWindowComesBack) {
    // The exception has to be caught on the way back to the window: the user gets a box, the busy
    // box goes away and the window can be used again.
    shell::setupWindows().dataVerUp = [](const std::string&, std::int16_t) -> std::string {
        throw std::runtime_error("読めません");
    };
    frmDataVerup window;
    window.show();
    chooseOld(window, 3);
    driver.expectBox(1, "引継ぎを実行できませんでした。");
    driver.click(window.cmdEdit(0));
    EXPECT_FALSE(busyBoxUp());
    EXPECT_TRUE(window.enabled());
    driver.advance(10);
    driver.click(window.cmdEdit(1));
}

}  // namespace
