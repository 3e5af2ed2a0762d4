#pragma once
// The windows the menu and the first-use screen open, each given the window
// that opens it. An empty entry opens nothing.
#include <functional>

namespace forms {
class Form;
}

namespace utility {

struct UtilityHooks {
    // Modal: the register editor and the version box. Beside their opener,
    // which they disable while up: the backup menu and the take-over.
    std::function<void(forms::Form&)> kojin;
    std::function<void(forms::Form&)> backupMenu;
    std::function<void(forms::Form&)> dataVerup;
    std::function<void(forms::Form&)> version;
};

UtilityHooks& utilityHooks();
void ResetUtilityHooks();

}  // namespace utility
