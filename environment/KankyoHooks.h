#pragma once
// Where the environmental windows reach the windows of other folders. The
// folder's registration installs each hook; an empty one opens nothing.
#include <functional>

namespace forms {
class Form;
}

namespace environment {

struct KankyoHooks {
    // The category window Himoku3 as a picker (hensyu 0), modeless, owned by
    // the window given; the pick comes back through the category relay.
    std::function<void(forms::Form& owner)> showHimokuPicker;
    // Hides the picker after a pick.
    std::function<void()> hideHimokuPicker;
};

KankyoHooks& kankyoHooks();
// Back to the empty hooks (tests).
void ResetKankyoHooks();

// Installs the hooks (from RegisterEnvironment).
void LinkKankyoWindows();

}  // namespace environment
