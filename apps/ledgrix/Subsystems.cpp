#include "apps/ledgrix/Subsystems.h"

#include "cashbook/frmSuitouG.h"

namespace ledgrix {

void RegisterSubsystems() {
    // Each subsystem adds its registration here as its windows arrive
    // (shell::RegisterMainView, shell::setupWindows(), shell::RegisterLedgerFile,
    // shell::ledgerHooks()).
    cashbook::RegisterCashbook();
}

}  // namespace ledgrix
