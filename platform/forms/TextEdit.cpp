#include "platform/forms/TextEdit.h"

#include <algorithm>

#include "platform/forms/Types.h"
#include "platform/forms/Utf8.h"

namespace forms::edit {

State replaced(const State& s, std::string_view insert) {
    const std::string before = utf8::mid(s.text, 0, s.selStart);
    const std::string after = s.text.substr(utf8::offset(s.text, s.selStart + s.selLength));
    return {before + std::string(insert) + after, s.selStart + utf8::length(insert), 0};
}

State backspaced(const State& s) {
    if (s.selLength > 0) return replaced(s, "");
    if (s.selStart == 0) return s;
    return replaced({s.text, s.selStart - 1, 1}, "");
}

State deleted(const State& s) {
    if (s.selLength > 0) return replaced(s, "");
    if (s.selStart >= utf8::length(s.text)) return s;
    return replaced({s.text, s.selStart, 1}, "");
}

bool movedCaret(State& s, std::int16_t keyCode, std::int16_t shift) {
    const int len = utf8::length(s.text);
    const int end = s.selStart + s.selLength;
    const bool extend = (shift & kShiftMask) != 0;
    switch (keyCode) {
        case kKeyLeft:
            s.selStart = std::max(0, s.selStart - (s.selLength > 0 && !extend ? 0 : 1));
            s.selLength = extend ? end - s.selStart : 0;
            return true;
        case kKeyRight:
            if (extend) {
                s.selLength = std::min(len, end + 1) - s.selStart;
            } else {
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

}  // namespace forms::edit
