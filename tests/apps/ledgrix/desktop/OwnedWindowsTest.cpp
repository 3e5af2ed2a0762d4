// Windows opened with an owner, and modal windows, under a window manager:
// the owner is their transient parent on the X server, so the manager keeps
// them above it even when the user clicks the owner, a window over its owner
// is on the screen as it draws itself, and a modal window is on the screen
// with the keyboard when it waits for input.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouSet.h"
#include "environment/frmKankyo.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmSette.h"
#include "shell/frmPassword.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace ownedwindowstest {
namespace {

using qtui::testing::pump;

bool eventually(const std::function<bool()>& check) {
    for (int i = 0; i < 100; ++i) {
        if (check()) return true;
        pump(20);
    }
    return check();
}

class OwnedWindows : public desktoptest::DesktopScreen {
  protected:
    OwnedWindows() : DesktopScreen("owned-windows") {}
    unsigned long xid(forms::Form& form) {
        QWidget* w = top(form);
        return w != nullptr ? static_cast<unsigned long>(w->winId()) : 0;
    }
    std::string transientFor(forms::Form& form) {
        return desktop().property(xid(form), "WM_TRANSIENT_FOR");
    }
    static std::string hex(unsigned long id) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%lx", id);
        return buf;
    }
    // A real click on the title bar of the form's window.
    void clickTitle(forms::Form& form) {
        const QRect frame = frameOnScreen(top(form));
        desktop().clickAt(frame.left() + 40,
                          frame.top() + (top(form)->geometry().y() - frame.top()) / 2);
    }
};

TEST_F(OwnedWindows, SettingsWindowsStayAboveTheirOwnersWhenTheOwnerIsClicked) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(2));
    environment::frmKankyoSet& settings = environment::theKankyoSet();
    ASSERT_TRUE(settings.visible());
    clickControl(settings.Cmd(2));
    environment::frmSette& sums = environment::theSette();
    ASSERT_TRUE(sums.visible());

    struct Owned {
        forms::Form* window;
        forms::Form* owner;
    };
    const Owned chain[] = {{&settings, shell::gFrmMain}, {&sums, &settings}};
    for (const Owned& o : chain) {
        ASSERT_TRUE(eventually([&] { return level(*o.window) >= 0; })) << o.window->caption();
        EXPECT_EQ(top(*o.window)->windowHandle()->transientParent(), top(*o.owner)->windowHandle())
            << o.window->caption();
        EXPECT_NE(transientFor(*o.window).find(hex(xid(*o.owner))), std::string::npos)
            << o.window->caption() << ": " << transientFor(*o.window);
    }
    for (const Owned& o : chain) {
        clickTitle(*o.owner);
        for (const Owned& above : chain)
            EXPECT_GT(level(*above.window), level(*above.owner))
                << above.window->caption() << " after a click on " << o.owner->caption();
    }
}

