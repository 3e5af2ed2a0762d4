#include "platform/draw/Color.h"

#include <array>

namespace draw {

namespace {

constexpr std::array<Color, 16> kPalette = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};

// The classic grey desktop scheme, fixed so that layouts never depend on the
// user's theme.
constexpr std::array<Color, 25> kSystemColors = {
    RGB(192, 192, 192),  // scroll bars
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active title bar
    RGB(128, 128, 128),  // inactive title bar
    RGB(192, 192, 192),  // menu bar
    RGB(255, 255, 255),  // window background
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // title bar text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3D dark shadow
    RGB(223, 223, 223),  // 3D light
    RGB(0, 0, 0),        // tool-tip text
    RGB(255, 255, 225),  // tool-tip background
};

}  // namespace

Color QBColor(int number) {
    return kPalette[static_cast<std::size_t>(number & 0x0F)];
}

Color resolveColor(Color c) {
    if (!isSystemColor(c)) return c & 0x00FFFFFF;
    const int index = c & 0xFF;
    if (index >= static_cast<int>(kSystemColors.size())) return RGB(0, 0, 0);
    return kSystemColors[static_cast<std::size_t>(index)];
}

}  // namespace draw
