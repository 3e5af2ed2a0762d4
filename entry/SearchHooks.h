#pragma once
// Where the category search reaches the category window of another folder.
// Installed by entry's registration; empty, the search says the window is not
// there yet.
#include <functional>

namespace forms {
class Form;
}

namespace entry {

struct SearchHooks {
    // Himoku3 in pick mode (hensyu 0), modeless, owned by the main window;
    // the pick comes back through the category relay, which the search has
    // emptied and joined alone.
    std::function<void(forms::Form& search)> showHimokuPicker;
};

SearchHooks& searchHooks();

}  // namespace entry
