#pragma once
// Day serials: signed 32-bit day counts, day 0 = 1899-12-30 (a Saturday).
// Every date in records and in memory is held this way.
#include <cstdint>

namespace rt {

using DaySerial = std::int32_t;

// The serial of year y, month m, day d. Out-of-range parts carry over:
// month 0 is December of the year before, month 13 January of the next,
// day 0 the last day of the month before, day 32 of January is 1 February,
// and negative values count backwards the same way.
DaySerial DateSerial(int y, int m, int d);

int Year(DaySerial serial);
int Month(DaySerial serial);
int Day(DaySerial serial);

// 1 = Sunday … 7 = Saturday.
int Weekday(DaySerial serial);

// Days in month m (1–12) of year y, Gregorian leap years.
int DaysInMonth(int y, int m);

// The source of "today". The forms runtime installs its own clock so that
// tests can fix the date; without one the system's local date is used.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DaySerial today() const = 0;
};

// Installs clock (not owned; nullptr restores the system date).
void setClock(const Clock* clock);

DaySerial Today();

// The system's local date, whatever clock is installed.
DaySerial systemToday();

}  // namespace rt
