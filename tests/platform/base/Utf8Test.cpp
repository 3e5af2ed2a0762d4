// The one UTF-8 reader every layer walks text with: what counts as a
// character, and how far a malformed byte carries the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Cp932.h"
#include "platform/base/Utf8.h"

namespace {

struct Case {
    const char* what;
    std::string text;
    char32_t cp;
    std::size_t len;
    bool valid;
};

TEST(Utf8, EachLeadByteReadsItsWholeCharacterOrStandsAlone) {
    const std::vector<Case> cases = {
        {"ascii", "A", U'A', 1, true},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
        {"three bytes", "\xE6\xBC\xA2", U'\u6F22', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"continuation alone", "\x80", 0x80, 1, false},
        {"overlong lead", "\xC0\xAF", 0xC0, 1, false},
        {"lead beyond the code space", "\xF5\x80\x80\x80", 0xF5, 1, false},
        {"cut short", "\xE6\xBC", 0xE6, 1, false},
        {"not followed by a continuation",
         "\xE6"
         "AB",
         0xE6, 1, false},
    };
    for (const Case& c : cases) {
        const rt::Utf8Char got = rt::utf8At(c.text, 0);
        EXPECT_EQ(got.cp, c.cp) << c.what;
        EXPECT_EQ(got.len, c.len) << c.what;
        EXPECT_EQ(got.valid, c.valid) << c.what;
        EXPECT_EQ(rt::utf8Valid(c.text), c.valid && c.len == c.text.size()) << c.what;
    }
}

// A malformed byte costs only itself: the characters after it survive the
// walk and the conversion to code page 932.
TEST(Utf8, AMalformedByteDoesNotSwallowTheNextCharacters) {
    const std::string text =
        "\xE6"
        "AB";
    EXPECT_EQ(rt::utf8ToU32(text), (std::u32string{0xFFFD, U'A', U'B'}));
    EXPECT_EQ(rt::toCp932(text), "?AB");
}

}  // namespace
