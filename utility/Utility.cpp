#include "utility/Utility.h"

#include "utility/UtilityHooks.h"
#include "utility/frmKojin.h"
#include "utility/frmVersion.h"
#include "utility/frmWelcome.h"

namespace utility {

void RegisterUtility() {
    UtilityHooks& hooks = utilityHooks();
    hooks.kojin = [](forms::Form& opener) {
        frmKojin editor;
        editor.hensyu(1);
        // From the first-use screen the editor has no owner, as that screen
        // leaves the topmost layer on its own timer.
        const bool fromWelcome = dynamic_cast<frmWelcome*>(&opener) != nullptr;
        editor.show(forms::kModal, fromWelcome ? nullptr : &opener);
    };
    hooks.version = [](forms::Form& owner) {
        frmVersion box;
        box.show(forms::kModal, &owner);
    };
}

}  // namespace utility
