/*
 * Finds the date of the n-th given weekday of a month: steps from the 1st to the first match, then
 * adds n-1 whole weeks.
 */
#include "shell/basSort.h"

namespace shell {

std::int32_t FncNthWeekday(std::int16_t year, std::int16_t month, std::int16_t weekday,
                           std::int16_t n) {
    const rt::DaySerial first = rt::DateSerial(year, month, 1);
    const int w = rt::Weekday(first);
    const rt::DaySerial firstMatch =
        w <= weekday ? first + (weekday - w) : first + (7 - w + weekday);
    return firstMatch + 7 * (n - 1);
}

}  // namespace shell
