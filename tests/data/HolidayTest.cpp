/*
 * Checks the Japanese holiday calendar and the routine that moves a date falling on a weekend or
 * holiday to a working day. The calendar cases go through the years in groups, split where the
 * holiday rules changed, and name dates on both sides of a change. The shift routine is tested
 * with chosen dates and then, day by day from 1996 to 2002, against a second implementation
 * written here from a fixed table. That comparison relies on the table's rules holding throughout
 * those years, so its range cannot simply be widened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/basHoliday.h"
#include "platform/base/Date.h"

namespace holidaytest {
namespace {

using data::FncHolidayShift;
using data::HolidaysOfMonth;
// Days and months outside their range carry over, which several cases use: day 0 is the last day
// of the month before, and 31 April is 1 May.
int32_t serial(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

struct DayCase {
    int y, m, d;
    bool holiday;
};

// Looks only in the list of the date's own month, so a substitute day must be listed under the
// month in which it falls.
bool isListed(const DayCase& c) {
    const std::vector<int32_t> days = HolidaysOfMonth(c.y, c.m);
    return std::find(days.begin(), days.end(), serial(c.y, c.m, c.d)) != days.end();
}

void expectDays(const std::vector<DayCase>& cases) {
    for (const DayCase& c : cases) {
        EXPECT_EQ(isListed(c), c.holiday) << c.y << "-" << c.m << "-" << c.d;
    }
}

// Subtracting day 0, the last day of the previous month, turns a serial into a day number: 3 May
// less 30 April is 3. The list's order is kept, so comparisons also catch unsorted or repeated
// days.
std::vector<int> daysOfMonth(int y, int m) {
    std::vector<int> out;
    for (const int32_t d : HolidaysOfMonth(y, m)) out.push_back(d - serial(y, m, 0));
    return out;
}

TEST(HolidayCalendar, Before2000) {
    expectDays({
        {1999, 1, 15, true},
        {1999, 1, 11, false},
        {1999, 7, 20, true},
        {1999, 9, 15, true},
        {1999, 10, 10, true},
        {1999, 10, 11, true},  // Sunday, Monday substitute
        {1999, 12, 23, true},
        {1995, 7, 20, false},  // the sea day began in 1996
        {1989, 2, 24, true},
        {1990, 11, 12, true},
        {1993, 6, 9, true},
        {1988, 12, 23, false},
        {1988, 5, 4, true},  // first citizens' holiday
    });
}

// The rules' first days are dates too; they must hold however the program's
// files were linked and started.
TEST(HolidayCalendar, Before1986) {
    expectDays({
        {1971, 10, 11, false},  // Sunday 10/10 before substitutes existed
        {1973, 2, 12, false},   // Sunday 2/11, still before the first substitute
        {1973, 4, 30, true},    // Sunday 4/29, the first substitute
        {1982, 5, 4, false},    // between two holidays, before citizens' holidays
        {1985, 5, 4, false},
    });
    // Days that are not holidays must come back unchanged. Both are ordinary weekdays here,
    // although later rules would have made such days holidays.
    EXPECT_EQ(FncHolidayShift(1982, 5, 4, 0), serial(1982, 5, 4));
    EXPECT_EQ(FncHolidayShift(1971, 10, 11, 1), serial(1971, 10, 11));
}

TEST(HolidayCalendar, From2000To2002) {
    // From 2000 two holidays moved to the second Monday of January and October, so their old
    // dates, the 15th and the 10th, must be gone.
    expectDays({
        {2000, 1, 10, true},
        {2000, 1, 15, false},
        {2000, 10, 9, true},
        {2000, 10, 10, false},
        {2001, 9, 24, true},
        {2002, 3, 21, true},
        {2002, 9, 16, true},
        {2002, 9, 23, true},
        {2002, 7, 20, true},
    });
    // 5 May 2002 is a Sunday. It stays in the list and Monday the 6th is added as its substitute.
    EXPECT_EQ(daysOfMonth(2002, 5), (std::vector<int>{3, 4, 5, 6}));
}

TEST(HolidayCalendar, From2003To2006) {
    // Two more holidays moved to a third Monday in 2003. 15 September 2003 still counts because it
    // happens to be that Monday; a year later the day is the 20th.
    expectDays({
        {2003, 7, 21, true},
        {2003, 7, 20, false},
        {2003, 9, 15, true},
        {2004, 9, 15, false},
        {2004, 9, 20, true},
        {2006, 5, 4, true},
        {2005, 5, 4, true},
        {2006, 12, 23, true},
    });
}

TEST(HolidayCalendar, From2007To2015) {
    // From 2007 a holiday on a Sunday frees the next day that is not itself a holiday, not just
    // the Monday. With 3 May 2009 on a Sunday, the 4th and 5th are taken, so the 6th becomes free.
    expectDays({
        {2007, 4, 30, true},  // Sunday 昭和の日
        {2008, 5, 6, true},   // Sunday 5/4 frees the next free day
        {2009, 5, 6, true},
        {2009, 9, 22, true},
        {2015, 9, 22, true},
        {2014, 5, 6, true},
        {2010, 9, 22, false},
    });
    // The 21st is the third Monday and the 23rd the equinox; the 22nd counts only because it lies
    // between them. In 2010 the gap is two days wide, so 22 September is not a holiday.
    EXPECT_EQ(daysOfMonth(2009, 9), (std::vector<int>{21, 22, 23}));
}

TEST(HolidayCalendar, From2016To2018) {
    expectDays({
        {2016, 8, 11, true},
        {2015, 8, 11, false},
        {2018, 12, 23, true},
        {2018, 12, 24, true},
        {2017, 8, 11, true},
    });
}

TEST(HolidayCalendar, From2019To2021) {
    // The single holiday on 1 May 2019 makes 30 April and 2 May holidays too, as days between two
    // holidays. The first of these pairs spans a month boundary. 6 May substitutes for Sunday the
    // 5th.
    EXPECT_EQ(daysOfMonth(2019, 4), (std::vector<int>{29, 30}));
    EXPECT_EQ(daysOfMonth(2019, 5), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // In 2020 and 2021 the July, August and October holidays were moved for those years alone, so
    // the dates of the usual rule are listed as false.
    expectDays({
        {2019, 10, 22, true},
        {2019, 10, 14, true},
        {2019, 12, 23, false},
        {2019, 8, 12, true},
        {2020, 2, 24, true},
        {2020, 7, 23, true},
        {2020, 7, 24, true},
        {2020, 8, 10, true},
        {2020, 7, 20, false},
        {2020, 8, 11, false},
        {2020, 10, 12, false},
        {2021, 7, 22, true},
        {2021, 7, 23, true},
        {2021, 8, 9, true},
        {2021, 7, 19, false},
        {2021, 8, 11, false},
        {2021, 10, 11, false},
    });
}

TEST(HolidayCalendar, After2021) {
    EXPECT_EQ(daysOfMonth(2026, 9), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(daysOfMonth(2026, 5), (std::vector<int>{3, 4, 5, 6}));
    expectDays({
        {2022, 10, 10, true},
        {2023, 2, 23, true},
        {2024, 12, 23, false},
        {2023, 1, 2, true},
        {2025, 11, 24, true},
        {2032, 9, 21, true},
    });
}

TEST(HolidayCalendar, MonthOutsideTheYearCarries) {
    // Callers may step a month up or down without adjusting the year: month 13 is the next January
    // and month 0 the previous December.
    EXPECT_EQ(HolidaysOfMonth(2002, 13), HolidaysOfMonth(2003, 1));
    EXPECT_EQ(HolidaysOfMonth(2003, 0), HolidaysOfMonth(2002, 12));
}

// The date to move and the direction, then the expected date. Direction 0 searches forward.
struct ShiftCase {
    int y, m, d, dir;
    int ey, em, ed;
};

TEST(HolidayShift, ForwardAndBackward) {
    // Long runs matter most here. From 31 December 2002 the search passes the year-end and New
    // Year days, then the weekend of 4 and 5 January, and ends on Monday the 6th. From Saturday 27
    // April 2019 it crosses ten free days to 7 May.
    const ShiftCase cases[] = {
        {2002, 12, 28, 0, 2002, 12, 30}, {2002, 12, 31, 0, 2003, 1, 6},
        {2003, 1, 1, 1, 2002, 12, 30},   {2002, 5, 3, 0, 2002, 5, 7},
        {2002, 11, 3, 0, 2002, 11, 5},   {2002, 11, 4, 1, 2002, 11, 1},
        {2003, 1, 13, 0, 2003, 1, 14},   {1999, 1, 15, 0, 1999, 1, 18},
        {2010, 1, 3, 0, 2010, 1, 4},     {2002, 3, 21, 0, 2002, 3, 22},
        {2002, 4, 31, 0, 2002, 5, 1},    {2002, 6, 12, 0, 2002, 6, 12},
        {2002, 6, 15, 1, 2002, 6, 14},   {2002, 6, 16, 1, 2002, 6, 14},
        {2019, 4, 27, 0, 2019, 5, 7},    {2019, 5, 6, 1, 2019, 4, 26},
        {2026, 9, 19, 0, 2026, 9, 24},   {2026, 9, 22, 1, 2026, 9, 18},
        {2020, 7, 23, 0, 2020, 7, 27},   {2021, 8, 9, 0, 2021, 8, 10},
        {2002, 12, 0, 0, 2002, 12, 2},  // day 0 is 30 November, a Saturday
        {2002, 1, 1, 7, 2001, 12, 28},  // any non-zero direction searches backward
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(FncHolidayShift(c.y, c.m, c.d, c.dir), serial(c.ey, c.em, c.ed))
            << c.y << "-" << c.m << "-" << c.d << " dir " << c.dir;
    }
}

// The fixed calendar that served until 2002, with its Sunday-to-Monday rule.
std::vector<int32_t> fixedTableMonth(int y, int m) {
    // Brings a carried month back into range before the switch uses it, since fixedTableShift asks
    // for months 0 and 13.
    const int32_t first = serial(y, m, 1);
    y = rt::Year(first);
    m = rt::Month(first);
    // Weekday counts Sunday as 1 and Monday as 2. 1 January 2002 is a Tuesday, 3, so (2 - 3 + 7) %
    // 7 = 6 leads to the 7th, and the second Monday is the 14th.
    auto nthMonday = [](int yy, int mm, int n) {
        const int32_t f = serial(yy, mm, 1);
        return f + (2 - rt::Weekday(f) + 7) % 7 + 7 * (n - 1);
    };
    // Approximates the equinox days. For 2002, t is 22: 5.328 + 20.8431 - 5 = 21.17 gives 21
    // March, and 5.328 + 23.2488 - 5 = 23.58 gives 23 September.
    const double t = y - 1980;
    const int v = static_cast<int>(std::trunc(0.242194 * t + 20.8431 - std::trunc(t / 4)));
    const int a = static_cast<int>(std::trunc(0.242194 * t + 23.2488 - std::trunc(t / 4)));
    std::vector<int32_t> out;
    switch (m) {
        case 1:
            out = {serial(y, 1, 1), serial(y, 1, 2), serial(y, 1, 3),
                   y < 2000 ? serial(y, 1, 15) : nthMonday(y, 1, 2)};
            break;
        case 2:
            out = {serial(y, 2, 11)};
            break;
        case 3:
            out = {serial(y, 3, v)};
            break;
        case 4:
            out = {serial(y, 4, 29)};
            break;
        case 5:
            out = {serial(y, 5, 3), serial(y, 5, 4), serial(y, 5, 5)};
            break;
        case 7:
            out = {serial(y, 7, 20)};
            break;
        case 9:
            out = {serial(y, 9, 15), serial(y, 9, a)};
            break;
        case 10:
            out = {y < 2000 ? serial(y, 10, 10) : nthMonday(y, 10, 2)};
            break;
        case 11:
            out = {serial(y, 11, 3), serial(y, 11, 23)};
            break;
        case 12:
            out = {serial(y, 12, 23), serial(y, 12, 31)};
            break;
        default:
            break;
    }
    // Replaces a Sunday by the Monday instead of adding it; the Sunday is still skipped by the
    // weekday test in fixedTableShift. 3 January is exempt, so 4 January stays a working day.
    // Duplicates, as when 1 January moves onto the 2nd, do no harm in a list that is only
    // searched.
    for (int32_t& d : out) {
        if (rt::Weekday(d) == 1 && !(m == 1 && d == serial(y, 1, 3))) ++d;
    }
    return out;
}

int32_t fixedTableShift(int y, int m, int d, int dir) {
    std::vector<int32_t> list;
    // The neighbouring months are needed because a search may leave its month in either direction,
    // as from 31 December to 6 January.
    for (int k = m - 1; k <= m + 1; ++k) {
        const std::vector<int32_t> some = fixedTableMonth(y, k);
        list.insert(list.end(), some.begin(), some.end());
    }
    int32_t s = serial(y, m, d);
    for (;;) {
        // The weekday is read once per round, so only one of the two jumps applies, and it lands
        // on a Monday or a Friday. From Friday 3 May 2002 forward: a holiday, on to Saturday the
        // 4th, a jump to Monday the 6th, which is listed, then the 7th is returned.
        const int wd = rt::Weekday(s);
        if (wd == 1) s += dir == 0 ? 1 : -2;
        if (wd == 7) s += dir == 0 ? 2 : -1;
        if (std::find(list.begin(), list.end(), s) == list.end()) return s;
        s += dir == 0 ? 1 : -1;
    }
}

// The table has 20 July as a holiday without asking for the year. That is right only from 1996,
// and from 2003 the day moves to a Monday, hence the two limits.
TEST(HolidayShift, AgreesWithTheFixedTableFrom1996To2002) {
    for (int32_t s = serial(1996, 1, 1); s <= serial(2002, 12, 31); ++s) {
        const int y = rt::Year(s), m = rt::Month(s), d = rt::Day(s);
        for (const int dir : {0, 1}) {
            ASSERT_EQ(FncHolidayShift(y, m, d, dir), fixedTableShift(y, m, d, dir))
                << y << "-" << m << "-" << d << " dir " << dir;
        }
    }
}

}  // namespace
}  // namespace holidaytest
