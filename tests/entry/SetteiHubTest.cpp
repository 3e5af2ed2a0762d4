// The settings hub over the cash book: each button prepares its window as
// opened from the settings, the hub is held back while a modeless register
// is up, and windows not in this program yet say so. Also the save mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "categories/Himoku3.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "entry/SuitouSetHooks.h"
#include "entry/frmSetHozon.h"
#include "entry/frmSuitouSet.h"
#include "platform/ini/Ini.h"
#include "shell/basKakeiOpen.h"
#include "tests/entry/EntryFixture.h"

namespace entrytest {
namespace {

class SetteiHubTest : public CardTest {
  protected:
    // These windows are shared objects that outlive a test, so whichever are still open must be
    // closed here. The registers go before the hub, which may be waiting for one of them.
    ~SetteiHubTest() override {
        for (forms::Form* w : {static_cast<forms::Form*>(&categories::theHimoku3()),
                               static_cast<forms::Form*>(&accounts::theSetCredit()),
                               static_cast<forms::Form*>(&accounts::theSetKouzaFrm()),
                               static_cast<forms::Form*>(&entry::theSuitouSet())}) {
            if (w->loaded()) w->unload();
        }
        shell::ResetShellHooks();
    }
    // Opens the hub the way a user does, from the cash book's toolbar, so that the book becomes
    // its owner. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    entry::frmSuitouSet& openHub(cashbook::frmSuitouG& f) {
        driver.click(f.imgToolIcon(2));
        entry::frmSuitouSet& hub = entry::theSuitouSet();
        EXPECT_TRUE(hub.loaded());
        EXPECT_EQ(hub.owner(), &f);
        return hub;
    }
};

// The registers are modeless, so the click returns while the window is still up and the test can
// look at the hub in between. The disabled hub is what keeps a second register from being opened
// meanwhile.
TEST_F(SetteiHubTest, RegistersOpenPreparedAndHoldTheHubUntilTheyClose) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);

    struct Case {
        int16_t button;
        forms::Form* window;
        // A button the register must disable when it is opened from the settings; nullptr where
        // the case has none to check.
        forms::CommandButton* modeButton;
        const char* what;
    };
    const Case cases[] = {
        {0, &categories::theHimoku3(), &categories::theHimoku3().btn(0), "categories"},
        {1, &accounts::theSetKouzaFrm(), nullptr, "accounts"},
        {2, &accounts::theSetCredit(), nullptr, "cards"},
    };
    for (const Case& c : cases) {
        driver.click(hub.Btn(c.button));
        EXPECT_TRUE(c.window->loaded()) << c.what;
        EXPECT_TRUE(c.window->visible()) << c.what;
        if (c.modeButton != nullptr) {
            EXPECT_FALSE(c.modeButton->enabled()) << c.what;
        }
        EXPECT_FALSE(hub.enabled()) << c.what << ": the hub waits for the register";
        // Unloading the register is enough to enable the hub again; no further call is made by the
        // test.
        c.window->unload();
        EXPECT_TRUE(hub.enabled()) << c.what << ": the register gives the hub back";
    }
    // The category register was closed in the first round, yet its mode can still be read:
    // unloading leaves the object and this value in place.
    EXPECT_EQ(categories::theHimoku3().hensyu(), 1);
}

// The register is already open in mode 2, as if another window had shown it. The hub's button
// reaches the same object, so it must switch the mode to 1, keep the window visible and still wait
// for it.
TEST_F(SetteiHubTest, TheCardRegisterLeftOpenElsewhereStartsAfresh) {
    accounts::SetCredit_frm& other = accounts::theSetCredit();
    other.setHensyu(2);
    other.show(forms::kModeless);
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);
    driver.click(hub.Btn(2));
    EXPECT_EQ(other.hensyu(), 1);
    EXPECT_TRUE(other.visible());
    EXPECT_FALSE(hub.enabled());
}

// A hub disabled for a window that never appears could not be used again, so each of these buttons
// has to leave it enabled. Button 10 belongs here because this test installs no hook for the
// initial settings.
TEST_F(SetteiHubTest, MissingWindowsLeaveTheHubUsable) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);
    for (int16_t b : {3, 10, 11, 12, 13, 14}) {
        driver.click(hub.Btn(b));
        EXPECT_TRUE(hub.enabled()) << "button " << b;
    }
    EXPECT_TRUE(driver.shownBoxes().empty());
}

TEST_F(SetteiHubTest, InitialSettingsOpenForTheViewsLedgerAndTheHubStaysEnabled) {
    // Starting at -1 keeps a hook that was never called apart from one called with ledger 0.
    int16_t asked = -1;
    forms::Form* askedOwner = nullptr;
    forms::Form* shownBy = nullptr;
    shell::setupWindows().showInitialSettings = [&](int16_t hensyu, forms::Form* owner,
                                                    forms::Form* above) {
        asked = hensyu;
        askedOwner = owner;
        shownBy = above;
    };
    cashbook::frmSuitouG& f = open(day(6, 10));
    const int at = f.cmbKSel.listIndex();
    // The ledger comes from the item data of the view's selected entry. A list index of -1 means
    // nothing is selected, and 0 is expected then.
    const int16_t expected = at >= 0 ? static_cast<int16_t>(f.cmbKSel.itemData(at)) : int16_t{0};
    entry::frmSuitouSet& hub = openHub(f);
    driver.click(hub.Btn(10));
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(askedOwner, &f);
    // It stays above the hub, which keeps the main window disabled.
    EXPECT_EQ(shownBy, &hub);
    EXPECT_TRUE(hub.enabled());
}

