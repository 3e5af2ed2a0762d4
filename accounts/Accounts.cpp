// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "accounts/Accounts.h"

#include "accounts/basRevoFile.h"

namespace accounts {

void RegisterAccounts() {
    RegisterAccountFiles();
}

}  // namespace accounts
