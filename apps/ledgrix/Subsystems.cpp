#include "apps/ledgrix/Subsystems.h"

#include "accounts/Accounts.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "environment/eco.h"

namespace ledgrix {

// What each later subsystem registers here as its windows arrive:
//   shell::RegisterMainView(0..5, factory)       the views of the tabs (cash ledger,
//                                                account ledger, salary slips,
//                                                aggregation, garbage diary, asset table)
//   shell::RegisterSharedMainView(6, provider)   the environmental aggregation window
//   shell::setupWindows()                        backup window, new-ledger wizard,
//                                                initial settings, take-over
//   shell::ledgerHooks()                         column tables, column lists written at
//                                                shut-down, the best-before list
//   data::RegisterFile(fileNo, block, open, close)  data files of other subsystems, so
//                                                that the ledger's opening and closing
//                                                reach them (card details, revolving,
//                                                packaging, ledger sub-file, garbage,
//                                                aggregation)
void RegisterSubsystems() {
    environment::RegisterEnvironmentFiles();
    accounts::RegisterAccounts();
    cashbook::RegisterCashbook();
    entry::RegisterEntry();
}

}  // namespace ledgrix
