#pragma once
// Day-serial arithmetic used by the ledger foundations: day 0 = 1899-12-30,
// month and day normalised the way the runtime's DateSerial does it.
#include <cstdint>

namespace data::daymath {

struct Ymd {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
constexpr int64_t civilDays(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

inline constexpr int64_t kSerialEpoch = civilDays(1899, 12, 30);

// Month outside 1-12 carries into the year; day 0 is the last day of the
// month before and days past the month's end run on.
constexpr int32_t serial(int year, int month, int day) {
    int64_t y = year;
    int64_t m = month - 1;
    y += (m >= 0 ? m : m - 11) / 12;
    m -= ((m >= 0 ? m : m - 11) / 12) * 12;
    return static_cast<int32_t>(civilDays(y, static_cast<int>(m) + 1, 1) - kSerialEpoch + day - 1);
}

constexpr Ymd ymd(int32_t serialDay) {
    const int64_t z = serialDay + kSerialEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

// 1 = Sunday ... 7 = Saturday; day 0 was a Saturday.
constexpr int weekday(int32_t serialDay) {
    const int r = static_cast<int>(((static_cast<int64_t>(serialDay) + 6) % 7 + 7) % 7);
    return r + 1;
}

// Length of the month (normalised like serial()).
constexpr int monthLength(int year, int month) {
    return serial(year, month + 1, 1) - serial(year, month, 1);
}

}  // namespace data::daymath

namespace data::daymath {

// Today's day serial from the local clock, or the fixed day set for tests.
int32_t today();
void setToday(int32_t fixedDay);  // 0 returns to the clock

}  // namespace data::daymath
