#pragma once
// A data root of its own (LEDGRIX_ROOT) and a program folder for each test,
// the register closed and the utility's state reset afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "data/basBtrv.h"
#include "platform/records/RecordManager.h"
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

// Another program of the suite with the register open. At lock() it takes
// the register's write lock and adds a member numbered 500000 inside it; the
// lock goes at release(), or by itself holdMs after it was taken. Made before
// this process opens the register: a forked copy of an open connection is not
// the other program's own.
class RegisterHolder {
  public:
    explicit RegisterHolder(int holdMs = -1) {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(toChild_[1]);
            ::close(fromChild_[0]);
            ::_exit(run(holdMs));
        }
        ::close(toChild_[0]);
        ::close(fromChild_[1]);
    }
    ~RegisterHolder() {
        if (child_ > 0 && !reaped_) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
    }
    RegisterHolder(const RegisterHolder&) = delete;
    RegisterHolder& operator=(const RegisterHolder&) = delete;

    // True once the other program holds the lock.
    bool lock() { return ask('L') == 'l'; }
    // True once its member is committed.
    bool release() { return ask('R') == 'r'; }
    // Its exit status once it has ended: 0 when its member was committed.
    int finish() {
        int raw = 0;
        if (child_ <= 0 || ::waitpid(child_, &raw, 0) != child_) return -1;
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

  private:
    char ask(char command) {
        char answer = 0;
        if (::write(toChild_[1], &command, 1) != 1 || ::read(fromChild_[0], &answer, 1) != 1)
            return 0;
        return answer;
    }
    int run(int holdMs) {
        btr::PosBlock pos;
        btr::KeyBuf key;
        key.clear();
        const std::string path = utility::KojinFilePath();
        key.set(path.data(), path.size());
        std::uint32_t len = 5;
        std::uint8_t owner[6] = {'w', 'i', 'r', 'k', 0, 0};
        if (btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0) != btr::kOk) return 101;
        char command = 0;
        if (::read(toChild_[0], &command, 1) != 1 || command != 'L') return 102;
        if (btr::beginTransaction() != btr::kOk || btr::lockInTransaction(pos) != btr::kOk)
            return 103;
        std::string rec(utility::kojin_rec::kLength, '\0');
        rec.replace(0, 26, "500000OTHER               ");
        key.clear();
        key.set(rec.data(), 6);
        len = static_cast<std::uint32_t>(rec.size());
        if (btr::BTRV(btr::kOpInsert, pos, rec.data(), len, key, 0, 0) != btr::kOk) return 104;
        char answer = 'l';
        if (::write(fromChild_[1], &answer, 1) != 1) return 105;
        if (holdMs >= 0) {
            const timespec hold{holdMs / 1000, (holdMs % 1000) * 1'000'000L};
            ::nanosleep(&hold, nullptr);
        } else if (::read(toChild_[0], &command, 1) != 1 || command != 'R') {
            return 106;
        }
        const int16_t st = btr::endTransaction();
        answer = 'r';
        if (holdMs < 0 && ::write(fromChild_[1], &answer, 1) != 1) return 107;
        return st;
    }

    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t child_ = -1;
    bool reaped_ = false;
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
