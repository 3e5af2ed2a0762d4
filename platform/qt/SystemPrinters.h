#pragma once
// The system's printers come from a module loaded at the first question
// about them: the print support library it needs cost every start a
// millisecond to load, and most runs of the program print nothing.
#include "platform/qt/printers/PrintersModule.h"

namespace qtui::printers {

// The module's calls, loaded once: installed, from <prefix>/lib/ledgrix
// beside the program's <prefix>/bin; in the build tree, from where the build
// put it. nullptr when it cannot be loaded, which is then said once on the
// error output.
const ModuleCalls* module();

}  // namespace qtui::printers
