// The utility's start-up and its automation class: the folders read from
// DirName.ini, the end check of each state and one end event per close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/sys/WindowFlags.h"
#include "tests/support/sys/RecordingBus.h"
#include "tests/utility/UtilityFixture.h"
#include "utility/Utility.h"
#include "utility/clsUtility.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"
#include "utility/frmKojin.h"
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

// A second copy shows nothing: when the first answers its call, it says
// nothing either; when the first does not answer (it hangs), it says why
// nothing opens and counts as failed.
TEST_F(StartTest, ASecondCopyCallsTheFirstAndLeaves) {
    utiltest::LockHolder first(kInstanceName);
    ASSERT_TRUE(first.held());
    for (const int answers : {1, 0}) {
        SCOPED_TRACE(answers);
        sys::RecordingBus bus;
        bus.answers = answers;
        sys::setBus(&bus);
        int ends = 0;
        const std::size_t boxes = driver.shownBoxes().size();
        for (bool welcome : {false, true}) {
            clsUtility cls;
            cls.UtilityEnd.connect([&] { ++ends; });
            if (answers == 0) driver.expectBox(1, "応答がありません");
            EXPECT_FALSE(welcome ? cls.MainShowFirst() : cls.MainShow());
            for (const forms::Form* f : forms::Forms()) EXPECT_FALSE(f->visible()) << f->name();
            EXPECT_EQ(UtilityStartFailed(), answers == 0);
        }
        sys::setBus(nullptr);
        EXPECT_EQ(bus.sent.size(), 2u) << "each start called the first";
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(driver.shownBoxes().size(), boxes + (answers == 0 ? 2 : 0));
    }
}

// Without the single-copy lock a second copy could write the same register:
// one message naming the lock, and nothing shows.
TEST_F(StartTest, ALockThatCannotBeTakenStopsTheStartWithOneMessage) {
    std::ofstream(tmp / ".ledgrix") << "a file where the lock folder should be";
    driver.expectBox(forms::kOK, "/.ledgrix/auxbox.lock」を作成または使用できないため");
    clsUtility cls;
    EXPECT_FALSE(cls.MainShow());
    for (const forms::Form* f : forms::Forms()) EXPECT_FALSE(f->visible()) << f->name();
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_TRUE(UtilityStartFailed());
}

