#pragma once
// The accounts subsystem's one registration: its files and every link its
// windows answer, installed once at the program's start.

namespace accounts {

void RegisterAccounts();

}  // namespace accounts
