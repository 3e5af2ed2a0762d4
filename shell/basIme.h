#pragma once
// Reading capture of one combo box: while the user composes Japanese text in
// it, the reading so far is copied as full-width hiragana into a target
// control, and the combo's list opens 300 ms after the last update, so that
// the view can search categories by reading while the user types.
#include <cstdint>
#include <string>

#include "platform/sys/Ime.h"

namespace forms {
class ComboBox;
class Control;
class Timer;
}  // namespace forms

namespace shell {

// Module state: one capture at a time.
extern forms::ComboBox* gImeCombo;  // the captured combo box, or none
extern forms::Control* gImeTarget;  // receives the reading; kept after the end
extern std::int16_t gImeDropFlg;    // 1 = open the list at the next tick

// Starts the capture of combo's composition into target.
void ImeGetStart(forms::ComboBox& combo, forms::Control& target);
// Ends it; the target and a pending request stay.
void ImeGetEnd();

// Handles one composition event of the captured combo (the stand-in's
// counterpart of the original's window procedure).
void FncImeWndProc(sys::CompositionKind kind, const std::string& reading);

// The tick 300 ms after an update: opens the list once per request.
void SubImeTimer();

}  // namespace shell
