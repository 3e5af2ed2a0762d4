// Which month column a date of the fiscal year falls in, and the texts the
// grids show.
#include <gtest/gtest.h>

#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Date.h"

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

}  // namespace
