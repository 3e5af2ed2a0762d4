// The card register's hooks and their defaults.
#include "accounts/CreditHooks.h"

namespace accounts {
namespace {

CreditHooks defaults() {
    CreditHooks h;
    h.enableSetteiHub = [] {};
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
