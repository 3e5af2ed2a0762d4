/*
 * Converts Japanese text between widths and kana by decoding UTF-8 to code points, passing them
 * through the steps that mode asks for and encoding the result. Widening comes first, then the
 * kana shift, then narrowing, because the kana step only knows full-width letters: ｶﾞ must already
 * be ガ before it can become が. One table, ordered by half-width code, serves both width
 * directions, and joining and splitting voiced marks share the same rules.
 */
#include "platform/base/StrConv.h"

#include "platform/base/Utf8.h"

namespace rt {
namespace {

// Half-width katakana U+FF61 … U+FF9F and their full-width forms, in order.
constexpr char32_t kFullForHalf[] = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ',
    U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ',
    U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ',
    U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜',
};
constexpr char32_t kHalfFirst = 0xFF61;
constexpr char32_t kHalfLast = 0xFF9F;
constexpr char32_t kHalfVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kHalfSemiVoiced = 0xFF9F;  // ﾟ
constexpr char32_t kIdeographicSpace = 0x3000;

bool isHalfKana(char32_t c) {
    return c >= kHalfFirst && c <= kHalfLast;
}

// Full-width katakana that take a voiced mark: カ…チ (every other code; ッ breaks
// the rhythm), ツ テ ト, ハ…ホ (every third) and ウ.
bool takesVoiced(char32_t full) {
    // An even offset from カ picks the unvoiced letters: キ is at 2 and passes, ガ is at 1 and fails.
    return (full >= U'カ' && full <= U'チ' && (full - U'カ') % 2 == 0) || full == U'ツ' ||
           full == U'テ' || full == U'ト' ||
           (full >= U'ハ' && full <= U'ホ' && (full - U'ハ') % 3 == 0) || full == U'ウ';
}
bool takesSemiVoiced(char32_t full) {
    return full >= U'ハ' && full <= U'ホ' && (full - U'ハ') % 3 == 0;
}

char32_t voicedOf(char32_t full) {
    // ヴ does not follow ウ in Unicode, where the next code is the small ェ, so it needs its own
    // case.
    return full == U'ウ' ? U'ヴ' : full + 1;
}

std::u32string toWide(std::u32string_view in) {
    std::u32string out;
    for (size_t k = 0; k < in.size(); ++k) {
        char32_t c = in[k];
        if (c == U' ') {
            out += kIdeographicSpace;
        } else if (c >= 0x21 && c <= 0x7E) {
            out += c - 0x21 + 0xFF01;
        } else if (isHalfKana(c)) {
            char32_t full = kFullForHalf[c - kHalfFirst];
            // The 0 at the end of the text matches neither mark, so a last letter is written
            // alone.
            char32_t next = k + 1 < in.size() ? in[k + 1] : 0;
            if (next == kHalfVoiced && takesVoiced(full)) {
                full = voicedOf(full);
                // Steps over the mark just merged. A mark that cannot join, as in ｱﾞ, is left for
                // the next turn and comes out as ゛.
                ++k;
            } else if (next == kHalfSemiVoiced && takesSemiVoiced(full)) {
                full += 2;
                ++k;
            }
            out += full;
        } else {
            out += c;
        }
    }
    return out;
}

// The half-width form of a full-width katakana or mark, with its voiced mark
// split off; 0 when there is none.
std::u32string halfOf(char32_t c) {
    for (char32_t h = kHalfFirst; h <= kHalfLast; ++h) {
        char32_t full = kFullForHalf[h - kHalfFirst];
        if (c == full) return std::u32string(1, h);
        // The takesVoiced test has to come first: voicedOf(ァ) is ア, so without it ア would narrow
        // to ｧ with a mark.
        if (takesVoiced(full) && c == voicedOf(full)) return {h, kHalfVoiced};
        if (takesSemiVoiced(full) && c == full + 2) return {h, kHalfSemiVoiced};
    }
    return {};
}

std::u32string toNarrow(std::u32string_view in) {
    std::u32string out;
    for (char32_t c : in) {
        if (c == kIdeographicSpace) {
            out += U' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += c - 0xFF01 + 0x21;
        } else if (std::u32string half = c >= 0x3000 ? halfOf(c) : std::u32string();
                   !half.empty()) {
            out += half;
        } else {
            out += c;
        }
    }
    return out;
}

// ァ…ヶ and ぁ…ゖ are 0x60 apart; ヴヵヶ stay katakana, as their hiragana
// forms have no code page 932 bytes.
std::u32string toKatakana(std::u32string_view in) {
    std::u32string out(in);
    for (char32_t& c : out) {
        if (c >= U'ぁ' && c <= U'ん') c += 0x60;
        // No letter moves twice, since the first shift lands at U+30A1 or above, past both
        // iteration marks.
        if (c == U'ゝ' || c == U'ゞ') c += 0x60;
    }
    return out;
}

std::u32string toHiragana(std::u32string_view in) {
    std::u32string out(in);
    for (char32_t& c : out) {
        // ー lies beyond ン and so stays as it is.
        if (c >= U'ァ' && c <= U'ン') c -= 0x60;
        if (c == U'ヽ' || c == U'ヾ') c -= 0x60;
    }
    return out;
}

}  // namespace

std::string StrConv(std::string_view text, int mode) {
    if (((mode & kWide) && (mode & kNarrow)) || ((mode & kKatakana) && (mode & kHiragana))) {
        return std::string(text);
    }
    // Malformed bytes come back as U+FFFD even when mode names no conversion.
    std::u32string s = utf8ToU32(text);
    if (mode & kWide) s = toWide(s);
    if (mode & kKatakana) s = toKatakana(s);
    if (mode & kHiragana) s = toHiragana(s);
    if (mode & kNarrow) s = toNarrow(s);
    return u32ToUtf8(s);
}

}  // namespace rt
