#pragma once
// The windows the menu and the first-use screen open, each given the window
// that opens it. An empty entry opens nothing.
#include <functional>
#include <string>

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
    // Tells the suite's other programs of a member added ("0": some were
    // added); they call kojinEnd once they have taken it in. Empty while they
    // are not installed, and nothing is told.
    std::function<void(const std::string& number, std::function<void()> kojinEnd)> announceKojin;
};

UtilityHooks& utilityHooks();
void ResetUtilityHooks();

}  // namespace utility
