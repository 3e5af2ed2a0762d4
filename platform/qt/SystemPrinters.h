#pragma once
// The system's printers come from a module loaded at the first question
// about them: the print support library it needs cost every start a
// millisecond to load, and most runs of the program print nothing.
#include "platform/qt/printers/PrintersModule.h"

namespace qtui::printers {

// The module's calls, loaded once: from lib/ledgrix beside the program's
// folder (<prefix>/bin once installed), else from a folder of the run path.
// nullptr when it cannot be loaded, which is then said once on the error
// output.
const ModuleCalls* module();

}  // namespace qtui::printers
