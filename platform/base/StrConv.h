#pragma once
// Width and kana conversion of Japanese text.
#include <string>
#include <string_view>

namespace rt {

enum StrConvMode : int {
    kWide = 4,       // half-width to full-width; ｶﾞ becomes ガ
    kNarrow = 8,     // full-width to half-width; ガ becomes ｶﾞ (also LCMAP_HALFWIDTH)
    kKatakana = 16,  // hiragana to katakana
    kHiragana = 32,  // katakana to hiragana
};

// Modes combine (kWide | kHiragana turns ｼｮｸﾋ into しょくひ). Kanji and
// characters without a counterpart are left as they are. Contradictory
// combinations (wide and narrow, katakana and hiragana) return text unchanged.
std::string StrConv(std::string_view text, int mode);

}  // namespace rt
