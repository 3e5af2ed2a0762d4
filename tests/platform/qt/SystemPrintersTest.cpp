// The system's printers are asked through a module loaded at the first
// question: until then the print support library is not in the program, and
// then it comes from the module the build made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/qt/PrintBackend.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/SystemPrinters.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

TEST(SystemPrinters, ThePrintSupportIsLoadedOnlyWhenPrintersAreAskedFor) {
    // In a program of its own, begun afresh as a start begins.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::app();
            {
                // Its end waits for the thread that builds the font database.
                QtBackend backend;
                if (testing::mapped("libQt6PrintSupport")) std::exit(1);
            }
            PrintBackend printers;
            (void)printers.systemPrinters();
            if (printers::module() == nullptr) std::exit(2);
            std::exit(testing::mapped("libQt6PrintSupport") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qtui
