// Windows opened with an owner, under a window manager: the owner is their
// transient parent on the X server, so the manager keeps them above it even
// when the user clicks the disabled owner.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QWindow>

#include "environment/frmKankyo.h"
#include "envreports/frmKankyoSyukei.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/WindowManagerSession.h"

namespace {

const auto* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new testsupport::WindowManagerSession);

using qtui::testing::pump;

class OwnedWindows : public testsupport::ProgramScreen {
  protected:
    OwnedWindows() : ProgramScreen("owned-windows") {}
    testsupport::WindowManagerSession& desktop() {
        return *testsupport::WindowManagerSession::current();
    }
    unsigned long xid(forms::Form& form) {
        qtui::FormWindow* w = backend_->windowOf(form);
        return w != nullptr ? static_cast<unsigned long>(w->window()->winId()) : 0;
    }
};

TEST_F(OwnedWindows, TheProgramRunsManagedOnTheXServer) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    openFromLedgerChoice();
    pump(300);
    const auto stack = desktop().stacking();
    EXPECT_NE(std::find(stack.begin(), stack.end(), xid(*shell::gFrmMain)), stack.end());
}

}  // namespace
