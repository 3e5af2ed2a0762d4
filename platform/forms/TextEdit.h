#pragma once
// The editing a person does in a text field (a text box, the field of a combo
// box): the text and its selection, in characters, before and after a key.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Ctrl+Z takes an edit back; Ctrl+Y and Ctrl+Shift+Z do it again.
enum class HistoryKey { None, Undo, Redo };
HistoryKey historyKey(std::int16_t keyCode, std::int16_t shift);

// The user's edits of one field, to be taken back and done again.
// Characters typed one after another are one edit.
class History {
  public:
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Before an edit replaces `current`.
    void remember(const State& current, bool typing);
    // A move of the caret alone ends a run of typing.
    void endRun() { typingRun_ = false; }
    // Text the program sets starts a new history.
    void clear();
    // The state to go back to (or forward to) from `current`; false when
    // there is none.
    bool undo(State& current);
    bool redo(State& current);

  private:
    // The states before each edit and those taken back, the latest last.
    std::vector<State> undo_, redo_;
    bool typingRun_ = false;
};

}  // namespace forms::edit
