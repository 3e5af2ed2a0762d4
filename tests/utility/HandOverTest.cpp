// What the backup menu and the take-over window refuse before they hand work
// to the ledger, and how a long folder is shown.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/sys/Instance.h"
#include "shell/basMain.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"

namespace {

using namespace utility;

TEST(DirNameTest, ALongFolderKeepsItsHeadAndItsLastLevels) {
    struct Case {
        std::string in, name, shown;
    };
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const bool held =
            sys::acquireInstance(shell::kInstanceName) == sys::InstanceState::Acquired;
        const char answer = held ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, '1');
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
        driver.click(takeOver.optVer(3));
        EXPECT_TRUE(takeOver.optKoumoku(2).enabled());
        driver.click(takeOver.cmdEdit(1));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace
