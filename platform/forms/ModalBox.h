#pragma once
// The program's message box and the program-wide modal flag, which tells the
// close requests of the top-level windows that a message box or a modal
// dialog is up. It lies below every folder of the program, the record layer
// included, so that any of them can ask the user.
#include <cstdint>
#include <string>

namespace forms {

// Shows a system-modal message box (style plus 4096), with the application's
// title when `title` is empty, and holds the modal flag while it is up.
// Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
std::int16_t ModalMsgBox(const std::string& prompt, std::int32_t style, const std::string& title);

// SetModalFlag(1) before a modal dialog and SetModalFlag(0) after it. The flag
// counts the dialogs and boxes that are up, so a dialog that closes inside
// another (or inside a message box) does not clear the outer one's flag;
// SetModalFlag(0) with nothing up leaves it at 0.
void SetModalFlag(std::int16_t value);
// 1 while a message box or a modal dialog is up, else 0.
std::int16_t GetModalFlag();

}  // namespace forms
