/*
 * Verifies day serials, which count days from 1899-12-30 as 0 and run negative before it.
 * DateSerial builds a serial from parts, and Year, Month and Day take it apart again, so most
 * tables check both directions. Today goes through a replaceable clock, which lets a test fix the
 * date.
 */
#include "platform/base/Date.h"

#include <gtest/gtest.h>

namespace {

struct SerialCase {
    int y, m, d;
    rt::DaySerial serial;
};

TEST(DateSerial, KnownSerials) {
    const SerialCase cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1900, 1, 1, 2},
        {1900, 3, 1, 61},     {1899, 12, 29, -1},   {2002, 1, 14, 37270},
        {2000, 10, 9, 36808}, {2000, 2, 29, 36585}, {2024, 2, 29, 45351},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::DateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(rt::Year(c.serial), c.y);
        EXPECT_EQ(rt::Month(c.serial), c.m);
        EXPECT_EQ(rt::Day(c.serial), c.d);
    }
}

// The month carries into the year before days are counted from the first of that month. For 2002,
// 13, 0 the month becomes January 2003, and day 0 steps back to 2002-12-31.
TEST(DateSerial, NormalisesOutOfRangeParts) {
    const struct {
        int y, m, d;
        int ey, em, ed;
    } cases[] = {
        {2002, 0, 1, 2001, 12, 1},                                  // month 0 is December before
        {2002, 13, 1, 2003, 1, 1},                                  // month 13 is January after
        {2002, 25, 1, 2004, 1, 1},                                  // two years on
        {2002, -1, 15, 2001, 11, 15},                               // negative month
        {2002, -12, 1, 2000, 12, 1},  {2002, 3, 0, 2002, 2, 28},    // day 0 is the last day before
        {2000, 3, 0, 2000, 2, 29},                                  // leap year
        {2002, 1, 32, 2002, 2, 1},                                  // past the month's end
        {2002, 2, 31, 2002, 3, 3},    {2002, 1, -1, 2001, 12, 30},  // negative day
        {2002, 13, 0, 2002, 12, 31},                                // both at once
    };
    for (const auto& c : cases) {
        rt::DaySerial s = rt::DateSerial(c.y, c.m, c.d);
        EXPECT_EQ(s, rt::DateSerial(c.ey, c.em, c.ed)) << c.y << "/" << c.m << "/" << c.d;
        EXPECT_EQ(rt::Year(s), c.ey);
        EXPECT_EQ(rt::Month(s), c.em);
        EXPECT_EQ(rt::Day(s), c.ed);
    }
}

TEST(DateSerial, WeekdayStartsOnSunday) {
    EXPECT_EQ(rt::Weekday(0), 7);  // 1899-12-30 was a Saturday
    EXPECT_EQ(rt::Weekday(1), 1);
    // Serials before day 0 must still land in 1 to 7, although the C++ remainder of a negative
    // number is not positive.
    EXPECT_EQ(rt::Weekday(-1), 6);
    EXPECT_EQ(rt::Weekday(-7), 7);
    EXPECT_EQ(rt::Weekday(rt::DateSerial(2002, 1, 14)), 2);  // Monday
    EXPECT_EQ(rt::Weekday(rt::DateSerial(2026, 12, 12)), 7);
    // Century years are leap years when divisible by 400, hence 28 days in 2100 and 29 in 2000.
    EXPECT_EQ(rt::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(rt::DaysInMonth(2000, 2), 29);
}

struct FixedClock : rt::Clock {
    rt::DaySerial day;
    explicit FixedClock(rt::DaySerial d) : day(d) {}
    rt::DaySerial today() const override { return day; }
};

TEST(DateSerial, TodayReadsTheInstalledClock) {
    FixedClock clock(rt::DateSerial(2003, 3, 31));
    rt::setClock(&clock);
    EXPECT_EQ(rt::Today(), rt::DateSerial(2003, 3, 31));
    // The installed clock is a local object, so it has to be removed before the test returns.
    // Passing null brings the system date back.
    rt::setClock(nullptr);
    EXPECT_EQ(rt::Today(), rt::systemToday());
    EXPECT_GT(rt::Today(), rt::DateSerial(2020, 1, 1));
}

}  // namespace