// A take-over killed while it switched the personal register in is finished
// before the register can be read; while the ledger runs, its switch is left
// to it.
TEST_F(StartTest, AnUnfinishedSwitchIsSettledUnlessTheLedgerRuns) {
    for (const bool ledgerRuns : {true, false}) {
        SCOPED_TRACE(ledgerRuns ? "the ledger runs" : "no ledger runs");
        const std::string work = gDataPath + "switch-verup/";
        const std::string kojin = gDataPath + gComPath + "kojin.dat";
        std::ofstream(kojin) << "current";
        std::filesystem::create_directories(work + "new");
        std::ofstream(work + "new/kojin.dat") << "taken over";
        std::ofstream(work + "intent") << "ledgrix-switch 1\nphase\tforward\nput\t" + work +
                                              "new/kojin.dat\t" + kojin + "\nend\n";
        std::unique_ptr<utiltest::LockHolder> ledger;
        if (ledgerRuns) ledger = std::make_unique<utiltest::LockHolder>(shell::kInstanceName);
        clsUtility cls;
        ASSERT_TRUE(cls.MainShow());
        std::ifstream in(kojin);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(now, ledgerRuns ? "current" : "taken over");
        EXPECT_EQ(std::filesystem::exists(work), ledgerRuns);
        EXPECT_FALSE(sys::holdsInstance(shell::kInstanceName)) << "the ledger's lock is given back";
        driver.click(static_cast<frmUtility*>(gFrmUtility)->cmdEdit);
        ReleaseUtilityInstance();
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

// Each way a shown window closes raises one end event; the first-use screen
// records the first use on each of them, its class's release included.
TEST_F(StartTest, EachCloseRaisesOneEndEvent) {
    enum How { kCloseButton, kCloseBox, kRelease };
    struct Case {
        const char* what;
        bool first;
        How how;
    };
    const Case cases[] = {{"menu, 閉じる", false, kCloseButton},
                          {"menu, close box", false, kCloseBox},
                          {"menu, class released", false, kRelease},
                          {"first-use screen, 閉じる", true, kCloseButton},
                          {"first-use screen, close box", true, kCloseBox},
                          {"first-use screen, class released", true, kRelease}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ends = 0;
        {
            clsUtility cls;
            cls.UtilityEnd.connect([&] { ++ends; });
            ASSERT_TRUE(c.first ? cls.MainShowFirst() : cls.MainShow());
            std::filesystem::remove(gNubMenuIni);
            forms::Form* shown = c.first ? gFrmWelcome : gFrmUtility;
            if (c.how == kCloseButton)
                driver.click(c.first ? static_cast<frmWelcome*>(shown)->cmdEdit
                                     : static_cast<frmUtility*>(shown)->cmdEdit);
            if (c.how == kCloseBox) driver.closeBox(*shown);
            if (c.how != kRelease) {
                EXPECT_EQ(ends, 1);
                EXPECT_FALSE(shown->loaded());
            }
        }
        EXPECT_EQ(ends, 1) << "the release of a closed window says nothing more";
        EXPECT_EQ(ini::ReadIniStr("起動", "起動", "", 16, gNubMenuIni), c.first ? "1" : "");
    }
}

// While the editor or the version box waits for the user, or the backup menu
// or the take-over has disabled the window, the program may not end.
TEST_F(StartTest, NoEndWhileAWindowOfOursWaits) {
    RegisterUtility();
    clsUtility cls;
    ASSERT_TRUE(cls.MainShow());
    auto* menu = static_cast<frmUtility*>(gFrmUtility);
    const struct {
        std::int16_t button;
        const char* window;
    } modal[] = {{0, "frmKojin"}, {3, "frmVersion"}};
    for (const auto& m : modal) {
        bool asked = false;
        driver.onModal(m.window, [&](forms::Form& child) {
            asked = true;
            EXPECT_FALSE(cls.FncEndCheck(0)) << m.window;
            child.unload();
        });
        driver.click(menu->cmdSyori(m.button));
        EXPECT_TRUE(asked) << m.window;
        EXPECT_TRUE(cls.FncEndCheck(0)) << "after " << m.window;
    }
    // Those two stay beside the menu (the ledger's backup window opened from
    // the backup menu must take input) and disable it meanwhile.
    for (std::int16_t button : {1, 2}) {
        driver.click(menu->cmdSyori(button));
        forms::Form* window =
            forms::runtime().findForm(button == 1 ? "frmBackupMenu" : "frmDataVerup");
        ASSERT_NE(window, nullptr) << button;
        EXPECT_TRUE(window->visible()) << button;
        EXPECT_FALSE(menu->enabled()) << button;
        EXPECT_FALSE(cls.FncEndCheck(0)) << button;
        if (auto* backup = dynamic_cast<frmBackupMenu*>(window)) driver.click(backup->cmdEdit(1));
        if (auto* takeOver = dynamic_cast<frmDataVerup*>(window))
            driver.click(takeOver->cmdEdit(1));
        EXPECT_TRUE(menu->enabled()) << button;
        EXPECT_TRUE(cls.FncEndCheck(0)) << button;
    }
}

// Above other programs for one second after it opens, and again for one
// second after the take-over window it opened closes.
TEST_F(StartTest, TheFirstUseScreenStaysOnTopForASecond) {
    RegisterUtility();
    clsUtility cls;
    ASSERT_TRUE(cls.MainShowFirst());
    auto* welcome = static_cast<frmWelcome*>(gFrmWelcome);
    const auto topMost = [&] {
        return sys::isTopMost(static_cast<sys::WindowHandle>(welcome->hWnd()));
    };
    EXPECT_TRUE(topMost());
    driver.advance(999);
    EXPECT_TRUE(topMost());
    driver.advance(1);
    EXPECT_FALSE(topMost());

    driver.click(welcome->cmdSyori(0));
    auto* takeOver = dynamic_cast<frmDataVerup*>(forms::runtime().findForm("frmDataVerup"));
    ASSERT_NE(takeOver, nullptr);
    EXPECT_FALSE(welcome->enabled());
    EXPECT_FALSE(cls.FncEndCheck(0));
    driver.click(takeOver->cmdEdit(1));
    EXPECT_TRUE(welcome->enabled());
    EXPECT_TRUE(topMost());
    driver.advance(1000);
    EXPECT_FALSE(topMost());
}

// Closing the first-use screen records the first use and ends at once,
// whether members were added or not: no other program is waited for.
TEST_F(StartTest, TheFirstUseScreenClosesAtOnceWithOrWithoutNewMembers) {
    RegisterUtility();
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "members added" : "nobody added");
        ini::WriteIniStr("起動", "起動", "0", gNubMenuIni);
        int ends = 0;
        clsUtility cls;
        cls.UtilityEnd.connect([&] { ++ends; });
        ASSERT_TRUE(cls.MainShowFirst());
        auto* welcome = static_cast<frmWelcome*>(gFrmWelcome);
        if (add) {
            driver.onModal("frmKojin", [this](forms::Form& f) {
                auto& editor = static_cast<frmKojin&>(f);
                for (const char* name : {"太郎", "花子"}) {
                    driver.type(editor.Text1, name);
                    driver.type(editor.TxtBirth(0), "1980");
                    driver.type(editor.TxtBirth(1), "5");
                    driver.type(editor.TxtBirth(2), "5");
                    driver.click(editor.cmdInsert);
                }
                EXPECT_EQ(editor.List1.listCount(), 2);
                editor.unload();
            });
            driver.click(welcome->cmdSyori(1));
        }
        driver.click(welcome->cmdEdit);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(welcome->loaded());
        const forms::Form* box = forms::runtime().findForm("frmMsg");
        EXPECT_FALSE(box && box->visible()) << "no busy box is left up";
        EXPECT_EQ(ini::ReadIniStr("起動", "起動", "", 16, gNubMenuIni), "1");
    }
}

}  // namespace
