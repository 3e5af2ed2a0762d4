/*
 * Hands this folder's windows to the shell as hooks, then links the year windows through
 * LinkYearWindows.
 */
#include "lifecycle/Lifecycle.h"

#include "lifecycle/basVerUp.h"
#include "lifecycle/frmBackup.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmSyokiSet.h"
#include "shell/ShellHooks.h"

namespace lifecycle {

void RegisterLifecycle() {
    // Must stay a reference: the assignments below have to land in the shell's own table, not in a
    // copy.
    shell::SetupWindows& setup = shell::setupWindows();
    setup.showNewLedgerWizard = ShowNewLedgerWizard;
    setup.showInitialSettings = ShowInitialSettings;
    setup.backupWindow = CreateBackupWindow;
    setup.dataVerUp = SubDataVerUp;
    // Pages move the wizard only while it runs.
    shell::RegisterNaviMode([](std::int16_t step) {
        if (theNavi().loaded()) theNavi().setUMode(step);
    });
    LinkYearWindows();
}

}  // namespace lifecycle
