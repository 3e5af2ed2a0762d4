#pragma once
// The calculator relay: tells the window that opened the pop-up calculator the
// value entered (CalcNotify). A window that opens the calculator first
// empties the global relay (gBaseNotify.reset()) and then adds itself, so only
// the last opener hears the value.
#include "shell/Relay.h"

namespace shell {

using BaseNotify = Relay<&ICalcNotify::CalcNotify>;

}  // namespace shell
