#pragma once
// A data root of its own (LEDGRIX_ROOT) and a program folder for each test,
// the register closed and the utility's state reset afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/basBtrv.h"
#include "platform/forms/TestFixture.h"
#include "platform/sys/Paths.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "tests/support/TempFolder.h"
#include "utility/UtilityHooks.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"

namespace utiltest {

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
