// Windows on an 800×600 screen come up inside its work area, whatever the
// placement a larger screen or a second monitor left in the settings, and
// the help window comes back inside it however the user left it.
#include <gtest/gtest.h>
#include <QScreen>
#include <QWidget>

#include <string>

#include "cashbook/frmSuitouG.h"
#include "platform/qt/HelpWindow.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace smallscreentest {
namespace {

using qtui::testing::pumpUntil;

class SmallScreen : public desktoptest::DesktopScreen {
  protected:
    SmallScreen() : DesktopScreen("small-screen") {}

    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The window once the window manager has framed it and the program has
    // put the frame inside the work area: a window placed before it had a
    // frame is moved to its place only when the frame arrives.
    static QRect framed(QWidget* w) {
        QRect frame;
        pumpUntil(
            [&] {
                frame = frameOnScreen(w);
                return frame.height() > w->height() && workArea().contains(frame);
            },
            60000);
        EXPECT_GT(frame.height(), w->height()) << "the window manager never framed the window";
        return frame;
    }
    static std::string where(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }
};

struct StoredPlacement {
    const char* what;
    const char* kakeibo;  // the main window's section of the ledger's settings
};

class MainWindowPlacement : public SmallScreen,
                            public ::testing::WithParamInterface<StoredPlacement> {};

// The main window's stored placement, in twips (15 to a pixel).
TEST_P(MainWindowPlacement, TheMainWindowComesUpInsideTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_EQ(workArea().size(), QSize(800, 600));
    writeText(ledger() / "suitou.ini", std::string("[Kakeibo]\r\n") + GetParam().kakeibo);
    openOnDesktop();
    QWidget* main = top(*shell::gFrmMain);
    ASSERT_NE(main, nullptr);
    const QRect frame = framed(main);
    EXPECT_TRUE(workArea().contains(frame)) << "the main window lies at " << where(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, MainWindowPlacement,
    ::testing::Values(
        // A second monitor left of this one.
        StoredPlacement{"left", "Top= 1680\r\nLeft=-6000\r\nHeight= 7220\r\nWidth= 12000\r\n"},
        // A larger screen's lower right.
        StoredPlacement{"lowerRight",
                        "Top= 7000\r\nLeft= 9000\r\nHeight= 7220\r\nWidth= 12000\r\n"},
        // Maximised on a larger screen, then kept at that size.
        StoredPlacement{"larger", "Top= 0\r\nLeft= 0\r\nHeight= 15075\r\nWidth= 19200\r\n"},
        // A second monitor above this one.
        StoredPlacement{"above", "Top=-3000\r\nLeft= 600\r\nHeight= 7220\r\nWidth= 9000\r\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The help window, dragged partly off the screen and closed, opens again
// inside it.
TEST_F(SmallScreen, TheHelpWindowOpensInsideTheScreen) {
    ASSERT_EQ(workArea().size(), QSize(800, 600));
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    qtui::HelpWindow& help = backend_->helpWindow();
    clickControl(book->imgToolIcon(4));
    ASSERT_NE(help.window(), nullptr);
    QWidget* window = help.window();
    EXPECT_TRUE(workArea().contains(framed(window))) << where(framed(window));

    const auto id = std::to_string(static_cast<unsigned long>(window->winId()));
    desktop().input("windowmove " + id + " -300 300");
    ASSERT_TRUE(pumpUntil([&] { return frameOnScreen(window).x() < 0; }, 60000))
        << "the window manager kept the window at " << where(frameOnScreen(window));
    help.quit();
    ASSERT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    clickControl(book->imgToolIcon(4));
    ASSERT_TRUE(window->isVisible());
    const QRect again = framed(window);
    EXPECT_TRUE(workArea().contains(again)) << "the help window lies at " << where(again);
}

}  // namespace
}  // namespace smallscreentest
