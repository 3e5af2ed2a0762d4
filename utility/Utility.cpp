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
// So does the backup menu: the ledger's backup window it opens runs in this
// process and must take input, which a modal loop of the menu would refuse
// it. The menu's opener waits disabled instead.
std::unique_ptr<frmBackupMenu>& backupMenuWindow() {
    static std::unique_ptr<frmBackupMenu> window;
    return window;
}
}  // namespace

void ReleaseUtilityWindows() {
    for (forms::Form* window : {static_cast<forms::Form*>(backupMenuWindow().get()),
                                static_cast<forms::Form*>(dataVerupWindow().get())})
        if (window && window->loaded()) window->unload();
    backupMenuWindow().reset();
    dataVerupWindow().reset();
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
        auto& menu = backupMenuWindow();
        if (!menu || !menu->loaded()) {
            menu = std::make_unique<frmBackupMenu>();
            forms::FormRef owner(opener);
            menu->Unload.connect([owner](std::int16_t&) {
                if (forms::Form* f = owner.object()) f->setEnabled(true);
            });
        }
        opener.setEnabled(false);
        menu->show(forms::kModeless, &opener);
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
