#pragma once
// A fresh folder per test under the test tree's scratch area, removed after.
#include "tests/support/TempFolder.h"

namespace datatest {

class TempDir : public testsupport::TempFolder {
  public:
    TempDir() : testsupport::TempFolder("data") {}
};

}  // namespace datatest
