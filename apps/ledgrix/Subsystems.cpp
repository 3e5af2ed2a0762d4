#include "apps/ledgrix/Subsystems.h"

#include "accounts/Accounts.h"
#include "aggregation/syukei_frm.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Categories.h"
#include "entry/Entry.h"
#include "environment/Environment.h"
#include "envreports/EnvReports.h"
#include "lifecycle/Lifecycle.h"
#include "postings/Postings.h"
#include "reports/Reports.h"

namespace ledgrix {

// One call per folder. Each folder's registration installs what its windows
// and files offer the others:
//   shell::RegisterMainView(0..5, factory)       the views of the tabs (cash ledger,
//                                                account ledger, salary slips,
//                                                aggregation, garbage diary, asset table)
//   shell::RegisterSharedMainView(6, provider)   the environmental aggregation window
//   shell::setupWindows()                        backup window, new-ledger wizard,
//                                                initial settings, take-over
//   shell::RegisterWizardPage(step, page)        the pages of the new-ledger wizard
//   shell::ledgerHooks()                         column tables, column lists written at
//                                                shut-down, the best-before list
//   data::RegisterFile(fileNo, block, open, close)  data files of other subsystems, so
//                                                that the ledger's opening and closing
//                                                reach them
//   <folder>Hooks / Links of a peer              the peer's links to this folder's windows
void RegisterSubsystems() {
    environment::RegisterEnvironment();
    envreports::RegisterEnvReports();
    categories::RegisterCategories();
    accounts::RegisterAccounts();
    cashbook::RegisterCashbook();
    bankbook::RegisterBankbook();
    entry::RegisterEntry();
    postings::RegisterPostings();
    aggregation::RegisterAggregation();
    reports::RegisterReports();
    lifecycle::RegisterLifecycle();
}

}  // namespace ledgrix