// A modal window holds up the click until it closes, so its script is registered beforehand and
// has to unload the window itself, or the click would not return.
TEST_F(SetteiHubTest, ModalListsAreOwnedByTheHubAndTheyReportToTheView) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);
    bool bikouUp = false;
    driver.onModal(categories::theBikouSet(), [&](forms::Form& w) {
        bikouUp = true;
        w.unload();
    });
    driver.click(hub.Btn(4));
    EXPECT_TRUE(bikouUp);
    bool taniModeOff = false;
    driver.onModal(categories::theTaniFrm(), [&](forms::Form& w) {
        // The button is read inside the script, the only time the test has this window open.
        taniModeOff = !categories::theTaniFrm().btn1.enabled();
        w.unload();
    });
    driver.click(hub.Btn(5));
    EXPECT_TRUE(taniModeOff);
    // Zero scripts left shows that both windows were really shown modally, not skipped.
    EXPECT_EQ(driver.pendingModalScripts(), 0u);
    EXPECT_TRUE(hub.enabled());
}

// Closing has to undo three things: the open category register, the link to the owner and the
// hub's entry in gSubForms. The register left open by button 0 also keeps the hub disabled, so the
// test enables it by hand before using the close box.
TEST_F(SetteiHubTest, ClosingTheHubClearsTheViewsMarkAndItsRegisters) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);
    driver.click(hub.Btn(0));
    ASSERT_TRUE(categories::theHimoku3().loaded());
    // The category register is still up: it closes with the hub.
    hub.setEnabled(true);
    driver.closeBox(hub);
    EXPECT_FALSE(hub.loaded());
    EXPECT_FALSE(categories::theHimoku3().loaded());
    EXPECT_EQ(hub.owner(), nullptr);
    // A category change no longer reaches the view through the relay.
    EXPECT_EQ(shell::gSubForms->Item(std::string("frmSuitouSet")), nullptr);
}

struct HozonCase {
    const char* stored;  // nullptr: no key
    // Index of the option button expected to be set once the window is up; it is also the mode
    // expected in the file after closing.
    int16_t shownOption;
    const char* written;
    bool byCloseBox;
};

// Without a key the window shows option 0. Stored values other than 0 and 1 are normalised: "2"
// and "-1" both show option 1, and closing without touching anything writes back "1". The close
// box and the button must store alike.
TEST_F(SetteiHubTest, SaveModeShowsTheStoredModeAndClosingStoresTheChoice) {
    const HozonCase cases[] = {
        {nullptr, 0, "0", false}, {"0", 0, "0", true},   {"1", 1, "1", false},
        {"2", 1, "1", true},      {"-1", 1, "1", false},
    };
    for (const HozonCase& c : cases) {
        const std::string what = c.stored ? c.stored : "(none)";
        // Removes what the previous round wrote; otherwise the case without a key would read the
        // old value.
        std::filesystem::remove(shell::gSuitouIni);
        if (c.stored) ini::WriteIniStr("出納帳の保存", "モード", c.stored, shell::gSuitouIni);
        entry::frmSetHozon& w = entry::theSetHozon();
        w.show(forms::kModeless);
        EXPECT_TRUE(w.optMode(c.shownOption).value()) << what;
        if (c.byCloseBox) {
            driver.closeBox(w);
        } else {
            driver.click(w.Btn(0));
        }
        EXPECT_FALSE(w.loaded()) << what;
        // The fallback "?" is no valid mode, so a key that was not written fails the comparison
        // instead of passing as a default.
        EXPECT_EQ(ini::ReadIniStr("出納帳の保存", "モード", "?", 10, shell::gSuitouIni), c.written)
            << what;
        // The running program reads the global, not the file, so both must agree after closing.
        EXPECT_EQ(shell::gHozonMode, std::stoi(c.written)) << what;
    }
}

// The script picks option 1 and then closes with Btn(0), which ends the modal call. Both the
// global and the file must have changed by the time the hub's click returns.
TEST_F(SetteiHubTest, ChangedSaveModeTakesEffectFromTheHub) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    entry::frmSuitouSet& hub = openHub(f);
    driver.onModal(entry::theSetHozon(), [&](forms::Form&) {
        driver.click(entry::theSetHozon().optMode(1));
        driver.click(entry::theSetHozon().Btn(0));
    });
    driver.click(hub.Btn(7));
    EXPECT_EQ(shell::gHozonMode, 1);
    EXPECT_EQ(ini::ReadIniStr("出納帳の保存", "モード", "", 10, shell::gSuitouIni), "1");
}

}  // namespace
}  // namespace entrytest
