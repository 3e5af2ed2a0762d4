/*
 * Checks file lookup in a temporary folder and the input-method helpers against the platform's
 * recorded state, which is reset at both ends of its test so that no commit carries over.
 */
#include "shell/basWinApi.h"

#include <gtest/gtest.h>

#include "ShellTempFolder.h"
#include "platform/sys/Ime.h"

namespace {

using shelltest::TempFolder;

TEST(ShellFiles, ShortPathAndExistence) {
    TempFolder tmp;
    tmp.write("Kakeibo/Start03.dat");
    // Letter case and slash direction do not matter, and the answer has the names as they were
    // created.
    EXPECT_EQ(shell::FncShortPath(tmp / "KAKEIBO\\start03.dat"), tmp / "Kakeibo/Start03.dat");
    EXPECT_EQ(shell::FncShortPath(tmp / "missing"), "");
    EXPECT_TRUE(shell::FncFileExist(tmp / "kakeibo/START03.DAT"));
    // A folder of that name does not count as a file.
    EXPECT_FALSE(shell::FncFileExist(tmp / "kakeibo"));
    EXPECT_FALSE(shell::FncFileExist(tmp / "kakeibo/none.dat"));
}

TEST(ShellIme, ReadingOfTheLastCommitAsHiragana) {
    sys::imeReset();
    EXPECT_EQ(shell::GetImeYomi(12), "");  // no input method, no reading
    sys::imeCommit(12, "ｼｮｸﾋ");
    EXPECT_EQ(shell::GetImeYomi(12), "しょくひ");
    sys::imeCommit(12, "ガス代");
    // Only the kana change; the kanji stays.
    EXPECT_EQ(shell::GetImeYomi(12), "がす代");
    shell::SetImeOpen(12, -1);
    EXPECT_EQ(sys::imeOpenRequested(12), true);
    shell::SetImeOpen(12, 0);
    EXPECT_EQ(sys::imeOpenRequested(12), false);
    sys::imeReset();
}

}  // namespace
