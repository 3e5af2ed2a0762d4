#pragma once
// The windows the menu and the first-use screen open, each given the window
// that opens it. An empty entry answers that the window is not ready yet.
#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace utility {

struct UtilityHooks {
    std::function<void(forms::Form&)> kojin;       // the register editor, modal
    std::function<void(forms::Form&)> backupMenu;  // the backup menu, modal
    std::function<void(forms::Form&)> dataVerup;   // the take-over, modeless (disables its opener)
    std::function<void(forms::Form&)> version;     // the version box, modal
    // Tells the suite's other programs of a member added ("0": some were
    // added); they call kojinEnd once they have taken it in. Empty while they
    // are not installed, and nothing is told.
    std::function<void(const std::string& number, std::function<void()> kojinEnd)> announceKojin;
};

UtilityHooks& utilityHooks();
void ResetUtilityHooks();

}  // namespace utility
