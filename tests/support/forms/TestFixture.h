#pragma once
// GoogleTest glue for the forms test driver (tests only). A test that derives
// from forms::FormsTest gets `driver`, whose failures (an unexpected message
// box or modal form, a wrong prompt, refused input, a control touched after
// its form unloaded) fail the test; message boxes and modal scripts still
// expected at the end fail it too.
#include <gtest/gtest.h>

#include "tests/support/forms/TestDriver.h"

namespace forms {

class FormsTest : public ::testing::Test {
  protected:
    FormsTest() {
        driver.setFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    void TearDown() override {
        EXPECT_EQ(driver.pendingBoxes(), 0u) << "expected message boxes were never shown";
        EXPECT_EQ(driver.pendingModalScripts(), 0u) << "modal scripts were never run";
    }
    TestDriver driver;
};

}  // namespace forms
