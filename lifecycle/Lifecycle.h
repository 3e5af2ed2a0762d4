#pragma once
// The ledger set-up folder's registration at program start.
namespace lifecycle {

// Installs the new-ledger wizard and the initial settings where the ledger
// choice, the ledger views and the wizard's pages reach them. Safe to call
// twice.
void RegisterLifecycle();

// The settings hub's buttons for clearing data, the year-end and another
// fiscal year.
void LinkYearWindows();

}  // namespace lifecycle
