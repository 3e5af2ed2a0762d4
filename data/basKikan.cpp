/*
 * Divides a fiscal year into twelve consecutive day ranges and answers date questions over them.
 * CalcKikanTable fits whichever table the caller passes, while the look-ups read only gKikanTbl,
 * so a fitted table has to go through SetKikanTable before they see it. The exchange area is a
 * separate copy: storing a table there leaves gKikanTbl unchanged. Packing and unpacking convert
 * one period at a time and touch no shared state.
 */
#include "data/basKikan.h"

#include <algorithm>

#include "data/RecBytes.h"
#include "platform/base/Date.h"

namespace data {

KikanTable gKikanTbl{};

namespace {

struct Ymd {
    int year;
    int month;
    int day;
};

Ymd ymd(int32_t date) {
    return {rt::Year(date), rt::Month(date), rt::Day(date)};
}

struct KikanWork {
    KikanTable table{};
    int16_t year = 0;
    int32_t first = 0;
    int32_t last = 0;
};

KikanWork gKikanWork;

// Every period ends the day before the start day in the following month, or
// on the following month's last day when that month is shorter.
void rebuildKikanTable(int32_t start, KikanTable& table) {
    const Ymd s = ymd(start);
    // For a start on the 1st this is 0, and day 0 of the next month is the last day of the current
    // one.
    const int before = s.day - 1;
    int y = s.year;
    int m = s.month;
    int32_t first = start;
    for (KikanRec& period : table) {
        period.year = static_cast<int16_t>(y);
        period.month = static_cast<int16_t>(m);
        period.first = first;
        // A start on 31 January 2023 ends this period on 28 February, so the period labelled
        // February runs from 1 March to 30 March.
        period.last = rt::DateSerial(y, m + 1, DayWithinMonth(y, m + 1, before));
        first = period.last + 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
}

bool anyPeriodTooLong(const KikanTable& table) {
    for (const KikanRec& period : table) {
        if (period.last - period.first + 1 > kKikanMaxDays) return true;
    }
    return false;
}

bool dayExists(int year, int month, int day) {
    return DayWithinMonth(year, month, day) == day;
}

bool inPeriod(const KikanRec& period, int32_t date) {
    return period.first <= date && date <= period.last;
}

const KikanRec* periodOf(int16_t k) {
    if (k < 1 || k > 12) return nullptr;
    return &gKikanTbl[static_cast<size_t>(k - 1)];
}

}  // namespace

int DayWithinMonth(int year, int month, int day) {
    return std::min(day, rt::DaysInMonth(year, month));
}

void ClearKikanTable(KikanTable& table) {
    table.fill(KikanRec{});
}

void SetKikanWork(const KikanTable& table, int16_t year, int32_t first, int32_t last) {
    gKikanWork = KikanWork{table, year, first, last};
}

void GetKikanWork(KikanTable& table, int16_t& year, int32_t& first, int32_t& last) {
    table = gKikanWork.table;
    year = gKikanWork.year;
    first = gKikanWork.first;
    last = gKikanWork.last;
}

void SetKikanTable(const KikanTable& table) {
    gKikanTbl = table;
}

void CalcKikanTable(int32_t start, KikanTable& table) {
    const Ymd s = ymd(start);
    const Ymd p1 = ymd(table[0].first);
    // Label year 0 marks a cleared table, which has no boundaries worth keeping.
    if (table[0].year == 0 || s.year != p1.year || s.month != p1.month) {
        rebuildKikanTable(start, table);
        return;
    }
    if (s.day == p1.day) return;
    table[0].first = start;
    table[11].last = rt::DateSerial(s.year + 1, s.month, s.day) - 1;
    // With calendar-month periods from 1 April, a start moved to the 5th leaves a last period of
    // 35 days, which is kept; moved to the 20th it would be 50, over the limit, so all twelve are
    // rebuilt.
    if (anyPeriodTooLong(table)) rebuildKikanTable(start, table);
}

int16_t GetKikanMonth(int32_t date) {
    int16_t found = 0;
    for (int16_t k = 1; k <= 12; ++k) {
        // The scan doesn't stop at a match, so if periods overlap the later one wins.
        if (inPeriod(gKikanTbl[static_cast<size_t>(k - 1)], date)) found = k;
    }
    return found;
}

int32_t GetKikanDay(int16_t k, int16_t day, uint8_t flag) {
    const KikanRec* period = periodOf(k);
    if (period == nullptr) return 0;
    const Ymd from = ymd(period->first);
    const Ymd to = ymd(period->last);
    for (int y = from.year, m = from.month; y < to.year || (y == to.year && m <= to.month);) {
        const int32_t date = rt::DateSerial(y, m, day);
        // DateSerial carries 31 April into 1 May, so the day must exist in its month as well as
        // fall in the period.
        if (dayExists(y, m, day) && inPeriod(*period, date)) return date;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    if (flag != 1) return 0;
    return rt::Today() < period->first ? period->first : period->last;
}

int16_t GetKikanYear(int16_t k, int16_t month, int16_t day) {
    const KikanRec* period = periodOf(k);
    if (period == nullptr) return 0;
    // Only a period crossing New Year has two candidate years: in 21 December 2023 to 20 January
    // 2024, 5 January fails for 2023 and matches 2024.
    for (const int32_t end : {period->first, period->last}) {
        const int y = ymd(end).year;
        if (dayExists(y, month, day) && inPeriod(*period, rt::DateSerial(y, month, day))) {
            return static_cast<int16_t>(y);
        }
    }
    return 0;
}

void PackKikan(const KikanRec& rec, uint8_t* buf) {
    putI16(buf, 0, rec.year);
    putI16(buf, 2, rec.month);
    putI32(buf, 4, rec.first);
    putI32(buf, 8, rec.last);
}

KikanRec UnpackKikanRec(const uint8_t* buf) {
    // The values are matched to KikanRec's fields by position, so their order must follow the
    // declaration.
    return KikanRec{getI16(buf, 0), getI16(buf, 2), getI32(buf, 4), getI32(buf, 8)};
}

}  // namespace data
