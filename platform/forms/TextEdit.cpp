/*
 * Works out what a key does to a field's text and selection, without touching any control. The
 * editing functions return a new State built by replaced, while movedCaret changes the selection
 * in place. History holds whole States on two stacks, and the caller has to pass it the old State
 * before putting an edit into effect.
 */
#include "platform/forms/TextEdit.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Types.h"
#include "platform/forms/Utf8.h"

namespace forms::edit {

State replaced(const State& s, std::string_view insert) {
    const std::string before = utf8::mid(s.text, 0, s.selStart);
    // The selection counts characters but substr takes bytes, hence the conversion. Replacing 1 +
    // 2 characters of "abcd" with "X" gives "aXd" with the caret at 2.
    const std::string after = s.text.substr(utf8::offset(s.text, s.selStart + s.selLength));
    return {before + std::string(insert) + after, s.selStart + utf8::length(insert), 0};
}

State backspaced(const State& s) {
    if (s.selLength > 0) return replaced(s, "");
    if (s.selStart == 0) return s;
    // Selects the one character before the caret and lets replaced remove it, so a multibyte
    // character goes as a whole.
    return replaced({s.text, s.selStart - 1, 1}, "");
}

State deleted(const State& s) {
    if (s.selLength > 0) return replaced(s, "");
    if (s.selStart >= utf8::length(s.text)) return s;
    return replaced({s.text, s.selStart, 1}, "");
}

bool movedCaret(State& s, std::int16_t keyCode, std::int16_t shift) {
    const int len = utf8::length(s.text);
    // Taken before selStart changes, since Shift+Left and Shift+Home keep this end fixed.
    const int end = s.selStart + s.selLength;
    const bool extend = (shift & kShiftMask) != 0;
    switch (keyCode) {
        case kKeyLeft:
            // Without Shift, a selection collapses to its start and the caret goes no further.
            // With Shift, start 3 and length 2 become start 2 and length 3.
            s.selStart = std::max(0, s.selStart - (s.selLength > 0 && !extend ? 0 : 1));
            s.selLength = extend ? end - s.selStart : 0;
            return true;
        case kKeyRight:
            if (extend) {
                s.selLength = std::min(len, end + 1) - s.selStart;
            } else {
                // A selection collapses to its end: start 3 and length 2 put the caret at 5.
                s.selStart = s.selLength > 0 ? end : std::min(len, s.selStart + 1);
                s.selLength = 0;
            }
            return true;
        case kKeyHome:
            s.selLength = extend ? end : 0;
            s.selStart = 0;
            return true;
        case kKeyEnd:
            if (extend) {
                s.selLength = len - s.selStart;
            } else {
                s.selStart = len;
                s.selLength = 0;
            }
            return true;
        case 'A':
            // Ctrl+A chooses the whole text, so typing replaces it.
            if ((shift & (kCtrlMask | kAltMask)) != kCtrlMask) return false;
            s.selStart = 0;
            s.selLength = len;
            return true;
        default:
            return false;
    }
}

// The shift state must match exactly, so an extra modifier gives None.
HistoryKey historyKey(std::int16_t keyCode, std::int16_t shift) {
    if (shift == kCtrlMask && keyCode == 'Z') return HistoryKey::Undo;
    if ((shift == kCtrlMask && keyCode == 'Y') ||
        (shift == (kCtrlMask | kShiftMask) && keyCode == 'Z'))
        return HistoryKey::Redo;
    return HistoryKey::None;
}

void History::remember(const State& current, bool typing) {
    // Typing over a selection starts a new step, because the selected text must be recoverable.
    // Typing "abc" into an empty field stores the empty State once, so a single undo removes all
    // three.
    const bool continues = typing && typingRun_ && current.selLength == 0;
    if (!continues) undo_.push_back(current);
    // A new edit makes the states taken back unreachable, even when it joins a typing run.
    redo_.clear();
    typingRun_ = typing;
}

void History::clear() {
    undo_.clear();
    redo_.clear();
    typingRun_ = false;
}

bool History::undo(State& current) {
    if (undo_.empty()) return false;
    // The current State goes onto the other stack as the stored one replaces it, so undo and redo
    // mirror each other.
    redo_.push_back(std::exchange(current, std::move(undo_.back())));
    undo_.pop_back();
    // Ends the run, so the next character typed stores its own State instead of joining an edit
    // from before the undo.
    typingRun_ = false;
    return true;
}

bool History::redo(State& current) {
    if (redo_.empty()) return false;
    undo_.push_back(std::exchange(current, std::move(redo_.back())));
    redo_.pop_back();
    typingRun_ = false;
    return true;
}

}  // namespace forms::edit
