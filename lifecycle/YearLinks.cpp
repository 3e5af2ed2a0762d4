// Where the settings hub opens the year-end, year-switch and data-clearing
// windows.
#include "entry/SuitouSetHooks.h"
#include "lifecycle/Lifecycle.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmNendoChange.h"

namespace lifecycle {

void LinkYearWindows() {
    entry::SuitouSetHooks& hooks = entry::suitouSetHooks();
    hooks.showDatInit = ShowDatInit;
    hooks.showNendSime = ShowNendSime;
    hooks.showNendoChange = ShowNendoChange;
}

}  // namespace lifecycle
