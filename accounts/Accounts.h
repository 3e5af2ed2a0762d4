// The one registration of the accounts folder: its files and every hook and
// link its windows answer. The program calls it once at its start.
#pragma once

namespace accounts {

void RegisterAccounts();

}  // namespace accounts
