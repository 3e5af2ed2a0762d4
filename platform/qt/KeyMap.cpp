/*
 * Translates Qt key, modifier and mouse button values into the 16-bit codes the forms code uses. A
 * key goes through a chain of lookups, keypad first, then the ranges that can be computed, then a
 * table, and the first match wins. Modifiers and buttons are mapped bit by bit or one by one. The
 * functions keep no state, and 0 stands for a value without a code.
 */
#include "platform/qt/KeyMap.h"

#include <array>
#include <utility>

#include "platform/forms/Types.h"

namespace qtui {

namespace {

// Keys whose codes do not follow from their character.
constexpr std::array<std::pair<int, std::int16_t>, 41> kKeys{{
    {Qt::Key_Backspace, forms::kKeyBack},
    {Qt::Key_Tab, forms::kKeyTab},
    {Qt::Key_Backtab, forms::kKeyTab},
    {Qt::Key_Return, forms::kKeyReturn},
    {Qt::Key_Enter, forms::kKeyReturn},
    {Qt::Key_Shift, forms::kKeyShiftKey},
    {Qt::Key_Control, forms::kKeyControlKey},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, forms::kKeyEscape},
    {Qt::Key_Space, forms::kKeySpace},
    {Qt::Key_PageUp, forms::kKeyPageUp},
    {Qt::Key_PageDown, forms::kKeyPageDown},
    {Qt::Key_End, forms::kKeyEnd},
    {Qt::Key_Home, forms::kKeyHome},
    {Qt::Key_Left, forms::kKeyLeft},
    {Qt::Key_Up, forms::kKeyUp},
    {Qt::Key_Right, forms::kKeyRight},
    {Qt::Key_Down, forms::kKeyDown},
    {Qt::Key_Insert, forms::kKeyInsert},
    {Qt::Key_Delete, forms::kKeyDelete},
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 187},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Comma, 188},
    {Qt::Key_Slash, 191},
    {Qt::Key_Semicolon, 187},
    {Qt::Key_Colon, 186},
    {Qt::Key_At, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_yen, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_AsciiCircum, 222},
    {Qt::Key_Henkan, 28},
    {Qt::Key_Muhenkan, 29},
    {Qt::Key_Zenkaku_Hankaku, 243},
    {Qt::Key_Kanji, 25},
    {Qt::Key_Menu, 93},
}};

// Keypad keys have codes of their own (numpad 0 is 96).
std::int16_t keypadCode(int qtKey) {
    // Qt's digit keys are consecutive, so keypad 7 gives 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::int16_t>(96 + (qtKey - Qt::Key_0));
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        // Sends the caller on to the general lookup, which is how keypad Enter, arrows and comma
        // still get their codes.
        default:
            return 0;
    }
}

}  // namespace

std::int16_t keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Must come before the digit range and the table: keypad 5 would otherwise give 53 instead of
    // 101, and keypad plus 187 instead of 107.
    if (modifiers & Qt::KeypadModifier)
        if (const std::int16_t code = keypadCode(qtKey)) return code;
    // Qt numbers letters and digits by their ASCII characters, so A stays 65 and 0 stays 48.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::int16_t>(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::int16_t>(qtKey);
    // Relies on consecutive codes on both sides: F5 is kKeyF1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::int16_t>(forms::kKeyF1 + (qtKey - Qt::Key_F1));
    for (const auto& [key, code] : kKeys)
        if (key == qtKey) return code;
    return 0;
}

// Other modifiers, such as Meta or the keypad flag, leave no bit in the result.
std::int16_t shiftOf(Qt::KeyboardModifiers modifiers) {
    std::int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= forms::kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= forms::kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= forms::kAltMask;
    return shift;
}

std::int16_t buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return forms::kLeftButton;
        case Qt::RightButton:
            return forms::kRightButton;
        case Qt::MiddleButton:
            return forms::kMiddleButton;
        default:
            return 0;
    }
}

// Unlike buttonOf, combines the masks of several buttons held together; buttons beyond these three
// add nothing.
std::int16_t buttonsOf(Qt::MouseButtons buttons) {
    std::int16_t result = 0;
    if (buttons & Qt::LeftButton) result |= forms::kLeftButton;
    if (buttons & Qt::RightButton) result |= forms::kRightButton;
    if (buttons & Qt::MiddleButton) result |= forms::kMiddleButton;
    return result;
}

}  // namespace qtui
