// Each program's icon, set at its start on every window, is read from its
// PNG file without loading an image plugin: the start reads no other format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include <cstdlib>

#include "apps/ledgrix/ProgramIcon.h"
#include "platform/sys/Paths.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

TEST(ProgramIcon, IsSetWithoutLoadingAnImagePlugin) {
    // In a program of its own: any other test may have loaded the plugins.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* program : {"ledgrix", "auxbox"}) {
        EXPECT_EXIT(
            {
                qtui::testing::app();
                sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
                ledgrix::UseProgramIcon(program);
                if (QApplication::windowIcon().pixmap(32, 32).isNull()) std::exit(2);
                std::exit(qtui::testing::mapped("/imageformats/") ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "")
            << program;
    }
}

}  // namespace
