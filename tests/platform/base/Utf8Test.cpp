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

// Character positions (text-box carets, length limits, cuts) take the same
// walk as decoding: a malformed byte is one character wherever it stands,
// and no cut falls inside a well-formed character.
TEST(Utf8, PositionsStepOverValidTruncatedAndMalformedSequences) {
    struct Positions {
        const char* what;
        std::string text;
        std::vector<std::size_t> starts;  // byte offset of each character
    };
    const std::vector<Positions> cases = {
        {"empty", "", {}},
        {"one of each length", "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80", {0, 1, 3, 6}},
        {"cut short at the end", "a\xE6\xBC", {0, 1, 2}},
        {"four-byte lead cut short", "\xF0\x9F\x98", {0, 1, 2}},
        {"lead before plain letters",
         "\xE6"
         "AB",
         {0, 1, 2}},
        {"continuations alone",
         "\x80\xBF"
         "a",
         {0, 1, 2}},
        {"overlong lead", "\xC0\xAF", {0, 1}},
        {"lead beyond the code space", "\xF5\x80\x80\x80", {0, 1, 2, 3}},
        {"a bad byte between characters", "\xE6\xBC\xA2\xFF\xE5\xAD\x97", {0, 3, 4}},
    };
    for (const Positions& c : cases) {
        ASSERT_EQ(rt::utf8Length(c.text), c.starts.size()) << c.what;
        for (std::size_t k = 0; k < c.starts.size(); ++k)
            EXPECT_EQ(rt::utf8Offset(c.text, k), c.starts[k]) << c.what << " character " << k;
        EXPECT_EQ(rt::utf8Offset(c.text, c.starts.size()), c.text.size()) << c.what;
        EXPECT_EQ(rt::utf8Offset(c.text, c.starts.size() + 3), c.text.size()) << c.what;
        // Decoding yields one code point per counted character.
        EXPECT_EQ(rt::utf8ToU32(c.text).size(), c.starts.size()) << c.what;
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
