/*
 * Fills the month, day and date lists of the ledger views from the open fiscal year's globals,
 * which must be set first, and moves the working date into that year. Months carry their number as
 * item data, counted on past December, so both years stay distinct.
 */
#include "shell/basNendoList.h"

#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "shell/basMain.h"

namespace shell {

namespace {

constexpr int kMaxDay = 31;

// Right-aligned in two characters with an ordinary blank.
std::string twoWide(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? " " + text : text;
}

void addItem(forms::ListControl& combo, const std::string& text, std::int32_t value) {
    // newIndex refers to the item just added, so the value is attached before another add.
    combo.addItem(text);
    combo.setItemData(combo.newIndex(), value);
}

void addPeriods(forms::ListControl& combo) {
    for (const data::KikanRec& period : data::gKikanTbl) {
        const int firstYear = rt::Year(period.first);
        // With a start year of 2024, a period beginning in January 2025 gets 1 + 12 = 13.
        const int value = rt::Month(period.first) + (firstYear != data::gStartYear ? 12 : 0);
        addItem(combo, MonthItemText(period.year, period.month), value);
    }
}

void addCalendarMonths(forms::ListControl& combo) {
    // A year starting on 15 April ends inside the next April, so that month is listed twice, as 4
    // and 16.
    const int count = data::gStartDay == 1 ? 12 : 13;
    for (int i = 0; i < count; ++i) {
        const int m = data::gStartMonth + i;
        const std::string text = m <= 12 ? MonthItemText(data::gStartYear, m)
                                         : MonthItemText(data::gStartYear + 1, m - 12);
        addItem(combo, text, m);
    }
}

}  // namespace

std::string MonthItemText(int year, int month) {
    return std::to_string(year) + "年" + twoWide(month) + "月";
}

std::string DayItemText(int day) {
    return twoWide(day) + "日";
}

std::string DateItemText(std::int32_t date) {
    return MonthItemText(rt::Year(date), rt::Month(date)) + DayItemText(rt::Day(date));
}

// Mode 0 lists the periods and leaves dayCombo alone; mode 1 fills both; another value only
// empties monthCombo.
void SetMonthDayCombo(forms::ListControl& monthCombo, forms::ListControl& dayCombo,
                      std::int16_t mode) {
    monthCombo.clear();
    if (mode == 0) {
        addPeriods(monthCombo);
    } else if (mode == 1) {
        addCalendarMonths(monthCombo);
        dayCombo.clear();
        for (int d = 1; d <= kMaxDay; ++d) addItem(dayCombo, DayItemText(d), d);
    }
}

void SetCalendarMonthCombo(forms::ListControl& combo) {
    combo.clear();
    addCalendarMonths(combo);
}

void SetMonthDayCombo2(forms::ListControl& monthCombo, forms::ListControl& dayCombo) {
    SetMonthDayCombo(monthCombo, dayCombo, 1);
}

void SetDateCombo(forms::ListControl& combo, std::int32_t first, std::int32_t last) {
    combo.clear();
    for (std::int32_t d = first; d <= last; ++d) addItem(combo, DateItemText(d), rt::Day(d));
    // Every item begins with the year: a typed day is found by its number.
    combo.setTypedFindsItemData(true);
}

// Appends without clearing, so items already in the list stay ahead of the periods.
void SetKikanCombo(forms::ListControl& combo) {
    addPeriods(combo);
}

void SetNendoCurDate() {
    using namespace data;
    if (gDate < gStartDate || gDate > gEndDate) {
        const std::int32_t candidate = rt::DateSerial(gStartYear, gMonth, gDay);
        // For a year from 1 April 2024, 10 February gives 2024-02-10, before the start, so 2025 is
        // used.
        gDate = candidate < gStartDate ? rt::DateSerial(gStartYear + 1, gMonth, gDay) : candidate;
    }
    gYear = static_cast<std::int16_t>(rt::Year(gDate));
    gKYear = gYear;
    gKMonth = gMonth;
}

}  // namespace shell
