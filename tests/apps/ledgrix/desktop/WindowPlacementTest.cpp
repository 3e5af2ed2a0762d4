// Where windows open and what size the main window keeps, under a window
// manager on a 1280×1024 screen: the main window fits the screen's work area
// however large its stored placement, a maximise followed by a restore gives
// back the size it had, and a maximised window is stored at its normal size;
// windows the program does not place open over their owner instead of in the
// screen's corner over the main window's tool bar.
#include <gtest/gtest.h>
#include <QScreen>
#include <QWindow>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "entry/frmSuitouSet.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace windowplacementtest {
namespace {

using qtui::testing::pumpUntil;

class WindowPlacement : public desktoptest::DesktopScreen {
  protected:
    WindowPlacement() : DesktopScreen("window-placement") {}

    QWidget* windowOf(forms::Form& form) {
        qtui::FormWindow* w = backend_->windowOf(form);
        return w != nullptr ? w->window() : nullptr;
    }
    QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::string suitouIni() {
        std::ifstream in(ledger() / "suitou.ini", std::ios::binary);
        return rt::fromCp932(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // A double click on the title bar, the window manager's maximise and
    // restore.
    void doubleClickTitle(QWidget* w) {
        const QRect frame = w->frameGeometry();
        const int x = frame.left() + frame.width() / 3;
        const int y = frame.top() + (w->geometry().y() - frame.top()) / 2;
        desktop().input("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click --repeat 2 --delay 40 1");
    }
};

// A stored placement taller than the screen (a maximised size kept by an
// earlier run) starts the main window within the work area; maximised and
// restored it has the same size again; closed while maximised it stores
// that size, not the maximised one.
TEST_F(WindowPlacement, TheMainWindowFitsTheScreenAndKeepsItsNormalSize) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    writeText(ledger() / "suitou.ini",
              "[Kakeibo]\r\nTop= 1680\r\nLeft= 0\r\nHeight= 15075\r\nWidth= 19200\r\n");
    openOnDesktop();
    QWidget* main = windowOf(*shell::gFrmMain);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return main->frameGeometry().height() > main->height(); }));
    EXPECT_TRUE(workArea().contains(main->frameGeometry()))
        << "the main window lies at " << main->frameGeometry().y() << ", "
        << main->frameGeometry().height() << " high";
    const QSize normal = main->size();

    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return main->isMaximized(); }));
    EXPECT_EQ(shell::gFrmMain->windowState(), 2);
    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return !main->isMaximized(); }));
    desktop().roundTrip();
    qtui::testing::settle(20);
    EXPECT_EQ(main->size(), normal);
    EXPECT_TRUE(workArea().contains(main->frameGeometry()));
    EXPECT_EQ(shell::gFrmMain->height() / forms::kTwipsPerPixel,
              normal.height() + (shell::gFrmMain->height() - shell::gFrmMain->scaleHeight()) /
                                    forms::kTwipsPerPixel);

    const int32_t normalHeight = shell::gFrmMain->height();
    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return main->isMaximized(); }));
    shell::gFrmMain->unload();
    const std::string ini = suitouIni();
    const auto at = ini.find("[Kakeibo]");
    ASSERT_NE(at, std::string::npos) << ini;
    const auto height = ini.find("Height=", at);
    ASSERT_NE(height, std::string::npos) << ini;
    EXPECT_EQ(std::stoi(ini.substr(height + 7)), normalHeight) << ini;
}

// The settings hub, which the program does not place, opens over the main
// window it belongs to, centred on it, not in the corner of the screen.
TEST_F(WindowPlacement, AnUnplacedWindowOpensCentredOnItsOwner) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    QWidget* window = windowOf(hub);
    QWidget* owner = windowOf(*shell::gFrmMain);
    ASSERT_TRUE(pumpUntil([&] { return window->frameGeometry().height() > window->height(); }));
    const QPoint off = window->frameGeometry().center() - owner->frameGeometry().center();
    // Within a title bar: the window manager's frame is known only once the
    // window is up.
    EXPECT_LE(std::abs(off.x()), 12) << window->frameGeometry().x();
    EXPECT_LE(std::abs(off.y()), 30) << window->frameGeometry().y();
    hub.unload();
}

}  // namespace
}  // namespace windowplacementtest
