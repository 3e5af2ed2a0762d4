/*
 * Picks one of two faces by looking for 明朝 in the font name, and measures text without opening a
 * font.
 */
#include "platform/draw/Fonts.h"

#include "platform/base/Cp932.h"

namespace draw {

FontFamily familyOf(std::string_view fontName) {
    return fontName.find("明朝") != std::string_view::npos ? FontFamily::Mincho
                                                           : FontFamily::Gothic;
}

std::string installedFace(std::string_view fontName) {
    return familyOf(fontName) == FontFamily::Mincho ? "IPAMincho" : "IPAGothic";
}

double textWidthPt(std::string_view utf8Line, double sizePt) {
    // At 9 points, four bytes take 4 * 9 / 2 = 18 points.
    return rt::lenB(utf8Line) * sizePt / 2.0;
}

}  // namespace draw
