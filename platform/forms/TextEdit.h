#pragma once
// The editing a person does in a text field (a text box, the field of a combo
// box): the text and its selection, in characters, before and after a key.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms::edit {

struct State {
    std::string text;
    int selStart = 0;
    int selLength = 0;
};

// The selection replaced by `insert`, the caret after it.
State replaced(const State& s, std::string_view insert);
// Backspace: the selection, or the character before the caret.
State backspaced(const State& s);
// Delete: the selection, or the character after the caret.
State deleted(const State& s);
// Left, Right, Home and End move the caret (Shift extends the selection) and
// Ctrl+A selects the whole text; returns false for any other key.
bool movedCaret(State& s, std::int16_t keyCode, std::int16_t shift);

}  // namespace forms::edit
