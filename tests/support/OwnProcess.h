// A test whose program ends its process (after a fatal error) leaves nothing
// the next test could use: windows, files and event loops stay where the end
// left them. Such a test runs alone in a process of its own, started from the
// same test binary, as the program itself ends alone.
//
//   TEST_F(Fixture, TheProgramEnds) {
//       if (!testsupport::runsInItsOwnProcess()) return;
//       ...
//   }
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

constexpr const char* kOwnProcessVariable = "LEDGRIX_TEST_OWN_PROCESS";

inline bool inItsOwnProcess() {
    return std::getenv(kOwnProcessVariable) != nullptr;
}

// Where the program ended its process the test's process ends as well, with
// the test's result: its state is none a further test or the exit routines
// could run on (a timer of a window that is gone, say).
inline void endWithTheProgram() {
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

// In the test's own process, the process ends with the test.
class EndsWithTheTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult* result = info.result();
        std::fflush(nullptr);
        ::_exit(result != nullptr && result->Failed() ? 1 : 0);
    }
};

// True in the test's own process, where the test goes on. In the caller it
// runs that process and returns false: the test's result is the process's.
inline bool runsInItsOwnProcess() {
    if (inItsOwnProcess()) {
        static bool listening = false;
        if (!listening) {
            listening = true;
            ::testing::UnitTest::GetInstance()->listeners().Append(new EndsWithTheTest);
        }
        return true;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const char* scratchRoot = std::getenv("LEDGRIX_TEST_TMP");
    const std::filesystem::path scratch =
        // A short name: the input method's bus socket lies below it.
        std::filesystem::path(scratchRoot != nullptr ? scratchRoot : "/tmp") / "o";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::filesystem::path output = scratch / "output.txt";

    // The whole environment but the shards: of one test, a shard might run none.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GTEST_TOTAL_SHARDS=", 0) == 0 ||
            entry.rfind("GTEST_SHARD_INDEX=", 0) == 0 || entry.rfind("LEDGRIX_TEST_TMP=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back(std::string(kOwnProcessVariable) + "=1");
    env.push_back("LEDGRIX_TEST_TMP=" + scratch.string());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + name;
    char* argv[] = {self.data(), filter.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no process for " << name;
        return false;
    }
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(waited && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " in its own process ended with status " << status << ":\n"
        << text.str();
    return false;
}

}  // namespace testsupport
