// Installs the links of the environmental aggregation to the windows of other
// folders, and the window as the main window's view 6.
#include "categories/Himoku3.h"
#include "envreports/EnvReports.h"
#include "envreports/SyukeiHooks.h"
#include "envreports/frmKankyoSyukei.h"
#include "shell/ShellHooks.h"

namespace envreports {

SyukeiHooks& syukeiHooks() {
    static SyukeiHooks hooks;
    return hooks;
}

void ResetSyukeiHooks() {
    syukeiHooks() = SyukeiHooks{};
}

void RegisterEnvReports() {
    syukeiHooks() = SyukeiHooks{};
    syukeiHooks().showExpensePicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.ensureLoaded();
        w.move(0, owner.top());
        w.opt(0).setEnabled(false);
        w.opt(2).setEnabled(false);
        w.opt(1).setValue(true);
        w.show(forms::kModeless, &owner);
    };
    shell::RegisterSharedMainView(6, []() -> forms::Form* { return &theKankyoSyukei(); });
}

}  // namespace envreports
