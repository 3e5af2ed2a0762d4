#include "platform/base/Cp932.h"

#include <gtest/gtest.h>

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

TEST(Cp932, UnmappableBecomesQuestionMarkAndInvalidBytesNeverThrow) {
    EXPECT_EQ(rt::toCp932("a😀b"), "a?b");
    EXPECT_FALSE(rt::isCp932("a😀b"));
    EXPECT_TRUE(rt::isCp932("現金出納"));
    EXPECT_EQ(rt::fromCp932("A\x81"), "A\xEF\xBF\xBD");
    EXPECT_EQ(rt::fromCp932("\x81\x20Z"), "\xEF\xBF\xBD Z");
    EXPECT_EQ(rt::lenB("現金A"), 5);
}

}  // namespace
