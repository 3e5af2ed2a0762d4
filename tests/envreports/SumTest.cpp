// Which month column a date of the fiscal year falls in, and the texts the
// grids show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basFolder.h"

namespace {

using envreports::MonthCaptions;
using envreports::MonthColumn;
using envreports::MonthCountOf;
using envreports::PeriodEnd;

TEST(MonthColumnOf, DatesEitherSideOfEachBoundary) {
    struct Case {
        const char* what;
        int16_t y, m, d;
        int16_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"1 April", 2002, 4, 1, 12, "4月", "3月"},
        {"25 April", 2002, 4, 25, 13, "4月", "4月"},
        {"1 January", 2002, 1, 1, 12, "1月", "12月"},
        {"2 January", 2002, 1, 2, 13, "1月", "1月"},
        {"10 October", 2002, 10, 10, 13, "10月", "10月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t start = rt::DateSerial(c.y, c.m, c.d);
        const int32_t end = PeriodEnd(c.y, c.m, c.d);
        EXPECT_EQ(MonthCountOf(c.d), c.count);
        const auto captions = MonthCaptions(c.m, c.count);
        ASSERT_EQ(captions.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(captions.front(), c.first);
        EXPECT_EQ(captions.back(), c.last);
        EXPECT_EQ(end, rt::DateSerial(c.y + 1, c.m, c.d) - 1);
        EXPECT_EQ(MonthColumn(start, start), 0);
        EXPECT_EQ(MonthColumn(end, start), c.count - 1);
        // The last day of the first calendar month and the first of the next.
        const int32_t nextMonth = rt::DateSerial(c.y, c.m + 1, 1);
        EXPECT_EQ(MonthColumn(nextMonth - 1, start), 0);
        EXPECT_EQ(MonthColumn(nextMonth, start), 1);
        // The index of the months worked out once agrees on every day of the
        // period and the days either side of it.
        const envreports::MonthIndex monthOf(start);
        for (int32_t d = start - 1; d <= end + 1; ++d)
            ASSERT_EQ(monthOf(d), MonthColumn(d, start)) << d - start;
    }
    EXPECT_EQ(MonthCaptions(9, 2), (std::vector<std::string>{"9月", "10月"}));
}

TEST(Name20, CutsWholeCharactersAndPads) {
    EXPECT_EQ(envreports::Name20("ab"), "ab" + std::string(18, ' '));
    // 19 bytes of 'x' then a double-byte character: it would be split.
    const std::string cut = envreports::Name20(std::string(19, 'x') + "缶");
    EXPECT_EQ(cut, std::string(19, 'x') + " ");
    EXPECT_EQ(envreports::EmissionText(0), "0");
    EXPECT_EQ(envreports::EmissionText(0.001), "0.00");
    EXPECT_EQ(envreports::EmissionText(1.2345), "1.24");
}

// The grids write their figures without the general pattern writer and
// round without the general rounding; every text, every rounded figure and
// the figure the totals add must be the general code's own.
TEST(GridTexts, AreThePatternsOwn) {
    std::vector<double> values = {0,
                                  -0.0,
                                  0.0004,
                                  0.0005,
                                  0.001,
                                  0.0049999,
                                  0.004,
                                  0.005,
                                  0.015,
                                  -0.004,
                                  -0.005,
                                  -0.006,
                                  1.005,
                                  1.2345,
                                  2.675,
                                  12345.675,
                                  99999999.995,
                                  1e10 + 0.005,
                                  99999999999.995,
                                  1e11,
                                  -1e12 - 0.125,
                                  1e15,
                                  2147483647,
                                  -2147483648.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  2.5,
                                  -2.5,
                                  2.4999999999999996,
                                  0.49999999999999994,
                                  0.50000000999,
                                  0.49999999,
                                  999999.5,
                                  999999.4999999,
                                  -1234.5000000001};
    // Quantities times coefficients as the totals make them, in float.
    for (int q = -50; q <= 3000; q += 7)
        for (float k : {0.01f, 0.3f, 0.02f, 0.125f, 1.7f, 0.0049f})
            values.push_back(static_cast<float>(q) * k);
    for (int i = 0; i < 20000; ++i) values.push_back(i * 0.0005 - 3);
    for (double v : values) {
        SCOPED_TRACE(v);
        const double rounded = shell::FncRound2(v, 3, 3);
        const double quick = envreports::RoundThousandths(v);
        ASSERT_EQ(std::memcmp(&quick, &rounded, sizeof quick), 0) << quick << " " << rounded;
        const std::string want = rounded == 0 ? "0" : rt::Format(rounded, "0.00");
        double shown = -1;
        ASSERT_EQ(envreports::EmissionText(v, shown), want);
        EXPECT_EQ(envreports::EmissionText(v), want);
        const double read = rt::Val(want);
        ASSERT_EQ(std::memcmp(&shown, &read, sizeof shown), 0) << shown << " " << read;
        ASSERT_EQ(envreports::NumText(v), rt::Format(v, "#,###,###,##0"));
        ASSERT_EQ(envreports::NumText(std::round(v * 1000)),
                  rt::Format(std::round(v * 1000), "#,###,###,##0"));
    }
}

}  // namespace
