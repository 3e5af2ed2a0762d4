/*
 * Checks how a command line is split into arguments and how a program is started from one and
 * waited for, using a real shell that writes into a temporary folder.
 */
#include "platform/sys/Process.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/sys/Paths.h"

namespace processtest {
namespace {

TEST(SysProcess, CommandLineSplitsAtBlanksAndKeepsQuotedParts) {
    EXPECT_EQ(sys::splitCommandLine(R"(unzip -o "C:\My Data\a.zip"  x)"),
              (std::vector<std::string>{"unzip", "-o", R"(C:\My Data\a.zip)", "x"}));
    // An empty quoted part still counts as an argument, whereas a run of blanks yields none.
    EXPECT_EQ(sys::splitCommandLine(R"(a "" b)"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(sys::splitCommandLine("   ").empty());
}

TEST(SysProcess, StartsWaitsAndReportsAProgramThatCannotStart) {
    systest::TempFolder tmp;
    // The double quotes make the whole script one argument of sh; the single quotes inside are
    // left for the shell.
    const pid_t pid =
        sys::startProcess("sh -c \"echo done > '" + tmp.path() + "out.txt'; exit 3\"", 0);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(sys::waitProcess(pid), 3);
    EXPECT_TRUE(sys::fileExists(tmp / "OUT.TXT"));  // written before the wait returned
    EXPECT_EQ(sys::waitProcess(pid), -1);           // already waited for

    EXPECT_EQ(sys::startProcess("no-such-program-lgx --x", 0), -1);
    EXPECT_EQ(sys::startProcess(tmp.path() + "missing\\prog.exe", 0), -1);
    EXPECT_EQ(sys::startProcess("", 0), -1);
}

}  // namespace
}  // namespace processtest
