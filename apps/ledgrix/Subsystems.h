#pragma once
// Tells the shell which windows and routines of the other subsystems exist:
// the views of the main window's tabs, the set-up windows, the files and
// tables a ledger opens.
namespace ledgrix {

void RegisterSubsystems();

}  // namespace ledgrix
