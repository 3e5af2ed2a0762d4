#pragma once
// The sample form shown under the test driver, its events logged from then on.
#include "tests/platform/forms/EventLog.h"
#include "tests/platform/forms/SampleForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {

class SampleFormTest : public FormsTest {
  protected:
    void SetUp() override {
        f.show();
        log.watchAll(f);
    }
    SampleForm f;
    EventLog log;
};

}  // namespace forms::testing
