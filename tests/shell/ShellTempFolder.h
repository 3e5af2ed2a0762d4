#pragma once
// A fresh folder per test under the test tree's scratch area, removed after.
#include "tests/support/TempFolder.h"

namespace shelltest {

class TempFolder : public testsupport::TempFolder {
  public:
    TempFolder() : testsupport::TempFolder("shell") {}
};

}  // namespace shelltest
