/*
 * Pins down number parsing, rounding and formatting that follow Visual Basic rules. Val reads as
 * much of a text as it can, while CInt and CLng want the whole text to be a number and return an
 * empty optional on failure or overflow. The Sat variants clamp instead. Str and CStr turn numbers
 * back into text and differ in the sign column and the leading zero.
 */
#include "platform/base/Conv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Blanks inside the number are skipped, but a comma or second point ends it, and text without a
// number gives 0. Hex of four digits is a signed 16-bit value, so &hFFFF is 65535 - 65536 = -1,
// whereas &H10000 stays 65536.
TEST(Val, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"1,500", 1},  {"  12 34", 1234}, {"\t-1.5\n", -1.5}, {"1.2.3", 1.2},
        {"2E3", 2000}, {"2d3", 2000},     {"1.5E-2x", 0.015}, {"1e", 1},
        {"&H10", 16},  {"&hFFFF", -1},    {"&HFFFFFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},  {"&", 0},          {"abc", 0},         {"", 0},
        {"-", 0},      {".5", 0.5},       {"+7円", 7},        {"１２", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::Val(c.text), c.want) << c.text;
}

TEST(CIntCLng, RoundHalfToEvenAndReportOverflow) {
    const struct {
        double value;
        std::optional<std::int16_t> cint;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {0.5, 0},
        {1.5, 2},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::CInt(c.value), c.cint) << c.value;
    EXPECT_EQ(rt::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(rt::CLng(2147483647.5), std::nullopt);
    EXPECT_EQ(rt::CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(rt::CLngSat(1e12), 2147483647);
    EXPECT_EQ(rt::CLngSat(-1e12), -2147483647 - 1);
    EXPECT_EQ(rt::CIntSat(40000), 32767);
    EXPECT_EQ(rt::CIntSat(4.5), 4);
}

// Commas count as grouping here, so 1,000 gives 1000 where Val stops at 1. Trailing letters make
// the conversion fail instead of ending the number.
TEST(CIntCLng, TextWithBlanksGroupingAndPoint) {
    const struct {
        const char* text;
        std::optional<std::int32_t> want;
    } cases[] = {
        {"1,000", 1000},
        {" 12 ", 12},
        {"-1,234,567", -1234567},
        {"1.5", 2},
        {"2.5", 2},
        {"&H10", 16},
        {"1e3", 1000},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
        {"a12", std::nullopt},
        {"1.2.3", std::nullopt},
        {"3000000000", std::nullopt},
        {"１２", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::CLng(c.text), c.want) << c.text;
    EXPECT_EQ(rt::CInt("40000"), std::nullopt);
    EXPECT_EQ(rt::CInt("-32768"), -32768);
    EXPECT_TRUE(rt::IsNumeric("1,000"));
    EXPECT_FALSE(rt::IsNumeric("x"));
}

TEST(FixInt, TruncateAndFloor) {
    EXPECT_EQ(rt::Fix(-1.5), -1);
    EXPECT_EQ(rt::Int(-1.5), -2);
    EXPECT_EQ(rt::Fix(1.9), 1);
    EXPECT_EQ(rt::Int(1.9), 1);
}

// Str keeps a blank where a minus sign would stand and drops the zero before the point. Singles
// show seven significant digits, so 9999999 stays plain and 10000000 switches to an exponent.
TEST(StrCStr, TextOfNumbers) {
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {rt::Str(5), " 5"},
        {rt::Str(0), " 0"},
        {rt::Str(-5), "-5"},
        {rt::Str(0.5), " .5"},
        {rt::Str(-0.25), "-.25"},
        {rt::Str(1234567.5), " 1234567.5"},
        {rt::Str(1e15), " 1E+15"},
        {rt::CStr(0.5), "0.5"},
        {rt::CStr(100000000000000.0), "100000000000000"},
        {rt::CStr(1.0f / 3.0f), "0.3333333"},
        {rt::CStr(9999999.0f), "9999999"},
        {rt::CStr(10000000.0f), "1E+07"},
        {rt::CStr(123456789.0f), "1.234568E+08"},
        {rt::CStr(0.1f), "0.1"},
        {rt::CStr(-2.5f), "-2.5"},
        {rt::CStr(std::int32_t{-7}), "-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Single, RoundsToSinglePrecision) {
    EXPECT_EQ(rt::CSng(0.1), 0.1f);
    EXPECT_NE(static_cast<double>(rt::CSng(0.1)), 0.1);
    // 16777217 is 2^24 + 1, one bit more than a float holds; the tie rounds to the even neighbour.
    EXPECT_EQ(rt::CSng(16777217.0), 16777216.0f);
}

TEST(Saturation, OverflowInEitherDirectionGivesMax) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(rt::satAdd32(1, 2), 3);
    EXPECT_EQ(rt::satAdd32(max, 1), max);
    // Underflow also yields the maximum, not the minimum, so the result's sign does not tell which
    // way the sum overflowed.
    EXPECT_EQ(rt::satAdd32(min, -1), max);
    EXPECT_EQ(rt::satAdd32(max, min), -1);
    EXPECT_TRUE(rt::addOverflows(max, 1));
    EXPECT_TRUE(rt::addOverflows(min, -1));
    EXPECT_FALSE(rt::addOverflows(max, 0));
}

}  // namespace
