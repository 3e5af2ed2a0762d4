#pragma once
// Font names as the windows and printouts give them, mapped to the installed
// fixed-pitch Japanese faces. Metrics never come from a face: a character is
// as wide as its code page 932 bytes times half the point size, so layouts
// computed in the model hold on screen and on paper alike.
#include <string>
#include <string_view>

namespace draw {

struct Font {
    std::string name = "ＭＳ ゴシック";
    double sizePt = 9.0;
    bool bold = false;

    bool operator==(const Font&) const = default;
};

// The two faces the printouts name.
inline constexpr const char* kMinchoFontName = "ＭＳ 明朝";
inline constexpr const char* kGothicFontName = "ＭＳ ゴシック";

enum class FontFamily { Gothic, Mincho };

// "ＭＳ 明朝" (and its half-width and P variants) is mincho; everything else gothic.
FontFamily familyOf(std::string_view fontName);

// The installed face for a font name: "IPAGothic" or "IPAMincho".
std::string installedFace(std::string_view fontName);

constexpr double kTwipsPerPoint = 20.0;
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Width in points of one line of text: code page 932 bytes x size / 2.
double textWidthPt(std::string_view utf8Line, double sizePt);

}  // namespace draw
