#pragma once
// A data root of its own (LEDGRIX_ROOT) and a program folder for each test,
// the register closed and the utility's state reset afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/basBtrv.h"
#include "platform/sys/Instance.h"
#include "platform/sys/Paths.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/forms/TestFixture.h"
#include "utility/Utility.h"
#include "utility/UtilityHooks.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"

namespace utiltest {

// Another running program: a child process that holds a program's single-copy
// lock until the holder goes.
class LockHolder {
  public:
    explicit LockHolder(const char* program) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            const bool held = sys::acquireInstance(program) == sys::InstanceState::Acquired;
            const char answer = held ? '1' : '0';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char answer = 0;
        if (child_ > 0 && read(ready[0], &answer, 1) == 1) held_ = answer == '1';
        close(ready[0]);
    }
    ~LockHolder() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return held_; }

  private:
    pid_t child_ = -1;
    bool held_ = false;
};

class UtilityTest : public forms::FormsTest {
  protected:
    UtilityTest() {
        ::setenv("LEDGRIX_ROOT", tmp.path().c_str(), 1);
        std::filesystem::create_directories(tmp / "prog");
        sys::setProgramFolder(tmp / "prog/");
        shell::SubInitCommon();
        utility::gDataPath = tmp / "NubData5/";
        utility::gComPath = "com/";
        std::filesystem::create_directories(utility::gDataPath + utility::gComPath);
        reset();
    }
    ~UtilityTest() override {
        utility::ReleaseUtilityWindows();
        utility::CloseKojin();
        utility::ReleaseUtilityInstance();
        utility::ResetUtilityHooks();
        reset();
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_ROOT");
    }
    static void reset() {
        utility::gKojinState = 0;
        utility::gKojinKey.clear();
        utility::gKojinKeyNo = 0;
        data::gBtrStat = 0;
        while (shell::GetModalFlag() == 1) shell::SetModalFlag(0);
    }

    testsupport::TempFolder tmp;
};

}  // namespace utiltest
