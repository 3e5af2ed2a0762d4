/*
 * Converts between calendar dates and day serials by pure arithmetic, and supplies today's date.
 * Both directions pass through a day count from 1970-01-01, and kEpochOffset shifts it to the
 * serial's day 0. Today asks the installed clock first and falls back to the system date.
 */
#include "platform/base/Date.h"

#include <ctime>

namespace rt {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within 0 to
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int y;
    int m;
    int d;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// A constant, not a value set at start-up: other files' start-up code (tables
// of dates) calls DateSerial before this file's own start-up could have run.
constexpr std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);
static_assert(kEpochOffset == -25569);

Civil civilOf(DaySerial serial) {
    return civilFromDays(serial + kEpochOffset);
}

// Borrowed: the clock must stay alive until another one or nullptr is installed.
const Clock* gClock = nullptr;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division rounds toward zero; -1 / 12 gives 0, and this step makes it -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

DaySerial DateSerial(int y, int m, int d) {
    const std::int64_t months0 = static_cast<std::int64_t>(m) - 1;
    const std::int64_t year = y + floorDiv(months0, 12);
    // For month 0, months0 is -1 and the year moves back by one, so the month is -1 + 12 + 1 = 12.
    const auto month = static_cast<unsigned>(months0 - floorDiv(months0, 12) * 12 + 1);
    const std::int64_t first = daysFromCivil(year, month, 1);
    // The day is simply added to the first of the month, so 30 February 2024 comes out as 1 March.
    return static_cast<DaySerial>(first - kEpochOffset + d - 1);
}

int Year(DaySerial serial) {
    return civilOf(serial).y;
}
int Month(DaySerial serial) {
    return civilOf(serial).m;
}
int Day(DaySerial serial) {
    return civilOf(serial).d;
}

int Weekday(DaySerial serial) {
    // Day 0 was a Saturday (7).
    return static_cast<int>(floorDiv(static_cast<std::int64_t>(serial) + 6, 7) * -7 + serial + 6) +
           1;
}

int DaysInMonth(int y, int m) {
    // For December, month 13 carries into January of the next year.
    return DateSerial(y, m + 1, 1) - DateSerial(y, m, 1);
}

void setClock(const Clock* clock) {
    gClock = clock;
}

DaySerial systemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

DaySerial Today() {
    return gClock ? gClock->today() : systemToday();
}

}  // namespace rt
