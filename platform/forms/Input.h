#pragma once
// User input: what a person does, turned into the runtime's event sequences.
// The Qt backend calls these for real mouse and keyboard input and the test
// driver calls them for scripted input, so both see the same order. Each
// returns false when the input cannot reach its target (its form is below a
// modal form, disabled or hidden, or the control or a container of it is
// disabled or hidden), and then raises nothing.
#include <cstdint>
#include <string_view>

namespace forms {

class Form;
class Control;
class ListControl;

namespace input {

// A click: the form is activated if it was not; a control that can take the
// focus gets it (LostFocus of the old one, GotFocus); then MouseDown, MouseUp
// and the control's action (Click; a check box toggles, an option button is
// chosen). x, y are in the control's twips.
bool click(Control& c, float x = 0, float y = 0, std::int16_t shift = 0);
// A double click: MouseDown, MouseUp, Click (as click), then DblClick, MouseUp.
bool dblClick(Control& c, float x = 0, float y = 0);
bool mouseDown(Control& c, std::int16_t button, std::int16_t shift, float x, float y);
bool mouseUp(Control& c, std::int16_t button, std::int16_t shift, float x, float y);
bool mouseMove(Control& c, std::int16_t button, std::int16_t shift, float x, float y);
bool clickForm(Form& f, float x = 0, float y = 0);

// Gives the focus as a person would (Tab or a click on it); activates the form.
bool focus(Control& c);

// A key pressed and released on the focused control of the form (or the form
// itself when nothing has the focus): KeyDown (form first under KeyPreview),
// the key's action, KeyPress for keys that make a character, the edit, KeyUp.
// Tab moves the focus; Enter clicks the default button and Escape the cancel
// button, without key events.
bool key(Form& f, std::int16_t keyCode, std::int16_t shift = 0);
// Focuses the control if it has not the focus, then presses the key.
bool key(Control& c, std::int16_t keyCode, std::int16_t shift = 0);
// Types UTF-8 text into the control, one character at a time: KeyDown (for
// characters that have a key), KeyPress, the edit and Change, KeyUp. Double-byte
// characters arrive as KeyPress alone, as input-method commits do.
bool type(Control& c, std::string_view text);

// A composition of the input method begins in the focused text field: it
// takes the place of the selected text there, as in a desktop edit field, so
// the selection is removed as the user's edit (Change), with no key events.
bool composeOver(Control& c);

// The user leaves the focused field while the input method composes in it;
// what the composition showed has been typed in first. A combo box raises
// CompositionLeft.
bool compositionLeft(Control& c);

// A user selection in a list: the list opens (DropDown for a combo box), the
// item is chosen (Click), the list closes.
bool selectItem(ListControl& list, int index);

// The close box: Unload with mode 0 (kFormControlMenu).
bool closeBox(Form& f);
// A click on the form's window frame: brings it to the front and activates it.
bool activate(Form& f);

// The KeyAscii of one UTF-8 character: its code page 932 code as a signed
// 16-bit value (double-byte characters are negative), 0 for none.
std::int16_t asciiOf(std::string_view utf8Char);
// The UTF-8 text of a KeyAscii value.
std::string charOf(std::int16_t keyAscii);

}  // namespace input
}  // namespace forms
