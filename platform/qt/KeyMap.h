#pragma once
// Qt's keys, modifiers and buttons in the codes the windows test: key codes
// of the original keyboard, Shift 1 / Ctrl 2 / Alt 4, buttons 1 / 2 / 4.
#include <Qt>
#include <cstdint>

namespace qtui {

// The key code of a Qt key, 0 for a key the windows never see (a bare
// modifier is reported as its own key code).
std::int16_t keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
std::int16_t shiftOf(Qt::KeyboardModifiers modifiers);
std::int16_t buttonOf(Qt::MouseButton button);
std::int16_t buttonsOf(Qt::MouseButtons buttons);

}  // namespace qtui
