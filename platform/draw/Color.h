#pragma once
// Colours as the forms runtime stores them: int32 0x00BBGGRR. A value with the
// high bit set names a system colour (0x80000000 | index) and is resolved
// through a fixed table, so screens and paper look the same on every machine.
#include <cstdint>

namespace draw {

using Color = std::int32_t;

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((static_cast<std::uint32_t>(b & 0xFF) << 16) |
                              (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                              static_cast<std::uint32_t>(r & 0xFF));
}
constexpr int redOf(Color c) {
    return c & 0xFF;
}
constexpr int greenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// The classic 16-colour palette; numbers outside 0-15 wrap modulo 16.
Color QBColor(int number);

// System colour indexes (the low byte of a system colour value).
enum SystemColorIndex : int {
    kScrollBars = 0,
    kDesktop = 1,
    kActiveTitleBar = 2,
    kInactiveTitleBar = 3,
    kMenuBar = 4,
    kWindowBackground = 5,
    kWindowFrame = 6,
    kMenuText = 7,
    kWindowText = 8,
    kTitleBarText = 9,
    kActiveBorder = 10,
    kInactiveBorder = 11,
    kApplicationWorkspace = 12,
    kHighlight = 13,
    kHighlightText = 14,
    kButtonFace = 15,
    kButtonShadow = 16,
    kGrayText = 17,
    kButtonText = 18,
    kInactiveCaptionText = 19,
    kButtonHighlight = 20,
    k3DDKShadow = 21,
    k3DLight = 22,
    kInfoText = 23,
    kInfoBackground = 24,
};

constexpr Color systemColor(int index) {
    return static_cast<Color>(0x80000000u | static_cast<std::uint32_t>(index & 0xFF));
}
constexpr bool isSystemColor(Color c) {
    return c < 0;
}

// A concrete 0x00BBGGRR value: system colours come from the fixed table
// (unknown indexes give black), other values lose any stray high byte.
Color resolveColor(Color c);

}  // namespace draw
