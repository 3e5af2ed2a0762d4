// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "accounts/Accounts.h"

#include "accounts/AccountsLinks.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoKikan.h"
#include "data/KouzaMonthSeam.h"
#include "shell/ShellHooks.h"

namespace accounts {
namespace {

constexpr int16_t kKouzaWizardStep = 3;
constexpr int16_t kCreditWizardStep = 4;

// The accounts page of the new-ledger wizard: an editor of ordinary
// accounts, whose kind may be switched, shown beside the wizard.
void showKouzaWizardPage(forms::Form& wizard, int16_t uMode) {
    KouzaRegisterOpening how;
    how.hensyu = 2;
    how.uMode = uMode;
    OpenKouzaRegister(how, &wizard, forms::kModeless);
}

}  // namespace

void RegisterAccounts() {
    RegisterAccountFiles();
    LinkAccountWindows();
    data::kouza_month::RegisterRevoDebits(RevoDebitsByDay);
    shell::RegisterWizardPage(kKouzaWizardStep, showKouzaWizardPage);
    shell::RegisterWizardPage(kCreditWizardStep, ShowCreditWizardPage);
}

}  // namespace accounts
