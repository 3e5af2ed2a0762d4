#include "platform/base/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTrip {
    const char* utf8;
    const char* cp932;
};

// The Windows-31J mappings that differ from plain Shift_JIS are the ones users notice.
TEST(Cp932, MapsWindowsSpecificCharacters) {
    const RoundTrip cases[] = {
        {"ABC", "ABC"},
        {"家計簿", "\x89\xC6\x8C\x76\x95\xEB"},
        {"～", "\x81\x60"},
        {"－", "\x81\x7C"},
        {"＼", "\x81\x5F"},
        {"①", "\x87\x40"},
        {"ｵﾌﾟｼｮﾝ", "\xB5\xCC\xDF\xBC\xAE\xDD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::toCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(rt::fromCp932(c.cp932), c.utf8) << c.utf8;
    }
}

// Characters with several code points in the code page: the encoder picks the
// JIS row first, then NEC row 13, then the IBM extensions at 0xFA-0xFC.
TEST(Cp932, SpecialMappingsAndEncoderPreference) {
    const RoundTrip decodeOnly[] = {
        {"￠", "\x81\x91"}, {"￡", "\x81\x92"}, {"￢", "\x81\xCA"}, {"Ⅰ", "\xFA\x4A"},
        {"≒", "\x87\x90"},  {"￢", "\xEE\xF9"}, {"ⅰ", "\xEE\xEF"},  {"纊", "\xED\x40"},
    };
    for (const auto& c : decodeOnly) EXPECT_EQ(rt::fromCp932(c.cp932), c.utf8) << c.utf8;
    const RoundTrip encode[] = {
        {"￠", "\x81\x91"}, {"￡", "\x81\x92"}, {"￢", "\x81\xCA"}, {"≒", "\x81\xE0"},
        {"∵", "\x81\xE6"},  {"Ⅰ", "\x87\x54"},  {"№", "\x87\x82"},  {"ⅰ", "\xFA\x40"},
        {"纊", "\xFA\x5C"}, {"髙", "\xFB\xFC"}, {"∥", "\x81\x61"},
    };
    for (const auto& c : encode) EXPECT_EQ(rt::toCp932(c.utf8), c.cp932) << c.utf8;
}

// Every byte below 0x80 is the same character in both; a single byte above
// it (half-width katakana) never is, even after plain ASCII.
TEST(Cp932, AsciiIsItselfAndSingleBytesAboveItAreConverted) {
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
    EXPECT_EQ(rt::fromCp932(ascii), ascii);
    EXPECT_EQ(rt::toCp932(ascii), ascii);
    EXPECT_EQ(rt::fromCp932("code \xB1\xB2"), "code ｱｲ");
    EXPECT_EQ(rt::toCp932("code ｱｲ"), "code \xB1\xB2");
    EXPECT_EQ(rt::fromCp932(std::string("\0\0 ", 3)), std::string("\0\0 ", 3));
}

TEST(Cp932, UnmappableBecomesQuestionMarkAndInvalidBytesNeverThrow) {
    EXPECT_EQ(rt::toCp932("a😀b"), "a?b");
    EXPECT_FALSE(rt::isCp932("a😀b"));
    EXPECT_TRUE(rt::isCp932("現金出納"));
    EXPECT_EQ(rt::fromCp932("A\x81"), "A\xEF\xBF\xBD");
    EXPECT_EQ(rt::fromCp932("\x81\x20Z"), "\xEF\xBF\xBD Z");
    EXPECT_EQ(rt::lenB("現金A"), 5);
}

}  // namespace
