// The desktop's input method switched on for the field with the keys, through
// the control interface of whichever input method runs.
#pragma once

#include <QString>

namespace qtui {

// Switches the input method that runs on, for the field that has the keys,
// and returns once it has answered (or after a short wait): the keys typed
// next must find it on. Where none runs, nothing happens.
void switchInputMethodOn();

// Where ibus's bus is, as ibus itself looks it up: IBUS_ADDRESS, else the
// address in the file IBUS_ADDRESS_FILE names, else in the file ibus keeps
// for the display below the user's configuration folder. "" when none is
// found.
QString ibusAddress();

}  // namespace qtui
