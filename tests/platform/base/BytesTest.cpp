/*
 * Exercises helpers that measure UTF-8 text by its code page 932 bytes, where a kanji takes two
 * and a half-width katakana one. Cutting and searching take and return UTF-8 but count in those
 * bytes. Field functions convert between text and fixed-size byte arrays, padding on the way in
 * and trimming on the way out. Numbers are checked both byte by byte and by reading them back.
 */
#include "platform/base/Bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Takes the size from the array, because a field may hold zero bytes that would end a C string
// early.
std::string fieldBytes(const std::array<std::uint8_t, 10>& f) {
    return std::string(reinterpret_cast<const char*>(f.data()), f.size());
}

// Mid starts count from 1. In a家計b, 家 fills bytes 2-3, 計 4-5 and b 6, so start 3 with length 4
// covers bytes 3 to 6, drops the orphaned half of 家 and yields 計b.
TEST(ByteCuts, LeftRightMidNeverLeaveHalfACharacter) {
    const struct {
        const char* what;
        std::string got;
        const char* want;
    } cases[] = {
        {"left whole", rt::AnsiLeftB("家計簿", 4), "家計"},
        {"left mid-char", rt::AnsiLeftB("家計簿", 3), "家"},
        {"left kana", rt::AnsiLeftB("ｵﾌﾟｼｮﾝ", 3), "ｵﾌﾟ"},
        {"left beyond", rt::AnsiLeftB("ab", 9), "ab"},
        {"left zero", rt::AnsiLeftB("ab", 0), ""},
        {"right whole", rt::AnsiRightB("a家計", 4), "家計"},
        {"right mid-char", rt::AnsiRightB("家計簿", 3), "簿"},
        {"mid whole", rt::AnsiMidB("a家計b", 2, 4), "家計"},
        {"mid starts on trail", rt::AnsiMidB("a家計b", 3, 4), "計b"},
        {"mid ends on lead", rt::AnsiMidB("a家計b", 2, 3), "家"},
        {"mid past end", rt::AnsiMidB("ab", 5, 2), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ByteCuts, LengthAndSearch) {
    EXPECT_EQ(rt::AnsiLenB("家計簿"), 6);
    EXPECT_EQ(rt::AnsiLenB("ABC"), 3);
    EXPECT_EQ(rt::AnsiLenB(""), 0);
    EXPECT_EQ(rt::AnsiLenB("ｱｲｳ"), 3);
    EXPECT_EQ(rt::AnsiInStrB("a漢字", "字"), 4);
    EXPECT_EQ(rt::AnsiInStrB("a漢字", "x"), 0);
    // 表 is 0x95 0x5C: its trail byte is the code of "\", which must not match.
    EXPECT_EQ(rt::AnsiInStrB("表\\", "\\"), 3);
    EXPECT_EQ(rt::AnsiInStrB("表", "\\"), 0);
}

TEST(ByteCuts, CutKeepsWholeCharacters) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"ｱｲｳ漢字", "ｱｲｳ漢"}, {"漢字漢字", "漢字"}, {"ab漢字c", "ab漢"},
        {"      ", ""},       {"abcde", "abcde"},   {"漢字a", "漢字a"},
    };
    // With a limit of 5, ab漢字c keeps four bytes, since the fifth would be the lead of 字. Six
    // blanks come back as empty text.
    for (const auto& c : cases) EXPECT_EQ(rt::AnsiCutB(c.text, 5), c.want) << c.text;
}

TEST(Fields, TextFieldsArePaddedAndCutAtACharacterBoundary) {
    const struct {
        const char* text;
        int length;
        std::string want;
    } cases[] = {
        {"食費", 10, std::string("\x90\x48\x94\xEF      ", 10)},
        {"ABCDEFGHIJKL", 10, "ABCDEFGHIJ"},
        // byte 10 would be the first half of 漢: it is replaced by a blank
        {"123456789漢", 10, "123456789 "},
        {"ab", 4, std::string("ab  \0\0\0\0\0\0", 10)},
        {"ab", 20, "ab        "},  // length clamped to the field
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 10> f;
        // A filler that is neither blank nor zero exposes bytes StrToBytes leaves unwritten: with
        // length 4, ab needs two blanks and then six zeros.
        f.fill(0xEE);
        rt::StrToBytes(c.text, f, c.length);
        EXPECT_EQ(fieldBytes(f), c.want) << c.text;
    }
}

TEST(Fields, ReadingTrimsBlanksOnlyAndToleratesAStrayLeadByte) {
    auto read = [](std::string bytes) {
        return rt::BytesToStr(
            rt::ConstField(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_EQ(read("\x90\x48\x94\xEF      "), "食費");
    EXPECT_EQ(read("   abc  "), "abc");
    EXPECT_EQ(read("     "), "");
    // The literal is split because the hex escape would otherwise take the following a as another
    // digit.
    EXPECT_EQ(read("\x81\x40"
                   "a"),
              "\xE3\x80\x80"
              "a");                                 // ideographic space stays
    EXPECT_EQ(read("123456789\x8A"), "123456789");  // cut by an older writer
    EXPECT_EQ(read("ab\x8A  "), "ab");
    // Zero bytes survive a read; FncCutNull is what ends text at the first one.
    EXPECT_EQ(read(std::string("ab\0c", 4)), std::string("ab\0c", 4));
    EXPECT_EQ(rt::FncCutNull(std::string("ab\0c", 4)), "ab");
    EXPECT_EQ(rt::FncCutNull("abc"), "abc");
}

TEST(Fields, TrimRemovesOnlyU0020) {
    EXPECT_EQ(rt::Trim("  a b  "), "a b");
    EXPECT_EQ(rt::Trim("\xE3\x80\x80"), "\xE3\x80\x80");
    EXPECT_EQ(rt::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(rt::LTrim("  a "), "a ");
    EXPECT_EQ(rt::RTrim("  a "), "  a");
}

TEST(Fields, NumbersAreLittleEndian) {
    std::array<std::uint8_t, 4> f{};
    // -2 is 0xFFFE, so FE is stored first.
    rt::putInt16LE(f, -2);
    EXPECT_EQ(f[0], 0xFE);
    EXPECT_EQ(f[1], 0xFF);
    EXPECT_EQ(rt::getInt16LE(f), -2);
    rt::putInt32LE(f, 0x01020304);
    EXPECT_EQ(f[0], 0x04);
    EXPECT_EQ(f[3], 0x01);
    EXPECT_EQ(rt::getInt32LE(f), 0x01020304);
    rt::putInt32LE(f, -2147483647 - 1);
    EXPECT_EQ(rt::getInt32LE(f), -2147483647 - 1);
    rt::putFloatLE(f, 1.0f);  // 0x3F800000
    EXPECT_EQ(f[3], 0x3F);
    EXPECT_EQ(f[2], 0x80);
    EXPECT_EQ(rt::getFloatLE(f), 1.0f);
    rt::putFloatLE(f, 0.1f);
    EXPECT_EQ(rt::getFloatLE(f), 0.1f);
}

}  // namespace
