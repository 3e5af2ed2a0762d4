#pragma once
// Bank business days: Saturdays, Sundays, the public holidays of Japan and the
// bank days at the turn of the year are skipped when a payment date moves.
#include <cstdint>
#include <vector>

namespace data {

// Every non-business weekday-independent date of one month: public holidays,
// substitute holidays, citizens' holidays and the bank days 12/31, 1/2, 1/3.
// month may lie outside 1-12; it carries into the year. Sorted, no duplicates.
std::vector<int32_t> HolidaysOfMonth(int year, int month);

// The first bank business day on or after (direction 0) or on or before (any
// other direction) the date (year, month, day), normalised like DateSerial.
// Holidays are taken from the month before, the month and the month after the
// month argument as passed.
int32_t FncHolidayShift(int16_t year, int16_t month, int16_t day, int16_t direction);

// The day serial of the n-th given weekday (1 = Sunday) counted from the first
// of the month; a month outside 1–12 rolls into the neighbouring years, and a
// result past the month's end is returned as it is.
int32_t FncNthWeekday(int16_t year, int16_t month, int16_t weekday, int16_t n);

}  // namespace data
