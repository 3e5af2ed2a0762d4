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

class Control;
// The box that refuses what a field holds (as ModalMsgBox), after which the
// keys are back in that field to correct it, while its window is still up
// and it can take them: wherever the focus had gone meanwhile (the button
// that asked for the check, the field a LostFocus was leaving for), or
// wherever the desktop put the keys when the box closed.
std::int16_t RefuseInput(Control& field, const std::string& prompt, std::int32_t style,
                         const std::string& title);

// SetModalFlag(1) before a modal dialog and SetModalFlag(0) after it. The flag
// counts the dialogs and boxes that are up, so a dialog that closes inside
// another (or inside a message box) does not clear the outer one's flag;
// SetModalFlag(0) with nothing up leaves it at 0.
void SetModalFlag(std::int16_t value);
// 1 while a message box or a modal dialog is up, else 0.
std::int16_t GetModalFlag();

}  // namespace forms
