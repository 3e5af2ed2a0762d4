// The card register's hooks and their defaults.
#include "accounts/CreditHooks.h"

#include "shell/basModalShow.h"

namespace accounts {
namespace {

CreditHooks defaults() {
    CreditHooks h;
    h.enableSetteiHub = [] {};
    h.showExpensePicker = [](forms::Form&) { shell::ShowNotYetAvailable(); };
    return h;
}

}  // namespace

CreditHooks& creditHooks() {
    static CreditHooks hooks = defaults();
    return hooks;
}

void ResetCreditHooks() {
    creditHooks() = defaults();
}

}  // namespace accounts
