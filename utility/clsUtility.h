#pragma once
// The utility program's automation class: the host calls MainShow (the menu)
// or MainShowFirst (the first-use screen), asks FncEndCheck before it ends,
// and hears UtilityEnd each time the shown window closes.
#include <cstdint>
#include <memory>

#include "platform/forms/Event.h"

namespace utility {

class frmUtility;
class frmWelcome;

class clsUtility {
  public:
    clsUtility();
    ~clsUtility();
    clsUtility(const clsUtility&) = delete;
    clsUtility& operator=(const clsUtility&) = delete;

    // True when the shown window may close now; unloads nothing.
    bool FncEndCheck(std::int16_t pNo);
    // Both return false when another copy already runs (nothing shown).
    bool MainShow();
    bool MainShowFirst();

    forms::Event<> UtilityEnd;

  private:
    std::unique_ptr<frmUtility> mfrmUtility;
    std::unique_ptr<frmWelcome> mfrmWelcome;
};

}  // namespace utility
