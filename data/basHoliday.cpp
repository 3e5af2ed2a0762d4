#include "data/basHoliday.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/base/Date.h"

namespace data {
namespace {

int32_t serial(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}
int weekday(int32_t d) {
    return rt::Weekday(d);
}

constexpr int kMonday = 2;
constexpr int kSunday = 1;

int32_t nthMonday(int year, int month, int n) {
    return FncNthWeekday(static_cast<int16_t>(year), static_cast<int16_t>(month), kMonday,
                         static_cast<int16_t>(n));
}

// The equinox formula of the calendar in use since 1980; kept as it stands
// for every year so that older data shift exactly as before.
int equinoxDay(int year, double base) {
    const double t = year - 1980;
    return static_cast<int>(std::trunc(0.242194 * t + base - std::trunc(t / 4)));
}

struct OneOff {
    int year;
    int month;
    int day;
};

// Ceremonial days declared by special laws.
constexpr OneOff kOneOffHolidays[] = {
    {1959, 4, 10}, {1989, 2, 24}, {1990, 11, 12}, {1993, 6, 9},
    {2019, 4, 30}, {2019, 5, 1},  {2019, 5, 2},   {2019, 10, 22},
};

void addSportsAndSeaDays(int y, std::set<int32_t>& days) {
    // The 2020 and 2021 games moved three holidays for those two years only.
    if (y == 2020) {
        days.insert({serial(y, 7, 23), serial(y, 7, 24), serial(y, 8, 10)});
        return;
    }
    if (y == 2021) {
        days.insert({serial(y, 7, 22), serial(y, 7, 23), serial(y, 8, 8)});
        return;
    }
    if (y >= 2003) {
        days.insert(nthMonday(y, 7, 3));
    } else if (y >= 1996) {
        days.insert(serial(y, 7, 20));
    }
    if (y >= 2016) days.insert(serial(y, 8, 11));
    if (y >= 2000) {
        days.insert(nthMonday(y, 10, 2));
    } else if (y >= 1966) {
        days.insert(serial(y, 10, 10));
    }
}

// The national holidays proper, before substitute and citizens' holidays.
std::set<int32_t> nationalHolidays(int y) {
    std::set<int32_t> days;
    days.insert(serial(y, 1, 1));
    days.insert(y >= 2000 ? nthMonday(y, 1, 2) : serial(y, 1, 15));
    if (y >= 1967) days.insert(serial(y, 2, 11));
    if (y >= 2020) days.insert(serial(y, 2, 23));
    days.insert(serial(y, 3, equinoxDay(y, 20.8431)));
    days.insert(serial(y, 4, 29));
    days.insert({serial(y, 5, 3), serial(y, 5, 5)});
    if (y >= 2007) days.insert(serial(y, 5, 4));
    addSportsAndSeaDays(y, days);
    if (y >= 1966) days.insert(y >= 2003 ? nthMonday(y, 9, 3) : serial(y, 9, 15));
    days.insert(serial(y, 9, equinoxDay(y, 23.2488)));
    days.insert({serial(y, 11, 3), serial(y, 11, 23)});
    if (y >= 1989 && y <= 2018) days.insert(serial(y, 12, 23));
    for (const OneOff& d : kOneOffHolidays) {
        if (d.year == y) days.insert(serial(d.year, d.month, d.day));
    }
    return days;
}

// Functions rather than file-scope constants: a constant built through the
// runtime at start-up would depend on the order in which files start.
int32_t firstSubstitute() {
    return serial(1973, 4, 12);
}
int32_t nextFreeDayRule() {
    return serial(2007, 1, 1);
}
int32_t firstCitizensDay() {
    return serial(1985, 12, 27);
}

// A holiday on a Sunday frees the Monday; since 2007 the next day that is no
// holiday, so that a Sunday 5/3 frees Wednesday 5/6.
void addSubstitutes(const std::set<int32_t>& national, std::set<int32_t>& days) {
    const int32_t first = firstSubstitute();
    const int32_t nextFreeDay = nextFreeDayRule();
    for (const int32_t d : national) {
        if (weekday(d) != kSunday || d < first) continue;
        int32_t free = d + 1;
        if (d >= nextFreeDay) {
            while (national.count(free) != 0) ++free;
        }
        days.insert(free);
    }
}

// A day between two national holidays is a holiday itself.
void addCitizensHolidays(const std::set<int32_t>& national, std::set<int32_t>& days) {
    const int32_t first = firstCitizensDay();
    for (const int32_t d : national) {
        const int32_t between = d + 1;
        if (between < first) continue;
        if (national.count(between) == 0 && national.count(d + 2) != 0) days.insert(between);
    }
}

std::vector<int32_t> buildHolidaysOfYear(int y) {
    const std::set<int32_t> national = nationalHolidays(y);
    std::set<int32_t> days = national;
    addSubstitutes(national, days);
    addCitizensHolidays(national, days);
    // Banks close on these days whatever the weekday, with no substitute.
    days.insert({serial(y, 1, 2), serial(y, 1, 3), serial(y, 12, 31)});
    return {days.begin(), days.end()};
}

// The calendar of a year never changes, and callers shift dates inside loops
// over a year's months, so each year is built once (the UI thread is the only
// caller).
const std::vector<int32_t>& holidaysOfYear(int y) {
    static std::map<int, std::vector<int32_t>> cache;
    auto it = cache.find(y);
    if (it == cache.end()) it = cache.emplace(y, buildHolidaysOfYear(y)).first;
    return it->second;
}

}  // namespace

std::vector<int32_t> HolidaysOfMonth(int year, int month) {
    const int32_t from = serial(year, month, 1);
    const int32_t to = serial(year, month + 1, 1);
    const std::vector<int32_t>& days = holidaysOfYear(rt::Year(from));
    return {std::lower_bound(days.begin(), days.end(), from),
            std::lower_bound(days.begin(), days.end(), to)};
}

int32_t FncHolidayShift(int16_t year, int16_t month, int16_t day, int16_t direction) {
    const bool forward = direction == 0;
    const int step = forward ? 1 : -1;
    // The holidays of the month and of the months on either side count; the
    // year's sorted list is searched in place, as a year-end shifts every
    // instalment's date.
    const int32_t first = serial(year, month - 1, 1);
    const int32_t end = serial(year, month + 2, 1);
    const auto holiday = [&](int32_t d) {
        if (d < first || d >= end) return false;
        const std::vector<int32_t>& days = holidaysOfYear(rt::Year(d));
        return std::binary_search(days.begin(), days.end(), d);
    };
    int32_t d = serial(year, month, day);
    for (;;) {
        const int wd = weekday(d);
        if (wd == kSunday) d += forward ? 1 : -2;
        if (wd == 7) d += forward ? 2 : -1;
        if (!holiday(d)) return d;
        d += step;
    }
}

int32_t FncNthWeekday(int16_t year, int16_t month, int16_t weekday, int16_t n) {
    const rt::DaySerial first = rt::DateSerial(year, month, 1);
    const int w = rt::Weekday(first);
    const rt::DaySerial firstMatch =
        w <= weekday ? first + (weekday - w) : first + (7 - w + weekday);
    return firstMatch + 7 * (n - 1);
}

}  // namespace data
