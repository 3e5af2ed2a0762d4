/*
 * Checks the folder, rounding and day helpers against fixed results, the folder ones on a real
 * temporary directory. FncMakeDir and FncKillFolder take the path by reference and may rewrite it,
 * so the tests look at the string as well as the disk. Their results signal refusal, not success:
 * true or 1 means the work was not done.
 */
#include "shell/basFolder.h"

#include <gtest/gtest.h>

#include "ShellTempFolder.h"
#include "platform/sys/Paths.h"

namespace {

using shelltest::TempFolder;

TEST(FncMakeDir, CreatesEveryLevelKeepingTheCallersSpelling) {
    TempFolder tmp;
    std::string path = tmp.path() + "NubData5\\kakeibo\\Kakeibo1\\";
    std::string message = "unchanged";
    EXPECT_FALSE(shell::FncMakeDir(path, &message));
    EXPECT_EQ(path, tmp.path() + "NubData5/kakeibo/Kakeibo1/");  // final separator kept
    EXPECT_EQ(message, "unchanged");
    EXPECT_EQ(sys::listNames(tmp.path() + "*", sys::kAttrDirectory),
              std::vector<std::string>{"NubData5"});  // not upper-cased

    // Present levels in another case are found, not made twice.
    path = tmp.path() + "NUBDATA5/KAKEIBO/new";
    // The message pointer may be left out. Levels already on disk come back in the disk's
    // spelling, and no separator is added where the caller gave none.
    EXPECT_FALSE(shell::FncMakeDir(path));
    EXPECT_EQ(path, tmp.path() + "NubData5/kakeibo/new");
    EXPECT_EQ(sys::listNames(tmp.path() + "nubdata5/*", sys::kAttrDirectory),
              std::vector<std::string>{"kakeibo"});
}

TEST(FncMakeDir, AFolderThatCannotBeMadeIsRefusedWithAMessageAndNothingMade) {
    TempFolder tmp;
    tmp.write("NubData5", "a file where the data root should be");
    std::string path = tmp.path() + "NubData5\\kakeibo\\";
    const std::string given = path;
    std::string message;
    EXPECT_TRUE(shell::FncMakeDir(path, &message));
    // A refused path comes back exactly as given, backslashes included, although the message shows
    // forward slashes.
    EXPECT_EQ(path, given);
    EXPECT_NE(message.find("NubData5/kakeibo/"), std::string::npos);
    EXPECT_NE(message.find("作成できない"), std::string::npos);
    EXPECT_EQ(tmp.read("NubData5"), "a file where the data root should be");

    // Blocked deeper down: the levels above stay as they were (not created).
    tmp.write("top/blocker");
    path = tmp.path() + "top/new/blocker/x";
    EXPECT_FALSE(shell::FncMakeDir(path));  // new/blocker is a new path, fine
    path = tmp.path() + "other/blocked/";
    tmp.write("other/blocked");
    EXPECT_TRUE(shell::FncMakeDir(path));
    EXPECT_TRUE(sys::fileExists(tmp.path() + "other/blocked"));
}

TEST(FncRound2, RoundsHalfUpInTwoStages) {
    struct Case {
        double value;
        double expected;
    };
    // The first stage must keep more than four decimals: 1.23449 cut to 1.2345 would then round up
    // to 1.235 instead of 1.234. In the last row 0.1f * 3 is about 0.3000000045, an error far
    // above the 1e-12 tolerance, so it passes only if really rounded.
    const Case cases[] = {
        {0.0005, 0.001},
        {1.23449, 1.234},
        {-0.0005, 0.0},  // halves go towards plus infinity
        {-1.2345, -1.234},
        {static_cast<double>(0.1f) * 3, 0.3},  // single-precision noise goes away
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(shell::FncRound2(c.value, 3, 3), c.expected, 1e-12) << c.value;
    }
}

TEST(FncDayLimit, ClampsToTheMonthsLastDay) {
    struct Case {
        std::int16_t y, m, d, expected;
    };
    // Only the upper end is clamped, so day 0 stays 0. 2000 is a leap year although it is
    // divisible by 100.
    const Case cases[] = {
        {2004, 2, 31, 29}, {2003, 2, 31, 28}, {2003, 12, 31, 31},
        {2003, 4, 0, 0},   {2003, 4, 31, 30}, {2000, 2, 30, 29},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::FncDayLimit(c.y, c.m, c.d), c.expected) << c.y << "/" << c.m;
    }
}

TEST(FncKillFolder, DeletesPlainFilesAndTheFolder) {
    TempFolder tmp;
    tmp.write("old/a.dat");
    tmp.write("old/B.ini");
    std::string folder = tmp.path() + "old";
    EXPECT_EQ(shell::FncKillFolder(folder, 0), 0);
    EXPECT_EQ(folder, tmp.path() + "old/");
    EXPECT_TRUE(sys::dirExists(folder));
    EXPECT_TRUE(sys::listNames(folder + "*.*").empty());

    // The call above appended a separator to the string, so it is set again. With 1 the folder
    // itself goes too; with 0 it is only emptied.
    folder = tmp.path() + "old";
    EXPECT_EQ(shell::FncKillFolder(folder, 1), 0);
    EXPECT_FALSE(sys::exists(tmp.path() + "old"));

    folder = "";  // never the root folder
    EXPECT_EQ(shell::FncKillFolder(folder, 0), 1);
    EXPECT_EQ(folder, "");

    tmp.write("hidden/.keep");  // hidden files are not listed, so the folder stays
    folder = tmp.path() + "hidden\\";
    EXPECT_EQ(shell::FncKillFolder(folder, 1), 1);
    EXPECT_TRUE(sys::exists(tmp.path() + "hidden/.keep"));
}

}  // namespace