// Every window the settings hub opens, modeless or modal, is owned by the hub,
// shows on the screen what it draws over the hub and stays above the main
// window the hub keeps disabled: a click on the
// main window's title bar leaves it on top and hands the keys to it, not to
// the disabled main window.
TEST_F(OwnedWindows, EveryWindowTheSettingsHubOpensStaysAboveTheDisabledMainWindow) {
    qtui::testing::Boxes boxes;  // any box is answered with its escape button
    openFromLedgerChoice();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    QWidget* main = top(*shell::gFrmMain);
    ASSERT_TRUE(eventually([&] { return level(hub) > level(*shell::gFrmMain); }));
    EXPECT_EQ(top(hub)->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_TRUE(screenShows(hub));
    // The window the button brought up: the newest one shown.
    const auto opened = [&]() -> forms::Form* {
        const auto& loaded = forms::runtime().forms();
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if (*it != &hub && *it != book && *it != shell::gFrmMain && (*it)->visible() &&
                !(*it)->mdiChild() && top(**it) != nullptr && top(**it)->isVisible())
                return *it;
        return nullptr;
    };
    for (std::int16_t button = 0; button <= 14; ++button) {
        ASSERT_TRUE(hub.visible()) << button;
        SCOPED_TRACE("button " + std::to_string(button));
        bool checked = false;
        qtui::testing::whenReady(
            [&] { return opened() != nullptr; },
            [&] {
                forms::Form& w = *opened();
                const std::string name = w.name();
                EXPECT_TRUE(eventually([&] { return level(w) >= 0; })) << name;
                EXPECT_NE(transientFor(w).find(hex(xid(hub))), std::string::npos)
                    << name << ": " << transientFor(w);
                EXPECT_TRUE(screenShows(w));
                clickTitle(*shell::gFrmMain);
                EXPECT_GT(level(w), level(*shell::gFrmMain)) << name;
                EXPECT_TRUE(desktop().activates(top(w)))
                    << name << ": the disabled main window has the keys";
                qtui::testing::settle(0);
                EXPECT_TRUE(top(w)->isActiveWindow()) << name << ": the keys went on";
                w.unload();
                checked = true;
            });
        clickControl(hub.Btn(button));
        EXPECT_TRUE(qtui::testing::pumpUntil([&] { return checked; })) << "button " << button;
        qtui::testing::settle(20);
        if (!hub.enabled()) hub.setEnabled(true);
    }
    hub.unload();
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

class ModalWindows : public OwnedWindows {
  protected:
    ModalWindows() { password_ = "1234"; }
};

// The password is typed on the real keyboard: it reaches the box only when
// the window is mapped and has the input focus.
TEST_F(ModalWindows, ThePasswordWindowIsShownAboveTheLedgerChoiceWithTheKeyboard) {
    bool asked = false;
    qtui::testing::whenShown("frmPassword", [&](forms::Form& prompt) {
        asked = true;
        EXPECT_TRUE(eventually([&] {
            return desktop()
                       .run("xwininfo -id " + std::to_string(xid(prompt)))
                       .find("IsViewable") != std::string::npos;
        }));
        EXPECT_TRUE(eventually([&] {
            return desktop().run("xdotool getwindowfocus") == std::to_string(xid(prompt)) + "\n";
        }));
        EXPECT_NE(transientFor(prompt).find(hex(xid(*shell::gFrmSelec))), std::string::npos)
            << transientFor(prompt);
        desktop().type("1234");
        desktop().keys("Return");
    });
    openFromLedgerChoice();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(shell::gFrmMain->visible());
}

// The start's password typed a while after its prompt came up, as a user
// who reads it first types it: at a hand's pace or at a machine's, while the
// program is free or busy (the keys then wait at the X server and are read
// in one go). Every key reaches the box, and Return opens the ledger.
struct Pace {
    int delayMs;
    bool busy;
    const char* name;
};

class StartPassword : public OwnedWindows, public ::testing::WithParamInterface<Pace> {
  protected:
    StartPassword() { password_ = "ab12"; }
};

TEST_P(StartPassword, ThePasswordTypedAfterThePromptCameUpOpensTheLedger) {
    const Pace pace = GetParam();
    bool asked = false;
    std::string typed;
    qtui::testing::whenShown("frmPassword", [&](forms::Form& form) {
        auto& prompt = dynamic_cast<shell::frmPassword&>(form);
        asked = true;
        // The user reads the prompt before typing.
        pump(2000);
        const std::filesystem::path done = tmp_ / "typed";
        std::filesystem::remove(done);
        desktop().run("sh -c 'xdotool key --delay " + std::to_string(pace.delayMs) +
                      " a b 1 2 Return; touch " + done.string() + "' >/dev/null 2>&1 &");
        const auto sent = [&] { return std::filesystem::exists(done); };
        if (pace.busy) {
            const auto giveUp =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds(testsupport::WindowManagerSession::kAnswerMs);
            while (!sent() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            qtui::testing::pumpUntil(sent, testsupport::WindowManagerSession::kAnswerMs);
        }
        ASSERT_TRUE(sent()) << "the keys never went out";
        desktop().quiet();
        if (!qtui::testing::pumpUntil([&] { return !prompt.visible(); },
                                      testsupport::WindowManagerSession::kAnswerMs)) {
            // What reached the box; the password then given so that the
            // start goes on.
            typed = "「" + prompt.Text1.text() + "」";
            prompt.Text1.setText(password_);
            clickControl(prompt.btn_ok);
        }
    });
    openFromLedgerChoice();
    EXPECT_TRUE(asked) << "no password asked";
    EXPECT_EQ(typed, "") << "the prompt stayed up holding the keys typed";
    ASSERT_NE(shell::gFrmMain, nullptr);
    EXPECT_TRUE(shell::gFrmMain->visible()) << "the ledger did not open";
}

INSTANTIATE_TEST_SUITE_P(Paces, StartPassword,
                         ::testing::Values(Pace{150, false, "HandPace"},
                                           Pace{5, false, "MachinePace"},
                                           Pace{150, true, "HandPaceWhileBusy"},
                                           Pace{5, true, "MachinePaceWhileBusy"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ownedwindowstest
