// The utility program's windows on the desktop, each over the menu that owns
// it: what the X server shows where the window stands is what the window
// draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "utility/Utility.h"
#include "utility/UtilityHooks.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"
#include "utility/clsUtility.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"
#include "utility/frmKojin.h"
#include "utility/frmUtility.h"
#include "utility/frmVersion.h"

namespace utilitywindowstest {
namespace {

using qtui::testing::pumpUntil;

class UtilityWindows : public desktoptest::DesktopScreen {
  protected:
    UtilityWindows() : DesktopScreen("utility-windows") { firstStart_ = true; }
    void SetUp() override {
        DesktopScreen::SetUp();
        ledgrix::RegisterSubsystems();
        utility::RegisterUtility();
    }
    void TearDown() override {
        cls.reset();
        utility::ReleaseUtilityWindows();
        utility::CloseKojin();
        utility::ReleaseUtilityInstance();
        utility::ResetUtilityHooks();
        DesktopScreen::TearDown();
    }
    // A real click in the middle of the control, through the X server.
    void press(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    }

    std::unique_ptr<utility::clsUtility> cls;
};

// Each window of the utility menu, modal or not, opened by a click on its
// button: it stands over the menu, which owns it.
TEST_F(UtilityWindows, EachWindowOfTheMenuShowsOnTheScreenWhatItDraws) {
    qtui::testing::Boxes boxes;  // any box is answered with its escape button
    cls = std::make_unique<utility::clsUtility>();
    ASSERT_TRUE(cls->MainShow());
    auto* menu = dynamic_cast<utility::frmUtility*>(utility::gFrmUtility);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(desktop().activates(top(*menu))) << "the menu never got the keys";
    EXPECT_TRUE(screenShows(*menu));
    const struct {
        std::int16_t button;
        const char* window;
        std::function<void(forms::Form&)> close;
        // Keeps it up for the check, where it would go by itself.
        std::function<void(forms::Form&)> hold = nullptr;
    } cases[] = {
        {0, "frmKojin", [&](forms::Form& f) { press(dynamic_cast<utility::frmKojin&>(f).btn2); }},
        {1, "frmBackupMenu",
         [&](forms::Form& f) { press(dynamic_cast<utility::frmBackupMenu&>(f).cmdEdit(1)); }},
        {2, "frmDataVerup",
         [&](forms::Form& f) { press(dynamic_cast<utility::frmDataVerup&>(f).cmdEdit(1)); }},
        // The version box closes itself 3 s after it opens, which a loaded
        // desktop may take to show it: it is held up while the screen is
        // read, then left to close itself.
        {3, "frmVersion",
         [](forms::Form& f) { dynamic_cast<utility::frmVersion&>(f).Timer1.setEnabled(true); },
         [](forms::Form& f) { dynamic_cast<utility::frmVersion&>(f).Timer1.setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        bool checked = false;
        // A modal window is checked from inside its own loop.
        qtui::testing::whenShown(c.window, [&](forms::Form& opened) {
            if (c.hold) c.hold(opened);
            EXPECT_TRUE(screenShows(opened));
            if (opened.loaded()) c.close(opened);
            checked = true;
        });
        press(menu->cmdSyori(c.button));
        ASSERT_TRUE(pumpUntil([&] { return checked; }, 30000)) << "never opened";
        ASSERT_TRUE(pumpUntil([&] {
            forms::Form* f = forms::runtime().findForm(c.window);
            return (f == nullptr || !f->visible()) && menu->enabled();
        })) << "did not close";
        EXPECT_TRUE(screenShows(*menu)) << "the menu after it";
    }
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace utilitywindowstest
