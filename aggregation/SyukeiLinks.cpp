// The aggregation window's links to windows other folders own: the category
// window as the picker of the free rows.
#include "aggregation/SyukeiLinks.h"

#include "aggregation/SyukeiHooks.h"
#include "categories/Himoku3.h"
#include "shell/basWinApi.h"

namespace aggregation {

void LinkSyukeiWindows() {
    SyukeiHooks& h = syukeiHooks();
    h.showHimokuPicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.ensureLoaded();
        w.setLeft(0);
        w.setHeight(shell::GetTwipsFrameX() + shell::GetTwipsCaption() + 4230);
        // Free rows sum expenses only.
        w.opt(0).setEnabled(false);
        w.opt(2).setEnabled(false);
        w.opt(1).setValue(true);
        w.show(forms::kModeless, &owner);
    };
}

}  // namespace aggregation
