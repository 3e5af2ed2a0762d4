#pragma once
// Month, day, date and accounting-period lists that follow the open fiscal
// year (gStartYear, gStartMonth, gStartDay, gKikanTbl), and the move of the
// cash ledger's working date into that year. Every item carries an item
// value (ItemData):
//   calendar month  "2002年 4月"  the month counted from January of gStartYear
//                                 (13 to 24 in the following year)
//   period          "2003年 1月"  the calendar month of the period's first day,
//                                 plus 12 when that day is not in gStartYear
//   day             " 1日"        the day
//   date            "2002年 4月 1日"  the day of the month
#include <cstdint>
#include <string>

namespace forms {
class ListControl;
}

namespace shell {

// mode 1: the calendar months of the fiscal year (13 when it does not start
// on the 1st) into monthCombo and the days 1 to 31 into dayCombo; mode 0: the
// 12 accounting periods into monthCombo, dayCombo untouched; any other mode
// only empties monthCombo.
void SetMonthDayCombo(forms::ListControl& monthCombo, forms::ListControl& dayCombo,
                      std::int16_t mode);
// The calendar months of the fiscal year alone (13 when it does not start on
// the 1st), the list emptied first.
void SetCalendarMonthCombo(forms::ListControl& combo);
// SetMonthDayCombo with mode 1.
void SetMonthDayCombo2(forms::ListControl& monthCombo, forms::ListControl& dayCombo);
// Every date from first to last (day serials), inclusive; empty when first > last.
void SetDateCombo(forms::ListControl& combo, std::int32_t first, std::int32_t last);
// Appends the 12 accounting periods without emptying the list first.
void SetKikanCombo(forms::ListControl& combo);
// Keeps gDate when it lies in the open fiscal year, otherwise moves it to
// gMonth/gDay inside the year (a day past the month's end runs into the next
// month); then sets gYear and the account ledger's gKYear and gKMonth.
void SetNendoCurDate();

// The item texts.
std::string MonthItemText(int year, int month);
std::string DayItemText(int day);
std::string DateItemText(std::int32_t date);

}  // namespace shell
