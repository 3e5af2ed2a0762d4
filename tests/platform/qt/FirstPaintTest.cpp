// The font set-up begun before the application object: a program that ends
// without ever making a backend still ends cleanly, and the backend made
// after it takes the set-up over and leaves the font database built.
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <cstdlib>

#include "platform/qt/QtBackend.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

TEST(EarlyFontSetUp, TheProgramEndsCleanlyWithOrWithoutABackend) {
    // Each case in a program of its own, begun afresh as a start begins.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qtui::PrepareFonts();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            qtui::PrepareFonts();
            qtui::testing::app();
            { qtui::QtBackend backend; }
            std::exit(QFontDatabase::families().isEmpty() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
