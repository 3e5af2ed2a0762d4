// The utility's start-up and its automation class: the folders read from
// DirName.ini, the end check of each state and one end event per close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini/Ini.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/clsUtility.h"
#include "utility/frmUtility.h"
#include "utility/frmWelcome.h"

namespace {

using namespace utility;

class StartTest : public utiltest::UtilityTest {
  protected:
    void dirNameIni(const std::string& dataPath) {
        std::ofstream(tmp / "prog/DirName.ini") << "[DirName]\r\ndataPath=" << dataPath << "\r\n";
    }
};

TEST_F(StartTest, TheDataRootComesFromDirNameIniAndIsMadeWhenMissing) {
    struct Case {
        const char* what;
        const char* value;  // nullptr: no DirName.ini
        const char* folder;
    };
    const Case cases[] = {{"no DirName.ini", nullptr, "NubData5/"},
                          {"a closing separator", "Data\\", "Data/"},
                          {"no closing separator", "Data2", "Data2/"},
                          {"blanks around", " Data3 ", "Data3/"}};
    for (const Case& c : cases) {
        std::filesystem::remove(tmp / "prog/DirName.ini");
        if (c.value) dirNameIni(c.value);
        gShowMode = 1;
        SetFrmUtility(nullptr);
        ASSERT_TRUE(SubUtilityStart()) << c.what;
        EXPECT_EQ(gDataPath, tmp / c.folder) << c.what;
        EXPECT_EQ(gComPath, "com/") << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(gDataPath + "com")) << c.what;
        EXPECT_EQ(gNubMenuIni, gDataPath + "com/NubMenu.ini") << c.what;
    }
}

TEST_F(StartTest, TheEndCheckAnswersFromTheShownWindow) {
    clsUtility cls;
    EXPECT_FALSE(cls.FncEndCheck(0)) << "nothing shown yet";
    int ends = 0;
    cls.UtilityEnd.connect([&] { ++ends; });
    ASSERT_TRUE(cls.MainShow());
    ASSERT_NE(gFrmUtility, nullptr);
    EXPECT_TRUE(gFrmUtility->visible());
    EXPECT_TRUE(cls.FncEndCheck(0));
    shell::SetModalFlag(1);
    EXPECT_FALSE(cls.FncEndCheck(0)) << "a message box is up";
    shell::SetModalFlag(0);
    gFrmUtility->setEnabled(false);
    EXPECT_FALSE(cls.FncEndCheck(0)) << "the take-over has disabled the menu";
    gFrmUtility->setEnabled(true);
    EXPECT_TRUE(gFrmUtility->visible()) << "the check closes nothing";
    driver.click(static_cast<frmUtility*>(gFrmUtility)->cmdEdit);
    EXPECT_EQ(ends, 1);
}

TEST_F(StartTest, ClosingTheFirstUseScreenRecordsTheFirstUse) {
    clsUtility cls;
    int ends = 0;
    cls.UtilityEnd.connect([&] { ++ends; });
    ASSERT_TRUE(cls.MainShowFirst());
    ASSERT_NE(gFrmWelcome, nullptr);
    auto* welcome = static_cast<frmWelcome*>(gFrmWelcome);
    EXPECT_TRUE(welcome->Timer1.enabled()) << "above other programs for a second";
    EXPECT_TRUE(cls.FncEndCheck(0));
    driver.click(welcome->cmdEdit);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ini::ReadIniStr("起動", "起動", "", 16, gNubMenuIni), "1");
}

TEST_F(StartTest, AButtonWithoutItsWindowSaysSo) {
    clsUtility cls;
    ASSERT_TRUE(cls.MainShow());
    driver.expectBox(1, "この画面はまだ用意されていません。");
    driver.click(static_cast<frmUtility*>(gFrmUtility)->cmdSyori(0));
}

}  // namespace
