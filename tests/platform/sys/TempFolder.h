#pragma once
// Scratch folders and the program root for the system layer's tests.
#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace systest {

class TempFolder : public testsupport::TempFolder {
  public:
    TempFolder() : testsupport::TempFolder("sys") {}
};

// Points LEDGRIX_ROOT at a folder for the life of the object.
class RootOverride {
  public:
    explicit RootOverride(const std::string& root) {
        if (const char* old = std::getenv("LEDGRIX_ROOT")) old_ = old, had_ = true;
        ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
    }
    ~RootOverride() {
        if (had_) {
            ::setenv("LEDGRIX_ROOT", old_.c_str(), 1);
        } else {
            ::unsetenv("LEDGRIX_ROOT");
        }
    }

  private:
    std::string old_;
    bool had_ = false;
};

}  // namespace systest
