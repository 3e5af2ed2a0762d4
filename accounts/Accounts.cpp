// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "accounts/Accounts.h"

#include "accounts/SetCredit_frm.h"
#include "accounts/basRevoFile.h"
#include "shell/ShellHooks.h"

namespace accounts {
namespace {

constexpr int16_t kCreditWizardStep = 4;

}  // namespace

void RegisterAccounts() {
    RegisterAccountFiles();
    shell::RegisterWizardPage(kCreditWizardStep, ShowCreditWizardPage);
}

}  // namespace accounts
