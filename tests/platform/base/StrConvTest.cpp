/*
 * Converts text between half and full width and between the two kana scripts, with mode flags that
 * can be combined.
 */
#include "platform/base/StrConv.h"

#include <gtest/gtest.h>

namespace {

// Widening joins a kana with its following sound mark, so ｶﾞ becomes the single ガ, and narrowing
// splits it again. Asking for wide and narrow together leaves the text unchanged. Hiragana mode
// leaves ヴ and ヵ as katakana.
TEST(StrConv, WidthAndKana) {
    using rt::kHiragana;
    using rt::kKatakana;
    using rt::kNarrow;
    using rt::kWide;
    const struct {
        const char* text;
        int mode;
        const char* want;
    } cases[] = {
        {"ｶﾞｷﾞﾂﾞﾄﾞﾊﾟﾎﾟｳﾞ", kWide, "ガギヅドパポヴ"},
        {"ｱﾞﾏﾟ", kWide, "ア゛マ゜"},  // marks on kana that take none stay marks
        {"ｵﾌﾟｼｮﾝ", kWide, "オプション"},
        {"ｰ｡｢｣､･", kWide, "ー。「」、・"},
        {"Ab1 -~", kWide, "Ａｂ１　－～"},
        {"家計簿", kWide, "家計簿"},
        {"ガギヅドパポヴ", kNarrow, "ｶﾞｷﾞﾂﾞﾄﾞﾊﾟﾎﾟｳﾞ"},
        {"オプション　Ａ１", kNarrow, "ｵﾌﾟｼｮﾝ A1"},
        {"ひらがな漢字", kNarrow, "ひらがな漢字"},
        {"しょくひゞ", kKatakana, "ショクヒヾ"},
        {"ショクヒヴヵ", kHiragana, "しょくひヴヵ"},
        {"ｼｮｸﾋ", kWide | kHiragana, "しょくひ"},
        {"しょくひ", kNarrow | kKatakana, "ｼｮｸﾋ"},
        {"ｱ", kWide | kNarrow, "ｱ"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::StrConv(c.text, c.mode), c.want) << c.text;
}

}  // namespace
