/*
 * Converts dates between 西暦 and the Japanese eras and trims what is typed into the birth boxes.
 * The era table drives all of it: its order gives the list indexes, its offsets turn era years
 * into Gregorian ones, and its start dates pick the era. Conversions go through a date serial, so
 * an impossible day rolls over. The typing checks cut an excessive entry to its first character
 * instead of refusing it.
 */
#include "utility/basReki.h"

#include <cstdlib>

#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"

namespace utility {

namespace {

struct Era {
    const char* name;
    int offset;    // Gregorian year = era year + offset
    int lastYear;  // the highest year the year box takes (0: no limit)
    // First day of the era. An era with fromY 0 has no start and takes whatever date reaches it,
    // so it must stay last in the table.
    int fromY, fromM, fromD;
};

// Newest first after 西暦, as the list shows them.
const Era kEras[] = {
    {"西暦", 0, 0, 0, 0, 0},         {"令和", 2018, 99, 2019, 5, 1},
    {"平成", 1988, 31, 1989, 1, 8},  {"昭和", 1925, 64, 1926, 12, 25},
    {"大正", 1911, 15, 1912, 7, 30}, {"明治", 1867, 45, 0, 0, 0},
};
constexpr int kEraCount = sizeof kEras / sizeof kEras[0];
// The last Gregorian year an era year can show (令和 99).
constexpr int kLastConvertibleYear = 2117;

int value(const std::string& text) {
    const std::string t = rt::Trim(text);
    if (t.empty()) return 0;
    return static_cast<int>(rt::Val(t));
}

std::string firstChar(const std::string& text) {
    return text.empty() ? text : text.substr(0, 1);
}

}  // namespace

const std::vector<std::string>& RekiNames() {
    // Built once from the era table, so a position in this list is also an index into kEras.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Era& e : kEras) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

int RekiIndex(const std::string& name) {
    const std::string t = rt::Trim(name);
    for (int i = 0; i < kEraCount; ++i)
        if (t == kEras[i].name) return i;
    return 0;
}

int RekiOffset(int index) {
    return index > 0 && index < kEraCount ? kEras[index].offset : 0;
}

// The first era whose start is not after the date wins, which relies on the newest-first order: 30
// April 2019 gives 平成 31, 1 May gives 令和 1. 1989 without month or day counts as 1 January and
// gives 昭和 64.
void SubToWareki(std::string& era, std::int16_t& year, std::int16_t month, std::int16_t day) {
    const int y = std::abs(static_cast<int>(year));
    const rt::DaySerial date = rt::DateSerial(y, month == 0 ? 1 : month, day == 0 ? 1 : day);
    for (int i = 1; i < kEraCount; ++i) {
        const Era& e = kEras[i];
        if (e.fromY == 0 || date >= rt::DateSerial(e.fromY, e.fromM, e.fromD)) {
            era = e.name;
            year = static_cast<std::int16_t>(rt::Year(date) - e.offset);
            return;
        }
    }
}

void SubToSeireki(const std::string& era, std::int16_t& year, std::int16_t& month,
                  std::int16_t& day) {
    if (year <= 0 || month == 0 || day == 0) return;
    const rt::DaySerial date = rt::DateSerial(year + RekiOffset(RekiIndex(era)), month, day);
    year = static_cast<std::int16_t>(rt::Year(date));
    month = static_cast<std::int16_t>(rt::Month(date));
    day = static_cast<std::int16_t>(rt::Day(date));
}

bool IsBirthDate(const std::string& era, std::int16_t year, std::int16_t month, std::int16_t day) {
    if (year <= 0 || month < 1 || month > 12 || day < 1) return false;
    // The offset comes first because February depends on the Gregorian year: 平成 12 is 2000, so day
    // 29 passes.
    const int y = year + RekiOffset(RekiIndex(era));
    return day <= rt::DaysInMonth(y, month);
}

std::string SubYearChk(const std::string& text, int rekiIndex) {
    if (rt::Trim(text) == "0") return "";
    const int last = rekiIndex > 0 && rekiIndex < kEraCount ? kEras[rekiIndex].lastYear : 0;
    // With 平成 chosen the limit is 31, so "32" becomes "3".
    if (last > 0 && value(text) > last) return firstChar(text);
    return text;
}

std::string SubMonthChk(const std::string& text) {
    if (rt::Trim(text) == "0") return "";
    if (value(text) > 12) return firstChar(text);
    return text;
}

std::string SubDayChk(const std::string& day, int rekiIndex, const std::string& year,
                      const std::string& month) {
    if (rt::Trim(day) == "0") return "";
    const int d = value(day);
    const bool hasYear = !rt::Trim(year).empty();
    const bool hasMonth = !rt::Trim(month).empty();
    if (rt::Trim(day).empty()) return day;
    if (hasYear && hasMonth) {
        if (d > 31) return firstChar(day);
        const int y = value(year) + RekiOffset(rekiIndex);
        // A day the month lacks comes back changed: 31 April rolls to 1 May, 1 differs from 31,
        // and the box keeps "3".
        if (rt::Day(rt::DateSerial(y, value(month), d)) != d) return firstChar(day);
        return day;
    }
    if (hasMonth) {
        const int m = value(month);
        int limit = 30;
        if (m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12) limit = 31;
        // Without a year 29 February may still be right, so it is let through.
        if (m == 2) limit = 29;
        return d > limit ? firstChar(day) : day;
    }
    return d > 31 ? firstChar(day) : day;
}

void ClickRekiCmb(BirthBoxes& boxes, int& rekiIndex, const std::string& befReki) {
    if (rt::Trim(boxes.year).empty()) return;
    const std::string before = rt::Trim(befReki);
    if (rekiIndex == 0 && before == "西暦") return;
    // Between two eras nothing is converted: a different era clears the year, the same one keeps
    // it.
    if (rekiIndex != 0 && before != "西暦") {
        if (rekiIndex != RekiIndex(before)) boxes.year.clear();
        return;
    }
    // Only a change from 西暦 gets here with an era index. Going back to 0 makes the later 西暦 test
    // return with the boxes untouched.
    if (rekiIndex != 0 && value(boxes.year) > kLastConvertibleYear) {
        rekiIndex = 0;
    }
    // Empty boxes take part in the conversion as 1 but are not written back.
    const bool yearEmpty = value(boxes.year) == 0;
    const bool monthEmpty = value(boxes.month) == 0;
    const bool dayEmpty = value(boxes.day) == 0;
    std::int16_t y = static_cast<std::int16_t>(yearEmpty ? 1 : value(boxes.year));
    std::int16_t m = static_cast<std::int16_t>(monthEmpty ? 1 : value(boxes.month));
    std::int16_t d = static_cast<std::int16_t>(dayEmpty ? 1 : value(boxes.day));
    if (rekiIndex != 0) {
        std::string era;
        SubToWareki(era, y, m, d);
        // The date must fall in the era picked: 2000 with 昭和 chosen converts to 平成 12, so the year
        // is cleared while month and day stay.
        if (era != kEras[rekiIndex].name) {
            boxes.year.clear();
            return;
        }
    } else {
        if (rekiIndex == 0 && before == "西暦") return;
        SubToSeireki(before, y, m, d);
    }
    if (!yearEmpty && y > 0) boxes.year = std::to_string(y);
    if (!monthEmpty) boxes.month = std::to_string(m);
    if (!dayEmpty) boxes.day = std::to_string(d);
}

}  // namespace utility
