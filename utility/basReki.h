#pragma once
// Birth dates in 西暦 or a Japanese era: the calendar list, the conversions
// both ways, and the checks the birth boxes run while the user types.
#include <cstdint>
#include <string>
#include <vector>

namespace utility {

// The calendar list in its order; index 0 is 西暦.
const std::vector<std::string>& RekiNames();
// Index of a calendar name in RekiNames(); 0 for any other text.
int RekiIndex(const std::string& name);
// What to add to an era year to get the Gregorian year (0 for 西暦).
int RekiOffset(int index);

// The era of a Gregorian date and the year within it. A month or day of 0
// counts as 1.
void SubToWareki(std::string& era, std::int16_t& year, std::int16_t month, std::int16_t day);
// The Gregorian date of a date in the named calendar, rolled through the
// calendar (31 April gives 1 May). Nothing when the year is not above 0 or the
// month or day is 0.
void SubToSeireki(const std::string& era, std::int16_t& year, std::int16_t& month,
                  std::int16_t& day);
// True when the date exists as typed in the named calendar (no rolling).
bool IsBirthDate(const std::string& era, std::int16_t year, std::int16_t month, std::int16_t day);

// The text a birth box keeps after a key, given the calendar index chosen.
std::string SubYearChk(const std::string& text, int rekiIndex);
std::string SubMonthChk(const std::string& text);
std::string SubDayChk(const std::string& day, int rekiIndex, const std::string& year,
                      const std::string& month);

// The three birth boxes when the calendar changes from befReki to the
// selected index. rekiIndex may come back as 0 when the year cannot be shown
// in an era.
struct BirthBoxes {
    std::string year, month, day;
};
void ClickRekiCmb(BirthBoxes& boxes, int& rekiIndex, const std::string& befReki);

}  // namespace utility
