#pragma once
// The twelve accounting periods of a fiscal year: the open year's table, the
// rules that fit a table to a fiscal-year start, date look-ups over it, and
// the exchange area through which the settings hand a table to the editor.
#include <array>
#include <cstdint>

namespace data {

// One accounting period; also the 12-byte record of "Kikan<yy>.dat".
struct KikanRec {
    int16_t year = 0;   // label year
    int16_t month = 0;  // label month, 1-12
    int32_t first = 0;  // first day (day serial)
    int32_t last = 0;   // last day (day serial)

    bool operator==(const KikanRec&) const = default;
};

using KikanTable = std::array<KikanRec, 12>;

inline constexpr int kKikanRecLen = 12;
inline constexpr int kKikanMaxDays = 40;

// The period table of the open fiscal year.
extern KikanTable gKikanTbl;

void ClearKikanTable(KikanTable& table);
void SetKikanWork(const KikanTable& table, int16_t year, int32_t first, int32_t last);
void GetKikanWork(KikanTable& table, int16_t& year, int32_t& first, int32_t& last);
void SetKikanTable(const KikanTable& table);

// Fits the table to a fiscal year starting on start: kept when it already
// fits, stretched at both ends when only the day moved, rebuilt otherwise.
void CalcKikanTable(int32_t start, KikanTable& table);

// The day, or the month's last day when the month is shorter; month 13 is
// January of the next year.
int DayWithinMonth(int year, int month, int day);

// Period 1-12 of gKikanTbl holding the date; 0 when none.
int16_t GetKikanMonth(int32_t date);

// The date with day of month D inside period k of gKikanTbl. When there is
// none: with flag 1 the period's first day if today lies before it, otherwise
// its last day; with any other flag 0.
int32_t GetKikanDay(int16_t k, int16_t day, uint8_t flag);

// The calendar year in which (month, day) lies inside period k; 0 when none.
int16_t GetKikanYear(int16_t k, int16_t month, int16_t day);

// Record bytes <-> period, in the layout of the period file.
void PackKikan(const KikanRec& rec, uint8_t* buf);
KikanRec UnpackKikanRec(const uint8_t* buf);

}  // namespace data
