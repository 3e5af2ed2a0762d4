#include "utility/Utility.h"

#include <memory>

#include "utility/UtilityHooks.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"
#include "utility/frmKojin.h"
#include "utility/frmVersion.h"
#include "utility/frmWelcome.h"

namespace utility {

namespace {
// The take-over window stays up beside its opener, so it outlives the click.
std::unique_ptr<frmDataVerup>& dataVerupWindow() {
    static std::unique_ptr<frmDataVerup> window;
    return window;
}
}  // namespace

void ReleaseUtilityWindows() {
    auto& window = dataVerupWindow();
    if (window) window->unload();
    window.reset();
    CloseKojinBusyBox();
}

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
    hooks.backupMenu = [](forms::Form& opener) {
        frmBackupMenu menu;
        menu.show(forms::kModal, &opener);
    };
    hooks.dataVerup = [](forms::Form& opener) {
        auto& window = dataVerupWindow();
        if (window && window->loaded()) {
            window->show(forms::kModeless, &opener);
            return;
        }
        window = std::make_unique<frmDataVerup>();
        window->show(forms::kModeless, &opener);
    };
    hooks.version = [](forms::Form& owner) {
        frmVersion box;
        box.show(forms::kModal, &owner);
    };
}

}  // namespace utility
