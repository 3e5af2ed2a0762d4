// The real program on the test program's own desktop, for tests that drive
// it with the X server's pointer and keys.
#pragma once

#include <QWidget>

#include "shell/frmMain.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/WindowManagerSession.h"

namespace desktoptest {

// The one desktop of the test program, however many of its files are built.
inline const auto* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new testsupport::WindowManagerSession);

class DesktopScreen : public testsupport::ProgramScreen {
  protected:
    using ProgramScreen::ProgramScreen;

    static testsupport::WindowManagerSession& desktop() {
        return *testsupport::WindowManagerSession::current();
    }

    // The program started through the ledger choice, once the window manager
    // has given its main window the keys: real input goes where it has put
    // the window by then.
    void openOnDesktop() {
        openFromLedgerChoice();
        ASSERT_NE(shell::gFrmMain, nullptr);
        QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
        EXPECT_TRUE(qtui::testing::pumpUntil([&] { return main->isActiveWindow(); }))
            << "the main window never got the keys";
        qtui::testing::settle(0);
    }
};

}  // namespace desktoptest
