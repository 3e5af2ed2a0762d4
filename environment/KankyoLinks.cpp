// The environmental windows' links to the category window.
#include "categories/Himoku3.h"
#include "environment/KankyoHooks.h"

namespace environment {

// The static is built on first use, so registration order does not matter. ResetKankyoHooks
// assigns into the same object, which keeps references handed out earlier valid.
KankyoHooks& kankyoHooks() {
    static KankyoHooks hooks;
    return hooks;
}

void ResetKankyoHooks() {
    kankyoHooks() = KankyoHooks{};
}

void LinkKankyoWindows() {
    KankyoHooks& h = kankyoHooks();
    h.showHimokuPicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        // Set before show, so the window comes up already as a picker.
        w.setHensyu(0);
        w.show(forms::kModeless, &owner);
    };
    h.hideHimokuPicker = [] {
        if (categories::theHimoku3().loaded()) categories::theHimoku3().hide();
    };
}

}  // namespace environment
