#include "apps/ledgrix/Subsystems.h"

namespace ledgrix {

void RegisterSubsystems() {
    // Each subsystem adds its registration here as its windows arrive
    // (shell::RegisterMainView, shell::setupWindows(), shell::RegisterLedgerFile,
    // shell::ledgerHooks()).
}

}  // namespace ledgrix
