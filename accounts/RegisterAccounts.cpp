/*
 * Passes the start-up registration on to RegisterAccountFiles.
 */
#include "accounts/RegisterAccounts.h"

#include "accounts/basRevoFile.h"

namespace accounts {

void RegisterAccounts() {
    RegisterAccountFiles();
}

}  // namespace accounts
